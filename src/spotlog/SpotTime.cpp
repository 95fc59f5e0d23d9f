#include "spotlog/SpotTime.h"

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

// The number of the two digits at `at`, or -1 when either is no digit.
int TwoDigits(std::string_view text, std::size_t at) {
    const unsigned tens = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    const unsigned ones = static_cast<unsigned char>(text[at + 1]) - unsigned{'0'};
    return tens < 10 && ones < 10 ? static_cast<int>(tens * 10 + ones) : -1;
}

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
    // 2026-12-17T12:05:09Z. The guard reads one on every line it looks at:
    // the digits are read two at a time, each pair checked as it is read.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int century = TwoDigits(text, 0), yearOf = TwoDigits(text, 2);
    const int mo = TwoDigits(text, 5), d = TwoDigits(text, 8);
    const int h = TwoDigits(text, 11), mi = TwoDigits(text, 14), s = TwoDigits(text, 17);
    if (century < 0 || yearOf < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return std::nullopt;
    const year_month_day date{year{century * 100 + yearOf}, month{static_cast<unsigned>(mo)},
                              day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count() * std::int64_t{86400} + h * 3600 + mi * 60 + s;
}

}  // namespace korvex::spotlog
