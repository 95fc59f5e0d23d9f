/*
 * Looks the moment up in the system's zone rules and turns the offset into minutes.
 */
#include <time.h>

#include "platform/LocalTime.h"

namespace korvex::platform {

int UtcOffsetMinutesAt(std::int64_t unixSeconds) {
    const time_t moment = static_cast<time_t>(unixSeconds);
    struct tm local {};
    if (::localtime_r(&moment, &local) == nullptr) return 0;
    // 19800 seconds give 330; west is negative.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace korvex::platform
