#include "spotlog/DuplicateSpot.h"

#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {

std::optional<DuplicateSpot> FindDuplicateSpot(const std::vector<SpotRecord>& logged,
                                               std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes) {
    const std::string call = text::Trim(callSign);
    if (windowMinutes <= 0 || call.empty() || band.empty()) return std::nullopt;
    const std::int64_t since = nowUtcSeconds - std::int64_t{windowMinutes} * 60;
    for (auto spot = logged.rbegin(); spot != logged.rend(); ++spot) {
        if (spot->utcSeconds < since || spot->band != band) continue;
        if (!text::EqualsIgnoreAsciiCase(text::Trim(spot->callSign), call)) continue;
        const std::int64_t ago = nowUtcSeconds - spot->utcSeconds;
        return DuplicateSpot{*spot, ago > 0 ? static_cast<int>(ago / 60) : 0};
    }
    return std::nullopt;
}

std::string DuplicateSpotQuestion(const DuplicateSpot& duplicate) {
    const std::string when = duplicate.minutesAgo == 0
                                 ? text::Utf8ToCp932("1分以内に")
                                 : text::FormatInt(duplicate.minutesAgo) + text::Utf8ToCp932("分前に");
    return text::Trim(duplicate.spot.callSign) + text::Utf8ToCp932(" は ") + duplicate.spot.band +
           text::Utf8ToCp932(" で") + when + text::Utf8ToCp932("投稿済みです。\nもう一度投稿しますか？");
}

}  // namespace korvex::spotlog
