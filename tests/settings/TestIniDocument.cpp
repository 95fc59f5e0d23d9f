#include "settings/IniDocument.h"

#include <gtest/gtest.h>

#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using korvex::text::Utf8ToCp932;

// ---- The bytes come back out exactly as they went in ----

class IniDocumentBytes : public ::testing::TestWithParam<const char*> {};

TEST_P(IniDocumentBytes, SerializeGivesTheParsedBytesBack) {
    const std::string bytes = GetParam();
    EXPECT_EQ(IniDocument::Parse(bytes).Serialize(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Layouts, IniDocumentBytes,
                         ::testing::Values("", "\r\n", "[Main]\r\nCall=JA1ABC\r\n", "[Main]\nCall=JA1ABC\n",
                                           "[Main]\r\nCall=JA1ABC",
                                           "; note\r\n\r\n[A]\nk = v \r\n\r\n[B]\r\n",
                                           "junk line without equals\r\n[X]\r\n  spaced  =  value  \r\n",
                                           "lone\rcarriage return\r\n"));

// ---- Reading ----

TEST(IniDocumentRead, NamesMatchWithoutRegardToCaseAndTheFirstMatchWins) {
    const IniDocument document = IniDocument::Parse(
        "top=before any section\r\n"
        "[main]\r\n"
        "CALL=first\r\n"
        "call=second\r\n"
        "; Freq=commented\r\n"
        "[MAIN]\r\n"
        "Freq=in the second main\r\n");
    EXPECT_EQ(document.ReadString("Main", "Call", "d"), "first");
    EXPECT_EQ(document.ReadString("MaIn", "cAlL", "d"), "first");
    // Only the first section of a name is looked at, as Windows' reader does.
    EXPECT_EQ(document.ReadString("Main", "Freq", "d"), "d");
    EXPECT_EQ(document.ReadString("Main", "; Freq", "d"), "d");
    EXPECT_EQ(document.ReadString("", "top", "d"), "d");
    EXPECT_FALSE(document.HasKey("Other", "Call"));
    EXPECT_TRUE(document.HasKey("main", "call"));
}

TEST(IniDocumentRead, ValuesLoseTheBlanksAroundThemOnly) {
    const IniDocument document = IniDocument::Parse("[S]\r\n  Key  =  a  b \t\r\nEmpty=\r\nEq=x=y\r\n");
    EXPECT_EQ(document.ReadString("S", "Key", "d"), "a  b");
    EXPECT_EQ(document.ReadString("S", "Empty", "d"), "");
    EXPECT_EQ(document.ReadString("S", "Eq", "d"), "x=y");
}

TEST(IniDocumentRead, CodePage932SecondBytesAreNotTakenForBracketsOrBackslashes) {
    // "‐" is 0x81 0x5D: its second byte is "]". "ソ" is 0x83 0x5C.
    const std::string section = Utf8ToCp932("無線‐局");
    const std::string value = Utf8ToCp932("ソ=表示");
    const IniDocument document = IniDocument::Parse("[" + section + "]\r\nKey=" + value + "\r\n");
    EXPECT_EQ(document.ReadString(section, "Key", "d"), value);
}

TEST(IniDocumentRead, LongValuesComeBackWhole) {
    const std::string value(100000, 'A');
    IniDocument document;
    document.WriteString("Log", "Call", value);
    EXPECT_EQ(IniDocument::Parse(document.Serialize()).ReadString("Log", "Call", ""), value);
}

struct IntegerCase {
    const char* stored;
    int expected;  // with the default 77
};

class IniDocumentInteger : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniDocumentInteger, ReadsDecimalAndHexadecimalElseTheDefault) {
    const IniDocument document = IniDocument::Parse(std::string("[S]\r\nK=") + GetParam().stored + "\r\n");
    EXPECT_EQ(document.ReadInteger("S", "K", 77), GetParam().expected) << GetParam().stored;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IniDocumentInteger,
    ::testing::Values(IntegerCase{"12", 12}, IntegerCase{"-5", -5}, IntegerCase{"+7", 7},
                      IntegerCase{"010", 10}, IntegerCase{" 3 ", 3}, IntegerCase{"0x1F", 31},
                      IntegerCase{"0X1f", 31}, IntegerCase{"0xFFFFFFFF", -1},
                      IntegerCase{"0x7FFFFFFF", 2147483647}, IntegerCase{"-2147483648", -2147483647 - 1},
                      IntegerCase{"0x", 77}, IntegerCase{"0x1G", 77}, IntegerCase{"0x100000000", 77},
                      IntegerCase{"-0x5", 77}, IntegerCase{"12abc", 77}, IntegerCase{"abc", 77},
                      IntegerCase{"", 77}, IntegerCase{"1.5", 77}, IntegerCase{"2147483648", 77},
                      IntegerCase{"++1", 77}, IntegerCase{"-", 77}));

TEST(IniDocumentRead, MissingSectionOrKeyGivesTheDefault) {
    const IniDocument document = IniDocument::Parse("[S]\r\nK=1\r\n");
    EXPECT_EQ(document.ReadInteger("T", "K", 5), 5);
    EXPECT_EQ(document.ReadInteger("S", "L", 6), 6);
    EXPECT_EQ(document.ReadString("S", "L", "x"), "x");
}

// ---- Writing ----

TEST(IniDocumentWrite, ReplacesAKeyInPlaceAndTouchesNoOtherByte) {
    IniDocument document = IniDocument::Parse(
        "; made by hand\r\n"
        "[Other]\r\n"
        "Call=untouched\r\n"
        "\r\n"
        "[main]\r\n"
        "  CALL = OLD \r\n"
        "Unknown=kept\r\n");
    document.WriteString("Main", "Call", "JA1ABC");
    document.WriteInteger("Main", "Style", -1);
    EXPECT_EQ(document.Serialize(),
              "; made by hand\r\n"
              "[Other]\r\n"
              "Call=untouched\r\n"
              "\r\n"
              "[main]\r\n"
              "CALL=JA1ABC\r\n"
              "Unknown=kept\r\n"
              "Style=-1\r\n");
}

TEST(IniDocumentWrite, AddsAKeyAfterItsSectionsLastLineBeforeTheBlankOnes) {
    IniDocument document = IniDocument::Parse("[A]\nx=1\n\n\n[B]\ny=2\n");
    document.WriteString("a", "z", "3");
    EXPECT_EQ(document.Serialize(), "[A]\nx=1\nz=3\n\n\n[B]\ny=2\n");
}

TEST(IniDocumentWrite, AddsAMissingSectionAtTheEndWithTheFilesLineEnds) {
    IniDocument lf = IniDocument::Parse("[A]\nx=1");
    lf.WriteString("B", "y", "2");
    EXPECT_EQ(lf.Serialize(), "[A]\nx=1\n[B]\ny=2\n");

    IniDocument empty;
    empty.WriteString("Window", "Top", "25");
    empty.WriteString("Window", "Left", "25");
    EXPECT_EQ(empty.Serialize(), "[Window]\r\nTop=25\r\nLeft=25\r\n");
}

TEST(IniDocumentWrite, LineBreaksInsideAValueCannotSplitTheLine) {
    IniDocument document;
    document.WriteString("S", "K", "a\r\nInjected=1\nb");
    EXPECT_EQ(document.Serialize(), "[S]\r\nK=a  Injected=1 b\r\n");
    EXPECT_FALSE(document.HasKey("S", "Injected"));
}

TEST(IniDocumentWrite, ValuesAreWrittenByteForByte) {
    const std::string value = Utf8ToCp932("ＣＱ ソ表 [x] ;y \\r\\n");
    IniDocument document;
    document.WriteString("Main", "Comments", value);
    EXPECT_EQ(IniDocument::Parse(document.Serialize()).ReadString("Main", "Comments", ""), value);
}

}  // namespace
}  // namespace korvex::settings
