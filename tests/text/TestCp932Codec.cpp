#include <gtest/gtest.h>

#include "text/Cp932Codec.h"

using namespace korvex::text;

namespace {

struct CodecCase {
    std::u16string utf16;
    std::string cp932;
};

class CodecTest : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecTest, RoundTrips) {
    EXPECT_EQ(Cp932ToUtf16(GetParam().cp932), GetParam().utf16);
    EXPECT_EQ(Utf16ToCp932(GetParam().utf16), GetParam().cp932);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodecTest,
    ::testing::Values(CodecCase{u"", ""}, CodecCase{u"JA1ABC", "JA1ABC"},
                      CodecCase{u"ソ表", "\x83\x5C\x95\x5C"},
                      CodecCase{u"\u3000kHz", "\x81\x40kHz"},  // ideographic space
                      CodecCase{u"□", "\x81\xA0"}, CodecCase{u"ｱｶﾞｰ", "\xB1\xB6\xDE\xB0"},
                      CodecCase{u"①", "\x87\x40"},     // an NEC extension of the code page
                      CodecCase{u"～", "\x81\x60"}));  // U+FF5E, code page 932's wave dash

TEST(CodecTest, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf16ToCp932(u"a\u00e9b"), "a?b");
    EXPECT_EQ(Utf16ToCp932(u"a\U0001F600b"), "a?b");  // one "?" for a surrogate pair
    EXPECT_EQ(Cp932ToUtf16("a\x83"), u"a?");          // a lead byte cut off at the end
}

// A malformed unit becomes one "?" and takes nothing that follows with it:
// a lead byte whose next byte cannot end a two-byte character stands alone,
// and so does a surrogate without its partner.
struct MalformedCp932Case {
    std::string cp932;
    std::u16string utf16;
};

class MalformedCp932Test : public ::testing::TestWithParam<MalformedCp932Case> {};

TEST_P(MalformedCp932Test, OnlyTheBadBytesBecomeAQuestionMark) {
    EXPECT_EQ(Cp932ToUtf16(GetParam().cp932), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedCp932Test,
    ::testing::Values(MalformedCp932Case{"\x81<b>", u"?<b>"}, MalformedCp932Case{"<\x81\n>", u"<?\n>"},
                      MalformedCp932Case{"\xE0\x7F\x83\x5C", u"?\x7Fソ"},  // 0x7F ends no character
                      MalformedCp932Case{"\x81\x81\x40", u"＝@"},          // "＝" then "@"
                      MalformedCp932Case{"\x85\x40x", u"?x"},  // a well-formed pair the code page lacks
                      MalformedCp932Case{"\x9F \x9F", u"? ?"}, MalformedCp932Case{"a\x83", u"a?"}));

struct MalformedUtf16Case {
    std::u16string utf16;
    std::string cp932;
};

class MalformedUtf16Test : public ::testing::TestWithParam<MalformedUtf16Case> {};

TEST_P(MalformedUtf16Test, OnlyTheBadUnitsBecomeAQuestionMark) {
    EXPECT_EQ(Utf16ToCp932(GetParam().utf16), GetParam().cp932);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedUtf16Test,
    ::testing::Values(MalformedUtf16Case{{0xD800, u'<', u'b', u'>'}, "?<b>"},
                      MalformedUtf16Case{{u'a', 0xDC00, u'<'}, "a?<"},            // a lone low surrogate
                      MalformedUtf16Case{{0xDBFF, 0xD83D, 0xDE00, u'<'}, "?\?<"},  // lone high, then a pair
                      MalformedUtf16Case{{0xD800, 0x6771}, "?\x93\x8C"},          // lone high, then "東"
                      MalformedUtf16Case{{u'<', 0xD800}, "<?"}));

TEST(CodecTest, Utf8Helpers) {
    EXPECT_EQ(Utf8ToCp932("東京"), "\x93\x8C\x8B\x9E");
    EXPECT_EQ(Cp932ToUtf8("\x93\x8C\x8B\x9E"), "東京");
}

}  // namespace
