#include <time.h>

#include "platform/LocalTime.h"

namespace korvex::platform {

int UtcOffsetMinutesAt(std::int64_t unixSeconds) {
    // The local broken-down time read back as if it were UTC: the difference
    // is the offset.
    const __time64_t moment = static_cast<__time64_t>(unixSeconds);
    struct tm local {};
    if (_localtime64_s(&local, &moment) != 0) return 0;
    const __time64_t asUtc = _mkgmtime64(&local);
    if (asUtc == -1) return 0;
    return static_cast<int>((asUtc - moment) / 60);
}

}  // namespace korvex::platform
