#include "hamlog/HamlogLinkUse.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/LocalTime.h"

namespace korvex::hamlog {

namespace {

constexpr const char* kSection = "Hamlog";
constexpr const char* kDateKey = "LinkUsedOn";
constexpr const char* kOldFlagKey = "LinkUsed";

// Days rounded down, so that the moments before 1970 stay on their day.
int FloorDays(std::int64_t seconds) {
    using namespace std::chrono;
    return static_cast<int>(floor<days>(sys_seconds{seconds * 1s}).time_since_epoch().count());
}

}  // namespace

int LocalDayOf(std::int64_t unixSeconds) {
    return FloorDays(unixSeconds + std::int64_t{platform::UtcOffsetMinutesAt(unixSeconds)} * 60);
}

int LocalDayToday() { return LocalDayOf(static_cast<std::int64_t>(std::time(nullptr))); }

std::string FormatDay(int day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<int> ParseDay(std::string_view text) {
    // Exactly "YYYY-MM-DD".
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const char c = text[starts[i] + k];
            if (c < '0' || c > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year{parts[0]},
                                           std::chrono::month{static_cast<unsigned>(parts[1])},
                                           std::chrono::day{static_cast<unsigned>(parts[2])}};
    if (!date.ok()) return std::nullopt;
    return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
}

std::optional<int> ReadHamlogLinkLastUse(const settings::IniDocument& document, int today) {
    if (document.HasKey(kSection, kDateKey)) {
        // A date that does not read is no use: no warm-up until the next one.
        return ParseDay(document.ReadString(kSection, kDateKey, ""));
    }
    if (document.ReadInteger(kSection, kOldFlagKey, 0) != 0) return today;
    return std::nullopt;
}

void WriteHamlogLinkLastUse(settings::IniDocument& document, std::optional<int> lastUse) {
    if (lastUse) document.WriteString(kSection, kDateKey, FormatDay(*lastUse));
}

bool HamlogLinkWarmsUp(std::optional<int> lastUse, int today) {
    return lastUse && today - *lastUse < kHamlogLinkWarmUpDays;
}

}  // namespace korvex::hamlog
