// One line on stderr about something the program does differently from what
// the user may expect (a lock that guards nothing, a folder it keeps nothing
// in), "korvex: " first.
#pragma once

#include <string_view>

namespace korvex::platform {

void Notice(std::string_view line);
// The same line once per process however often it is asked for.
void NoticeOnce(std::string_view line);

}  // namespace korvex::platform
