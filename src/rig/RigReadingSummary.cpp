#include "rig/RigReadingSummary.h"

#include "rig/RigFrequency.h"
#include "rig/RigModeMapping.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {

std::string RigReadingSummary(const RigReading& reading) {
    std::string summary = KilohertzText(reading.frequencyHz) + " kHz";
    if (reading.modeName.empty()) return summary;
    const auto item = ModeItemOfReading(reading);
    if (!item) return summary + " / " + reading.modeName + text::Utf8ToCp932(" (運用モードはそのまま)");
    summary += " / " + std::string(*item);
    if (*item != reading.modeName) summary += " (" + reading.modeName + ")";
    return summary;
}

}  // namespace korvex::rig
