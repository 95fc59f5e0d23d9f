// The spot log written out for a spreadsheet, on request (SpotCsv.h's
// form): all of it, or the spots a filter lets through. The file is written
// beside the target and renamed over it, so that a write cut short leaves
// the old file as it was. The program never reads such a file back.
#pragma once

#include <string>

#include "spotlog/SpotStore.h"

namespace korvex::spotlog {

// False when the log could not be read or the file not written (a target
// that another program holds open among the reasons); `error` then says
// why, for the notice log.
bool ExportSpotCsv(SpotStore& store, const SpotFilter& filter, const std::string& targetPath,
                   std::string& error);

}  // namespace korvex::spotlog
