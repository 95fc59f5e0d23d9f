// Where the page dump goes on POSIX.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "ScopedVariable.h"
#include "posting/DumpFolder.h"
#include "posting/DumpPage.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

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
    EXPECT_EQ(korvex::posting::DumpFolder((folder_ / "korvex").string()), folder_.string());
}

TEST_F(DumpFolderTest, UnwritableExecutableFolderFallsBackToTheUserDataFolder) {
    context_.executablePath = (folder_ / "missing" / "korvex").string();
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_EQ(ReadFile(folder_ / "data" / "Korvex" / "KorvexDbg.txt"), "page");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(DumpFolderTest, AnInstalledProgramDumpsIntoTheUserDataFolderEvenWhenItsFolderIsWritable) {
    // /usr/bin is writable when root runs the program.
    EXPECT_EQ(korvex::posting::DumpFolder("/usr/bin/korvex"), (folder_ / "data" / "Korvex").string());
}

TEST_F(DumpFolderTest, WithoutAUserDataFolderOfTheUsersOwnNothingIsDumped) {
    fs::create_directories(folder_ / "data");
    fs::create_directory(folder_ / "elsewhere");
    fs::create_directory_symlink(folder_ / "elsewhere", folder_ / "data" / "Korvex");
    context_.executablePath = "/usr/bin/korvex";
    EXPECT_EQ(korvex::posting::DumpFolder(context_.executablePath), "");
    korvex::posting::DumpPage("page", "", context_);
    EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

}  // namespace
