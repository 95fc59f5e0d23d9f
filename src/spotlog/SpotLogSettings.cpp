#include "spotlog/SpotLogSettings.h"

#include <algorithm>

namespace korvex::spotlog {

namespace {

constexpr const char* kSection = "SpotLog";
constexpr const char* kDupeMinutesKey = "DupeMinutes";

}  // namespace

SpotLogSettings ReadSpotLogSettings(const settings::IniDocument& document) {
    SpotLogSettings values;
    values.dupeMinutes =
        std::clamp(document.ReadInteger(kSection, kDupeMinutesKey, kDefaultDupeMinutes), 0, kMaxDupeMinutes);
    return values;
}

void WriteSpotLogSettings(settings::IniDocument& document, const SpotLogSettings& values) {
    // A file that never had the section keeps its bytes while the default
    // stands.
    if (!document.HasKey(kSection, kDupeMinutesKey) && values.dupeMinutes == kDefaultDupeMinutes) return;
    document.WriteInteger(kSection, kDupeMinutesKey, values.dupeMinutes);
}

}  // namespace korvex::spotlog
