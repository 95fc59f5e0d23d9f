// The spot log on its database, each figure beside its limit:
//   - the guard's query with 1 000 000 spots, against one indexed lookup of
//     a bare SQLite table of the same rows (goal: at most 1.2 times);
//   - the list shown and painted with 100 and with 1 000 000 spots (100 ms);
//   - one spot written, against one synced append of the same bytes to a
//     plain file (printed with the journal mode);
//   - a 100 000-line spots.csv taken in (1 s).
//
//   bench_spot_log [repetitions]      (offscreen)
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvTakeIn.h"
#include "spotlog/SpotListWindow.h"
#include "spotlog/SpotStore.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace {

using namespace korvex::spotlog;

constexpr int kBigLog = 1000000;
constexpr int kSmallLog = 100;
constexpr int kCsvLines = 100000;
constexpr int kDupeMinutes = 10;
constexpr std::int64_t kNow = 1797509109;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double Seconds(Work&& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

void Report(const char* what, double seconds, double limit, double goal) {
    const double ratio = seconds / limit;
    std::printf("%-40s %10.6f s   limit %10.6f s   ratio %.2f (goal <= %.1f) %s\n", what, seconds, limit,
                ratio, goal, ratio <= goal ? "met" : "NOT MET");
}

// One spot a minute up to now, a third with a Japanese QTH and comment.
SpotRecord SpotNumber(int i, int count) {
    SpotRecord spot;
    spot.utcSeconds = kNow - static_cast<std::int64_t>(count - 1 - i) * 60;
    spot.localTime = FormatLocal(spot.utcSeconds, 540);
    spot.callSign = "JA" + std::to_string(i % 10) + static_cast<char>('A' + i % 26) +
                    static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i / 676 % 26);
    spot.frequencyKhz = std::to_string(7000 + i % 200) + ".5";
    spot.band = "7MHz";
    spot.mode = "CW";
    spot.qth = i % 3 == 0 ? korvex::text::Utf8ToCp932("東京都") : "JCC100101";
    spot.comment = i % 3 == 0 ? korvex::text::Utf8ToCp932("いつもありがとう, 599") : "UP 1";
    spot.pageAddress = "http://ostrel.example.jp/ostrel/submit.asp";
    return spot;
}

std::vector<SpotRecord> Spots(int count) {
    std::vector<SpotRecord> spots;
    spots.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) spots.push_back(SpotNumber(i, count));
    return spots;
}

void MakeLog(const std::string& path, int count) {
    SpotStore store(path);
    if (store.addTakenIn(Spots(count), "bench") != SpotStore::TakeIn::Added)
        std::fprintf(stderr, "%s\n", store.error().c_str());
}

// The same rows in a bare table with the same index, read by one lookup.
void MakeBareTable(sqlite3* db, int count) {
    sqlite3_exec(db,
                 "CREATE TABLE bare (utc INTEGER, call_key TEXT, band TEXT, rest TEXT);"
                 "CREATE INDEX bare_key ON bare (call_key, band, utc); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bare VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const SpotRecord spot = SpotNumber(i, count);
        const std::string rest = korvex::text::Cp932ToUtf8(SpotCsvLine(spot));
        sqlite3_bind_int64(insert, 1, spot.utcSeconds);
        sqlite3_bind_text(insert, 2, spot.callSign.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, spot.band.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, rest.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// The bare lookup's statement is prepared once, as the guard's is.
double BareLookup(sqlite3_stmt* query, std::size_t& found) {
    return Seconds([&] {
        sqlite3_bind_text(query, 1, "JA9ABC", -1, SQLITE_STATIC);
        sqlite3_bind_text(query, 2, "7MHz", -1, SQLITE_STATIC);
        sqlite3_bind_int64(query, 3, kNow - kDupeMinutes * 60);
        sqlite3_bind_int64(query, 4, kNow + kDupeMinutes * 60);
        if (sqlite3_step(query) == SQLITE_ROW)
            found += static_cast<std::size_t>(sqlite3_column_bytes(query, 1));
        sqlite3_reset(query);
    });
}

double ListOpened(SpotListWindow& window, const std::string& path) {
    window.hide();
    QApplication::processEvents();
    return Seconds([&] {
        window.showLog(path);
        window.table()->viewport()->repaint();
        QApplication::processEvents();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    auto file = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)).toStdString(); };
    std::size_t found = 0;

    // --- the guard with a million spots ---------------------------------
    const std::string bigPath = file("big.sqlite");
    MakeLog(bigPath, kBigLog);
    sqlite3* bare = nullptr;
    sqlite3_open(file("bare.sqlite").c_str(), &bare);
    MakeBareTable(bare, kBigLog);
    sqlite3_stmt* bareQuery = nullptr;
    sqlite3_prepare_v2(
        bare,
        "SELECT utc, rest FROM bare WHERE call_key = ?1 AND band = ?2 AND utc BETWEEN ?3 AND ?4"
        " ORDER BY utc DESC LIMIT 1",
        -1, &bareQuery, nullptr);
    SpotStore big(bigPath);
    std::vector<double> guard, lookup;
    for (int i = 0; i < repetitions; ++i) {
        guard.push_back(
            Seconds([&] { found += big.findDuplicate("JA9ABC", "7MHz", kNow, kDupeMinutes).has_value(); }));
        lookup.push_back(BareLookup(bareQuery, found));
    }
    sqlite3_finalize(bareQuery);
    sqlite3_close(bare);

    // --- the list --------------------------------------------------------
    const std::string smallPath = file("small.sqlite");
    MakeLog(smallPath, kSmallLog);
    SpotListWindow window;
    std::vector<double> listSmall, listBig;
    for (int i = 0; i < repetitions; ++i) {
        listSmall.push_back(ListOpened(window, smallPath));
        listBig.push_back(ListOpened(window, bigPath));
    }

    // --- one spot written ------------------------------------------------
    const std::string writePath = file("write.sqlite");
    const std::string plainPath = file("plain.csv");
    SpotStore writes(writePath);
    writes.open();
    std::vector<double> written, appended;
    for (int i = 0; i < repetitions; ++i) {
        const SpotRecord spot = SpotNumber(i, repetitions);
        written.push_back(Seconds([&] { found += writes.add(spot); }));
        const std::string line = korvex::text::Cp932ToUtf8(SpotCsvLine(spot));
        appended.push_back(Seconds([&] {
            const int fd = ::open(plainPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
            found += static_cast<std::size_t>(::write(fd, line.data(), line.size()));
            ::fsync(fd);
            ::close(fd);
        }));
    }

    // --- taking in a 100 000-line spots.csv -------------------------------
    std::vector<double> takeIn;
    for (int i = 0; i < std::min(repetitions, 5); ++i) {
        QTemporaryDir into;
        {
            std::ofstream csv(into.filePath(QStringLiteral("spots.csv")).toStdString(), std::ios::binary);
            csv << SpotCsvHeader();
            for (const SpotRecord& spot : Spots(kCsvLines)) csv << SpotCsvLine(spot);
        }
        SpotStore store(into.filePath(QStringLiteral("spots.sqlite")).toStdString());
        takeIn.push_back(Seconds([&] { found += TakeInSpotCsv(store).spots; }));
    }

    std::printf("spot log database; median of %d runs (%zu)\n", repetitions, found % 10);
    Report("guard's query, 1 000 000 spots", Median(guard), Median(lookup), 1.2);
    Report("list shown and painted, 100 spots", Median(listSmall), 0.1, 1.0);
    Report("list shown and painted, 1 000 000 spots", Median(listBig), 0.1, 1.0);
    std::printf("%-40s %10.6f s   beside one synced append %10.6f s   ratio %.2f\n", "one spot written",
                Median(written), Median(appended), Median(written) / Median(appended));
    std::printf(
        "  journal mode WAL, synchronous FULL: a commit is one synced append to the log file, and\n"
        "  readers (the list, another copy) never wait for the writer\n");
    Report("100 000-line spots.csv taken in", Median(takeIn), 1.0, 1.0);
    return 0;
}
