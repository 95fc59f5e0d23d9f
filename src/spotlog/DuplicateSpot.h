// The guard against posting one station twice: a spot of the same call sign
// on the same band, logged within the last few minutes. A spot whose time
// lies ahead of the clock (the clock was put back since) counts only while
// it lies within as many minutes ahead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spotlog/SpotRecord.h"

namespace korvex::spotlog {

struct DuplicateSpot {
    SpotRecord spot;
    std::int64_t secondsAgo = 0;  // negative for a spot logged ahead of now
};

// The oldest and newest moments a spot counts in, for a press at `now`.
struct GuardWindow {
    std::int64_t since = 0;
    std::int64_t until = 0;
};
GuardWindow GuardWindowAt(std::int64_t nowUtcSeconds, int windowMinutes);
// The call sign as the guard compares it: spaces around it trimmed, letters
// in upper case.
std::string GuardCallKey(std::string_view callSign);

// The newest of `logged` (spots not yet in the database) with the call sign
// and band given within the window. Nothing when `windowMinutes` is 0 or
// less (the guard is off), or when the call sign or the band is empty.
std::optional<DuplicateSpot> FindDuplicateSpot(const std::vector<SpotRecord>& logged,
                                               std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes);

// The question the post button asks about it (code page 932), naming the
// call sign, the band and how long ago, as a person says it.
std::string DuplicateSpotQuestion(const DuplicateSpot& duplicate);

}  // namespace korvex::spotlog
