// One spot as the spot log keeps it: when it was submitted and what the
// page's form carried. Texts are code page 932, as everywhere in the logic;
// the file holds them as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvex::spotlog {

struct SpotRecord {
    std::int64_t utcSeconds = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string localTime;        // "2026-12-17 21:05:00", the operator's clock at the time
    std::string callSign;
    std::string frequencyKhz;
    std::string band;  // a name from the band plan ("7MHz"); empty outside every band
    std::string mode;
    std::string style;  // the operating style
    std::string qth;
    std::string comment;
    std::string pageAddress;

    bool operator==(const SpotRecord&) const = default;
};

// The spot's texts in the order of the log's columns after the UTC time,
// the same in the CSV file and in the database: one list, so that what
// writes them and what reads them back cannot come to disagree.
template <typename Spot>  // SpotRecord or const SpotRecord
auto SpotTexts(Spot& spot) {
    return std::array{&spot.localTime, &spot.callSign, &spot.frequencyKhz, &spot.band,       &spot.mode,
                      &spot.style,     &spot.qth,      &spot.comment,      &spot.pageAddress};
}

}  // namespace korvex::spotlog
