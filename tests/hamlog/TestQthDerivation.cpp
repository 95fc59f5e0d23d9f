/*
 * Checks how a QTH and a comment are derived from free-text remarks and a code. Both tables are
 * written in UTF-8 and run through one parameterised test, which converts the inputs to CP932 and
 * the results back. One table covers remarks with a numbered prefecture marker, the other those
 * with an RS token or with neither. A last test checks the byte layout of the marker table itself.
 */
#include <gtest/gtest.h>

#include "hamlog/PrefectureMarkers.h"
#include "hamlog/QthDerivation.h"
#include "text/Cp932Codec.h"

using korvex::hamlog::DeriveQthAndComment;
using korvex::text::Cp932ToUtf8;
using korvex::text::Utf8ToCp932;

namespace {

struct DerivationCase {
    const char* name;
    const char* remarks;  // UTF-8
    // Its first two digits pick the prefecture for an RS token: "1001" gives 東京都, "0101" gives
    // 北海道.
    const char* code;
    // Repeats the code unchanged in the rows where nothing is derived.
    const char* qth;  // UTF-8
    const char* comment;
    // True also when a marker is found without a usable reference; the QTH is then empty, not the
    // code.
    bool derived;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct.
void PrintTo(const DerivationCase& c, std::ostream* os) { *os << c.name; }
// Becomes part of the test's name, so row names must be unique within a table and use only
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<DerivationCase>& info) { return info.param.name; }

class DeriveQthAndCommentTest : public ::testing::TestWithParam<DerivationCase> {};

TEST_P(DeriveQthAndCommentTest, GivesQthCommentAndFlag) {
    const DerivationCase& c = GetParam();
    const auto result = DeriveQthAndComment(Utf8ToCp932(c.remarks), Utf8ToCp932(c.code));
    EXPECT_EQ(Cp932ToUtf8(result.qthText), c.qth);
    EXPECT_EQ(Cp932ToUtf8(result.commentText), c.comment);
    EXPECT_EQ(result.derived, c.derived);
}

// A reference is a marker, two or three digits and a comma. In the first row "13" is dropped and
// 埼玉県-07 becomes the QTH; "ABC" goes too, up to the space, and the comment joins "QRP " and "移動".
// With two markers the lower number wins, wherever it stands.
INSTANTIATE_TEST_SUITE_P(
    PrefectureMarker, DeriveQthAndCommentTest,
    ::testing::Values(
        DerivationCase{"TextBeforeAndAfter", "QRP □13埼玉県-07,ABC　移動", "1001", "埼玉県-07", "QRP 移動",
                       true},
        DerivationCase{"ThreeDigitsNothingAfter", "□01北海道-123,ABC", "", "北海道-123", "", true},
        DerivationCase{"OnlyTheRestAfterTheSpace", "□10東京都-05,JCC1001 QRP  移動", "", "東京都-05",
                       "QRP 移動", true},
        DerivationCase{"NoSpaceDropsTheRest", "アガー □10東京都-05,X", "", "東京都-05", "ｱｶﾞｰ ", true},
        DerivationCase{"OneDigitIsNoReference", "XYZ □01北海道-5,ABC", "", "", "□01北海道-5,ABC", true},
        DerivationCase{"NoCommaIsNoReference", "□01北海道-05", "", "", "□01北海道-05", true},
        DerivationCase{"FourDigitsIsNoReference", "□01北海道-1234,x", "0101", "", "□01北海道-1234,x", true},
        DerivationCase{"MarkerWinsOverRsToken", "□01北海道-05 RS-12", "1001", "", "□01北海道-05 RS-12", true},
        DerivationCase{"LowestNumberWins", "□13埼玉県-07, x □01北海道-05, y", "", "北海道-05",
                       "□13埼玉県-07, x y", true},
        DerivationCase{"FullWidthMarker", "□１３埼玉県－０７，ＡＢＣ　移動", "", "埼玉県-07", "移動", true},
        DerivationCase{"CutPrefectureName", "□46鹿児島-12,x y", "", "鹿児島-12", "y", true},
        DerivationCase{"UnknownNumberIsNoMarker", "□48北海道-05,x", "1001", "1001", "□48北海道-05,x", false}),
    CaseName);

// Outside 北海道 the last two digits count, zero-padded: 5 gives 05, 123 gives 23, 100 gives 00.
// Hyphenated spellings are tried before plain ones, and "RS-" before "Rs-", whatever their order
// in the text. 道の駅 is removed only when a token is found.
INSTANTIATE_TEST_SUITE_P(
    RsToken, DeriveQthAndCommentTest,
    ::testing::Values(DerivationCase{"EmptyRemarks", "", "1001", "1001", "", false},
                      // Without a token the comment still has its long vowel marks read as hyphens.
                      DerivationCase{"PlainRemarksInHalfWidth", "ＱＲＰ　移動アガー", "1001", "1001",
                                     "QRP 移動ｱｶﾞ-", false},
                      DerivationCase{"FullWidthToken", "ＲＳ－１２", "1001", "東京都-12", "", true},
                      DerivationCase{"HalfWidthLongVowelAsHyphen", "RSｰ12", "1001", "東京都-12", "", true},
                      DerivationCase{"FullWidthLongVowelAsHyphen", "RSー12", "1001", "東京都-12", "", true},
                      DerivationCase{"CommentNotTrimmed", "QRP RS-12", "1001", "東京都-12", "QRP ", true},
                      DerivationCase{"TextBehindTheNumber", "RS-5x", "1001", "東京都-05", "x", true},
                      DerivationCase{"HokkaidoKeepsThreeDigits", "rs123", "0101", "北海道-123", "", true},
                      DerivationCase{"HokkaidoHundred", "RS-100", "0101", "北海道-100", "", true},
                      DerivationCase{"OthersKeepTwoDigits", "RS-123", "1301", "埼玉県-23", "", true},
                      DerivationCase{"HundredBecomesZero", "RS-100", "0201", "青森県-00", "", true},
                      DerivationCase{"FourDigitsAfterHyphen", "RS-1234 QRP", "1001", "東京都-23", "", true},
                      DerivationCase{"NumberZero", "RS-0", "1001", "1001", "RS-0", false},
                      DerivationCase{"NumberTooLarge", "RS1234", "1001", "1001", "RS1234", false},
                      DerivationCase{"CodeTooShort", "RS-5", "123", "123", "RS-5", false},
                      DerivationCase{"PrefectureTooLarge", "RS-5", "4801", "4801", "RS-5", false},
                      DerivationCase{"PrefectureZero", "RS-5", "0001", "0001", "RS-5", false},
                      DerivationCase{"HyphenatedBeforePlain", "RS5 rs-7", "1001", "東京都-07", "RS5 ", true},
                      DerivationCase{"TokenOrderNotTextOrder", "Rs-2 abc RS-1 def", "1001", "東京都-01",
                                     "Rs-2 abc def", true},
                      DerivationCase{"MixedCaseIsNoToken", "rS-5", "1001", "1001", "rS-5", false},
                      DerivationCase{"RoadsideStationRemoved", "道の駅 RS-5 みちのえき", "1001", "東京都-05",
                                     " みちのえき", true},
                      DerivationCase{"RoadsideStationStaysWithoutToken", "道の駅 xyz", "1001", "1001",
                                     "道の駅 xyz", false},
                      DerivationCase{"SpacesCollapsedTwice", "RS-5    x", "1001", "東京都-05", " x", true},
                      DerivationCase{"LastPrefecture", "RS-7", "4701", "沖縄県-07", "", true}),
    CaseName);

// The table's 47 markers: "□", the number, a name of three kanji, "-".
TEST(PrefectureMarkersTest, EveryMarkerIsElevenBytesWithItsNumber) {
    for (int number = 1; number <= korvex::hamlog::kPrefectureCount; ++number) {
        const std::string& marker = korvex::hamlog::PrefectureMarker(number);
        // Two bytes for □, two digits, three kanji of two bytes each and the hyphen: 2 + 2 + 6 +
        // 1. Asserted, because the substr calls below rely on this length.
        ASSERT_EQ(marker.size(), 11u);
        EXPECT_EQ(marker.substr(0, 2), "\x81\xA0");
        EXPECT_EQ(std::stoi(marker.substr(2, 2)), number);
        EXPECT_EQ(marker.back(), '-');
        // The name part keeps the hyphen, as in "埼玉県-", so the digits can follow directly.
        EXPECT_EQ(korvex::hamlog::PrefectureNamePart(number), marker.substr(4));
    }
    // Longer names are cut to three kanji, here without 県, which keeps the length at eleven.
    EXPECT_EQ(Cp932ToUtf8(korvex::hamlog::PrefectureMarker(11)), "□11神奈川-");
}

}  // namespace
