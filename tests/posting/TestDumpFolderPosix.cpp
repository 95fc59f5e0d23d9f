/*
 * Checks where the page dump lands on POSIX: beside the executable when that folder can be
 * written, otherwise, or for a program in /usr/bin, in Korvex under XDG_DATA_HOME. The fixture
 * points that variable into a scratch folder before a test and puts the old state back afterwards,
 * so the fallback stays out of the real user data folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "posting/DumpFolder.h"
#include "posting/DumpPage.h"

namespace fs = std::filesystem;

namespace {

class DumpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / "korvex-dump-folder";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const char* previous = std::getenv("XDG_DATA_HOME");
        // An unset variable gives null, an empty one does not; the flag lets TearDown unset it
        // again instead of leaving it empty.
        hadDataHome_ = previous != nullptr;
        // Copied now, since the setenv below may invalidate the pointer getenv returned.
        if (hadDataHome_) previousDataHome_ = previous;
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    }
    void TearDown() override {
        if (hadDataHome_) {
            ::setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        fs::remove_all(folder_);
    }

    fs::path folder_;
    bool hadDataHome_ = false;
    std::string previousDataHome_;
};

TEST_F(DumpFolderTest, WritableExecutableFolderIsTheDumpFolder) {
    EXPECT_EQ(korvex::posting::DumpFolder((folder_ / "korvex").string()), folder_.string() + "/");
}

TEST_F(DumpFolderTest, UnwritableExecutableFolderFallsBackToTheUserDataFolder) {
    korvex::platform::AppContext context;
    // Nothing creates "missing", so it cannot take the dump, and the last check shows that the
    // attempt did not create it either.
    context.executablePath = (folder_ / "missing" / "korvex").string();
    context.arguments = {context.executablePath, "/textout"};
    korvex::posting::DumpPage("page", "", context);
    std::ifstream in(folder_ / "data" / "Korvex" / "KorvexDbg.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "page");
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(DumpFolderTest, AnInstalledProgramDumpsIntoTheUserDataFolderEvenWhenItsFolderIsWritable) {
    // /usr/bin is writable when root runs the program.
    EXPECT_EQ(korvex::posting::DumpFolder("/usr/bin/korvex"), (folder_ / "data" / "Korvex").string() + "/");
}

}  // namespace
