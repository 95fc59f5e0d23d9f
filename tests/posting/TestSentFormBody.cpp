#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "posting/SentFormBody.h"

using korvex::posting::ReadSentFormBody;
using korvex::posting::SentField;
using korvex::posting::SpotFieldsOf;

namespace {

struct BodyCase {
    const char* name;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;
};

class SentFormBodyTable : public ::testing::TestWithParam<BodyCase> {};

TEST_P(SentFormBodyTable, ReadsTheFieldsInOrder) {
    std::vector<std::pair<std::string, std::string>> read;
    for (const SentField& field : ReadSentFormBody(GetParam().body))
        read.emplace_back(field.name, field.value);
    EXPECT_EQ(read, GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, SentFormBodyTable,
    ::testing::Values(BodyCase{"Plain", "Call=JA1ABC&Freq=7024.5", {{"Call", "JA1ABC"}, {"Freq", "7024.5"}}},
                      // 東京都 in code page 932, as the page sends it; its bytes kept.
                      BodyCase{"Cp932Bytes", "QTH=%93%8C%8B%9E%93s", {{"QTH", "\x93\x8C\x8B\x9E\x93s"}}},
                      BodyCase{
                          "PlusIsSpaceAndEscapedPlusIsPlus", "Comments=UP+1+%2B2", {{"Comments", "UP 1 +2"}}},
                      BodyCase{"EscapedSeparators", "a%3Db=c%26d", {{"a=b", "c&d"}}},
                      BodyCase{"LowerCaseHex", "x=%e6%9d%b1", {{"x", "\xE6\x9D\xB1"}}},
                      BodyCase{"BrokenEscapesStay",
                               "x=%&y=%4&z=%G1&w=100%",
                               {{"x", "%"}, {"y", "%4"}, {"z", "%G1"}, {"w", "100%"}}},
                      BodyCase{"NoEqualsIsEmptyValue", "Call&Freq=", {{"Call", ""}, {"Freq", ""}}},
                      BodyCase{"EmptyPairsSkipped", "&&Call=A&&", {{"Call", "A"}}},
                      BodyCase{"SecondEqualsInTheValue", "x=a=b", {{"x", "a=b"}}},
                      BodyCase{"EscapedNul", "x=a%00b", {{"x", std::string("a\0b", 3)}}},
                      BodyCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotFieldsOf, TakesTheSubmissionFormsFields) {
    const auto spot =
        SpotFieldsOf(ReadSentFormBody("Call=JA1ABC&Freq=7024.5&Style=QRP&Mode=CW&QTH=%93%8C&QTHFrom="
                                      "JCC100101&Comments=UP+1&Password=secret9"));
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->callSign, "JA1ABC");
    EXPECT_EQ(spot->frequency, "7024.5");
    EXPECT_EQ(spot->style, "QRP");
    EXPECT_EQ(spot->mode, "CW");
    EXPECT_EQ(spot->qth, "\x93\x8C");
    EXPECT_EQ(spot->comment, "UP 1");
}

TEST(SpotFieldsOf, FieldsMissingAreEmptyAndTheFirstOfTwoCounts) {
    const auto spot = SpotFieldsOf(ReadSentFormBody("Call=JA1ABC&Call=JA9ZZZ&Mode=CW"));
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->callSign, "JA1ABC");
    EXPECT_EQ(spot->mode, "CW");
    EXPECT_EQ(spot->frequency, "");
    EXPECT_EQ(spot->comment, "");
}

TEST(SpotFieldsOf, ABodyWithoutACallSignIsNoSpot) {
    EXPECT_FALSE(SpotFieldsOf(ReadSentFormBody("q=JA1ABC&Freq=7024.5")).has_value());
    EXPECT_FALSE(SpotFieldsOf(ReadSentFormBody("")).has_value());
    EXPECT_TRUE(SpotFieldsOf(ReadSentFormBody("Call=")).has_value());
}

}  // namespace
