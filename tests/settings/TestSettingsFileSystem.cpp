// The settings file's file-system operations on the platform at hand: the
// path parts, a save into a fresh file, over an old one, and a refused one.
#include "settings/SettingsFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/SettingsFile.h"

namespace korvex::settings {
namespace {

namespace fs = std::filesystem;

// A fresh folder beside the system's temporary ones (ASCII path).
class SettingsFileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = (fs::temp_directory_path() / ("korvex-fs-" + std::to_string(stamp))).string();
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    std::string In(const std::string& name) const { return JoinPath(folder_, name); }
    static std::string Read(const std::string& path) {
        std::string bytes;
        bool missing = false;
        EXPECT_TRUE(ReadWholeFile(path, bytes, missing));
        return bytes;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string folder_;
};

TEST_F(SettingsFileSystemTest, ReplacesAWholeFileAndLeavesNoTemporaryOne) {
    const std::string path = In("korvex.ini");
    std::string bytes;
    bool missing = false;
    EXPECT_FALSE(ReadWholeFile(path, bytes, missing));
    EXPECT_TRUE(missing);
    EXPECT_FALSE(FileExists(path));

    ASSERT_TRUE(ReplaceFileDurably(path, "[Main]\r\nCall=ONE\r\n"));
    ASSERT_TRUE(ReplaceFileDurably(path, std::string("[Main]\r\nCall=TWO\r\n\0end", 22)));
    EXPECT_EQ(Read(path), std::string("[Main]\r\nCall=TWO\r\n\0end", 22));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(Names(), std::vector<std::string>{"korvex.ini"}) << "no temporary file is left";
    EXPECT_TRUE(FolderIsWritable(folder_));
}

TEST_F(SettingsFileSystemTest, FilesAtTheTemporaryNamesAreNeverOverwritten) {
    // An export lands among the operator's own files, where one may well be
    // called like a temporary file; another copy's may be there too.
    const std::string path = In("spots-20270101.csv");
    const std::vector<std::string> others = {path + ".tmp", TemporaryPathFor(path, 0),
                                             TemporaryPathFor(path, 1)};
    for (const std::string& other : others) std::ofstream(other, std::ios::binary) << "the operator's";
    ASSERT_TRUE(ReplaceFileDurably(path, "UTC\r\n"));
    EXPECT_EQ(Read(path), "UTC\r\n");
    for (const std::string& other : others) EXPECT_EQ(Read(other), "the operator's") << other;
    EXPECT_EQ(Names().size(), 1 + others.size()) << "no temporary file is left";
}

TEST_F(SettingsFileSystemTest, AWritableFileIsSavedWhereNoTemporaryFileCanBeMade) {
    // A folder that allows no new file but lets the settings file be
    // written: folders standing at every name the temporary file may take
    // block it the same way on every platform, also for an administrator.
    const std::string path = In("korvex.ini");
    ASSERT_TRUE(ReplaceFileDurably(path, "[Main]\r\nCall=OLD\r\n"));
    for (unsigned attempt = 0; attempt < kTemporaryPathAttempts; ++attempt)
        fs::create_directory(TemporaryPathFor(path, attempt));
    ASSERT_TRUE(ReplaceFileDurably(path, "[Main]\r\nCall=NEW\r\n"));
    EXPECT_EQ(Read(path), "[Main]\r\nCall=NEW\r\n");
}

TEST_F(SettingsFileSystemTest, ARefusedSaveNamesTheFile) {
    const std::string blocked = In("blocked");
    std::ofstream(blocked) << "a file, not a folder";
    const std::string path = JoinPath(blocked, "korvex.ini");
    EXPECT_FALSE(ReplaceFileDurably(path, "x"));
    EXPECT_FALSE(FolderIsWritable(blocked));
    try {
        SaveSettingsDocument(path, [](IniDocument& document) { document.WriteString("Main", "Call", "X"); });
        FAIL() << "the save did not fail";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.path(), path);
    }
}

TEST_F(SettingsFileSystemTest, PathPartsMeetAgain) {
    const std::string path = In("korvex.ini");
    EXPECT_EQ(FileNameOfPath(path), "korvex.ini");
    EXPECT_EQ(JoinPath(FolderOfPath(path), FileNameOfPath(path)), path);
    EXPECT_EQ(FolderOfPath("korvex.ini"), ".");
    EXPECT_EQ(FileNameOfPath("korvex.ini"), "korvex.ini");
}

}  // namespace
}  // namespace korvex::settings
