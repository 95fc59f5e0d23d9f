// The spot log's database and the spots that wait for it: what is written
// reads back, and nothing is lost when a write cannot be made (the database
// locked by another connection, a file that is no database, a folder that
// is not there, two writers at once).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <latch>
#include <set>
#include <thread>

#include "FileBytes.h"
#include "SampleSpot.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvTakeIn.h"
#include "spotlog/SpotLog.h"
#include "spotlog/SpotStore.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {
namespace {

using korvex::testing::FreshTempFolder;
using korvex::testing::ReadFileBytes;
using korvex::testing::WriteFileBytes;
using korvex::text::Utf8ToCp932;

using sample::kMoment;
using sample::Spot;

std::vector<SpotRecord> AllSpots(const std::string& path) {
    SpotStore store(path);
    std::vector<SpotRecord> spots;
    EXPECT_TRUE(store.forEach({}, [&](const SpotRecord& spot) { spots.push_back(spot); })) << store.error();
    return spots;
}

// Another program's connection to the database, holding its write lock.
class HeldDatabase {
public:
    explicit HeldDatabase(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldDatabase() { sqlite3_close_v2(db_); }
    bool held() const { return held_; }
    void release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

class SpotStoreTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = FreshTempFolder("korvex-spotstore-");
    std::string path_ = (folder_ / kSpotStoreName).string();
};

TEST_F(SpotStoreTest, SpotsReadBackAsWrittenNewestFirstForTheList) {
    SpotStore store(path_);
    ASSERT_TRUE(store.add(Spot("JA1ABC", kMoment))) << store.error();
    ASSERT_TRUE(store.add(Spot("JH2XYZ/1", kMoment + 95)));
    EXPECT_EQ(AllSpots(path_),
              (std::vector<SpotRecord>{Spot("JA1ABC", kMoment), Spot("JH2XYZ/1", kMoment + 95)}));
    const std::vector<StoredSpot> newest = store.newest({}, 0, 10);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].spot.callSign, "JH2XYZ/1");
    EXPECT_EQ(store.newest({}, newest[0].id, 10).size(), 1u) << "the rows below the one given";
    // The schema's version, for a later migration.
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), kSpotStoreVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

TEST_F(SpotStoreTest, TheFilterNarrowsByCallSignOrBand) {
    SpotStore store(path_);
    SpotRecord other = Spot("JR3QQQ", kMoment + 1);
    other.band = "14MHz";
    for (const SpotRecord& spot : {Spot("JA1ABC", kMoment), other, Spot("ja1abd", kMoment + 2)})
        ASSERT_TRUE(store.add(spot));
    auto calls = [&](const std::string& text) {
        std::vector<std::string> found;
        for (const StoredSpot& row : store.newest({text}, 0, 10)) found.push_back(row.spot.callSign);
        return found;
    };
    EXPECT_EQ(calls("ja1ab"), (std::vector<std::string>{"ja1abd", "JA1ABC"}));
    EXPECT_EQ(calls("14"), (std::vector<std::string>{"JR3QQQ"}));
    EXPECT_EQ(calls("QQ"), (std::vector<std::string>{"JR3QQQ"}));
    EXPECT_EQ(calls("%"), std::vector<std::string>{}) << "LIKE's own characters are taken as they are";
    EXPECT_EQ(calls("").size(), 3u);
}

TEST_F(SpotStoreTest, ALockedDatabaseKeepsTheSpotWaitingUntilItCanBeWritten) {
    SpotLog log(path_, 50);
    ASSERT_TRUE(log.log(Spot("JA1ABC", kMoment)));
    HeldDatabase other(path_);
    ASSERT_TRUE(other.held());
    EXPECT_FALSE(log.log(Spot("JA2DEF", kMoment + 60)));
    EXPECT_EQ(log.waiting().size(), 1u);
    EXPECT_NE(log.reason().find("locked"), std::string::npos) << log.reason();
    // The guard sees the waiting spot too.
    EXPECT_TRUE(log.findDuplicate("JA2DEF", "7MHz", kMoment + 90, 10).has_value());
    EXPECT_FALSE(log.retry());
    other.release();
    EXPECT_TRUE(log.log(Spot("JA3GHI", kMoment + 120))) << "written with the next spot";
    EXPECT_TRUE(log.waiting().empty());
    EXPECT_EQ(AllSpots(path_), (std::vector<SpotRecord>{Spot("JA1ABC", kMoment), Spot("JA2DEF", kMoment + 60),
                                                        Spot("JA3GHI", kMoment + 120)}));
}

TEST_F(SpotStoreTest, AFileThatIsNoDatabaseIsNeverReplaced) {
    const std::string notADatabase(4096, 'x');
    WriteFileBytes(path_, notADatabase);
    SpotLog log(path_, 50);
    EXPECT_FALSE(log.log(Spot("JA1ABC", kMoment)));
    EXPECT_FALSE(log.retry());
    EXPECT_EQ(log.waiting().size(), 1u);
    EXPECT_FALSE(log.reason().empty());
    EXPECT_EQ(ReadFileBytes(path_), notADatabase);
    // Moved away by the operator: the next try writes a new database.
    std::filesystem::rename(path_, path_ + ".old");
    EXPECT_TRUE(log.retry());
    EXPECT_EQ(AllSpots(path_).size(), 1u);
}

TEST_F(SpotStoreTest, AFolderThatCannotBeWrittenKeepsTheSpotsWaitingInOrder) {
    const std::filesystem::path gone = folder_ / "gone";
    SpotLog log((gone / kSpotStoreName).string(), 50);
    EXPECT_FALSE(log.log(Spot("JA1ABC", kMoment)));
    EXPECT_FALSE(log.log(Spot("JA2DEF", kMoment + 60)));
    EXPECT_EQ(log.waiting().size(), 2u);
    std::filesystem::create_directory(gone);
    EXPECT_TRUE(log.retry());
    EXPECT_EQ(AllSpots((gone / kSpotStoreName).string()),
              (std::vector<SpotRecord>{Spot("JA1ABC", kMoment), Spot("JA2DEF", kMoment + 60)}));
}

TEST_F(SpotStoreTest, TwoCopiesWritingAtOnceLeaveEverySpotThereOnce) {
    constexpr int kEach = 40;
    auto copy = [&](const std::string& prefix) {
        SpotLog log(path_, 20);
        for (int i = 0; i < kEach; ++i) log.log(Spot(prefix + std::to_string(i), kMoment + i));
        while (!log.retry()) std::this_thread::yield();
    };
    std::thread first(copy, "JA1A");
    std::thread second(copy, "JA2B");
    first.join();
    second.join();
    std::multiset<std::string> calls;
    for (const SpotRecord& spot : AllSpots(path_)) calls.insert(spot.callSign);
    ASSERT_EQ(calls.size(), 2u * kEach);
    for (const char* prefix : {"JA1A", "JA2B"}) {
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(calls.count(prefix + std::to_string(i)), 1u);
    }
}

TEST_F(SpotStoreTest, TwoCopiesMakingTheFileAtOnceWaitForEachOther) {
    // Each new file is made by both at the same moment; given all the time
    // they need, neither may fail on the other.
    for (int round = 0; round < 20; ++round) {
        const std::string path = (folder_ / ("round" + std::to_string(round) + ".sqlite")).string();
        std::latch start(2);
        bool written[2] = {false, false};
        auto copy = [&](int which) {
            SpotStore store(path, 10000);
            start.arrive_and_wait();
            written[which] = store.add(Spot("JA" + std::to_string(which + 1) + "ABC", kMoment));
            if (!written[which]) ADD_FAILURE() << "round " << round << ": " << store.error();
        };
        std::thread first(copy, 0);
        std::thread second(copy, 1);
        first.join();
        second.join();
        if (!written[0] || !written[1]) break;
        EXPECT_EQ(AllSpots(path).size(), 2u);
    }
}

TEST_F(SpotStoreTest, ALaterSchemaIsLeftAlone) {
    sqlite3* db = nullptr;
    sqlite3_open(path_.c_str(), &db);
    sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    SpotStore store(path_);
    EXPECT_FALSE(store.add(Spot("JA1ABC", kMoment)));
    EXPECT_NE(store.error().find("later version"), std::string::npos);
}

TEST_F(SpotStoreTest, TheEarlierFileIsTakenInOnceAndLeftAsItIs) {
    const std::string csvPath = (folder_ / kSpotCsvName).string();
    // Code page 932 without a mark as a spreadsheet saved it, then a line
    // with a quote left open, then UTF-8 rows an earlier version appended.
    const std::string bytes = Utf8ToCp932(
                                  "UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n"
                                  "2026-12-17T12:05:09Z,2026/12/17 21:05,JA1ABC,7024.5,7MHz,CW,,東京都,,x\r\n"
                                  "2026-12-17T12:06:09Z,2026/12/17 21:06,JA9ZZZ,7024.5,7MHz,CW,,,\"cut\r\n") +
                              SpotCsvLine(Spot("JA2DEF", kMoment + 120)) +
                              SpotCsvLine(Spot("JA3GHI", kMoment + 60));
    WriteFileBytes(csvPath, bytes);
    SpotStore store(path_);
    const TakeInOutcome outcome = TakeInSpotCsv(store);
    EXPECT_TRUE(outcome.done);
    EXPECT_EQ(outcome.spots, 3u);
    EXPECT_EQ(outcome.skippedLines, std::vector<std::size_t>{3});
    const std::vector<SpotRecord> spots = AllSpots(path_);
    ASSERT_EQ(spots.size(), 3u);
    EXPECT_EQ(spots[0].qth, Utf8ToCp932("東京都"));
    EXPECT_EQ(spots[1], Spot("JA3GHI", kMoment + 60)) << "in time order";
    EXPECT_EQ(spots[2], Spot("JA2DEF", kMoment + 120));
    EXPECT_EQ(ReadFileBytes(csvPath), bytes);
    EXPECT_TRUE(TakeInSpotCsv(store).done);
    EXPECT_EQ(AllSpots(path_).size(), 3u) << "never taken in twice";
}

TEST_F(SpotStoreTest, TwoCopiesStartingTogetherTakeTheEarlierFileInOnce) {
    // Both have asked whether it was taken in before either took it in.
    SpotStore first(path_);
    SpotStore second(path_);
    ASSERT_EQ(first.wasTakenIn(kSpotCsvName), std::optional<bool>(false));
    ASSERT_EQ(second.wasTakenIn(kSpotCsvName), std::optional<bool>(false));
    const std::vector<SpotRecord> earlier{Spot("JA1ABC", kMoment), Spot("JA2DEF", kMoment + 60)};
    EXPECT_EQ(first.addTakenIn(earlier, kSpotCsvName), SpotStore::TakeIn::Added);
    EXPECT_EQ(second.addTakenIn(earlier, kSpotCsvName), SpotStore::TakeIn::TakenInBefore);
    EXPECT_EQ(AllSpots(path_), earlier);
    EXPECT_EQ(second.wasTakenIn(kSpotCsvName), std::optional<bool>(true));
}

TEST_F(SpotStoreTest, AFileThatComesLaterIsNeverTakenIn) {
    SpotLog log(path_);
    log.takeInEarlierLog();
    EXPECT_FALSE(std::filesystem::exists(path_)) << "nothing logged, nothing made";
    ASSERT_TRUE(log.log(Spot("JA2DEF", kMoment)));
    // An export saved into the data folder under the earlier file's name.
    WriteFileBytes(folder_ / kSpotCsvName, SpotCsvHeader() + SpotCsvLine(Spot("JA1ABC", kMoment)));
    SpotLog nextStart(path_);
    nextStart.takeInEarlierLog();
    EXPECT_EQ(AllSpots(path_), std::vector<SpotRecord>{Spot("JA2DEF", kMoment)});
}

TEST_F(SpotStoreTest, ReadingMakesNoFile) {
    SpotStore store(path_);
    EXPECT_FALSE(store.findDuplicate("JA1ABC", "7MHz", kMoment, 10).has_value());
    EXPECT_TRUE(store.newest({}, 0, 10).empty());
    EXPECT_TRUE(store.error().empty());
    EXPECT_TRUE(AllSpots(path_).empty());
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace korvex::spotlog
