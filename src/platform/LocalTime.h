// The local clock's distance from UTC, as the operating system's time zone
// rules give it for a moment (summer time included).
#pragma once

#include <cstdint>

namespace korvex::platform {

// Minutes east of UTC at the moment `unixSeconds`; 0 when the system cannot
// tell.
int UtcOffsetMinutesAt(std::int64_t unixSeconds);

}  // namespace korvex::platform
