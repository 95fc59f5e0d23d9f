#include "spotlog/CsvRecords.h"

#include <algorithm>

namespace korvex::spotlog {

namespace {

// Where the next character that means something in a record is at or after
// `from` (the size for none). Not string_view::find_first_of, which looks
// each character up in the set with a call of its own.
std::size_t NextSpecial(std::string_view bytes, std::size_t from) {
    return static_cast<std::size_t>(
        std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(),
                     [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }) -
        bytes.begin());
}

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) out += ',';
        first = false;
        if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
            out += field;
            continue;
        }
        out += '"';
        for (char c : field) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

std::size_t CsvRecordEnd(std::string_view bytes, std::size_t from) {
    // Only quotes and line feeds tell where a record ends: a line feed ends it
    // outside quotes, and every quote goes into or out of them (a doubled one
    // inside quotes goes out and back in). Each is looked for with memchr,
    // a line with no quote before its line feed taking two looks.
    std::size_t lineEnd = bytes.find('\n', from);
    for (std::size_t at = from; lineEnd != std::string_view::npos;) {
        const std::size_t opening = bytes.substr(0, lineEnd).find('"', at);
        if (opening == std::string_view::npos) return lineEnd + 1;
        const std::size_t closing = bytes.find('"', opening + 1);
        if (closing == std::string_view::npos) return std::string_view::npos;
        at = closing + 1;
        if (closing > lineEnd) lineEnd = bytes.find('\n', at);
    }
    return std::string_view::npos;
}

std::size_t ReadCsvRecord(std::string_view bytes, std::size_t from, CsvRecord& record) {
    record.clear();
    std::string field;
    bool quoted = false;
    std::size_t i = from;
    while (i < bytes.size()) {
        if (quoted) {
            // Up to the next quote in one step.
            const std::size_t quote = bytes.find('"', i);
            if (quote == std::string_view::npos) break;  // open to the end: not whole
            field.append(bytes, i, quote - i);
            if (quote + 1 < bytes.size() && bytes[quote + 1] == '"') {
                field += '"';
                i = quote + 2;
            } else {
                quoted = false;
                i = quote + 1;
            }
            continue;
        }
        const char c = bytes[i];
        switch (c) {
            case '"':
                quoted = true;
                ++i;
                break;
            case ',':
                record.push_back(std::move(field));
                field.clear();
                ++i;
                break;
            case '\r':
                // Part of the line end when LF follows; else kept as it is.
                if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') field += c;
                ++i;
                break;
            case '\n':
                record.push_back(std::move(field));
                return i + 1;
            default: {
                // Plain text up to the next character that means something.
                const std::size_t next = NextSpecial(bytes, i);
                field.append(bytes, i, next - i);
                i = next;
            }
        }
    }
    record.clear();
    return std::string_view::npos;
}

std::size_t ForEachCsvRecord(std::string_view bytes, const std::function<void(CsvRecord& record)>& each) {
    std::size_t wholeLength = 0;
    CsvRecord record;
    for (std::size_t next; (next = ReadCsvRecord(bytes, wholeLength, record)) != std::string_view::npos;) {
        each(record);
        wholeLength = next;
    }
    return wholeLength;
}

CsvRecords ParseCsvRecords(std::string_view bytes) {
    CsvRecords result;
    result.wholeLength =
        ForEachCsvRecord(bytes, [&](CsvRecord& record) { result.records.push_back(std::move(record)); });
    return result;
}

}  // namespace korvex::spotlog
