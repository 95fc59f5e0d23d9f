// The spot log as CSV, the form a spreadsheet opens: UTF-8 with a byte-order
// mark (so that a spreadsheet set to Japanese reads it as UTF-8), a header
// line, then one RFC 4180 record per spot, oldest first, each field that a
// spreadsheet would take for a formula behind an apostrophe
// (FormulaShield.h). Earlier versions kept the log itself in this form, as
// spots.csv in the data folder.
#pragma once

#include <string>

#include "spotlog/SpotRecord.h"

namespace korvex::spotlog {

inline constexpr const char* kSpotCsvName = "spots.csv";

// The byte-order mark and the header line the file starts with.
std::string SpotCsvHeader();
// One spot as its line in the file, line end included.
std::string SpotCsvLine(const SpotRecord& spot);

}  // namespace korvex::spotlog
