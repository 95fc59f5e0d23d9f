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

// The number written by `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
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
    // 2026-12-17T12:05:00Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!date.ok()) return std::nullopt;
    return sys_days{date}.time_since_epoch().count() * std::int64_t{86400} + h * 3600 + mi * 60 + s;
}

}  // namespace korvex::spotlog
