// Where the settings file lives, and that no crash, kill or refused write
// during a save costs the previous file.
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "OrdinaryUser.h"
#include "TempFolder.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using korvex::testing::BecomeUser;
using korvex::testing::ReadFileBytes;
using korvex::testing::TempFolder;
using korvex::testing::UnknownUserId;
using korvex::testing::WriteFileBytes;

// ---- The path rule ----

struct BesideCase {
    const char* executable;
    const char* settings;
};

class SettingsPathBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(SettingsPathBeside, NamedLikeTheExecutableWithIni) {
    EXPECT_EQ(SettingsPathBesideExecutable(GetParam().executable), GetParam().settings);
}

INSTANTIATE_TEST_SUITE_P(Names, SettingsPathBeside,
                         ::testing::Values(BesideCase{"C:\\Tools\\Korvex.exe", "C:\\Tools\\Korvex.ini"},
                                           BesideCase{"C:\\TOOLS\\KORVEX.EXE", "C:\\TOOLS\\KORVEX.ini"},
                                           BesideCase{"/opt/korvex/korvex", "/opt/korvex/korvex.ini"},
                                           BesideCase{"/opt/korvex/korvex.bin", "/opt/korvex/korvex.bin.ini"},
                                           BesideCase{"/home/op/bin/exe", "/home/op/bin/exe.ini"}));

struct ChoiceCase {
    const char* executable;
    bool systemFolder;
    bool fileExists;
    bool folderWritable;
    const char* chosen;
};

class SettingsPathChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SettingsPathChoice, TheUsersFolderForAnInstalledProgramOrAFolderThatCannotTakeTheFile) {
    const std::string executable = GetParam().executable;
    const std::string folder = executable.substr(0, executable.rfind('/'));
    const auto sameFolder = [&](const std::string& asked) { EXPECT_EQ(asked, folder); };
    const SettingsLocationProbe probe{[&](const std::string& path) {
                                          EXPECT_EQ(path, executable + ".ini");
                                          return GetParam().fileExists;
                                      },
                                      [&](const std::string& asked) {
                                          sameFolder(asked);
                                          return GetParam().folderWritable;
                                      },
                                      "/home/op/.config/Korvex",
                                      [&](const std::string& asked) {
                                          sameFolder(asked);
                                          return GetParam().systemFolder;
                                      }};
    EXPECT_EQ(ChooseSettingsPath(executable, probe), GetParam().chosen);
}

constexpr const char* kUsersFile = "/home/op/.config/Korvex/korvex.ini";

INSTANTIATE_TEST_SUITE_P(
    Probes, SettingsPathChoice,
    ::testing::Values(
        // A copy of the program in a folder of the user's own.
        ChoiceCase{"/home/op/korvex/korvex", false, true, true, "/home/op/korvex/korvex.ini"},
        ChoiceCase{"/home/op/korvex/korvex", false, true, false, "/home/op/korvex/korvex.ini"},
        ChoiceCase{"/home/op/korvex/korvex", false, false, true, "/home/op/korvex/korvex.ini"},
        ChoiceCase{"/home/op/korvex/korvex", false, false, false, kUsersFile},
        // The installed program: root can write /usr/bin, and a file may lie
        // there from an earlier copy; neither is used.
        ChoiceCase{"/usr/bin/korvex", true, false, false, kUsersFile},
        ChoiceCase{"/usr/bin/korvex", true, false, true, kUsersFile},
        ChoiceCase{"/usr/bin/korvex", true, true, true, kUsersFile}));

TEST(SettingsPath, NoSystemFolderProbeMeansNone) {
    const SettingsLocationProbe probe{[](const std::string&) { return false; },
                                      [](const std::string&) { return true; }, "/home/op/.config/Korvex", {}};
    EXPECT_EQ(ChooseSettingsPath("/usr/bin/korvex", probe), "/usr/bin/korvex.ini");
}

// No home, or a configuration folder that is not the user's own: an
// installed program keeps no settings file, a copy that can write beside
// itself keeps its own.
TEST(SettingsPath, WithoutAUsersFolderOnlyTheFileBesideTheProgramIsKept) {
    const SettingsLocationProbe probe{[](const std::string&) { return false; },
                                      [](const std::string&) { return true; }, "",
                                      [](const std::string& folder) { return folder == "/usr/bin"; }};
    EXPECT_EQ(ChooseSettingsPath("/usr/bin/korvex", probe), "");
    EXPECT_EQ(ChooseSettingsPath("/home/op/korvex/korvex", probe), "/home/op/korvex/korvex.ini");
}

TEST(SettingsPath, NoSettingsFileLoadsTheDefaultsAndSavesNothing) {
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(LoadSettingsDocument("").ReadString("Main", "Call", "default"), "default");
    bool edited = false;
    EXPECT_NO_THROW(SaveSettingsDocument("", [&](IniDocument&) { edited = true; }));
    std::filesystem::current_path(previous);
    EXPECT_FALSE(edited);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SettingsPath, AnInstalledProgramRunByAnyoneKeepsItsSettingsInTheUsersFolder) {
    // The real rule, as root sees it: /usr/bin is writable for root.
    TempFolder folder;
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = previous ? previous : "";
    ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    const std::string path = SettingsPathFor("/usr/bin/korvex");
    if (previous) {
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(path, folder / "Korvex/korvex.ini");
}

TEST(SettingsPath, IsAbsoluteAndBesideAWritableExecutable) {
    TempFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const std::string path = SettingsPathFor("./bin/../korvex");
    std::filesystem::current_path(previous);
    EXPECT_EQ(path, folder / "korvex.ini");
}

// ---- Saving ----

constexpr const char* kOld = "[Main]\r\nCall=OLD\r\n";

std::string BigValue(char letter) { return std::string(1 << 20, letter); }

void SaveCall(const std::string& path, const std::string& value) {
    SaveSettingsDocument(path, [&](IniDocument& document) { document.WriteString("Main", "Call", value); });
}

TEST(SettingsSave, ARefusedWriteNamesTheFileAndLeavesItAsItWas) {
    TempFolder folder;
    // The folder "blocked" is a file, so nothing can be made inside it,
    // whoever runs the test.
    WriteFileBytes(folder / "blocked", kOld);
    const std::string path = folder / "blocked/korvex.ini";
    try {
        SaveCall(path, "NEW");
        FAIL() << "the save did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()), path + korvex::text::Utf8ToCp932(" に書き込めません"));
        EXPECT_EQ(error.path(), path);
    }
    EXPECT_EQ(ReadFileBytes(folder / "blocked"), kOld);
}

TEST(SettingsSave, TheMessageCarriesTheFullPathInCodePage932) {
    const SettingsWriteError error("/home/op/無線/korvex.ini");
    EXPECT_EQ(korvex::text::Cp932ToUtf8(error.what()), "/home/op/無線/korvex.ini に書き込めません");
}

// Runs `body` in a child process that exits with its result; returns the
// child's wait status.
template <typename Body>
int RunInChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

enum class AtTheLimit { WriteFails, ProcessIsKilled };

// Runs `save` in a child process whose files may not grow beyond `limit`
// bytes; returns the child's wait status. At the write that crosses the
// limit, the write fails (a full disk) or the process gets SIGKILL (a crash
// or a kill in the middle of the save).
template <typename Save>
int RunWithFileSizeLimit(rlim_t limit, AtTheLimit atTheLimit, Save save) {
    return RunInChild([&] {
        if (atTheLimit == AtTheLimit::WriteFails) {
            ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
        } else {
            ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
        }
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        return save();
    });
}

TEST(SettingsSave, AFullDiskMidwayLeavesThePreviousFileWhole) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    WriteFileBytes(path, kOld);
    const int status = RunWithFileSizeLimit(1 << 18, AtTheLimit::WriteFails, [&] {
        try {
            SaveCall(path, BigValue('N'));
        } catch (const SettingsWriteError& error) {
            return error.path() == path ? 3 : 4;
        }
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the save should have reported the refused write";
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The next save, with room again, goes through.
    SaveCall(path, "NEXT");
    EXPECT_EQ(LoadSettingsDocument(path).ReadString("Main", "Call", ""), "NEXT");
}

TEST(SettingsSave, AKillMidwayLeavesThePreviousFileWhole) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    WriteFileBytes(path, kOld);
    const int status = RunWithFileSizeLimit(1 << 18, AtTheLimit::ProcessIsKilled, [&] {
        SaveCall(path, BigValue('N'));
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    // The piece left behind is never the settings file, and the next save takes it over.
    SaveCall(path, "NEXT");
    EXPECT_EQ(LoadSettingsDocument(path).ReadString("Main", "Call", ""), "NEXT");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A file its owner made read-only stays as it is, though its folder would
// take a new file in its place. Root may write any file, so under root the
// save runs as an ordinary user who owns the folder and the file.
TEST(SettingsSave, AReadOnlySettingsFileIsNotReplaced) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    WriteFileBytes(path, kOld);
    const bool asRoot = ::geteuid() == 0;
    const uid_t user = asRoot ? UnknownUserId() : ::geteuid();
    if (asRoot) {
        ASSERT_EQ(::chown(folder.path().c_str(), user, user), 0);
        ASSERT_EQ(::chown(path.c_str(), user, user), 0);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    enum Outcome { Refused, Replaced, NotThatUser, FolderNotWritable };
    const int status = RunInChild([&] {
        if (asRoot && !BecomeUser(user)) return NotThatUser;
        if (::access(folder.path().c_str(), W_OK | X_OK) != 0) return FolderNotWritable;
        try {
            SaveCall(path, "NEW");
        } catch (const SettingsWriteError&) {
            return Refused;
        }
        return Replaced;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Refused)
        << "0 refused, 1 replaced, 2 could not become the user, 3 the folder takes no file";
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

TEST(SettingsSave, MakesTheUsersConfigurationFolderWhenNeeded) {
    TempFolder folder;
    const std::string path = folder / "config/Korvex/korvex.ini";
    SaveCall(path, "NEW");
    EXPECT_EQ(LoadSettingsDocument(path).ReadString("Main", "Call", ""), "NEW");
}

TEST(SettingsSave, KeepsTheFilesPermissions) {
    TempFolder folder;
    const std::string path = folder / "korvex.ini";
    WriteFileBytes(path, kOld);
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    SaveCall(path, "NEW");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace korvex::settings
