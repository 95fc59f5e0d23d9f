// Where the page dump goes on POSIX, and that it is a new file only its
// owner can read, which nothing planted at its name can redirect.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "FileBytes.h"
#include "ScopedVariable.h"
#include "platform/DataFolder.h"
#include "posting/DumpPage.h"

namespace fs = std::filesystem;

namespace {

using korvex::testing::ReadFileBytes;

class DumpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korvex-dump-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
        dataHome_.emplace("XDG_DATA_HOME", (folder_ / "data").string());
        oldMask_ = ::umask(022);
        context_.executablePath = (folder_ / "korvex").string();
        context_.arguments = {context_.executablePath, "/textout"};
    }
    void TearDown() override {
        ::umask(oldMask_);
        dataHome_.reset();
        fs::remove_all(folder_);
    }

    fs::path Dump() const { return folder_ / "KorvexDbg.txt"; }
    fs::path Backup() const { return folder_ / "KorvexDbg.bak"; }

    fs::path folder_;
    std::optional<korvex::testing::ScopedVariable> dataHome_;
    mode_t oldMask_ = 022;
    korvex::platform::AppContext context_;
};

TEST_F(DumpFolderTest, WritableExecutableFolderIsTheDumpFolder) {
    EXPECT_EQ(korvex::platform::DataFolder((folder_ / "korvex").string()), folder_.string());
}

TEST_F(DumpFolderTest, UnwritableExecutableFolderFallsBackToTheUserDataFolder) {
    context_.executablePath = (folder_ / "missing" / "korvex").string();
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_EQ(ReadFileBytes(folder_ / "data" / "Korvex" / "KorvexDbg.txt"), "page");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(DumpFolderTest, AnInstalledProgramDumpsIntoTheUserDataFolderEvenWhenItsFolderIsWritable) {
    // /usr/bin is writable when root runs the program.
    EXPECT_EQ(korvex::platform::DataFolder("/usr/bin/korvex"), (folder_ / "data" / "Korvex").string());
}

TEST_F(DumpFolderTest, WithoutAUserDataFolderOfTheUsersOwnNothingIsDumped) {
    fs::create_directories(folder_ / "data");
    fs::create_directory(folder_ / "elsewhere");
    fs::create_directory_symlink(folder_ / "elsewhere", folder_ / "data" / "Korvex");
    context_.executablePath = "/usr/bin/korvex";
    EXPECT_EQ(korvex::platform::DataFolder(context_.executablePath), "");
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

// The page holds what the site echoes of the operator (cookies, call, QTH).
TEST_F(DumpFolderTest, TheDumpIsReadableByItsOwnerAlone) {
    korvex::posting::DumpPage("first", "", context_);
    korvex::posting::DumpPage("second", "", context_);
    for (const fs::path& file : {Dump(), Backup()}) {
        struct stat info {};
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
    EXPECT_EQ(ReadFileBytes(Dump()), "second");
}

// A link at the dump's name, pointing at a file that does not exist yet, is
// moved aside as the old dump; nothing is written through it.
TEST_F(DumpFolderTest, ALinkPlantedAtTheDumpsNameIsNotWrittenThrough) {
    const fs::path victim = folder_ / "victim";
    fs::create_symlink(victim, Dump());
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_FALSE(fs::is_symlink(Dump()));
    EXPECT_EQ(ReadFileBytes(Dump()), "page");
}

// When the old dump cannot become the backup, what stands at the dump's
// name is replaced, not written through.
TEST_F(DumpFolderTest, ALinkLeftByAFailedRotationIsNotWrittenThrough) {
    const fs::path victim = folder_ / "victim";
    std::ofstream(victim) << "keep";
    fs::create_directories(Backup() / "not empty");
    fs::create_symlink(victim, Dump());
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_EQ(ReadFileBytes(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(Dump()));
    EXPECT_EQ(ReadFileBytes(Dump()), "page");
}

}  // namespace
