// A write that fails part way: the file-size limit of the process stands in
// for a full disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "spotlog/SpotLogFile.h"
#include "support/FileSizeLimit.h"

namespace korvex::spotlog {
namespace {

using korvex::testing::FileSizeLimit;
using korvex::testing::FreshTempFolder;
using korvex::testing::ReadFileBytes;
using korvex::testing::WriteFileBytes;

TEST(SpotLogFilePosixTest, AWriteCutShortLeavesTheLinesBeforeItWhole) {
    const std::filesystem::path folder = FreshTempFolder("korvex-spotlog-full-");
    const std::string path = (folder / kSpotLogName).string();
    SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = "JA1ABC";
    spot.band = "7MHz";
    const std::string before = SpotLogHeader() + SpotLine(spot);
    WriteFileBytes(path, before);
    {
        // Room for half of the next line.
        FileSizeLimit limit(before.size() + SpotLine(spot).size() / 2);
        EXPECT_FALSE(SpotLogFile(path).append(spot));
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(SpotLogFile(path).append(spot));
    EXPECT_EQ(SpotLogFile(path).readAll().size(), 2u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
