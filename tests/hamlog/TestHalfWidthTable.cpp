#include <gtest/gtest.h>

#include "hamlog/HalfWidth.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

using korvex::hamlog::ToHalfWidthTable;
using korvex::text::Cp932ToUtf8;
using korvex::text::Utf8ToCp932;

namespace {

struct HalfWidthCase {
    const char* text;      // UTF-8
    const char* expected;  // UTF-8
};

class HalfWidthTableTest : public ::testing::TestWithParam<HalfWidthCase> {};

TEST_P(HalfWidthTableTest, MapsToHalfWidth) {
    EXPECT_EQ(Cp932ToUtf8(ToHalfWidthTable(Utf8ToCp932(GetParam().text))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HalfWidthTableTest,
    ::testing::Values(
        // Full-width ASCII forms, the ideographic space.
        HalfWidthCase{"ＲＳ－１２", "RS-12"}, HalfWidthCase{"ＡＢＣ　ｘｙｚ，０９", "ABC xyz,09"},
        HalfWidthCase{"！＃＄％＆（）＊＋．／：；＜＝＞？＠［］＾＿｀｛｜｝", "!#$%&()*+./:;<=>?@[]^_`{|}"},
        HalfWidthCase{"＼～", "\\~"}, HalfWidthCase{"＂＇", "\"'"},
        // Katakana: voiced and semi-voiced ones become two characters.
        HalfWidthCase{"アガー", "ｱｶﾞｰ"}, HalfWidthCase{"パピプペポ", "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"},
        HalfWidthCase{"ヴァッ", "ｳﾞｧｯ"},
        // "ソ" ends in the byte of "\"; it is a character of its own.
        HalfWidthCase{"ソ\\", "ｿ\\"}, HalfWidthCase{"RSー12", "RSｰ12"},
        // Kanji, hiragana and the white square stay.
        HalfWidthCase{"□01北海道-05,ひらがな表", "□01北海道-05,ひらがな表"},
        // Already half-width text is left as it is.
        HalfWidthCase{"ｱｶﾞｰ RS-12", "ｱｶﾞｰ RS-12"}, HalfWidthCase{"", ""}));

// "＂" and "＇" have a second code in the NEC-selected rows (0xEEFC, 0xEEFB);
// both codes are the same full-width character.
TEST(HalfWidthTableTest, MapsBothCodesOfAFullWidthForm) {
    EXPECT_EQ(ToHalfWidthTable("\xEE\xFC\xFA\x57\xEE\xFB\xFA\x56"), "\"\"''");
}

TEST(HalfWidthTableTest, LeavesADanglingLeadByte) {
    EXPECT_EQ(ToHalfWidthTable("a\x83"), "a\x83");
    EXPECT_EQ(ToHalfWidthTable("\x81"), "\x81");
}

// The mapping never lengthens a text: every two-byte code maps to at most
// two bytes, and single bytes stay.
TEST(HalfWidthTableTest, NeverLengthensAnyCharacter) {
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!korvex::text::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_LE(ToHalfWidthTable(character).size(), 2u) << std::hex << lead << " " << trail;
        }
    }
    for (int byte = 0; byte < 0x100; ++byte) {
        if (korvex::text::IsLeadByte(static_cast<unsigned char>(byte))) continue;
        const std::string single(1, static_cast<char>(byte));
        EXPECT_EQ(ToHalfWidthTable(single), single);
    }
}

}  // namespace
