// The frequency a rig reports, as the entry's frequency field shows it.
#pragma once

#include <optional>
#include <string>

namespace korvex::rig {

// The reported frequency in whole hertz, or nothing when the value cannot be
// a radio frequency: not a number, zero or below, or above 1 THz (a rig that
// answers garbage or a different quantity).
std::optional<long long> RadioFrequencyHz(double reportedHz);

// Kilohertz with one decimal: 7024500 gives "7024.5", 14200000 "14200.0".
// The field holds 100 Hz steps, so the frequency is rounded to the nearest
// step with halves upwards (7024549 gives "7024.5", 7024550 "7024.6"), as a
// rig's own display rounds, rather than cut off. `hz` must be positive.
std::string KilohertzText(long long hz);

}  // namespace korvex::rig
