/*
 * Checks how a logged row of text fields becomes the values of the entry form, without a window or
 * a running Hamlog. Each test builds a row, hands it to MapQsoRowToEntry with a remarks choice and
 * the mode list, and compares the result. Tables cover frequency, mode and remarks; a single test
 * covers the trimmed raw texts. Japanese text goes in as CP932 and is turned back to UTF-8 for
 * comparing.
 */
#include <gtest/gtest.h>

#include "hamlog/QsoRowMapping.h"
#include "text/Cp932Codec.h"

using namespace korvex::hamlog;
using korvex::text::Cp932ToUtf8;
using korvex::text::Utf8ToCp932;

namespace {

// The position in this list is the expected modeIndex, so a new item in the middle shifts the
// numbers in the mode table. Item 0 is the prompt and stands for no match.
const std::vector<std::string>& ModeItems() {
    static const std::vector<std::string> items = [] {
        std::vector<std::string> list;
        for (const char* item : {"選択してください", "SSB", "CW", "FM", "AM", "RTTY", "PSK", "SSTV", "WS",
                                 "WiRES", "ATV", "BEACON", "TV Stn"}) {
            list.push_back(Utf8ToCp932(item));
        }
        return list;
    }();
    return items;
}

// Fills the first eight fields; the later ones, remarks included, stay empty until a test sets
// them.
QsoRow Row(const std::string& freq, const std::string& mode) {
    return QsoRow{"JA1AAA", "26/12/15", "1203J", "599", "599", freq, mode, "1001"};
}

struct FreqCase {
    std::string freq;
    std::string kHz;
};

class FrequencyTest : public ::testing::TestWithParam<FreqCase> {};

TEST_P(FrequencyTest, MegahertzBecomeKilohertzWithOneDecimal) {
    const auto values = MapQsoRowToEntry(Row(GetParam().freq, "CW"), RemarksChoice::None, ModeItems());
    EXPECT_EQ(values.freqText, GetParam().kHz);
}

// Reading stops at the first character that is no part of a number: "7,012" gives 7 MHz, so
// 7000.0, and "abc" gives 0.0. 7.00015 MHz is 7000.15 kHz and rounds up to 7000.2.
INSTANTIATE_TEST_SUITE_P(Table, FrequencyTest,
                         ::testing::Values(FreqCase{"7.0125", "7012.5"}, FreqCase{"7.00015", "7000.2"},
                                           FreqCase{"430.05", "430050.0"}, FreqCase{"7,012", "7000.0"},
                                           FreqCase{"", "0.0"}, FreqCase{"abc", "0.0"},
                                           FreqCase{" 14.025 ", "14025.0"}, FreqCase{"1.2e3", "1200000.0"},
                                           FreqCase{"1296.1MHz", "1296100.0"}, FreqCase{"-7.0", "-7000.0"}));

struct ModeCase {
    std::string mode;
    int index;
};

class ModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTest, ChoosesTheItemIgnoringCase) {
    const auto values = MapQsoRowToEntry(Row("7.0125", GetParam().mode), RemarksChoice::None, ModeItems());
    EXPECT_EQ(values.modeIndex, GetParam().index);
}

// The whole trimmed text has to match: "PSK31" does not find "PSK", nor "TV" the item "TV Stn", so
// both give 0.
INSTANTIATE_TEST_SUITE_P(Table, ModeTest,
                         ::testing::Values(ModeCase{"CW", 2}, ModeCase{"cw", 2}, ModeCase{" ssb ", 1},
                                           ModeCase{"wires", 9}, ModeCase{"tv stn", 12}, ModeCase{"PSK31", 0},
                                           ModeCase{"", 0}, ModeCase{"TV", 0}));

TEST(MapQsoRowToEntryTest, KeepsRawFrequencyAndModeAndTrimsCall) {
    QsoRow row = Row(" 7.0125 ", " cw ");
    row[0] = "  JA1AAA/1 ";
    const auto values = MapQsoRowToEntry(row, RemarksChoice::None, ModeItems());
    EXPECT_EQ(values.callText, "JA1AAA/1");
    EXPECT_EQ(values.hamlogFreqText, "7.0125");
    EXPECT_EQ(values.hamlogModeText, "cw");
}

struct RemarksCase {
    const char* name;
    RemarksChoice choice;
    const char* qth;  // UTF-8
    const char* comment;
    bool derived;
};

class RemarksChoiceTest : public ::testing::TestWithParam<RemarksCase> {};

TEST_P(RemarksChoiceTest, DerivesFromTheChosenRemarks) {
    QsoRow row = Row("7.0125", "CW");
    row[7] = " 1001 ";
    row[11] = Utf8ToCp932("東京都千代田区");  // the QTH column is never used
    row[12] = Utf8ToCp932(" QRP RS-12 ");
    row[13] = Utf8ToCp932(" ＪＣＣ移動 ");
    const auto values = MapQsoRowToEntry(row, GetParam().choice, ModeItems());
    EXPECT_EQ(Cp932ToUtf8(values.qthText), GetParam().qth);
    EXPECT_EQ(Cp932ToUtf8(values.commentText), GetParam().comment);
    EXPECT_EQ(values.derived, GetParam().derived);
}

// In Remarks1 the token RS-12 leaves the comment and its number joins the prefecture, which makes
// the values derived. The other choices keep the trimmed code 1001 as QTH, and full-width ＪＣＣ
// becomes JCC.
INSTANTIATE_TEST_SUITE_P(
    Table, RemarksChoiceTest,
    ::testing::Values(RemarksCase{"Remarks1", RemarksChoice::Remarks1, "東京都-12", "QRP ", true},
                      RemarksCase{"Remarks2", RemarksChoice::Remarks2, "1001", "JCC移動", false},
                      RemarksCase{"None", RemarksChoice::None, "1001", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
