// The settings keys through a real file: what a save writes, and what a load
// makes of files written by this program, by hand or by the Windows form.
#include "settings/SettingsValues.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "settings/SettingsFile.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using korvex::testing::ReadFileBytes;
using korvex::testing::TempFolder;
using korvex::testing::WriteFileBytes;
using korvex::text::Utf8ToCp932;

// Protects by a visible, reversible rule, so the tests can read the file.
class MarkingProtector final : public SecretProtector {
public:
    std::string Protect(std::string_view plain) override {
        return "KX" + std::string(plain.rbegin(), plain.rend());
    }
    bool Unprotect(std::string_view bytes, std::string& plain) override {
        if (bytes.substr(0, 2) != "KX") return false;
        plain.assign(bytes.rbegin(), bytes.rend() - 2);
        return true;
    }
    bool LooksProtected(std::string_view bytes) const override { return bytes.starts_with("KX"); }
};

std::vector<ListWidth> DefaultListWidths() {
    return {{"No", 56},  {"Call", 81},  {"Date", 63}, {"Time", 49},      {"His", 34},
            {"My", 34},  {"Freq", 64},  {"Mode", 40}, {"Code", 52},      {"GL", 49},
            {"QSL", 31}, {"Name", 100}, {"QTH", 260}, {"Remarks1", 340}, {"Remarks2", 340}};
}

// The window's state at a first start.
SettingsValues StartState() {
    SettingsValues state;
    state.placement = {65, 173, 939, 833};
    state.listWidths = DefaultListWidths();
    return state;
}

class SettingsValuesFile : public ::testing::Test {
protected:
    void Save(const SettingsValues& values) {
        SaveSettingsDocument(
            path_, [&](IniDocument& document) { WriteSettingsValues(document, values, protector_); });
    }
    SettingsValues Load(bool readPlacement = true, const SettingsValues& current = StartState()) {
        return ReadSettingsValues(LoadSettingsDocument(path_), current, readPlacement, protector_);
    }

    TempFolder folder_;
    std::string path_ = folder_ / "korvex.ini";
    MarkingProtector protector_;
};

SettingsValues Filled() {
    SettingsValues values = StartState();
    values.placement = {-10, 1920, 700, 900};
    values.callHistory = {"JA1ZZZ", "JA1ABC"};
    values.freqHistory = {"7100"};
    values.qthHistory = {Utf8ToCp932("東京都")};
    values.commentsHistory = {};
    values.call = "JA1ABC";
    values.freq = "7100.5";
    values.style = 5;
    values.mode = 2;
    values.qth = Utf8ToCp932("東京都 ソ");
    values.comments = Utf8ToCp932(" ＣＱ ＴＥＳＴ");
    values.password = "p@ss";
    values.remarks = RemarksChoice::Rmk2;
    for (std::size_t i = 0; i < values.listWidths.size(); ++i)
        values.listWidths[i].width = 10 + static_cast<int>(i);
    return values;
}

void ExpectSame(const SettingsValues& actual, const SettingsValues& expected) {
    EXPECT_EQ(actual.placement.top, expected.placement.top);
    EXPECT_EQ(actual.placement.left, expected.placement.left);
    EXPECT_EQ(actual.placement.height, expected.placement.height);
    EXPECT_EQ(actual.placement.width, expected.placement.width);
    EXPECT_EQ(actual.callHistory, expected.callHistory);
    EXPECT_EQ(actual.freqHistory, expected.freqHistory);
    EXPECT_EQ(actual.qthHistory, expected.qthHistory);
    EXPECT_EQ(actual.commentsHistory, expected.commentsHistory);
    EXPECT_EQ(actual.call, expected.call);
    EXPECT_EQ(actual.freq, expected.freq);
    EXPECT_EQ(actual.style, expected.style);
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.qth, expected.qth);
    EXPECT_EQ(actual.comments, expected.comments);
    EXPECT_EQ(actual.password, expected.password);
    EXPECT_EQ(actual.remarks, expected.remarks);
    ASSERT_EQ(actual.listWidths.size(), expected.listWidths.size());
    for (std::size_t i = 0; i < actual.listWidths.size(); ++i) {
        EXPECT_EQ(actual.listWidths[i].caption, expected.listWidths[i].caption);
        EXPECT_EQ(actual.listWidths[i].width, expected.listWidths[i].width) << actual.listWidths[i].caption;
    }
}

TEST_F(SettingsValuesFile, AFirstSaveWritesEveryKeyInTableOrder) {
    Save(Filled());
    // A value with a leading blank loses it, as with Windows' own reader.
    EXPECT_EQ(
        ReadFileBytes(path_),
        "[Window]\r\nTop=-10\r\nLeft=1920\r\nHeight=700\r\nWidth=900\r\n"
        "[Log]\r\nCall=JA1ZZZ\\r\\nJA1ABC\\r\\n\r\nFreq=7100\\r\\n\r\nQth=" +
            Utf8ToCp932("東京都") +
            "\\r\\n\r\nComments=\r\n"
            "[Main]\r\nCall=JA1ABC\r\nFreq=7100.5\r\nStyle=5\r\nMode=2\r\nQth=" +
            Utf8ToCp932("東京都 ソ") + "\r\nComments=" + Utf8ToCp932(" ＣＱ ＴＥＳＴ") +
            "\r\nPass=S1hzc0Bw\r\nRmksSel=1\r\n"
            "[ListWidth]\r\nNo=10\r\nCall=11\r\nDate=12\r\nTime=13\r\nHis=14\r\nMy=15\r\nFreq=16\r\n"
            "Mode=17\r\nCode=18\r\nGL=19\r\nQSL=20\r\nName=21\r\nQTH=22\r\nRemarks1=23\r\nRemarks2=24\r\n");
}

TEST_F(SettingsValuesFile, EveryKeyComesBackFromTheFile) {
    SettingsValues values = Filled();
    values.comments = Utf8ToCp932("ＣＱ ＴＥＳＴ");  // no blank at the ends
    Save(values);
    ExpectSame(Load(), values);
}

TEST_F(SettingsValuesFile, ASecondSaveReplacesEveryValueInPlace) {
    Save(Filled());
    SettingsValues second = StartState();
    second.remarks = RemarksChoice::None;
    Save(second);
    SettingsValues expected = second;
    ExpectSame(Load(), expected);
    const std::string text = ReadFileBytes(path_);
    EXPECT_EQ(text.find("JA1ABC"), std::string::npos);
    EXPECT_NE(text.find("RmksSel=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("Pass=\r\n"), std::string::npos);  // empty password, empty value
}

TEST_F(SettingsValuesFile, UnknownSectionsKeysAndCommentsStayAsTheyWere) {
    const std::string before =
        "; written by the operator\r\n"
        "[Extra]\r\n"
        "WinePrefix = /home/op/.wine \r\n"
        "\r\n"
        "[Main]\r\n"
        "; keep me\r\n"
        "Call=OLD\r\n"
        "Future=1\r\n"
        "\r\n"
        "[ListWidth]\r\n"
        "Unused=5\r\n";
    WriteFileBytes(path_, before);
    Save(StartState());
    const std::string after = ReadFileBytes(path_);
    EXPECT_EQ(after.substr(0, after.find("[Main]")),
              "; written by the operator\r\n[Extra]\r\nWinePrefix = /home/op/.wine \r\n\r\n");
    EXPECT_NE(after.find("[Main]\r\n; keep me\r\nCall=\r\nFuture=1\r\nFreq=\r\n"), std::string::npos);
    EXPECT_NE(after.find("\r\n\r\n[ListWidth]\r\nUnused=5\r\nNo=56\r\n"), std::string::npos);
    EXPECT_EQ(LoadSettingsDocument(path_).ReadString("extra", "wineprefix", ""), "/home/op/.wine");
}

TEST_F(SettingsValuesFile, AFileFromTheWindowsFormLoads) {
    // CRLF ends, code page 932 texts, names in any case, hexadecimal
    // integers, a password in plain text.
    WriteFileBytes(path_,
                   "[WINDOW]\r\ntop=0x10\r\nLEFT=-3\r\nheight=0X200\r\nWidth=640\r\n"
                   "[log]\r\nCALL=JA1ZZZ\\r\\nJA1ABC\\r\\n\r\nqth=" +
                       Utf8ToCp932("大阪府\\r\\n東京都\\r\\n") +
                       "\r\n"
                       "[main]\r\ncall=JA1ABC\r\nFREQ=7100\r\nstyle=0x3\r\nMODE=2\r\n"
                       "Qth=" +
                       Utf8ToCp932("東京都") + "\r\ncomments=" + Utf8ToCp932("ＱＲＶ？") +
                       "\r\npass=secret\r\nrmkssel=0x1\r\n"
                       "[listwidth]\r\nno=0x40\r\nREMARKS2=123\r\n");
    const SettingsValues values = Load();
    EXPECT_EQ(values.placement.top, 16);
    EXPECT_EQ(values.placement.left, -3);
    EXPECT_EQ(values.placement.height, 512);
    EXPECT_EQ(values.placement.width, 640);
    EXPECT_EQ(values.callHistory, (std::vector<std::string>{"JA1ZZZ", "JA1ABC"}));
    EXPECT_EQ(values.qthHistory, (std::vector<std::string>{Utf8ToCp932("大阪府"), Utf8ToCp932("東京都")}));
    EXPECT_TRUE(values.freqHistory.empty());
    EXPECT_EQ(values.call, "JA1ABC");
    EXPECT_EQ(values.freq, "7100");
    EXPECT_EQ(values.style, 3);
    EXPECT_EQ(values.mode, 2);
    EXPECT_EQ(values.qth, Utf8ToCp932("東京都"));
    EXPECT_EQ(values.comments, Utf8ToCp932("ＱＲＶ？"));
    EXPECT_EQ(values.password, "secret");
    EXPECT_EQ(values.remarks, RemarksChoice::Rmk2);
    EXPECT_EQ(values.listWidths.front().width, 64);
    EXPECT_EQ(values.listWidths.back().width, 123);

    // The next save writes the plain-text password protected.
    Save(values);
    const std::string text = ReadFileBytes(path_);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    EXPECT_EQ(Load().password, "secret");
}

TEST_F(SettingsValuesFile, AMissingFileGivesTheDefaults) {
    const SettingsValues values = Load();
    EXPECT_EQ(values.placement.top, 25);
    EXPECT_EQ(values.placement.left, 25);
    EXPECT_EQ(values.placement.height, 939);
    EXPECT_EQ(values.placement.width, 833);
    EXPECT_TRUE(values.callHistory.empty());
    EXPECT_TRUE(values.call.empty());
    EXPECT_EQ(values.style, 0);
    EXPECT_EQ(values.mode, 0);
    EXPECT_TRUE(values.password.empty());
    EXPECT_EQ(values.remarks, RemarksChoice::Rmk1);
    ExpectSame(values, [] {
        SettingsValues expected = StartState();
        expected.placement = {25, 25, 939, 833};
        return expected;
    }());
}

TEST_F(SettingsValuesFile, DefaultsForStyleModeAndSizeAreTheWindowsOwn) {
    WriteFileBytes(path_, "[Window]\r\nTop=1\r\nHeight=x\r\n[Main]\r\nStyle=abc\r\n");
    SettingsValues current = StartState();
    current.placement = {65, 173, 400, 300};
    current.style = 4;
    current.mode = -1;
    const SettingsValues values = Load(true, current);
    EXPECT_EQ(values.placement.top, 1);
    EXPECT_EQ(values.placement.left, 25);
    EXPECT_EQ(values.placement.height, 400);
    EXPECT_EQ(values.placement.width, 300);
    EXPECT_EQ(values.style, 4);
    EXPECT_EQ(values.mode, -1);
}

TEST_F(SettingsValuesFile, WithoutReadingThePlacementTheWindowKeepsItsOwn) {
    Save(Filled());
    const SettingsValues values = Load(false);
    EXPECT_EQ(values.placement.top, 65);
    EXPECT_EQ(values.placement.left, 173);
    EXPECT_EQ(values.call, "JA1ABC");  // everything else is read
}

struct RemarksCase {
    const char* stored;
    RemarksChoice choice;
    const char* rewritten;
};

class SettingsRemarks : public SettingsValuesFile, public ::testing::WithParamInterface<RemarksCase> {};

TEST_P(SettingsRemarks, AnyValueButZeroAndOneMeansNoneAndIsWrittenAsTwo) {
    WriteFileBytes(path_, std::string("[Main]\r\nRmksSel=") + GetParam().stored + "\r\n");
    const SettingsValues values = Load();
    EXPECT_EQ(values.remarks, GetParam().choice);
    Save(values);
    EXPECT_NE(ReadFileBytes(path_).find(std::string("RmksSel=") + GetParam().rewritten + "\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRemarks,
                         ::testing::Values(RemarksCase{"0", RemarksChoice::Rmk1, "0"},
                                           RemarksCase{"1", RemarksChoice::Rmk2, "1"},
                                           RemarksCase{"2", RemarksChoice::None, "2"},
                                           RemarksCase{"7", RemarksChoice::None, "2"},
                                           RemarksCase{"-1", RemarksChoice::None, "2"},
                                           RemarksCase{"one", RemarksChoice::Rmk1, "0"}));

TEST_F(SettingsValuesFile, ALogValueOfTheVisibleBreakAloneIsOneEmptyItem) {
    WriteFileBytes(path_, "[Log]\r\nFreq=\\r\\n\r\n");
    EXPECT_EQ(Load().freqHistory, std::vector<std::string>{""});
}

TEST_F(SettingsValuesFile, MissingListWidthKeysKeepTheColumnsCurrentWidth) {
    WriteFileBytes(path_, "[ListWidth]\r\nCall=99\r\nQTH=bad\r\nRemarks1=1\r\n");
    SettingsValues current = StartState();
    current.listWidths[0].width = 70;  // "No", a width the window had already
    const SettingsValues values = Load(true, current);
    std::vector<ListWidth> expected = DefaultListWidths();
    expected[0].width = 70;
    expected[1].width = 99;
    expected[13].width = 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(values.listWidths[i].width, expected[i].width) << expected[i].caption;
    }
}

TEST_F(SettingsValuesFile, AFullHistoryBeyondWindowsReaderLimitComesBackWhole) {
    SettingsValues values = StartState();
    for (int i = 0; i < 100; ++i) {
        values.commentsHistory.push_back(Utf8ToCp932("ＣＯＭＭＥＮＴ") + std::string(40, 'A') +
                                         std::to_string(i));
    }
    Save(values);
    const std::string stored = LoadSettingsDocument(path_).ReadString("Log", "Comments", "");
    ASSERT_GT(stored.size(), 2047u);
    EXPECT_EQ(Load().commentsHistory, values.commentsHistory);
}

}  // namespace
}  // namespace korvex::settings
