// The spot log's one setting, in the settings file's section [SpotLog]:
// DupeMinutes, how far back the guard looks for the same station on the same
// band (0 turns the guard off).
#pragma once

#include "settings/IniDocument.h"

namespace korvex::spotlog {

inline constexpr int kDefaultDupeMinutes = 10;
// A day: more is surely a slip of the keyboard.
inline constexpr int kMaxDupeMinutes = 24 * 60;

struct SpotLogSettings {
    int dupeMinutes = kDefaultDupeMinutes;
};

// A missing key gives the default; a value out of 0 to kMaxDupeMinutes is
// brought into it.
SpotLogSettings ReadSpotLogSettings(const settings::IniDocument& document);
// Writes the key when the file holds it already or the value is not the
// default.
void WriteSpotLogSettings(settings::IniDocument& document, const SpotLogSettings& values);

}  // namespace korvex::spotlog
