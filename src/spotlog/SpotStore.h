// The spot log's database: spots.sqlite in the program's data folder, one
// row per spot submitted, written and read by this program alone (a file
// for a spreadsheet is written on request, SpotCsv.h). Texts are code page
// 932 here as everywhere in the logic; the database holds them as UTF-8.
// The posting password never comes near it.
//
// Each spot is one transaction, on the disk when add() returns (write-ahead
// log, synchronous FULL). Two copies of the program, or the program and a
// reader, wait for each other through SQLite's locks for a short while
// (busy timeout); past it a write fails and the caller keeps the spot to
// write again. Nothing here ever replaces or empties the file: a file at the
// name that is no database makes every call fail until it is moved away.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spotlog/DuplicateSpot.h"
#include "spotlog/SpotRecord.h"

struct sqlite3;
struct sqlite3_stmt;

namespace korvex::spotlog {

inline constexpr const char* kSpotStoreName = "spots.sqlite";
// The schema's version, in PRAGMA user_version; a later one migrates from it.
inline constexpr int kSpotStoreVersion = 1;
// How long a write waits for another writer before it fails (and is tried
// again later): short, since it runs on the window's thread.
inline constexpr int kSpotStoreBusyMilliseconds = 250;

// What the list shows: every spot, or those whose call sign holds `text`
// (letter case aside) or whose band starts with it.
struct SpotFilter {
    std::string text;  // code page 932; empty for every spot
};

// A row as the list reads it: the spot and its place in the table.
struct StoredSpot {
    std::int64_t id = 0;
    SpotRecord spot;
};

class SpotStore {
public:
    // Opens nothing yet; each call opens the database when it is not open.
    explicit SpotStore(std::string path, int busyMilliseconds = kSpotStoreBusyMilliseconds);
    ~SpotStore();
    SpotStore(const SpotStore&) = delete;
    SpotStore& operator=(const SpotStore&) = delete;

    const std::string& path() const { return path_; }
    // Why the last call failed, for the notice log (empty after a success).
    const std::string& error() const { return error_; }

    // Opens the database, making the file and its table when missing. The
    // calls that only read make no file: without one they find no spots.
    bool open();
    // The spot, in a transaction of its own.
    bool add(const SpotRecord& spot);
    // The spots and the note that `source` was taken in, in one transaction
    // that first looks for the note: another copy of the program may have
    // taken the file in since wasTakenIn() answered, and then nothing is
    // added.
    enum class TakeIn { Failed, Added, TakenInBefore };
    TakeIn addTakenIn(const std::vector<SpotRecord>& spots, const std::string& source);
    // Whether `source` was taken in before; nothing when that cannot be read.
    std::optional<bool> wasTakenIn(const std::string& source);

    // The guard's one query: the newest spot of the call sign (letter case
    // and spaces around it aside) on the band logged within `windowMinutes`
    // of `nowUtcSeconds`, before or after it. Nothing when the guard is off
    // (0 minutes), the call sign or the band is empty, or the database
    // cannot be read (error() then says why).
    std::optional<DuplicateSpot> findDuplicate(std::string_view callSign, std::string_view band,
                                               std::int64_t nowUtcSeconds, int windowMinutes);

    // Up to `count` spots that pass `filter`, newest first, starting below
    // the row `beforeId` (0 for the newest).
    std::vector<StoredSpot> newest(const SpotFilter& filter, std::int64_t beforeId, int count);
    // Every spot that passes `filter`, oldest first; false when reading
    // failed part way.
    bool forEach(const SpotFilter& filter, const std::function<void(const SpotRecord& spot)>& each);

private:
    // open() for a call that only reads: false, with no error, when there
    // is no file yet.
    bool openToRead();
    bool fail(const char* what);
    bool run(const char* sql);
    // run(), tried again for the busy time while SQLite answers busy at
    // once without waiting: it does so where waiting could deadlock, as
    // when two copies make or open a new file at the same moment and both
    // would change its journal.
    bool runWaiting(const char* sql);
    void close();

    std::string path_;
    int busyMilliseconds_;
    sqlite3* db_ = nullptr;
    // The guard's query, prepared once per connection: it runs on every
    // press of the post button.
    sqlite3_stmt* guardQuery_ = nullptr;
    std::string error_;
};

}  // namespace korvex::spotlog
