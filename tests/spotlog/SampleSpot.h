// A spot of the kind the spot log's tests write and read back: a CW spot on
// 7 MHz whose QTH and comment hold a comma, a quote and two-byte characters,
// at a given moment (local time nine hours ahead, as in Japan).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "spotlog/SpotRecord.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog::sample {

inline constexpr std::int64_t kMoment = 1797509109;  // 2026-12-17 12:05:09 UTC

inline SpotRecord Spot(std::string call, std::int64_t utc) {
    using korvex::text::Utf8ToCp932;
    SpotRecord spot;
    spot.utcSeconds = utc;
    spot.localTime = FormatLocal(utc, 9 * 60);
    spot.callSign = std::move(call);
    spot.frequencyKhz = "7024.5";
    spot.band = "7MHz";
    spot.mode = "CW";
    spot.style = Utf8ToCp932("固定");
    spot.qth = Utf8ToCp932("東京都, 23区");
    spot.comment = Utf8ToCp932("599 \"TU\"");
    spot.pageAddress = "http://127.0.0.1/ostrel/submit.asp";
    return spot;
}

}  // namespace korvex::spotlog::sample
