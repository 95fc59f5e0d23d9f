// Hexadecimal digits in what a page or a form carries: percent escapes
// (%3D), and a script's \xXX and \uXXXX.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace korvex::posting {

// The value of exactly `digits` (at most 8) hexadecimal digits (either case)
// at `pos`, or -1.
inline long long HexAt(std::string_view text, std::size_t pos, std::size_t digits) {
    if (pos > text.size() || digits > text.size() - pos) return -1;
    std::uint32_t value = 0;
    const char* first = text.data() + pos;
    const char* last = first + digits;
    const auto [end, error] = std::from_chars(first, last, value, 16);
    return error == std::errc() && end == last ? static_cast<long long>(value) : -1;
}

}  // namespace korvex::posting
