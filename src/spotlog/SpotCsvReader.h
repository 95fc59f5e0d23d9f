// Reads a spots.csv as operators have it: written by an earlier version of
// the program, then perhaps opened, edited and saved by a spreadsheet or by
// hand. UTF-8 with or without a byte-order mark, or code page 932 as a
// spreadsheet on a Japanese Windows saves it (told record by record, since
// an earlier version appended UTF-8 after such rows); the header and the
// apostrophe before a formula are recognised; the local time column is
// taken as it stands (the UTC column says when).
//
// The whole file is read as RFC 4180 records in one pass. A record that
// does not read as a spot is skipped; one that ran on over lines because of
// a quote left open (to the end, over many lines, or over a line that starts
// as a spot's line does) is skipped for its first line only, and reading
// goes on at the next line, so one open quote never hides the spots after
// it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "spotlog/SpotRecord.h"

namespace korvex::spotlog {

struct SpotCsvReading {
    std::vector<SpotRecord> spots;          // in file order
    std::vector<std::size_t> skippedLines;  // 1-based lines where a skipped record starts
};

SpotCsvReading ReadSpotCsv(std::string_view bytes);

// Whether the bytes start as a spot's line does: a UTC time, not quoted,
// then a comma. Inside a quoted field such a line is taken for the next
// spot, the quote before it left open; so a field whose text holds a line
// like that, written out as RFC 4180 says, is not read back as it was (the
// two cannot be told apart, and losing the spots after an open quote is the
// worse mistake).
bool StartsAsASpotLine(std::string_view bytes);

}  // namespace korvex::spotlog
