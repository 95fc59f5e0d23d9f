// The amateur bands open to Japanese stations, in kHz, and the frequency
// field's check against them.
#pragma once

#include <span>
#include <string_view>

namespace korvex::entry {

struct Band {
    double lowerKHz;
    double upperKHz;  // the band edge plus 0.0001
    // The band as operators name it ("3.5MHz", "430MHz"); the segments of
    // one band share it.
    const char* name;
};

std::span<const Band> Bands();

// True when v lies within at least one band (edges included). NaN is in none.
bool InAnyBand(double v);

// Reads the number at the start of the field's text (strtod rules, "." as
// the point; 0 without a number), adds 0.000001 and tests it against the
// bands.
bool FrequencyInBand(std::string_view fieldTextCp932);

// The name of the band the field's frequency (read as FrequencyInBand reads
// it) lies in; empty when it lies in none.
std::string_view BandNameOf(std::string_view fieldTextCp932);

}  // namespace korvex::entry
