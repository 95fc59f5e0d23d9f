#include "spotlog/SpotCsvTakeIn.h"

#include <algorithm>

#include "platform/Notice.h"
#include "platform/Paths.h"
#include "platform/ReadOnlyFile.h"
#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvReader.h"

namespace korvex::spotlog {

namespace {

// The most line numbers one notice names.
constexpr std::size_t kLinesNamed = 50;

std::string LinesNamed(const std::vector<std::size_t>& lines) {
    std::string named;
    for (std::size_t i = 0; i < lines.size() && i < kLinesNamed; ++i)
        named += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    if (lines.size() > kLinesNamed) named += " and " + std::to_string(lines.size() - kLinesNamed) + " more";
    return named;
}

}  // namespace

TakeInOutcome TakeInSpotCsv(SpotStore& store) {
    TakeInOutcome outcome;
    const std::string csvPath = platform::JoinPath(platform::FolderOfPath(store.path()), kSpotCsvName);
    const std::optional<bool> before = store.wasTakenIn(kSpotCsvName);
    if (!before) {
        platform::Notice("the earlier spot log " + csvPath +
                         " is taken in at a later start: " + store.error());
        return outcome;
    }
    const platform::ReadOnlyFile file(csvPath);
    if (*before) {
        outcome.done = true;
        return outcome;
    }
    if (!file.isOpen()) {
        // Noted all the same once the database is there: a file given that
        // name later (an export saved into the data folder) is never read
        // back. Without a database (nothing logged yet) nothing is made.
        outcome.done = !settings::FileExists(store.path()) ||
                       store.addTakenIn({}, kSpotCsvName) != SpotStore::TakeIn::Failed;
        return outcome;
    }
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)), '\0');
    if (file.size() < 0 || !file.readAt(0, bytes.data(), bytes.size())) {
        platform::Notice("the earlier spot log " + csvPath +
                         " could not be read; it is taken in at a later start");
        return outcome;
    }
    SpotCsvReading reading = ReadSpotCsv(bytes);
    // In time order: the list shows the database's order, newest first.
    std::stable_sort(reading.spots.begin(), reading.spots.end(),
                     [](const SpotRecord& a, const SpotRecord& b) { return a.utcSeconds < b.utcSeconds; });
    const SpotStore::TakeIn written = store.addTakenIn(reading.spots, kSpotCsvName);
    if (written == SpotStore::TakeIn::Failed) {
        platform::Notice("the earlier spot log " + csvPath +
                         " is taken in at a later start: " + store.error());
        return outcome;
    }
    // Another copy of the program took it in a moment ago and said so.
    outcome.done = true;
    if (written == SpotStore::TakeIn::TakenInBefore) return outcome;
    outcome = {true, reading.spots.size(), std::move(reading.skippedLines)};
    std::string line = "the earlier spot log " + csvPath + " was taken into " + store.path() + ": " +
                       std::to_string(outcome.spots) + " spot(s)";
    if (!outcome.skippedLines.empty())
        line += "; " + std::to_string(outcome.skippedLines.size()) +
                " record(s) that do not read as a spot were skipped, at line(s) " +
                LinesNamed(outcome.skippedLines);
    platform::Notice(line + "; the file itself is left as it was");
    return outcome;
}

}  // namespace korvex::spotlog
