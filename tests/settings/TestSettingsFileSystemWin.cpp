// Windows paths are code page 932: a backslash can be the second byte of a
// two-byte character ("ソ" is 0x83 0x5C) and is no separator there.
#include <gtest/gtest.h>

#include "settings/SettingsFile.h"
#include "settings/SettingsFileSystem.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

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

}  // namespace
}  // namespace korvex::settings
