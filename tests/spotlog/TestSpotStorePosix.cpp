// A write the file system refuses part way (a file size limit, as a full
// disk does) leaves the spot waiting and the spots before it whole, and an
// export cut short leaves the file it would have replaced as it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "spotlog/SpotCsvExport.h"
#include "spotlog/SpotLog.h"
#include "spotlog/SpotStore.h"
#include "support/FileSizeLimit.h"

namespace korvex::spotlog {
namespace {

TEST(SpotStorePosixTest, AWriteCutShortByAFullDiskWaitsAndTheSpotsBeforeItStay) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-full-");
    const std::string path = (folder / kSpotStoreName).string();
    SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = "JA1ABC";
    spot.band = "7MHz";
    spot.comment = std::string(64 * 1024, 'x');  // more than the limit lets through
    SpotLog log(path, 50);
    ASSERT_TRUE(log.log(spot));
    {
        const std::uintmax_t size =
            std::filesystem::file_size(path) + std::filesystem::file_size(path + "-wal");
        const korvex::testing::FileSizeLimit limit(size + 1024);
        spot.callSign = "JA2DEF";
        EXPECT_FALSE(log.log(spot));
        EXPECT_EQ(log.waiting().size(), 1u);
        EXPECT_FALSE(log.reason().empty());
    }
    EXPECT_TRUE(log.retry());
    SpotStore store(path);
    std::vector<std::string> calls;
    store.forEach({}, [&](const SpotRecord& logged) { calls.push_back(logged.callSign); });
    EXPECT_EQ(calls, (std::vector<std::string>{"JA1ABC", "JA2DEF"}));
    std::filesystem::remove_all(folder);
}

TEST(SpotStorePosixTest, AnExportCutShortLeavesTheOldFileAsItWas) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-export-");
    const std::string target = (folder / "spots.csv").string();
    SpotStore store((folder / kSpotStoreName).string());
    SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = "JA1ABC";
    spot.comment = std::string(64 * 1024, 'x');  // more than the limit lets through
    ASSERT_TRUE(store.add(spot));
    const std::string before = "UTC,Call\r\n2026-12-01T00:00:00Z,JA9OLD\r\n";
    korvex::testing::WriteFileBytes(target, before);
    std::string error;
    {
        const korvex::testing::FileSizeLimit limit(4096);
        EXPECT_FALSE(ExportSpotCsv(store, {}, target, error));
    }
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(korvex::testing::ReadFileBytes(target), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
