// A write that fails part way (the file-size limit of the process stands in
// for a full disk), and a FIFO at the log's name.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

TEST(SpotLogFilePosixTest, AFifoAtTheNameReadsAsNoLogAtOnce) {
    // Opened for reading, a FIFO waits for a writer, and for writing, a
    // reader: the guard, the list and the logging would hang with it.
    const std::filesystem::path folder = FreshTempFolder("korvex-spotlog-fifo-");
    const std::string path = (folder / kSpotLogName).string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_TRUE(SpotLogFile(path).readSince(0, "JA1ABC").empty());
    EXPECT_TRUE(SpotLogFile(path).readAll().empty());
    // Nor is a spot written into it: the write says it failed.
    SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = "JA1ABC";
    EXPECT_FALSE(SpotLogFile(path).append(spot));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
