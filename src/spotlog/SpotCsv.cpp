#include "spotlog/SpotCsv.h"

#include <string_view>
#include <vector>

#include "spotlog/CsvRecords.h"
#include "spotlog/FormulaShield.h"
#include "spotlog/SpotText.h"
#include "spotlog/SpotTime.h"

namespace korvex::spotlog {

namespace {

std::string ToField(const std::string& cp932) { return SpotTextToUtf8(ShieldedFromFormulas(cp932)); }

}  // namespace

std::string SpotCsvHeader() {
    std::string header("\xEF\xBB\xBF");
    AppendCsvRecord(header,
                    {"UTC", "Local time", "Call", "kHz", "Band", "Mode", "Style", "QTH", "Comment", "Page"});
    return header;
}

std::string SpotCsvLine(const SpotRecord& spot) {
    std::vector<std::string> fields{FormatUtc(spot.utcSeconds)};
    for (const std::string* text : SpotTexts(spot)) fields.push_back(ToField(*text));
    std::string line;
    AppendCsvRecord(line, std::vector<std::string_view>(fields.begin(), fields.end()));
    return line;
}

}  // namespace korvex::spotlog
