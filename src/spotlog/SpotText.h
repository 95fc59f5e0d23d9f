// The spot log's texts between the logic's code page 932 and the UTF-8 the
// database and the exported file hold. Most fields (times, call signs,
// frequencies, bands, modes, addresses) are ASCII, which reads the same in
// both and skips the codec.
#pragma once

#include <string>
#include <string_view>

namespace korvex::spotlog {

bool IsAscii(std::string_view bytes);
// Whether `bytes` is well-formed UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view bytes);

std::string SpotTextToUtf8(std::string_view cp932);
std::string SpotTextFromUtf8(std::string_view utf8);

}  // namespace korvex::spotlog
