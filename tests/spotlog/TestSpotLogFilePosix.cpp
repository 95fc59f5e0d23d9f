// A write that fails part way: the file-size limit of the process stands in
// for a full disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "FileBytes.h"
#include "spotlog/SpotLogFile.h"

namespace korvex::spotlog {
namespace {

using korvex::testing::FreshTempFolder;
using korvex::testing::ReadFileBytes;
using korvex::testing::WriteFileBytes;

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, previous_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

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
