#include "spotlog/SpotTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/LocalTime.h"

namespace korvex::spotlog {

namespace {

using namespace std::chrono;

std::string Format(std::int64_t seconds, char separator, const char* suffix) {
    const sys_seconds moment{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u%c%02d:%02d:%02d%s", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), separator,
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), suffix);
    return text;
}

// Whether `text` has the form of `pattern`: a digit at each 'd', the
// pattern's own character everywhere else.
bool HasForm(std::string_view text, std::string_view pattern) {
    return text.size() == pattern.size() &&
           std::equal(pattern.begin(), pattern.end(), text.begin(),
                      [](char form, char c) { return form == 'd' ? c >= '0' && c <= '9' : c == form; });
}

// The number of the two digits at `at`.
int TwoDigits(std::string_view text, std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); }

}  // namespace

SpotMoment SystemNow() {
    const std::int64_t now =
        duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
    return {now, platform::UtcOffsetMinutesAt(now)};
}

std::string FormatUtc(std::int64_t utcSeconds) { return Format(utcSeconds, 'T', "Z"); }

std::string FormatLocal(std::int64_t utcSeconds, int utcOffsetMinutes) {
    return Format(utcSeconds + std::int64_t{utcOffsetMinutes} * 60, ' ', "");
}

std::optional<std::int64_t> ParseUtc(std::string_view text) {
    // The guard reads one on every line it looks at: the form is checked in
    // one pass, the digits then read two at a time.
    if (!HasForm(text, "dddd-dd-ddTdd:dd:ddZ")) return std::nullopt;
    const int y = TwoDigits(text, 0) * 100 + TwoDigits(text, 2), mo = TwoDigits(text, 5),
              d = TwoDigits(text, 8);
    const int h = TwoDigits(text, 11), mi = TwoDigits(text, 14), s = TwoDigits(text, 17);
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count() * std::int64_t{86400} + h * 3600 + mi * 60 + s;
}

}  // namespace korvex::spotlog
