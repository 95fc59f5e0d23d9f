// What the harnesses share: the check that ends a run with a report, the
// splitting of an input into parts, and the references the code is held to.
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/Cp932.h"

namespace korvex::fuzz {

// A broken promise: print it and abort, which libFuzzer reports with the
// input that did it.
[[noreturn]] inline void Fail(const char* file, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, what);
    std::abort();
}

#define KORVEX_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::korvex::fuzz::Fail(__FILE__, __LINE__, #condition))

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The input cut at NUL bytes into exactly `count` parts: the last part takes
// the rest (NUL bytes included), missing parts are empty. Seeds are written
// in this form by hand, e.g. "password\0<html>...".
inline std::vector<std::string> SplitParts(std::string_view input, std::size_t count) {
    std::vector<std::string> parts;
    while (parts.size() + 1 < count) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        parts.emplace_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    parts.emplace_back(input);
    parts.resize(count);
    return parts;
}

// Character starts of a code page 932 text: a lead byte and a byte that can
// end a character make one character; every other byte is one of its own.
inline std::size_t CharacterLength(std::string_view s, std::size_t pos) {
    return pos + 1 < s.size() && korvex::text::IsLeadByte(static_cast<unsigned char>(s[pos])) &&
                   korvex::text::IsTrailByte(static_cast<unsigned char>(s[pos + 1]))
               ? 2
               : 1;
}

inline std::vector<bool> CharacterStarts(std::string_view s) {
    std::vector<bool> starts(s.size() + 1, false);
    for (std::size_t i = 0; i < s.size(); i += CharacterLength(s, i)) starts[i] = true;
    starts[s.size()] = true;
    return starts;
}

// True when every lead byte has its second byte: no character is cut.
inline bool WellFormedCp932(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); i += CharacterLength(s, i)) {
        if (korvex::text::IsLeadByte(static_cast<unsigned char>(s[i])) && CharacterLength(s, i) == 1)
            return false;
    }
    return true;
}

// The C library's readings in the "C" locale, the references for ReadDouble
// and ReadLong.
inline locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
inline double StrtodC(const std::string& text) { return strtod_l(text.c_str(), nullptr, CLocale()); }
inline long StrtolC(const std::string& text) { return strtol_l(text.c_str(), nullptr, 10, CLocale()); }

// Same double, NaN equal to NaN and the sign of zero counted.
inline bool SameDouble(double a, double b) {
    if (a != a || b != b) return a != a && b != b;
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace korvex::fuzz
