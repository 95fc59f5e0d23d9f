#include "rig/RigFrequency.h"

#include <cmath>

namespace korvex::rig {

namespace {

constexpr double kHighestRadioFrequencyHz = 1e12;

}  // namespace

std::optional<long long> RadioFrequencyHz(double reportedHz) {
    if (!std::isfinite(reportedHz) || reportedHz > kHighestRadioFrequencyHz) return std::nullopt;
    const long long hz = std::llround(reportedHz);
    if (hz <= 0) return std::nullopt;
    return hz;
}

std::string KilohertzText(long long hz) {
    const long long hundreds = (hz + 50) / 100;
    return std::to_string(hundreds / 10) + "." + std::to_string(hundreds % 10);
}

}  // namespace korvex::rig
