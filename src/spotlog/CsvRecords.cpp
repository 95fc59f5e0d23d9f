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

}  // namespace korvex::spotlog
