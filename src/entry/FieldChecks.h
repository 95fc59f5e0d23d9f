// The checks that Enter runs on the entry fields, on code page 932 texts.
// Lengths count bytes (a full-width character counts 2).
#pragma once

#include <string_view>

namespace korvex::entry {

// Item index 2 of the mode list is CW, the one mode the program tests for.
inline constexpr int kModeCw = 2;

// A call sign needs 3 bytes or more, untrimmed.
bool CallSignAccepted(std::string_view text);
// A QTH needs 4 bytes or more after trimming.
bool QthAccepted(std::string_view text);
// A password needs 2 bytes or more after trimming.
bool PasswordAccepted(std::string_view text);
// A drop-down list's choice counts when its index is 1 or more (-1, no
// selection, counts like 0).
bool ListChoiceAccepted(int itemIndex);
// In CW a frequency should be written to 0.1 kHz: true when the trimmed text
// has a "." with at least one character after it.
bool HasCwDecimal(std::string_view freqText);

}  // namespace korvex::entry
