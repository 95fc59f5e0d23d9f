// Conversion between code page 932 byte strings and UTF-16, the one place
// where Korvex's texts meet the window system and the browser.
#pragma once

#include <string>
#include <string_view>

namespace korvex::text {

// Code page 932 to UTF-16. Bytes that are not valid code page 932 become "?".
std::u16string Cp932ToUtf16(std::string_view cp932);
// UTF-16 to code page 932. A character the code page cannot hold becomes "?".
std::string Utf16ToCp932(std::u16string_view utf16);

// Convenience for tests and tools written in UTF-8 source.
std::string Utf8ToCp932(std::string_view utf8);
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace korvex::text
