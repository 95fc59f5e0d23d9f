// Comma-separated records by RFC 4180: a field holding a comma, a quote or a
// line break is quoted, its quotes doubled; records end in CR LF (a bare LF,
// as other programs may write, is read as well).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::spotlog {

using CsvRecord = std::vector<std::string>;

// Appends one record and its CR LF to `out`.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

struct CsvRecords {
    std::vector<CsvRecord> records;  // the whole ones only
    std::size_t wholeLength = 0;     // bytes up to and with the last whole record's line end
};

// Where the record that starts at `from` ends: just past its line end, as
// ReadCsvRecord and ForEachCsvRecord read it, found without taking its fields
// apart; npos when it is not whole (no line end yet, or an open quote).
std::size_t CsvRecordEnd(std::string_view bytes, std::size_t from);

// Reads the record that starts at `from` into `record` and gives where the
// next one starts, just past its line end; npos when it is not whole, and
// `record` then empty.
std::size_t ReadCsvRecord(std::string_view bytes, std::size_t from, CsvRecord& record);

// Hands each whole record of `bytes` to `each` (which may take its fields)
// and gives the length up to the last one's line end.
std::size_t ForEachCsvRecord(std::string_view bytes, const std::function<void(CsvRecord& record)>& each);

// The records of `bytes` as far as they end in a line break; a record cut
// short at the end (no line end yet, or an open quote) is left out.
CsvRecords ParseCsvRecords(std::string_view bytes);

}  // namespace korvex::spotlog
