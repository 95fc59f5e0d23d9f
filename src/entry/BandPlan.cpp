#include "entry/BandPlan.h"

#include <array>

#include "text/Cp932.h"

namespace korvex::entry {

namespace {

// The Japanese allocation as it stands since the 2015 and 2020 changes
// (136 kHz, 472 kHz, the 1.9 MHz and 3.5 MHz segments, and the microwave
// bands up to 248 GHz). Each upper limit is the band edge plus 0.0001 so that
// a value typed at the edge is accepted despite the reading's rounding.
constexpr std::array kBands{
    Band{135.7, 137.8001, "136kHz"},
    Band{472, 479.0001, "475kHz"},
    Band{1800, 1875.0001, "1.9MHz"},
    Band{1907.5, 1912.5001, "1.9MHz"},
    Band{3500, 3580.0001, "3.5MHz"},
    Band{3599, 3612.0001, "3.5MHz"},
    Band{3662, 3687.0001, "3.5MHz"},
    // Japan's 3.8 MHz band, its own name in the log and the guard.
    Band{3702, 3716.0001, "3.8MHz"},
    Band{3745, 3770.0001, "3.8MHz"},
    Band{3791, 3805.0001, "3.8MHz"},
    Band{7000, 7200.0001, "7MHz"},
    Band{10100, 10150.0001, "10MHz"},
    Band{14000, 14350.0001, "14MHz"},
    Band{18068, 18168.0001, "18MHz"},
    Band{21000, 21450.0001, "21MHz"},
    Band{24890, 24990.0001, "24MHz"},
    Band{28000, 29700.0001, "28MHz"},
    Band{50000, 54000.0001, "50MHz"},
    Band{144000, 146000.0001, "144MHz"},
    Band{430000, 440000.0001, "430MHz"},
    Band{1260000, 1300000.0001, "1200MHz"},
    Band{2400000, 2450000.0001, "2400MHz"},
    Band{5650000, 5850000.0001, "5600MHz"},
    Band{10000000, 10250000.0001, "10.1GHz"},
    Band{10450000, 10500000.0001, "10.4GHz"},
    Band{24000000, 24050000.0001, "24GHz"},
    Band{47000000, 47200000.0001, "47GHz"},
    Band{77500000, 78000000.0001, "77GHz"},
    Band{134000000, 136000000.0001, "135GHz"},
    Band{248000000, 250000000.0001, "249GHz"},
};

}  // namespace

std::span<const Band> Bands() { return kBands; }

bool InAnyBand(double v) {
    for (const Band& band : kBands) {
        if (v >= band.lowerKHz && v <= band.upperKHz) return true;
    }
    return false;
}

bool FrequencyInBand(std::string_view fieldTextCp932) {
    return InAnyBand(korvex::text::ReadDouble(fieldTextCp932) + 0.000001);
}

std::string_view BandNameOf(std::string_view fieldTextCp932) {
    const double v = korvex::text::ReadDouble(fieldTextCp932) + 0.000001;
    for (const Band& band : kBands) {
        if (v >= band.lowerKHz && v <= band.upperKHz) return band.name;
    }
    return {};
}

}  // namespace korvex::entry
