// The guard against posting one station twice: a spot of the same call sign
// on the same band, logged within the last few minutes.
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
    int minutesAgo = 0;  // whole minutes, 0 for a spot logged later than now
};

// The newest of `logged` with the call sign (letter case aside, spaces
// around it trimmed) and band given, logged no more than `windowMinutes`
// before `nowUtcSeconds`, or after it. Nothing when `windowMinutes` is 0 or
// less (the guard is off), or when the call sign or the band is empty.
std::optional<DuplicateSpot> FindDuplicateSpot(const std::vector<SpotRecord>& logged,
                                               std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes);

// The question the post button asks about it (code page 932), naming the
// call sign, the band and how many minutes ago.
std::string DuplicateSpotQuestion(const DuplicateSpot& duplicate);

}  // namespace korvex::spotlog
