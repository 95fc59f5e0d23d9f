// Without LCMapStringA the half-width form comes from our own table.
#include "hamlog/HalfWidth.h"

namespace korvex::hamlog {

std::string ToHalfWidth(std::string_view text) { return ToHalfWidthTable(text); }

}  // namespace korvex::hamlog
