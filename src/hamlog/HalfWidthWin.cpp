// Windows half-width mapping: the system's own LCMapStringA for the user's
// default locale, as the remarks were typed under it.
#include <windows.h>

#include <vector>

#include "hamlog/HalfWidth.h"

namespace korvex::hamlog {

std::string ToHalfWidth(std::string_view text) {
    // Source: the text with its terminating zero (length + 1 bytes). The
    // destination has the same size and starts zero-filled, so the result is
    // the buffer up to its first zero, and a failed mapping gives "".
    const std::string source(text);
    const int size = static_cast<int>(source.size()) + 1;
    std::vector<char> destination(static_cast<std::size_t>(size), '\0');
    LCMapStringA(GetUserDefaultLCID(), LCMAP_HALFWIDTH, source.c_str(), size, destination.data(), size);
    return std::string(destination.data());
}

}  // namespace korvex::hamlog
