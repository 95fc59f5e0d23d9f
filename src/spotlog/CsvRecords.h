// Comma-separated records by RFC 4180: a field holding a comma, a quote or a
// line break is quoted, its quotes doubled; records end in CR LF. Reading
// them back is SpotCsvReader.h's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvex::spotlog {

// Appends one record and its CR LF to `out`.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

}  // namespace korvex::spotlog
