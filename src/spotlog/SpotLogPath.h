// Where the spot log is kept: in the program's data folder
// (platform/DataFolder.h), the folder the page dump goes to.
#pragma once

#include <string>

namespace korvex::spotlog {

// The spot log database's full path; empty when there is no data folder at
// hand.
std::string SpotLogPathFor(const std::string& executablePath);

}  // namespace korvex::spotlog
