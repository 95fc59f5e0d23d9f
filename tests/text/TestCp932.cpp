#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileBytes.h"
#include "ScopedVariable.h"
#include "text/Cp932.h"

using namespace korvex::text;

namespace {

// "ソ" and "表" end in 0x5C, the byte of "\"; "ア" ends in 0x41 ("A").
const std::string kSo = "\x83\x5C";
const std::string kHyo = "\x95\x5C";
const std::string kA = "\x83\x41";
const std::string kIdeographicSpace = "\x81\x40";

struct FindCase {
    std::string text;
    std::string needle;
    std::size_t expected;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, MatchesOnlyAtCharacterStarts) {
    EXPECT_EQ(Find(GetParam().text, GetParam().needle), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindTest,
    ::testing::Values(FindCase{"abc", "b", 1}, FindCase{"abc", "x", npos}, FindCase{kSo, "\\", npos},
                      FindCase{kHyo + "\\", "\\", 2}, FindCase{kSo + kHyo + "a\\", "\\", 5},
                      FindCase{kA, "A", npos}, FindCase{"A" + kA, "A", 0}, FindCase{kA + "A", "A", 2},
                      // A needle that straddles two characters is still found at a start.
                      FindCase{"x" + kSo + "y", "\x5Cy", npos}, FindCase{"x" + kSo + "y", kSo + "y", 1},
                      FindCase{"", "a", npos}, FindCase{"abc", "", 0},
                      // A lone lead byte at the end counts as one character.
                      FindCase{"a\x83", "\x83", 1},
                      // So does a lead byte before a byte that cannot end a character, as the
                      // conversion reads it: what follows is a character of its own.
                      FindCase{"\x81<b>", "<b>", 1}, FindCase{"\xFA\xFF\xF8", "\xFF", 1},
                      FindCase{"\x9F\x7F", "\x7F", 1}, FindCase{"\x81\"", "\"", 1}));

TEST(ReplaceAllTest, ReplacesAfterALeadByteThatEndsNoCharacter) {
    EXPECT_EQ(ReplaceAll("\x81\"\x81>", "\"", "&quot;"), "\x81&quot;\x81>");
    EXPECT_EQ(ReplaceAll("\x81\x40\"", "@\"", "x"), "\x81\x40\"");  // "\x81\x40" is one character
}

TEST(FindTest, StartsFromGivenPosition) {
    EXPECT_EQ(Find("abab", "ab", 1), 2u);
    EXPECT_EQ(Find("abab", "ab", 4), npos);
    EXPECT_EQ(Find("ab", "ab", 5), npos);
}

TEST(IsCharacterStartTest, AgreesWithAWalkFromTheStart) {
    // Lead-range bytes in runs, second bytes that look like ASCII or like
    // lead bytes, and a lone lead byte at the end.
    const std::string texts[] = {"", "abc", kSo + "\\" + kA,
                                 "\x81\x81\x81\x81\x81"
                                 "a",
                                 "a\x81\x81\x81\x81\x81", "\x92\xE8\x92\xE8>" + kIdeographicSpace + "<\x83",
                                 "\xE0\xFC\x9F\x40\xA0\x81\x80\xFC\xFD\x81",
                                 // A lead byte before a byte that cannot end a character stands alone.
                                 "\x81<b>", "\x81\x81\x81<\x81\x20\x81\x7F\x81\xFD"};
    for (const std::string& text : texts) {
        std::vector<bool> starts(text.size() + 1, false);
        for (std::size_t i = 0; i < text.size();
             i += IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                          IsTrailByte(static_cast<unsigned char>(text[i + 1]))
                      ? 2
                      : 1)
            starts[i] = true;
        starts[text.size()] = true;
        for (std::size_t pos = 0; pos <= text.size(); ++pos)
            EXPECT_EQ(IsCharacterStart(text, pos), starts[pos]) << "position " << pos << " of " << text;
        EXPECT_FALSE(IsCharacterStart(text, text.size() + 1));
    }
}

struct TrimCase {
    std::string text;
    std::string trimmed;
    std::string trimmedRight;
};

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTest, RemovesBytesZeroToThirtyTwo) {
    EXPECT_EQ(Trim(GetParam().text), GetParam().trimmed);
    EXPECT_EQ(TrimRight(GetParam().text), GetParam().trimmedRight);
}

INSTANTIATE_TEST_SUITE_P(Table, TrimTest,
                         ::testing::Values(TrimCase{"  a b  ", "a b", "  a b"}, TrimCase{"", "", ""},
                                           TrimCase{" \t\r\n", "", ""},
                                           TrimCase{std::string("\0\x1f"
                                                                "a\x20",
                                                                4),
                                                    "a",
                                                    std::string("\0\x1f"
                                                                "a",
                                                                3)},
                                           TrimCase{kIdeographicSpace + "a" + kIdeographicSpace,
                                                    kIdeographicSpace + "a" + kIdeographicSpace,
                                                    kIdeographicSpace + "a" + kIdeographicSpace},
                                           TrimCase{"\x7f"
                                                    "a",
                                                    "\x7f"
                                                    "a",
                                                    "\x7f"
                                                    "a"}));

struct ReplaceCase {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, OnePassWithoutRescan) {
    const auto& c = GetParam();
    EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllTest,
    ::testing::Values(ReplaceCase{"   ", "  ", " ", "  "},      // three spaces become two
                      ReplaceCase{"aaa", "a", "aa", "aaaaaa"},  // inserted text is not searched
                      ReplaceCase{"abcabc", "b", "", "acac"}, ReplaceCase{"abc", "", "x", "abc"},
                      ReplaceCase{"x", "x", "y", "y"}, ReplaceCase{"ABab", "a", "z", "ABzb"},  // case counts
                      ReplaceCase{kSo + "\\" + kHyo, "\\", "/", kSo + "/" + kHyo},
                      ReplaceCase{"name=QTHFrom name=QTH", "name=QTHFrom", "name=***From",
                                  "name=***From name=QTH"}));

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, CutsAtCrLfOnly) { EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Table, SplitLinesTest,
    ::testing::Values(LinesCase{"", {}}, LinesCase{"a", {"a"}}, LinesCase{"a\r\nb", {"a", "b"}},
                      LinesCase{"a\r\n", {"a"}}, LinesCase{"\r\n", {""}}, LinesCase{"\r\n\r\n", {"", ""}},
                      LinesCase{"a\rb\nc", {"a\rb\nc"}}, LinesCase{"a\r\n\r\nb", {"a", "", "b"}},
                      LinesCase{"a\r\n ", {"a", " "}}, LinesCase{"a\n\r\nb\r", {"a\n", "b\r"}}));

TEST(SplitLinesTest, LineAtBeyondTheEndIsEmpty) {
    auto lines = SplitLines("a\r\nb");
    EXPECT_EQ(LineAt(lines, 1), "b");
    EXPECT_EQ(LineAt(lines, 2), "");
    EXPECT_EQ(LineAt({}, 0), "");
}

struct DoubleCase {
    std::string text;
    double expected;
};

class ReadDoubleTest : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(ReadDoubleTest, ReadsLikeStrtodInTheCLocale) {
    EXPECT_DOUBLE_EQ(ReadDouble(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadDoubleTest,
    ::testing::Values(DoubleCase{"7024.5", 7024.5}, DoubleCase{"  7000ABC", 7000}, DoubleCase{"", 0},
                      DoubleCase{"ABC", 0}, DoubleCase{"7,012", 7}, DoubleCase{"-1.5e3", -1500},
                      DoubleCase{"+2.", 2}, DoubleCase{".5", 0.5}, DoubleCase{"1e", 1}, DoubleCase{"1e+", 1},
                      DoubleCase{"2E2x", 200}, DoubleCase{"+-1", 0}, DoubleCase{".", 0}, DoubleCase{"- 1", 0},
                      DoubleCase{"\t\n7.0125", 7.0125}, DoubleCase{"1e-999", 0},
                      // Long numbers: the digits, not the exponent's sign, say whether the value is
                      // too small or too large.
                      DoubleCase{"0." + std::string(400, '0') + "1", 0},
                      DoubleCase{"-0." + std::string(400, '0') + "1", -0.0},
                      DoubleCase{"0." + std::string(350, '0') + "1e-10", 0},
                      DoubleCase{"0." + std::string(400, '0') + "1e400", 0.1},
                      DoubleCase{"1" + std::string(400, '0') + "e-390", 1e10},
                      DoubleCase{"7" + std::string(400, '0') + "e-400", 7},
                      DoubleCase{"0.00" + std::string(500, '7') + "x", 0.0077777777777777777}));

TEST(ReadDoubleTest, OverflowGivesHugeValue) {
    EXPECT_EQ(ReadDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(ReadDouble("-1e999"), -HUGE_VAL);
    // A negative exponent does not make a long number small.
    EXPECT_EQ(ReadDouble("1" + std::string(400, '0') + "e-10"), HUGE_VAL);
    EXPECT_EQ(ReadDouble("-1" + std::string(400, '0') + "e-10"), -HUGE_VAL);
    EXPECT_EQ(ReadDouble("9" + std::string(320, '9') + ".5e-1 MHz"), HUGE_VAL);
}

TEST(ReadDoubleTest, AgreesWithTheCLibrarysStrtod) {
    // The test program runs in the C locale. Decimal spellings only: the
    // hexadecimal form and "inf" or "nan" are read as each platform's C
    // library reads them (the old Windows one reads none of them), and the
    // fuzzer holds the POSIX build to glibc's strtod for those.
    const std::string inputs[] = {
        "7024.5",
        "1e308",
        "1.8e308",
        "2.2250738585072014e-308",
        "4.9e-324",
        "2e-324",
        "1e-400",
        "  +.5e-3kHz",
        "1e+",
        "00000000000000000001",
        "-0",
        "0." + std::string(400, '0') + "1",
        "1" + std::string(400, '0') + "e-10",
    };
    for (const std::string& input : inputs) {
        EXPECT_EQ(ReadDouble(input), std::strtod(input.c_str(), nullptr)) << input;
    }
}

// LC_NUMERIC set, for one test, to a German locale, whose decimal point is
// a comma; "C" again at the end. An installed one is taken first. Linux
// machines often have none installed (CI's has only C.UTF-8): then one is
// compiled from glibc's locale sources into a folder of the test's own and
// found through LOCPATH.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252"}) {
            if (Use(name)) return;
        }
#ifdef __linux__
        folder_ = korvex::testing::FreshTempFolder("korvex-locale-");
        const std::string compile =
            "localedef -i de_DE -f UTF-8 '" + (folder_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(compile.c_str()) == -1) return;
        locationVariable_.emplace("LOCPATH", folder_.string());
        Use("de_DE.UTF-8");
#endif
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return active_; }

private:
    bool Use(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr && std::localeconv()->decimal_point[0] == ',';
        return active_;
    }

    bool active_ = false;
    std::filesystem::path folder_;
    std::optional<korvex::testing::ScopedVariable> locationVariable_;
};

TEST(ReadDoubleTest, IgnoresTheProcessLocale) {
    // A locale with a decimal comma must not change the reading.
    const DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma here";
    EXPECT_DOUBLE_EQ(ReadDouble("7.5"), 7.5);
    EXPECT_EQ(FormatFixed(7012.5, 1), "7012.5");
}

struct LongCase {
    std::string text;
    long expected;
};

class ReadLongTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(ReadLongTest, ReadsLikeStrtolBaseTen) { EXPECT_EQ(ReadLong(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, ReadLongTest,
                         ::testing::Values(LongCase{"123", 123}, LongCase{" -45x", -45}, LongCase{"+7", 7},
                                           LongCase{"", 0}, LongCase{"x1", 0}, LongCase{"-", 0},
                                           LongCase{"0x1A", 0}, LongCase{"007", 7}, LongCase{"-1234", -1234},
                                           LongCase{"99999999999999999999", LONG_MAX},
                                           LongCase{"-99999999999999999999", LONG_MIN}));

TEST(FormatTest, FormatsLikePrintf) {
    EXPECT_EQ(FormatInt(5), "5");
    EXPECT_EQ(FormatInt(-4), "-4");
    EXPECT_EQ(FormatInt(5, 2), "05");
    EXPECT_EQ(FormatInt(123, 2), "123");
    EXPECT_EQ(FormatInt(0, 2), "00");
    EXPECT_EQ(FormatInt(LONG_MIN), std::to_string(LONG_MIN));
    EXPECT_EQ(FormatFixed(7012.50001, 1), "7012.5");
    EXPECT_EQ(FormatFixed(7000.15001, 1), "7000.2");
    EXPECT_EQ(FormatFixed(0.00001, 1), "0.0");
    EXPECT_EQ(FormatFixed(430050.00001, 1), "430050.0");
    EXPECT_EQ(FormatFixed(-2.25, 1), "-2.2");  // round half to even on the exact binary value, as printf
}

TEST(CaseTest, ChangesAsciiLettersAtCharacterStartsOnly) {
    // "ソ" is 0x83 0x5C; a lead byte followed by 0x61 ('a') must keep its 0x61.
    const std::string twoByteWithA = "\x82\x61";  // "ａ" full-width a
    EXPECT_EQ(UpperAscii("ja1abc/m" + twoByteWithA), "JA1ABC/M" + twoByteWithA);
    EXPECT_EQ(LowerAscii("/TextOut" + kA), "/textout" + kA);
    EXPECT_TRUE(EqualsIgnoreAsciiCase("cw", "CW"));
    EXPECT_FALSE(EqualsIgnoreAsciiCase("PSK31", "PSK"));
}

struct CaseBlindCase {
    std::string a;
    std::string b;
    bool equal;
};

class CaseBlindTest : public ::testing::TestWithParam<CaseBlindCase> {};

TEST_P(CaseBlindTest, EqualsAsTheLoweredTextsCompare) {
    EXPECT_EQ(EqualsIgnoreAsciiCase(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(EqualsIgnoreAsciiCase(GetParam().b, GetParam().a), GetParam().equal);
    EXPECT_EQ(LowerAscii(GetParam().a) == LowerAscii(GetParam().b), GetParam().equal);
}

// kA is "ア", 0x83 0x41: its second byte is an "A" that is no letter. A
// lead byte at the very end stands alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaseBlindTest,
    ::testing::Values(CaseBlindCase{"", "", true}, CaseBlindCase{"JA1ABC/m", "ja1abc/M", true},
                      CaseBlindCase{"JA1ABC", "JA1ABD", false},
                      CaseBlindCase{"ja" + kA + "b", "JA" + kA + "B", true},
                      CaseBlindCase{kA, "\x83\x61", false}, CaseBlindCase{"A" + kA, "a" + kA, true},
                      CaseBlindCase{kA + "A", kA + "a", true}, CaseBlindCase{"A\x83", "a\x83", true},
                      CaseBlindCase{"A\x83", "a\x84", false}));

}  // namespace
