// The prefecture markers that Hamlog users write into the remarks, numbered
// 1 to 47: "□", the number as two digits, a prefecture name cut to three
// kanji, "-". Each is 11 bytes in code page 932.
#pragma once

#include <string>
#include <string_view>

namespace korvex::hamlog {

inline constexpr int kPrefectureCount = 47;
inline constexpr std::size_t kMarkerBytes = 11;
// "□" and the two digits.
inline constexpr std::size_t kMarkerNumberBytes = 4;

// Entry `number` (1 to 47), code page 932.
const std::string& PrefectureMarker(int number);
// The entry without "□" and its number, e.g. "北海道-" (code page 932).
std::string_view PrefectureNamePart(int number);

}  // namespace korvex::hamlog
