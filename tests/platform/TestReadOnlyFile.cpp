// The file read in pieces: its size at opening, pieces at any offset, and
// what does not open (nothing at the name, a folder).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "platform/ReadOnlyFile.h"

namespace korvex::platform {
namespace {

using korvex::testing::FreshTempFolder;
using korvex::testing::WriteFileBytes;

constexpr const char* kBytes = "0123456789abcdef";

class ReadOnlyFileTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes(path_, kBytes); }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = FreshTempFolder("korvex-read-only-file-");
    std::string path_ = (folder_ / "bytes.txt").string();
};

struct PieceCase {
    const char* name;
    std::int64_t offset;
    std::size_t count;
    bool read;  // every byte asked for is there
};

class ReadOnlyFilePieceTest : public ReadOnlyFileTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(ReadOnlyFilePieceTest, ReadsAPieceOnlyWhenAllOfItIsThere) {
    const ReadOnlyFile file(path_);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 16);
    const PieceCase& piece = GetParam();
    std::string into(piece.count, '-');
    ASSERT_EQ(file.readAt(piece.offset, into.data(), into.size()), piece.read);
    if (!piece.read) return;
    EXPECT_EQ(into, std::string(kBytes).substr(static_cast<std::size_t>(piece.offset), piece.count));
}

INSTANTIATE_TEST_SUITE_P(Pieces, ReadOnlyFilePieceTest,
                         ::testing::Values(PieceCase{"Whole", 0, 16, true}, PieceCase{"Start", 0, 4, true},
                                           PieceCase{"Middle", 5, 3, true}, PieceCase{"End", 12, 4, true},
                                           PieceCase{"NothingAtTheEnd", 16, 0, true},
                                           PieceCase{"PastTheEnd", 12, 5, false},
                                           PieceCase{"BeyondTheEnd", 20, 1, false},
                                           PieceCase{"BeforeTheStart", -1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadOnlyFileTest, TheSizeIsTheOneAtOpeningAndAFileCutMeanwhileReadsShort) {
    const ReadOnlyFile file(path_);
    WriteFileBytes(path_, "0123");
    EXPECT_EQ(file.size(), 16);
    std::string into(8, '-');
    EXPECT_FALSE(file.readAt(8, into.data(), into.size()));
    EXPECT_TRUE(file.readAt(0, into.data(), 4));
    EXPECT_EQ(into.substr(0, 4), "0123");
}

TEST_F(ReadOnlyFileTest, NothingAtTheNameAndAFolderDoNotOpen) {
    std::filesystem::create_directory(folder_ / "folder.txt");
    for (const char* name : {"missing.txt", "folder.txt"}) {
        const ReadOnlyFile file((folder_ / name).string());
        EXPECT_FALSE(file.isOpen()) << name;
        EXPECT_EQ(file.size(), -1) << name;
        char into[1];
        EXPECT_FALSE(file.readAt(0, into, 1)) << name;
    }
}

TEST_F(ReadOnlyFileTest, AnEmptyFileOpensWithSizeZero) {
    WriteFileBytes(path_, "");
    const ReadOnlyFile file(path_);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), 0);
}

}  // namespace
}  // namespace korvex::platform
