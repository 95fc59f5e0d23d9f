// Windows paths are code page 932: a backslash can be the second byte of a
// two-byte character ("ソ" is 0x83 0x5C) and is no separator there. Where
// the settings file of an installed copy and of a copy elsewhere lives, and a
// file of the Windows form read and written again.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

#include "FileBytes.h"
#include "ScopedVariable.h"
#include "settings/SecretProtector.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileSystem.h"
#include "settings/SettingsValues.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using korvex::testing::ScopedVariable;
using korvex::text::Utf8ToCp932;

TEST(SettingsPathsWin, SecondByteBackslashesAreNoSeparators) {
    const std::string folder = Utf8ToCp932("C:\\無線ソ\\表");
    const std::string path = folder + "\\Korvex.ini";
    EXPECT_EQ(FolderOfPath(path), folder);
    EXPECT_EQ(FileNameOfPath(path), "Korvex.ini");
    EXPECT_EQ(FileNameOfPath(Utf8ToCp932("C:\\ソ")), Utf8ToCp932("ソ"));
    EXPECT_EQ(JoinPath(Utf8ToCp932("C:\\ソ"), "a.ini"), Utf8ToCp932("C:\\ソ\\a.ini"));
    EXPECT_EQ(JoinPath("C:\\", "a.ini"), "C:\\a.ini");
    EXPECT_EQ(FolderOfPath("C:\\Korvex.exe"), "C:\\");
}

TEST(SettingsPathsWin, BesideTheExecutableWhateverItsFolderIsCalled) {
    EXPECT_EQ(SettingsPathBesideExecutable(Utf8ToCp932("C:\\ソフト\\Korvex.exe")),
              Utf8ToCp932("C:\\ソフト\\Korvex.ini"));
}

// A user's folders and the setup program's folders in a fresh folder.
class SettingsPlaceWin : public ::testing::Test {
protected:
    static std::string Fresh() {
        return AbsolutePath(korvex::testing::FreshTempFolder("korvex-place-").string());
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    // A program file at `folder` (made with its parents) named `name`.
    std::string Program(const std::string& folder, const std::string& name = "korvex.exe") {
        std::filesystem::create_directories(folder);
        const std::string path = JoinPath(folder, name);
        std::ofstream(path) << "MZ";
        return path;
    }

    std::string root_ = Fresh();
    ScopedVariable appData_{"APPDATA", root_ + "\\Roaming"};
    ScopedVariable localAppData_{"LOCALAPPDATA", root_ + "\\Local"};
    ScopedVariable programFiles_{"ProgramFiles", root_ + "\\Program Files"};
    ScopedVariable programFilesX86_{"ProgramFiles(x86)", root_ + "\\Program Files (x86)"};
    ScopedVariable programW6432_{"ProgramW6432", root_ + "\\Program Files"};
};

// Installed by the setup program, for one user or for all: the settings
// roam with the user, whatever the program's folder allows.
TEST_F(SettingsPlaceWin, AnInstalledProgramKeepsItsSettingsInAppData) {
    const std::string users = root_ + "\\Roaming\\Korvex\\";
    EXPECT_EQ(SettingsPathFor(Program(root_ + "\\Local\\Programs\\Korvex")), users + "korvex.ini");
    EXPECT_EQ(SettingsPathFor(Program(root_ + "\\Program Files\\Korvex", "Korvex.exe")),
              users + "Korvex.ini");
    EXPECT_EQ(SettingsPathFor(Program(root_ + "\\PROGRAM FILES (X86)\\Korvex")), users + "korvex.ini");
    // A settings file left beside an installed copy is not used.
    const std::string installed = Program(root_ + "\\Local\\Programs\\Korvex", "Korvex.exe");
    std::ofstream(SettingsPathBesideExecutable(installed)) << "[Main]\r\n";
    EXPECT_EQ(SettingsPathFor(installed), users + "Korvex.ini");
}

TEST_F(SettingsPlaceWin, ACopyElsewhereKeepsItsSettingsBesideItselfWhereItCan) {
    const std::string copy = Program(root_ + "\\Tools\\Korvex", "Korvex.exe");
    EXPECT_EQ(SettingsPathFor(copy), root_ + "\\Tools\\Korvex\\Korvex.ini");
    // A folder that cannot take a new file, with no settings file in it.
    EXPECT_EQ(SettingsPathFor(root_ + "\\Gone\\Korvex.exe"), root_ + "\\Roaming\\Korvex\\Korvex.ini");
}

// A file as the Windows form of the program wrote it beside itself: code
// page 932, CR LF, the password in plain text, a section of another tool.
TEST_F(SettingsPlaceWin, AFileOfTheWindowsFormLoadsAndSavesAsBefore) {
    const std::string copy = Program(root_ + "\\Tools\\Korvex", "Korvex.exe");
    const std::string path = SettingsPathFor(copy);
    const std::string old = Utf8ToCp932(
        "[Window]\r\nTop=10\r\nLeft=20\r\nHeight=939\r\nWidth=833\r\n"
        "[Log]\r\nCall=JA1ABC\\r\\nJA2XYZ\\r\\n\r\n"
        "[Main]\r\nCall=JA1ABC\r\nQth=東京都\r\nPass=pw932\r\nRmksSel=1\r\n"
        "[Other]\r\nKeep=ソフト\r\n");
    std::ofstream(path, std::ios::binary) << old;
    const auto protector = CreatePlatformSecretProtector();
    SettingsValues current;
    current.placement = {65, 173, 939, 833};
    const SettingsValues loaded = ReadSettingsValues(LoadSettingsDocument(path), current, true, *protector);
    EXPECT_EQ(loaded.placement.top, 10);
    EXPECT_EQ(loaded.call, "JA1ABC");
    EXPECT_EQ(loaded.qth, Utf8ToCp932("東京都"));
    EXPECT_EQ(loaded.password, "pw932");
    EXPECT_EQ(loaded.callHistory, (std::vector<std::string>{"JA1ABC", "JA2XYZ"}));

    SaveSettingsDocument(path,
                         [&](IniDocument& document) { WriteSettingsValues(document, loaded, *protector); });
    const std::string saved = korvex::testing::ReadFileBytes(path);
    EXPECT_NE(saved.find(Utf8ToCp932("[Other]\r\nKeep=ソフト\r\n")), std::string::npos) << saved;
    EXPECT_EQ(saved.find("pw932"), std::string::npos) << "the password is stored protected";
    const SettingsValues again = ReadSettingsValues(LoadSettingsDocument(path), current, true, *protector);
    EXPECT_EQ(again.password, "pw932");
    EXPECT_EQ(again.qth, Utf8ToCp932("東京都"));
    EXPECT_EQ(again.callHistory, loaded.callHistory);
}

}  // namespace
}  // namespace korvex::settings
