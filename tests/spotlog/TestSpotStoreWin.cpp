// A spreadsheet holds the file it shows open for writing and lets others
// only read it. Holding the earlier spots.csv so no longer keeps a spot out
// of the log; a database held so waits, and is written once let go; an
// export to a file held so fails, leaves it as it was, and one to another
// name is written whole.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "FileBytes.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvExport.h"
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
    // The bytes it shows, written through the holder's own handle.
    bool write(const std::string& bytes) {
        DWORD written = 0;
        return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }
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

TEST(SpotStoreWinTest, AnExportToAFileASpreadsheetHoldsFailsAndLeavesItAsItWas) {
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-spotstore-export-");
    auto store = std::make_unique<SpotStore>((folder / kSpotStoreName).string());
    ASSERT_TRUE(store->add(Spot("JA1ABC")));
    ASSERT_TRUE(store->add(Spot("JA2DEF")));
    const std::string held = (folder / "held.csv").string();
    const std::string before = "UTC,Call\r\n2026-12-01T00:00:00Z,JA9OLD\r\n";
    std::string error;
    {
        HeldAsASpreadsheetHoldsIt workbook(held);
        ASSERT_TRUE(workbook.held());
        ASSERT_TRUE(workbook.write(before));
        EXPECT_FALSE(ExportSpotCsv(*store, {}, held, error));
        EXPECT_NE(error.find(held), std::string::npos) << error;
    }
    EXPECT_EQ(korvex::testing::ReadFileBytes(held), before);
    const std::string other = (folder / "other.csv").string();
    ASSERT_TRUE(ExportSpotCsv(*store, {}, other, error)) << error;
    store.reset();  // the database let go before the folder goes
    EXPECT_EQ(korvex::testing::ReadFileBytes(other),
              SpotCsvHeader() + SpotCsvLine(Spot("JA1ABC")) + SpotCsvLine(Spot("JA2DEF")));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace korvex::spotlog
