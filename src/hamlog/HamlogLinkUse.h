// When the link to Hamlog was last used with this settings file: the local
// date a Hamlog last answered through it, kept in Korvex's own section
// [Hamlog] as "LinkUsedOn=2026-12-17" (beside "WinePrefix"). On Linux a
// Korvex whose link was used in the last 30 days starts the bridge under
// Wine in the background once its window is up, so that the first query
// finds it running; an operator who never used the link, or not for 30 days,
// starts no Wine.
//
// Days are local calendar days counted from 1970-01-01.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "settings/IniDocument.h"

namespace korvex::hamlog {

// How many days after the last use the link still warms up.
inline constexpr int kHamlogLinkWarmUpDays = 30;

// The local day of the moment `unixSeconds`.
int LocalDayOf(std::int64_t unixSeconds);
int LocalDayToday();

// "2026-12-17" for a day, and back; nullopt for anything but a real date.
std::string FormatDay(int day);
std::optional<int> ParseDay(std::string_view text);

// The day of the last use. A file of an earlier Korvex says only
// "LinkUsed=1" (set whenever the bridge answered, also with no Hamlog
// running): that counts as a use on `today`, the day this Korvex first reads
// it, so an operator of the link keeps the warm-up and one who only pressed
// the button once has it for 30 more days. The date, once written, wins
// over the flag, which stays in the file as it was.
std::optional<int> ReadHamlogLinkLastUse(const settings::IniDocument& document, int today);

// Writes the day of the last use; a file where the link never was used gets
// no key at all.
void WriteHamlogLinkLastUse(settings::IniDocument& document, std::optional<int> lastUse);

// True when the link was used fewer than kHamlogLinkWarmUpDays days before
// `today` (a day after today, from a clock that was set back, counts as
// recent).
bool HamlogLinkWarmsUp(std::optional<int> lastUse, int today);

}  // namespace korvex::hamlog
