// Where the spot log is kept: in the program's data folder, the folder the
// page dump goes to (beside a portable program, else the user's data folder).
#pragma once

#include <string>

namespace korvex::spotlog {

// The spot log's full path; empty when there is no data folder at hand.
std::string SpotLogPathFor(const std::string& executablePath);

}  // namespace korvex::spotlog
