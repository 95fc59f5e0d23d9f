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

TEST(CodecTest, Utf8Helpers) {
    EXPECT_EQ(Utf8ToCp932("東京"), "\x93\x8C\x8B\x9E");
    EXPECT_EQ(Cp932ToUtf8("\x93\x8C\x8B\x9E"), "東京");
}

}  // namespace
