#include "spotlog/DuplicateSpot.h"

#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {

namespace {

// "4分", "1時間", "1時間20分".
std::string Duration(std::int64_t minutes) {
    std::string said;
    if (minutes >= 60) said = text::FormatInt(static_cast<long>(minutes / 60)) + text::Utf8ToCp932("時間");
    if (minutes % 60 != 0 || minutes < 60)
        said += text::FormatInt(static_cast<long>(minutes % 60)) + text::Utf8ToCp932("分");
    return said;
}

}  // namespace

GuardWindow GuardWindowAt(std::int64_t nowUtcSeconds, int windowMinutes) {
    const std::int64_t span = std::int64_t{windowMinutes} * 60;
    return {nowUtcSeconds - span, nowUtcSeconds + span};
}

std::string GuardCallKey(std::string_view callSign) { return text::UpperAscii(text::Trim(callSign)); }

std::optional<DuplicateSpot> FindDuplicateSpot(const std::vector<SpotRecord>& logged,
                                               std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes) {
    const std::string call = GuardCallKey(callSign);
    if (windowMinutes <= 0 || call.empty() || band.empty()) return std::nullopt;
    const GuardWindow window = GuardWindowAt(nowUtcSeconds, windowMinutes);
    for (auto spot = logged.rbegin(); spot != logged.rend(); ++spot) {
        if (spot->utcSeconds < window.since || spot->utcSeconds > window.until || spot->band != band)
            continue;
        if (GuardCallKey(spot->callSign) != call) continue;
        return DuplicateSpot{*spot, nowUtcSeconds - spot->utcSeconds};
    }
    return std::nullopt;
}

std::string DuplicateSpotQuestion(const DuplicateSpot& duplicate) {
    const std::string head = text::Trim(duplicate.spot.callSign) + text::Utf8ToCp932(" は ") +
                             duplicate.spot.band + text::Utf8ToCp932(" で");
    const std::string tail = text::Utf8ToCp932("\nもう一度投稿しますか？");
    if (duplicate.secondsAgo <= -60) {
        // Logged ahead of the clock: said as such, never as just now.
        return head + text::Utf8ToCp932("投稿済みです（記録の時刻は今より") +
               Duration(-duplicate.secondsAgo / 60) + text::Utf8ToCp932("先です）。") + tail;
    }
    const std::string when = duplicate.secondsAgo < 60
                                 ? text::Utf8ToCp932("1分以内に")
                                 : Duration(duplicate.secondsAgo / 60) + text::Utf8ToCp932("前に");
    return head + when + text::Utf8ToCp932("投稿済みです。") + tail;
}

}  // namespace korvex::spotlog
