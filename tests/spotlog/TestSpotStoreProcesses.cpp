// Two copies of the program writing to one spot log at the same moment, as
// two real processes (SpotLogWriter.cpp), both started with the earlier
// spots.csv still to take in: every spot is there afterwards exactly once,
// the earlier file's spots too, the file is one sound database, and no
// writer was left with a spot waiting.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "FileBytes.h"
#include "StartedWriter.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotStore.h"

namespace korvex::spotlog {
namespace {

constexpr int kEach = 100;
// Enough for reading the earlier file to take a while, so that both copies
// read it at once.
constexpr int kEarlier = 3000;

SpotRecord EarlierSpot(std::string call) {
    SpotRecord spot;
    spot.utcSeconds = 1797500000;
    spot.localTime = "2026-12-17 18:33:20";
    spot.callSign = std::move(call);
    spot.band = "7MHz";
    return spot;
}

std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        answer.clear();
        while (sqlite3_step(check) == SQLITE_ROW)
            answer += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return answer;
}

TEST(SpotStoreProcessesTest, TwoCopiesWritingAtOnceLeaveEverySpotThereOnce) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-two-");
    const std::string path = (folder / kSpotStoreName).string();
    const std::vector<std::string> prefixes{"JA1A", "JA2B"};
    std::string earlier = SpotCsvHeader();
    for (int i = 0; i < kEarlier; ++i) earlier += SpotCsvLine(EarlierSpot("JA7O" + std::to_string(i)));
    korvex::testing::WriteFileBytes(folder / kSpotCsvName, earlier);
    std::vector<std::unique_ptr<StartedWriter>> writers;
    for (const std::string& prefix : prefixes) {
        writers.push_back(std::make_unique<StartedWriter>(std::vector<std::string>{
            path, prefix, std::to_string(kEach), (folder / (prefix + ".ready")).string()}));
        ASSERT_TRUE(writers.back()->started());
    }
    // Both are let go together once both are running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const std::string& prefix : prefixes) {
        while (!std::filesystem::exists(folder / (prefix + ".ready")) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto& writer : writers) writer->release();
    for (auto& writer : writers) EXPECT_EQ(writer->wait(), 0) << "a spot still waited";

    EXPECT_EQ(IntegrityOf(path), "ok");
    std::map<std::string, int> calls;
    {
        SpotStore store(path);
        ASSERT_TRUE(store.forEach({}, [&](const SpotRecord& spot) { ++calls[spot.callSign]; }))
            << store.error();
    }
    EXPECT_EQ(calls.size(), prefixes.size() * kEach + kEarlier);
    int notOnce = 0;
    for (const auto& [call, times] : calls) notOnce += times == 1 ? 0 : 1;
    EXPECT_EQ(notOnce, 0) << "spots logged more than once";
    for (int i = 0; i < kEarlier; ++i) EXPECT_EQ(calls.count("JA7O" + std::to_string(i)), 1u);
    for (const std::string& prefix : prefixes) {
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(calls.count(prefix + std::to_string(i)), 1u);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
