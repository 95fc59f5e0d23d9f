#include "spotlog/CsvRecords.h"

namespace korvex::spotlog {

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

CsvRecords ParseCsvRecords(std::string_view bytes) {
    CsvRecords result;
    CsvRecord record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                break;
            case ',':
                record.push_back(std::move(field));
                field.clear();
                break;
            case '\r':
                // Part of the line end when LF follows; else kept as it is.
                if (i + 1 < bytes.size() && bytes[i + 1] == '\n') break;
                field += c;
                break;
            case '\n':
                record.push_back(std::move(field));
                field.clear();
                result.records.push_back(std::move(record));
                record.clear();
                result.wholeLength = i + 1;
                break;
            default:
                field += c;
        }
    }
    return result;
}

}  // namespace korvex::spotlog
