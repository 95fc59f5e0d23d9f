#include "spotlog/SpotStore.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotText.h"

namespace korvex::spotlog {

namespace {

// The table holds today's columns and the call sign as the guard compares
// it; the guard's one index serves its query alone. Rows are never changed
// or removed: the row number is the order they were logged in.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS spots ("
    " id INTEGER PRIMARY KEY,"
    " utc INTEGER NOT NULL,"
    " local_time TEXT NOT NULL,"
    " call TEXT NOT NULL,"
    " call_key TEXT NOT NULL,"
    " khz TEXT NOT NULL,"
    " band TEXT NOT NULL,"
    " mode TEXT NOT NULL,"
    " style TEXT NOT NULL,"
    " qth TEXT NOT NULL,"
    " comment TEXT NOT NULL,"
    " page TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS spots_guard ON spots (call_key, band, utc);"
    // Files taken in once (the CSV log of earlier versions).
    "CREATE TABLE IF NOT EXISTS taken_in (source TEXT PRIMARY KEY, spots INTEGER NOT NULL);";

// Whether a file was taken in: a row, or none.
constexpr const char* kTakenInQuery = "SELECT 1 FROM taken_in WHERE source = ?1";

// The spot's texts in SpotTexts()'s order, after its row and its time.
constexpr const char* kColumns = "id, utc, local_time, call, khz, band, mode, style, qth, comment, page";

// One prepared statement, finalized however the call ends.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr);
    }
    // One kept prepared elsewhere, only reset when done.
    explicit Statement(sqlite3_stmt* kept) : statement_(kept), kept_(true) {}
    ~Statement() {
        if (kept_) {
            reset();
        } else {
            sqlite3_finalize(statement_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void reset() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    explicit operator bool() const { return statement_ != nullptr; }
    void bind(int at, std::int64_t value) { sqlite3_bind_int64(statement_, at, value); }
    void bindText(int at, std::string utf8) {
        sqlite3_bind_text(statement_, at, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    void bindCp932(int at, std::string_view cp932) { bindText(at, SpotTextToUtf8(cp932)); }
    int step() { return sqlite3_step(statement_); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string cp932(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? SpotTextFromUtf8(std::string_view(bytes, sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }
    // A row of kColumns.
    StoredSpot row() const {
        StoredSpot stored;
        stored.id = integer(0);
        stored.spot.utcSeconds = integer(1);
        int column = 2;
        for (std::string* text : SpotTexts(stored.spot)) *text = cp932(column++);
        return stored;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool kept_ = false;
};

// The filter's condition on a query's rows, its parameters from ?1 on.
struct FilterClause {
    std::string where;  // " AND (...)" or empty
    std::string callPattern, bandPattern;

    explicit FilterClause(const SpotFilter& filter) {
        const std::string key = GuardCallKey(filter.text);
        if (key.empty()) return;
        // LIKE's own characters are taken as they are.
        std::string escaped;
        for (char c : SpotTextToUtf8(key)) {
            if (c == '%' || c == '_' || c == '\\') escaped += '\\';
            escaped += c;
        }
        callPattern = "%" + escaped + "%";
        bandPattern = escaped + "%";
        where = " AND (call_key LIKE ?1 ESCAPE '\\' OR band LIKE ?2 ESCAPE '\\')";
    }
    int bind(Statement& statement) const {
        if (where.empty()) return 1;
        statement.bindText(1, callPattern);
        statement.bindText(2, bandPattern);
        return 3;
    }
};

constexpr const char* kInsert =
    "INSERT INTO spots (utc, local_time, call, khz, band, mode, style, qth, comment, page, call_key)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";

bool Insert(Statement& insert, const SpotRecord& spot) {
    if (!insert) return false;
    insert.reset();
    insert.bind(1, spot.utcSeconds);
    int at = 2;
    for (const std::string* text : SpotTexts(spot)) insert.bindCp932(at++, *text);
    insert.bindCp932(at, GuardCallKey(spot.callSign));
    return insert.step() == SQLITE_DONE;
}

}  // namespace

SpotStore::SpotStore(std::string path, int busyMilliseconds)
    : path_(std::move(path)), busyMilliseconds_(busyMilliseconds) {}

SpotStore::~SpotStore() { close(); }

void SpotStore::close() {
    sqlite3_finalize(guardQuery_);
    guardQuery_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SpotStore::fail(const char* what) {
    error_ = std::string(what) + " " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
    // Opened afresh next time: the file may have been mended or moved.
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    close();
    return false;
}

bool SpotStore::run(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SpotStore::runWaiting(const char* sql) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(busyMilliseconds_);
    for (;;) {
        const int result = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if ((result & 0xff) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until)
            return result == SQLITE_OK;
        sqlite3_sleep(1);
    }
}

bool SpotStore::openToRead() {
    // No file yet holds no spots; it is made by the first spot written.
    if (!db_ && !settings::FileExists(path_)) {
        error_.clear();
        return false;
    }
    return open();
}

bool SpotStore::open() {
    if (db_) {
        // A file removed or renamed since it was opened is let go: what is
        // written then must go to the file at the name, not to one no
        // longer there.
        int moved = 0;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved)
            return true;
        close();
    }
    // A link at the name is never followed.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) return fail("cannot open");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMilliseconds_);
    // Windows: a file another program holds is tried again a few times
    // only, not for the second and more SQLite waits by default; the spot
    // waits and is written later instead.
    int retries[2] = {3, 25};
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_WIN32_AV_RETRY, retries);
    // The write-ahead log: a commit is one synced append to it (synchronous
    // FULL makes each one durable), and readers never wait for a writer.
    // Where the file system cannot share its index, the rollback journal
    // stays; that is as safe, with a sync more per spot.
    if (!runWaiting("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=FULL")) return fail("cannot use");
    std::int64_t found = 0;
    {
        // Let go before the write below: a read left open would hold an
        // older view of the file, which SQLite will not let write.
        Statement version(db_, "PRAGMA user_version");
        if (!version || version.step() != SQLITE_ROW) return fail("cannot read");
        found = version.integer(0);
    }
    if (found > kSpotStoreVersion) {
        error_ = path_ + " was made by a later version of the program (schema " + std::to_string(found) + ")";
        close();
        return false;
    }
    if (found < kSpotStoreVersion) {
        // Made once; two copies starting at once take turns.
        if (!runWaiting("BEGIN IMMEDIATE")) return fail("cannot make");
        if (!run(kSchema) || !run(("PRAGMA user_version=" + std::to_string(kSpotStoreVersion)).c_str()) ||
            !run("COMMIT"))
            return fail("cannot make");
    }
    error_.clear();
    return true;
}

bool SpotStore::add(const SpotRecord& spot) {
    if (!open()) return false;
    Statement insert(db_, kInsert);
    if (!Insert(insert, spot)) return fail("cannot write to");
    error_.clear();
    return true;
}

SpotStore::TakeIn SpotStore::addTakenIn(const std::vector<SpotRecord>& spots, const std::string& source) {
    if (!open()) return TakeIn::Failed;
    if (!run("BEGIN IMMEDIATE")) return fail("cannot write to"), TakeIn::Failed;
    // Looked for under the write lock: a copy that took the file in between
    // the caller's question and now has committed its note.
    {
        Statement noted(db_, kTakenInQuery);
        if (!noted) return fail("cannot read"), TakeIn::Failed;
        noted.bindText(1, source);
        const int step = noted.step();
        if (step == SQLITE_ROW) {
            noted.reset();
            if (!run("COMMIT")) return fail("cannot read"), TakeIn::Failed;
            error_.clear();
            return TakeIn::TakenInBefore;
        }
        if (step != SQLITE_DONE) return fail("cannot read"), TakeIn::Failed;
    }
    {
        Statement insert(db_, kInsert);
        for (const SpotRecord& spot : spots) {
            if (!Insert(insert, spot)) return fail("cannot write to"), TakeIn::Failed;
        }
    }
    Statement note(db_, "INSERT INTO taken_in (source, spots) VALUES (?1, ?2)");
    if (!note) return fail("cannot write to"), TakeIn::Failed;
    note.bindText(1, source);
    note.bind(2, static_cast<std::int64_t>(spots.size()));
    if (note.step() != SQLITE_DONE) return fail("cannot write to"), TakeIn::Failed;
    note.reset();
    if (!run("COMMIT")) return fail("cannot write to"), TakeIn::Failed;
    error_.clear();
    return TakeIn::Added;
}

std::optional<bool> SpotStore::wasTakenIn(const std::string& source) {
    if (!openToRead()) return error_.empty() ? std::optional<bool>(false) : std::nullopt;
    error_.clear();
    Statement query(db_, kTakenInQuery);
    if (!query) return fail("cannot read"), std::nullopt;
    query.bindText(1, source);
    const int step = query.step();
    if (step != SQLITE_ROW && step != SQLITE_DONE) return fail("cannot read"), std::nullopt;
    return step == SQLITE_ROW;
}

std::optional<DuplicateSpot> SpotStore::findDuplicate(std::string_view callSign, std::string_view band,
                                                      std::int64_t nowUtcSeconds, int windowMinutes) {
    const std::string key = GuardCallKey(callSign);
    if (windowMinutes <= 0 || key.empty() || band.empty() || !openToRead()) return std::nullopt;
    error_.clear();
    const GuardWindow window = GuardWindowAt(nowUtcSeconds, windowMinutes);
    // The newest in the window, by the index's order; ties by the row.
    if (!guardQuery_) {
        const std::string sql = std::string("SELECT ") + kColumns +
                                " FROM spots WHERE call_key = ?1 AND band = ?2 AND utc BETWEEN ?3 AND ?4"
                                " ORDER BY utc DESC LIMIT 1";
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &guardQuery_, nullptr) !=
            SQLITE_OK)
            return fail("cannot read"), std::nullopt;
    }
    // Reset before anything may close the connection.
    int step = SQLITE_ERROR;
    StoredSpot found;
    {
        Statement query(guardQuery_);
        query.bindCp932(1, key);
        query.bindCp932(2, band);
        query.bind(3, window.since);
        query.bind(4, window.until);
        step = query.step();
        if (step == SQLITE_ROW) found = query.row();
    }
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) return fail("cannot read"), std::nullopt;
    return DuplicateSpot{std::move(found.spot), nowUtcSeconds - found.spot.utcSeconds};
}

std::vector<StoredSpot> SpotStore::newest(const SpotFilter& filter, std::int64_t beforeId, int count) {
    std::vector<StoredSpot> rows;
    if (!openToRead()) return rows;
    error_.clear();
    const FilterClause clause(filter);
    Statement query(db_, std::string("SELECT ") + kColumns + " FROM spots WHERE id < ?" +
                             std::to_string(clause.where.empty() ? 1 : 3) + clause.where +
                             " ORDER BY id DESC LIMIT " + std::to_string(count));
    if (!query) return fail("cannot read"), rows;
    query.bind(clause.bind(query), beforeId > 0 ? beforeId : INT64_MAX);
    int step;
    while ((step = query.step()) == SQLITE_ROW) rows.push_back(query.row());
    if (step != SQLITE_DONE) fail("cannot read");
    return rows;
}

bool SpotStore::forEach(const SpotFilter& filter, const std::function<void(const SpotRecord& spot)>& each) {
    if (!openToRead()) return error_.empty();
    error_.clear();
    const FilterClause clause(filter);
    Statement query(
        db_, std::string("SELECT ") + kColumns + " FROM spots WHERE 1" + clause.where + " ORDER BY id");
    if (!query) return fail("cannot read");
    clause.bind(query);
    int step;
    while ((step = query.step()) == SQLITE_ROW) each(query.row().spot);
    return step == SQLITE_DONE || fail("cannot read");
}

}  // namespace korvex::spotlog
