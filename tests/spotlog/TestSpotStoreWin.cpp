// A spreadsheet holds the file it shows open for writing and lets others
// only read it. Holding the earlier spots.csv so no longer keeps a spot out
// of the log; a database held so waits, and is written once let go.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotLog.h"
#include "spotlog/SpotStore.h"

namespace korvex::spotlog {
namespace {

// The file opened as a spreadsheet opens it: read and write, others may read.
class HeldAsASpreadsheetHoldsIt {
public:
    explicit HeldAsASpreadsheetHoldsIt(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldAsASpreadsheetHoldsIt() { release(); }
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

SpotRecord Spot(std::string call) {
    SpotRecord spot;
    spot.utcSeconds = 1797509109;
    spot.callSign = std::move(call);
    spot.band = "7MHz";
    return spot;
}

std::size_t Logged(const std::string& path) {
    SpotStore store(path);
    std::size_t count = 0;
    store.forEach({}, [&](const SpotRecord&) { ++count; });
    return count;
}

TEST(SpotStoreWinTest, TheEarlierFileHeldByASpreadsheetKeepsNoSpotOut) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-held-");
    const std::string path = (folder / kSpotStoreName).string();
    HeldAsASpreadsheetHoldsIt csv((folder / kSpotCsvName).string());
    ASSERT_TRUE(csv.held());
    {
        SpotLog log(path, 50);
        EXPECT_TRUE(log.log(Spot("JA1ABC")));
    }
    EXPECT_EQ(Logged(path), 1u);
    csv.release();
    std::filesystem::remove_all(folder);
}

TEST(SpotStoreWinTest, ADatabaseHeldByAnotherProgramKeepsTheSpotWaitingUntilLetGo) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-held-");
    const std::string path = (folder / kSpotStoreName).string();
    {
        SpotLog first(path, 50);
        ASSERT_TRUE(first.log(Spot("JA1ABC")));
    }
    {
        HeldAsASpreadsheetHoldsIt file(path);
        ASSERT_TRUE(file.held());
        SpotLog second(path, 50);
        EXPECT_FALSE(second.log(Spot("JA2DEF")));
        EXPECT_EQ(second.waiting().size(), 1u);
        EXPECT_FALSE(second.reason().empty());
        file.release();
        EXPECT_TRUE(second.retry());
    }
    EXPECT_EQ(Logged(path), 2u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
