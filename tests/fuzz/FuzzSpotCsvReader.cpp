// The reader of an earlier spots.csv over any file bytes (the file has been
// through spreadsheets and hand edits).
//
// Promises checked: the lines named as skipped rise and lie within the
// file; no more spots and skipped records than lines; every spot read whose
// texts are ASCII is written by the export and read back the same, unless a
// text holds a line that starts as a spot's line does (read, by design, as a
// quote left open).
#include <algorithm>

#include "FuzzSupport.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvReader.h"
#include "spotlog/SpotText.h"

using namespace korvex::spotlog;

namespace {

bool AllAscii(const SpotRecord& spot) {
    const auto texts = SpotTexts(spot);
    return std::all_of(texts.begin(), texts.end(), [](const std::string* text) { return IsAscii(*text); });
}

// A line inside the written record (not the one after its end) that the
// reader takes for the next spot.
bool HoldsASpotLineStart(std::string_view written) {
    for (std::size_t feed = written.find('\n'); feed + 1 < written.size();
         feed = written.find('\n', feed + 1)) {
        if (StartsAsASpotLine(written.substr(feed + 1))) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(korvex::fuzz::AsText(data, size));
    const SpotCsvReading reading = ReadSpotCsv(bytes);
    const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    KORVEX_FUZZ_CHECK(std::is_sorted(reading.skippedLines.begin(), reading.skippedLines.end()));
    KORVEX_FUZZ_CHECK(std::adjacent_find(reading.skippedLines.begin(), reading.skippedLines.end()) ==
                      reading.skippedLines.end());
    for (std::size_t line : reading.skippedLines) KORVEX_FUZZ_CHECK(line >= 1 && line <= lines);
    KORVEX_FUZZ_CHECK(reading.spots.size() + reading.skippedLines.size() <= lines);
    for (const SpotRecord& spot : reading.spots) {
        const std::string written = SpotCsvLine(spot);
        if (!AllAscii(spot) || HoldsASpotLineStart(written)) continue;
        const SpotCsvReading again = ReadSpotCsv(SpotCsvHeader() + written);
        KORVEX_FUZZ_CHECK(again.spots.size() == 1 && again.spots[0] == spot);
        KORVEX_FUZZ_CHECK(again.skippedLines.empty());
    }
    return 0;
}
