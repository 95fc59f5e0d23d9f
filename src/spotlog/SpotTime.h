// The spot log's two ways of writing a moment, and the clock that gives one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvex::spotlog {

// A moment as the log records it: UTC and the local clock's offset then.
struct SpotMoment {
    std::int64_t utcSeconds = 0;
    int utcOffsetMinutes = 0;
};

// The program's clock; tests hand in a fixed one.
using SpotClock = std::function<SpotMoment()>;
SpotMoment SystemNow();

// "2026-12-17T12:05:00Z" (ISO 8601, UTC).
std::string FormatUtc(std::int64_t utcSeconds);
// "2026-12-17 21:05:00": the local time as a spreadsheet reads a date and time.
std::string FormatLocal(std::int64_t utcSeconds, int utcOffsetMinutes);
// The moment FormatUtc wrote; nothing for any other text.
std::optional<std::int64_t> ParseUtc(std::string_view text);

}  // namespace korvex::spotlog
