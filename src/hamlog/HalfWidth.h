// The half-width form of a code page 932 text: full-width ASCII forms, the
// ideographic space, katakana (voiced and semi-voiced ones become two
// characters) and the prolonged sound mark. Kanji, hiragana and "□" stay.
// The result is never longer than the input.
#pragma once

#include <string>
#include <string_view>

namespace korvex::hamlog {

// The platform's mapping (LCMapStringA with LCMAP_HALFWIDTH on Windows, our
// own table elsewhere); the empty text when the platform mapping fails.
std::string ToHalfWidth(std::string_view text);

// Our own table mapping, the same on every platform.
std::string ToHalfWidthTable(std::string_view text);

}  // namespace korvex::hamlog
