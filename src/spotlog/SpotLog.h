// The spot log as the main window uses it: the database in the data folder
// (SpotStore.h) and the spots that could not be written yet.
//
// Nothing is lost silently: a spot that cannot be written (the database
// locked past the wait, a full disk, a file at the name that is no database,
// a folder that cannot be written) waits in memory, in order, and is written
// before the next spot and whenever retry() is called; the notice log says
// why once per reason, and when the waiting ones are written at last. The
// guard sees the waiting spots too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "spotlog/DuplicateSpot.h"
#include "spotlog/SpotRecord.h"
#include "spotlog/SpotStore.h"

namespace korvex::spotlog {

class SpotLog {
public:
    // `databasePath` empty: no data folder, nothing is kept.
    explicit SpotLog(std::string databasePath, int busyMilliseconds = kSpotStoreBusyMilliseconds);

    const std::string& path() const { return store_.path(); }

    // Takes in the spots.csv of earlier versions beside the database, once
    // (see SpotCsvTakeIn.h); a failure is tried again at the next start.
    void takeInEarlierLog();

    // Writes the waiting spots, then `spot`; true when nothing waits after.
    // Without a data folder nothing is kept or held back: false.
    bool log(const SpotRecord& spot);
    // Writes the waiting spots; true when nothing waits after.
    bool retry();
    const std::vector<SpotRecord>& waiting() const { return waiting_; }
    // Why the spots wait (empty when none does).
    const std::string& reason() const { return reason_; }

    // The guard over the database and the waiting spots.
    std::optional<DuplicateSpot> findDuplicate(std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes);

private:
    SpotStore store_;
    std::vector<SpotRecord> waiting_;
    std::string reason_;
    // Whether the earlier file was taken in or noted as absent.
    bool earlierLogSettled_ = false;
};

}  // namespace korvex::spotlog
