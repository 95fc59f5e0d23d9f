// The per-user folders: where they are without HOME, and that only real
// folders of the user's own are used.
#include "platform/UserFolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "OrdinaryUser.h"
#include "ScopedVariable.h"

namespace korvex::platform {
namespace {

using korvex::testing::BecomeUser;
using korvex::testing::ScopedVariable;
using korvex::testing::UnknownUserId;
namespace fs = std::filesystem;

class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvex-user-folders-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        oldMask_ = ::umask(022);
    }
    void TearDown() override {
        ::umask(oldMask_);
        fs::remove_all(root_);
    }

    static std::string Said(const std::function<std::string()>& ask, std::string& folder) {
        ::testing::internal::CaptureStderr();
        folder = ask();
        return ::testing::internal::GetCapturedStderr();
    }

    std::string root_;
    mode_t oldMask_ = 022;
};

std::string PasswordDatabaseHome() {
    const passwd* entry = ::getpwuid(::geteuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

class WithoutHome : public UserFoldersTest, public ::testing::WithParamInterface<const char*> {};

// Never a folder below /tmp that every user shares.
TEST_P(WithoutHome, TheFoldersComeFromThePasswordDatabase) {
    const std::string home = PasswordDatabaseHome();
    if (home.empty() || !fs::is_directory(home)) GTEST_SKIP() << "this user has no home folder";
    ScopedVariable homeVariable("HOME", GetParam());
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    ScopedVariable config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), home + "/.local/share/Korvex");
    EXPECT_EQ(UserConfigFolder(), home + "/.config/Korvex");
}

INSTANTIATE_TEST_SUITE_P(HomeVariable, WithoutHome, ::testing::Values(nullptr, "", "relative/home"));

TEST_F(UserFoldersTest, HomeAndXdgVariablesAreTakenWhenAbsolute) {
    ScopedVariable homeVariable("HOME", root_.c_str());
    ScopedVariable data("XDG_DATA_HOME", "relative");  // ignored, as the XDG rules say
    ScopedVariable config("XDG_CONFIG_HOME", (root_ + "/config").c_str());
    EXPECT_EQ(UserDataFolder(), root_ + "/.local/share/Korvex");
    EXPECT_EQ(UserConfigFolder(), root_ + "/config/Korvex");
}

// A user the password database does not know, without HOME: there is no
// home, nothing is kept, and one line says so.
TEST(UserFoldersWithoutAnyHome, NothingIsKeptAndStderrSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "taking on an unknown user needs root";
    const uid_t unknown = UnknownUserId();
    EXPECT_EXIT(
        {
            ::unsetenv("HOME");
            ::unsetenv("XDG_DATA_HOME");
            ::unsetenv("XDG_CONFIG_HOME");
            if (!BecomeUser(unknown)) std::_Exit(2);
            const bool none = UserDataFolder().empty() && UserConfigFolder().empty();
            std::_Exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "korvex: no home folder .*nothing is kept in per-user folders");
}

struct PlantedCase {
    const char* name;
    const char* said;  // the notice after the path
};

class PlantedFolder : public UserFoldersTest, public ::testing::WithParamInterface<PlantedCase> {};

// Keeps a file in the configuration folder as the program does: in the
// folder it is given, once that folder is there.
void KeepAFileIn(const std::string& folder) {
    if (EnsureFolder(folder)) std::ofstream(folder + "/korvex.ini") << "[Main]\r\n";
}

// The files of that name anywhere below `root`, links not followed.
int KeptFilesBelow(const std::string& root) {
    int found = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        found += entry.path().filename() == "korvex.ini";
    return found;
}

// What stands at <XDG_CONFIG_HOME>/Korvex and is not a real folder of this
// user's is not used: the program keeps nothing there.
TEST_P(PlantedFolder, IsNotUsed) {
    const std::string config = root_ + "/config";
    const std::string folder = config + "/Korvex";
    fs::create_directories(config);
    const std::string kind = GetParam().name;
    if (kind == "link") {
        fs::create_directory(root_ + "/elsewhere");
        fs::create_directory_symlink(root_ + "/elsewhere", folder);
    } else if (kind == "file") {
        std::ofstream(folder) << "x";
    } else {
        if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    }
    ScopedVariable variable("XDG_CONFIG_HOME", config.c_str());
    std::string chosen = "unchanged";
    const std::string said = Said(UserConfigFolder, chosen);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(said, "korvex: " + folder + GetParam().said + "\n");
    EXPECT_FALSE(EnsureFolder(folder));
    // Neither the folder given nor the planted one takes a file: nothing
    // reaches the link's target or the other user's folder.
    KeepAFileIn(chosen);
    KeepAFileIn(folder);
    EXPECT_EQ(KeptFilesBelow(root_), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedFolder,
    ::testing::Values(PlantedCase{"link", " is a link, not a folder: nothing is kept there"},
                      PlantedCase{"file", " is not a folder: nothing is kept there"},
                      PlantedCase{"another_users", " belongs to another user: nothing is kept there"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserFoldersTest, TheUsersOwnFolderOrAMissingOneIsUsed) {
    ScopedVariable config("XDG_CONFIG_HOME", (root_ + "/config").c_str());
    std::string chosen;
    EXPECT_EQ(Said(UserConfigFolder, chosen), "");
    EXPECT_EQ(chosen, root_ + "/config/Korvex");
    fs::create_directories(chosen);
    EXPECT_EQ(Said(UserConfigFolder, chosen), "");
    EXPECT_EQ(chosen, root_ + "/config/Korvex");
}

TEST_F(UserFoldersTest, EveryFolderMadeIsReadableByItsOwnerAlone) {
    const std::string folder = root_ + "/home/.local/share/Korvex";
    ASSERT_TRUE(EnsureFolder(folder));
    for (const std::string& made :
         {root_ + "/home", root_ + "/home/.local", root_ + "/home/.local/share", folder}) {
        struct stat info {};
        ASSERT_EQ(::lstat(made.c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // A folder that is there already keeps its mode.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(EnsureFolder(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

}  // namespace
}  // namespace korvex::platform
