// The platform mapping under the Japanese locale (the test script runs Wine
// with LC_ALL=ja_JP.UTF-8, giving locale 0x411 and code page 932).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "hamlog/HalfWidth.h"
#include "text/Cp932Codec.h"

using korvex::hamlog::ToHalfWidth;
using korvex::text::Utf8ToCp932;

namespace {

// The texts are UTF-8 and the tests convert them to code page 932 before use. `name` becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
struct HalfWidthCase {
    const char* name;
    const char* utf8;
    const char* expectedUtf8;
};

class HalfWidthWin : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(HalfWidthWin, MapsLikeLCMapStringA) {
    // ASSERT rather than EXPECT: under another code page the system would read the bytes
    // differently, and the comparison below would mean nothing.
    ASSERT_EQ(GetACP(), 932u) << "run under a Japanese locale (LC_ALL=ja_JP.UTF-8)";
    EXPECT_EQ(ToHalfWidth(Utf8ToCp932(GetParam().utf8)), Utf8ToCp932(GetParam().expectedUtf8));
}

// Our own table (used where LCMapStringA is missing) agrees with the system
// on these cases.
TEST_P(HalfWidthWin, TableAgreesWithTheSystem) {
    const std::string text = Utf8ToCp932(GetParam().utf8);
    // Compares the two results with each other, not with `expectedUtf8`; an error common to both
    // shows only in the test above.
    EXPECT_EQ(korvex::hamlog::ToHalfWidthTable(text), ToHalfWidth(text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalfWidthWin,
    ::testing::Values(HalfWidthCase{"Empty", "", ""},
                      HalfWidthCase{"RsTokenAndKatakana", "ＲＳ－１２　アガー", "RS-12 ｱｶﾞｰ"},
                      HalfWidthCase{"FullWidthAsciiRange", "！＂＃０９ＡＺａｚ，－～", "!\"#09AZaz,-~"},
                      HalfWidthCase{"IdeographicSpaceBecomesAscii", "QRP　移動", "QRP 移動"},
                      HalfWidthCase{"VoicedAndSemiVoicedKatakana", "ガパヴ", "ｶﾞﾊﾟｳﾞ"},
                      HalfWidthCase{"ProlongedSoundMark", "RSー12", "RSｰ12"},
                      HalfWidthCase{"KanjiHiraganaAndSquareStay", "□13埼玉県-07,道の駅ひらがな",
                                    "□13埼玉県-07,道の駅ひらがな"},
                      HalfWidthCase{"AlreadyHalfWidth", "JA1ABC ｱｲｳ 7.050", "JA1ABC ｱｲｳ 7.050"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HalfWidthWinLength, NeverLongerThanTheInput) {
    // 13 two-byte characters, 26 bytes. The first ten shrink to one byte each, "ガ" becomes "ｶ" and
    // "ﾞ", still two bytes, and the kanji keep their four: 16.
    const std::string text = Utf8ToCp932("ＱＲＰ　ＲＳ－１２　ガ移動");
    EXPECT_LE(ToHalfWidth(text).size(), text.size());
}

}  // namespace
