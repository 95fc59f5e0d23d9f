// The C library's strtod in the "C" locale, whatever locale the process has
// set (a Qt program takes the user's locale at start, and some locales write
// the decimal point as ","). One header; a POSIX and a Windows file behind it.
#pragma once

namespace korvex::text {

// strtod(text, end) as in the "C" locale; `text` ends with a NUL.
double StrtodInCLocale(const char* text, char** end);

}  // namespace korvex::text
