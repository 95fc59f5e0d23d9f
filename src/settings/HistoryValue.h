// The written form of a drop-down history in the settings file: every item,
// trimmed, followed by the four visible characters "\r\n" (backslash, r,
// backslash, n), all on one line. History items are upper-case texts, so no
// item holds a backslash followed by a lower-case r or n and no escape is
// needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvex::settings {

// The value for a history's items in list order; no items give "".
std::string WriteHistoryValue(const std::vector<std::string>& items);

// The items of a stored value, trimmed, in stored order. Every piece before
// the last "\r\n" counts, also an empty one; the piece after it counts only
// when it is not empty before trimming. So "\r\n" alone gives one empty item.
std::vector<std::string> ReadHistoryValue(std::string_view value);

}  // namespace korvex::settings
