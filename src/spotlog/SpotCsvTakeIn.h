// The spots.csv that earlier versions kept, taken into the database once, at
// the first start with it (SpotCsvReader.h reads it). The file itself is
// left as it is; the database notes that it was taken in, in the same
// transaction as its spots, so it is never taken in twice. The notice log
// says how many spots came in and names the lines of the records skipped.
#pragma once

#include <cstddef>
#include <vector>

#include "spotlog/SpotStore.h"

namespace korvex::spotlog {

struct TakeInOutcome {
    bool done = false;  // taken in now or before, or there was no file
    std::size_t spots = 0;
    std::vector<std::size_t> skippedLines;
};

// The spots.csv beside `store`'s database.
TakeInOutcome TakeInSpotCsv(SpotStore& store);

}  // namespace korvex::spotlog
