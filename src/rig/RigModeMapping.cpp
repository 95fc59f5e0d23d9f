#include "rig/RigModeMapping.h"

#include <array>
#include <utility>

#include "rig/RigReading.h"

namespace korvex::rig {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kModeItems = {{
    {"USB", "SSB"},
    {"LSB", "SSB"},
    {"CW", "CW"},
    {"CWR", "CW"},
    {"FM", "FM"},
    {"FMN", "FM"},
    {"WFM", "FM"},
    {"AM", "AM"},
    {"AMS", "AM"},
    {"SAM", "AM"},
    {"RTTY", "RTTY"},
    {"RTTYR", "RTTY"},
}};

}  // namespace

std::optional<std::string_view> ModeItemForRigMode(std::string_view hamlibModeName) {
    for (const auto& [rigMode, item] : kModeItems) {
        if (rigMode == hamlibModeName) return item;
    }
    return std::nullopt;
}

std::optional<std::string_view> ModeItemOfReading(const RigReading& reading) {
    if (!reading.modeItem.empty()) return reading.modeItem;
    return ModeItemForRigMode(reading.modeName);
}

}  // namespace korvex::rig
