/*
 * Checks when a page dump is written, what it holds and how the previous one is kept. A table
 * drives the switch test on whole argument lists; the fixture then runs DumpPage with a made-up
 * executable path in a scratch folder, so that KorvexDbg.txt and KorvexDbg.bak appear there and
 * can be compared byte for byte. A save moves the former dump into the backup, and the password
 * handed to DumpPage must show up in the file only as a mask.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FileBytes.h"
#include "posting/DumpPage.h"
#include "posting/PrefillPage.h"
#include "text/Cp932Codec.h"

namespace fs = std::filesystem;
using korvex::platform::AppContext;
using korvex::posting::DumpPage;
using korvex::posting::DumpSwitchGiven;
using korvex::text::Utf8ToCp932;

namespace {

using korvex::testing::ReadFileBytes;
using korvex::testing::WriteFileBytes;

struct SwitchCase {
    std::vector<std::string> arguments;
    bool on;
};

class DumpSwitchTable : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(DumpSwitchTable, RecognisesTheSwitch) {
    EXPECT_EQ(DumpSwitchGiven(GetParam().arguments), GetParam().on);
}

// The switch has to be a whole argument, in any letter case and at any position, and giving it
// twice does no harm. A dash, a missing slash, a suffix such as ":1" or a leading space makes it a
// different word, and an empty list must read as off.
INSTANTIATE_TEST_SUITE_P(
    Table, DumpSwitchTable,
    ::testing::Values(SwitchCase{{"korvex", "/textout"}, true}, SwitchCase{{"korvex", "/TEXTOUT"}, true},
                      SwitchCase{{"korvex", "/TextOut"}, true},
                      SwitchCase{{"korvex", "x", "/tExToUt", "/textout"}, true},
                      SwitchCase{{"/textout"}, true},  // argument 0 counts too
                      SwitchCase{{"korvex", "-textout"}, false}, SwitchCase{{"korvex", "textout"}, false},
                      SwitchCase{{"korvex", "/textout:1"}, false}, SwitchCase{{"korvex", " /textout"}, false},
                      SwitchCase{{"korvex"}, false}, SwitchCase{{}, false}));

class DumpPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps tests apart when they run at the same time in separate
        // processes.
        folder_ =
            fs::temp_directory_path() /
            ("korvex-dump-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left; an old dump would otherwise be rotated and
        // break the checks that no backup exists.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // No executable is created here; only the folder part matters, as it decides where Dump()
        // and Backup() are expected.
        context_.executablePath = (folder_ / "korvex").string();
        context_.arguments = {context_.executablePath, "/TextOut"};
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Dump() const { return folder_ / "KorvexDbg.txt"; }
    fs::path Backup() const { return folder_ / "KorvexDbg.bak"; }

    fs::path folder_;
    AppContext context_;
};

TEST_F(DumpPageTest, WithoutTheSwitchNothingIsCreatedOrTouched) {
    context_.arguments = {context_.executablePath, "-textout"};
    DumpPage("page", "", context_);
    EXPECT_FALSE(fs::exists(Dump()));
    EXPECT_FALSE(fs::exists(Backup()));

    // The same again with files in place: a rotation without the switch would overwrite "old
    // backup" with "old dump".
    WriteFileBytes(Dump(), "old dump");
    WriteFileBytes(Backup(), "old backup");
    DumpPage("page", "", context_);
    EXPECT_EQ(ReadFileBytes(Dump()), "old dump");
    EXPECT_EQ(ReadFileBytes(Backup()), "old backup");
}

TEST_F(DumpPageTest, FirstSaveWritesTheRawBytesAndNoBackup) {
    // Code page 932 with the markers, a byte 0x5C inside "ソ", CR LF inside
    // and no line end at the end: the file must hold exactly these bytes.
    const std::string page =
        Utf8ToCp932("<input name=\"Call\">　ＪＡ局限定<b>ソ</b>\r\n<input name=\"QTH\">");
    DumpPage(page, "", context_);
    // A text-mode stream on Windows would write CR CR LF here, and saving as UTF-8 would turn the
    // two bytes of "ソ", 0x83 0x5C, into three.
    EXPECT_EQ(ReadFileBytes(Dump()), page);
    EXPECT_EQ(fs::file_size(Dump()), page.size());
    EXPECT_FALSE(fs::exists(Backup()));
}

TEST_F(DumpPageTest, SecondSaveTurnsTheFirstIntoTheBackup) {
    // With a backup already there, the rotation has to replace it: only one former dump is kept.
    WriteFileBytes(Backup(), "an older backup");
    DumpPage("first", "", context_);
    DumpPage("second", "", context_);
    EXPECT_EQ(ReadFileBytes(Dump()), "second");
    EXPECT_EQ(ReadFileBytes(Backup()), "first");
}

TEST_F(DumpPageTest, EmptyBodyGivesAnEmptyFile) {
    DumpPage("first", "", context_);
    // An empty body still counts as a save: it rotates "first" away and leaves a file of zero
    // bytes rather than none.
    DumpPage("", "", context_);
    EXPECT_TRUE(fs::exists(Dump()));
    EXPECT_EQ(fs::file_size(Dump()), 0u);
    EXPECT_EQ(ReadFileBytes(Backup()), "first");
}

TEST_F(DumpPageTest, PrefilledBodyIsSavedWithoutThePassword) {
    korvex::entry::EntrySnapshot entry;
    entry.password = {"Pa55word", korvex::entry::FieldState::Confirmed};
    entry.comments = {"QSL via bureau", korvex::entry::FieldState::Confirmed};
    const std::string page = korvex::posting::PrefillPage(
        "<input name=\"Comments\"><input type=\"password\" name=\"Password\" size=\"10\">", entry);
    // Stops the test if the prefill did not put the password into the page, because the search for
    // it below would then succeed without any masking.
    ASSERT_NE(page.find("Pa55word"), std::string::npos);

    DumpPage(page, entry.password.text, context_);
    const std::string saved = ReadFileBytes(Dump());
    EXPECT_EQ(saved.find("Pa55word"), std::string::npos);
    EXPECT_NE(saved.find("QSL via bureau"), std::string::npos);
    EXPECT_NE(saved.find("name=\"Password\" value=\"********\""), std::string::npos);
}

TEST_F(DumpPageTest, TheEntrysPasswordIsMaskedWhereverThePageHoldsIt) {
    // A page's script may copy the password anywhere: into text, a comment,
    // a script, another field, escaped as the serialiser writes it.
    const std::string page =
        "<!-- hunter&22 --><script>var p = 'hunter&22';</script><p>hunter&amp;22</p>"
        "<input name=\"Comments\" value=\"hunter&amp;22\"><input name=\"Password\" value=\"hunter&amp;22\">";
    DumpPage(page, "hunter&22", context_);
    const std::string saved = ReadFileBytes(Dump());
    // Looks for the part before the ampersand, which the plain and the escaped spelling share.
    EXPECT_EQ(saved.find("hunter"), std::string::npos) << saved;
    // The plain spelling has 9 characters and the escaped one 13, yet both become the same eight
    // stars, so the mask does not give away the length.
    EXPECT_EQ(saved,
              "<!-- ******** --><script>var p = '********';</script><p>********</p>"
              "<input name=\"Comments\" value=\"********\"><input name=\"Password\" value=\"********\">");
}

}  // namespace
