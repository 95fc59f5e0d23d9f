// Windows: the page dump beside the program, or in %LOCALAPPDATA%\Korvex
// for a program the setup program installed.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "FileBytes.h"
#include "ScopedVariable.h"
#include "platform/DataFolder.h"
#include "posting/DumpPage.h"
#include "settings/SettingsFileSystem.h"

namespace {

using korvex::testing::ReadFileBytes;
using korvex::testing::ScopedVariable;

class DumpFolderWin : public ::testing::Test {
protected:
    static std::string Fresh() {
        return korvex::settings::AbsolutePath(korvex::testing::FreshTempFolder("korvex-dump-").string());
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // Dumps one page as the program at `program` does.
    static void DumpAs(const std::string& program, const std::string& page) {
        std::filesystem::create_directories(korvex::settings::FolderOfPath(program));
        korvex::platform::AppContext context{program, {program, "/textout"}};
        korvex::posting::DumpPage(page, "", context);
    }

    std::string root_ = Fresh();
    ScopedVariable localAppData_{"LOCALAPPDATA", root_ + "\\Local"};
    ScopedVariable programFiles_{"ProgramFiles", root_ + "\\Program Files"};
};

TEST_F(DumpFolderWin, AnInstalledProgramDumpsIntoLocalAppData) {
    DumpAs(root_ + "\\Local\\Programs\\Korvex\\korvex.exe", "first");
    DumpAs(root_ + "\\Program Files\\Korvex\\korvex.exe", "second");
    EXPECT_EQ(ReadFileBytes(root_ + "\\Local\\Korvex\\KorvexDbg.txt"), "second");
    EXPECT_EQ(ReadFileBytes(root_ + "\\Local\\Korvex\\KorvexDbg.bak"), "first");
    EXPECT_FALSE(std::filesystem::exists(root_ + "\\Local\\Programs\\Korvex\\KorvexDbg.txt"));
}

TEST_F(DumpFolderWin, ACopyElsewhereDumpsBesideItselfWhereItCan) {
    DumpAs(root_ + "\\Tools\\Korvex.exe", "page");
    EXPECT_EQ(ReadFileBytes(root_ + "\\Tools\\KorvexDbg.txt"), "page");
    EXPECT_EQ(korvex::platform::DataFolder(root_ + "\\Gone\\Korvex.exe"), root_ + "\\Local\\Korvex");
}

TEST_F(DumpFolderWin, WithoutLocalAppDataAnInstalledProgramDumpsNothing) {
    ScopedVariable localAppData("LOCALAPPDATA", "");
    const std::string program = root_ + "\\Program Files\\Korvex\\korvex.exe";
    EXPECT_EQ(korvex::platform::DataFolder(program), "");
    DumpAs(program, "page");
    EXPECT_TRUE(std::filesystem::is_empty(root_ + "\\Program Files\\Korvex"));
}

}  // namespace
