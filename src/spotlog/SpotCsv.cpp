#include "spotlog/SpotCsv.h"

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
    const std::string fields[] = {ToField(spot.localTime), ToField(spot.callSign), ToField(spot.frequencyKhz),
                                  ToField(spot.band),      ToField(spot.mode),     ToField(spot.style),
                                  ToField(spot.qth),       ToField(spot.comment),  ToField(spot.pageAddress)};
    const std::string utc = FormatUtc(spot.utcSeconds);
    std::string line;
    AppendCsvRecord(line, {utc, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                           fields[7], fields[8]});
    return line;
}

}  // namespace korvex::spotlog
