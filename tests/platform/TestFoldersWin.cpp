// Windows: which program folders are installed software's, and where the
// per-user folders are. The test sets the variables Windows gives every
// process.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ScopedVariable.h"
#include "platform/SystemFolders.h"
#include "platform/UserFolders.h"
#include "text/Cp932Codec.h"

namespace korvex::platform {
namespace {

using korvex::testing::ScopedVariable;

class InstalledFolders : public ::testing::Test {
protected:
    ScopedVariable localAppData_{"LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local"};
    ScopedVariable programFiles_{"ProgramFiles", "C:\\Program Files"};
    ScopedVariable programFilesX86_{"ProgramFiles(x86)", "C:\\Program Files (x86)"};
    ScopedVariable programW6432_{"ProgramW6432", "D:\\Programs64\\"};
};

struct FolderCase {
    const char* folder;  // UTF-8
    bool installed;
};

class InstalledFolderTable : public InstalledFolders, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(InstalledFolderTable, ByTheSetupProgramsFolders) {
    EXPECT_EQ(IsSystemProgramFolder(korvex::text::Utf8ToCp932(GetParam().folder)), GetParam().installed)
        << GetParam().folder;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstalledFolderTable,
    ::testing::Values(FolderCase{"C:\\Users\\op\\AppData\\Local\\Programs\\Korvex", true},
                      FolderCase{"C:\\Users\\op\\AppData\\Local\\Programs", true},
                      FolderCase{"c:\\USERS\\OP\\appdata\\local\\programs\\korvex\\", true},  // letter case
                      FolderCase{"C:/Users/op/AppData/Local/Programs/Korvex", true},
                      FolderCase{"C:\\Program Files\\Korvex", true},
                      FolderCase{"C:\\PROGRAM FILES (X86)\\Korvex", true},
                      FolderCase{"D:\\Programs64\\Korvex", true},  // the root's own last "\" does not count
                      FolderCase{"C:\\Program Files\\..\\Tools\\Korvex", false},  // ".." resolved
                      FolderCase{"C:\\Users\\op\\AppData\\Local\\Korvex", false},
                      FolderCase{"C:\\Users\\op\\AppData\\Local\\ProgramsOld\\Korvex",
                                 false},  // a name that only begins alike
                      FolderCase{"C:\\Program Files Tools\\Korvex", false},
                      FolderCase{"C:\\Tools\\ソフト\\Korvex", false}, FolderCase{"D:\\Korvex", false},
                      FolderCase{"", false}));

TEST(InstalledFoldersUnset, AFolderWithoutItsVariableIsNoInstalledOne) {
    ScopedVariable localAppData("LOCALAPPDATA", "");
    ScopedVariable programFiles("ProgramFiles", "");
    ScopedVariable programFilesX86("ProgramFiles(x86)", "");
    ScopedVariable programW6432("ProgramW6432", "");
    EXPECT_FALSE(IsSystemProgramFolder("C:\\Program Files\\Korvex"));
    EXPECT_FALSE(IsSystemProgramFolder("\\Programs\\Korvex"));
}

// The settings roam with the user's profile; the browser's data and the
// page dump stay on the machine.
TEST(UserFoldersWin, SettingsInAppDataAndDataInLocalAppData) {
    ScopedVariable appData("APPDATA", "C:\\Users\\op\\AppData\\Roaming");
    ScopedVariable localAppData("LOCALAPPDATA", "C:\\Users\\op\\AppData\\Local");
    EXPECT_EQ(UserConfigFolder(), "C:\\Users\\op\\AppData\\Roaming\\Korvex");
    EXPECT_EQ(UserDataFolder(), "C:\\Users\\op\\AppData\\Local\\Korvex");
}

TEST(UserFoldersWin, WithoutTheVariablesThereAreNone) {
    ScopedVariable appData("APPDATA", "");
    ScopedVariable localAppData("LOCALAPPDATA", "");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(UserConfigFolder(), "");
    EXPECT_EQ(UserDataFolder(), "");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("korvex: %APPDATA% is not set"), std::string::npos) << said;
    EXPECT_NE(said.find("korvex: %LOCALAPPDATA% is not set"), std::string::npos) << said;
}

// A profile's folders may be given with a device prefix, or on a share of a
// server (a redirected %APPDATA%): what names the drive or the share is not a
// folder to make.
TEST(EnsureFolderWin, MakesFoldersBehindADevicePrefix) {
    std::string temporary(MAX_PATH, '\0');
    temporary.resize(GetTempPathA(static_cast<DWORD>(temporary.size()), temporary.data()));
    ASSERT_FALSE(temporary.empty());
    const std::string base = temporary + "korvex-ensure-" + std::to_string(GetCurrentProcessId());
    const std::string folder = "\\\\?\\" + base + "\\Korvex\\WebView2";
    EXPECT_TRUE(EnsureFolder(folder)) << folder;
    const DWORD attributes = GetFileAttributesA((base + "\\Korvex\\WebView2").c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    RemoveDirectoryA((base + "\\Korvex\\WebView2").c_str());
    RemoveDirectoryA((base + "\\Korvex").c_str());
    RemoveDirectoryA(base.c_str());
}

}  // namespace
}  // namespace korvex::platform
