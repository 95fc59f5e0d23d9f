// The plain rules of the entry fields: bands, operating style, field checks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry/BandPlan.h"
#include "entry/FieldChecks.h"
#include "entry/OperatingStyle.h"
#include "text/Cp932Codec.h"

using korvex::text::Utf8ToCp932;

namespace korvex::entry {
namespace {

struct StyleCase {
    const char* call;
    int style;
};

class OperatingStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(OperatingStyleTest, FirstMatchingRuleWins) {
    EXPECT_EQ(OperatingStyleFromCallSign(GetParam().call), GetParam().style) << GetParam().call;
}

INSTANTIATE_TEST_SUITE_P(CallSigns, OperatingStyleTest,
                         ::testing::Values(StyleCase{"JA1ABC/1", 5}, StyleCase{"JA1ABC/0", 5},
                                           StyleCase{"JA1ABC/9", 5}, StyleCase{"JA1ABC/MM", 9},
                                           StyleCase{"JA1ABC/M", 2}, StyleCase{"JA1ABC/QRP", 1},
                                           StyleCase{"JA1ABC/P", 0}, StyleCase{"JA1ABC", 6},
                                           // Area suffix beats every later rule.
                                           StyleCase{"JA1ABC/M/1", 5}, StyleCase{"JA1ABC/MM/3", 5},
                                           StyleCase{"7J1ABC/JD1", 5},
                                           // "/MM" is tried before "/M".
                                           StyleCase{"JA1ABC/QRP/MM", 9}, StyleCase{"JA1ABC/M/QRP", 2},
                                           // A digit without the slash is no area suffix.
                                           StyleCase{"JA1ABC1", 6}, StyleCase{"/", 0}, StyleCase{"", 6}));

struct FreqCase {
    const char* text;
    bool inBand;
};

class FrequencyTest : public ::testing::TestWithParam<FreqCase> {};

TEST_P(FrequencyTest, ReadsLeadingNumberAndTestsBands) {
    EXPECT_EQ(FrequencyInBand(GetParam().text), GetParam().inBand) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FrequencyTest,
    ::testing::Values(
        // 136 kHz, 472 kHz
        FreqCase{"135.7", true}, FreqCase{"135.6999", false}, FreqCase{"137.8", true},
        FreqCase{"137.8002", false}, FreqCase{"472", true}, FreqCase{"479", true}, FreqCase{"471.99", false},
        FreqCase{"479.001", false},
        // 1.9 MHz since 2020: 1800-1875 and 1907.5-1912.5
        FreqCase{"1800", true}, FreqCase{"1799.9999", false}, FreqCase{"1810", true}, FreqCase{"1825", true},
        FreqCase{"1825.001", true}, FreqCase{"1875", true}, FreqCase{"1875.001", false},
        FreqCase{"1907.5", true}, FreqCase{"1907.4", false}, FreqCase{"1912.5", true},
        FreqCase{"1912.6", false},
        // 3.5 MHz since 2020
        FreqCase{"3580", true}, FreqCase{"3580.001", false}, FreqCase{"3599", true}, FreqCase{"3612", true},
        FreqCase{"3661.9", false}, FreqCase{"3662", true}, FreqCase{"3687", true}, FreqCase{"3687.1", false},
        FreqCase{"3702", true}, FreqCase{"3716", true},
        // HF to microwave, the added bands included
        FreqCase{"7000", true}, FreqCase{"7200", true}, FreqCase{"6999.9", false},
        FreqCase{"7200.001", false}, FreqCase{"10500000", true}, FreqCase{"24000000", true},
        FreqCase{"24050000", true}, FreqCase{"24050001", false}, FreqCase{"47100000", true},
        FreqCase{"77500000", true}, FreqCase{"78000000", true}, FreqCase{"135000000", true},
        FreqCase{"248000000", true}, FreqCase{"250000000", true}, FreqCase{"250000001", false},
        // strtod reading
        FreqCase{"7000ABC", true}, FreqCase{"  7024.5", true}, FreqCase{"+7024.5", true},
        FreqCase{"7.0245e3", true}, FreqCase{"", false}, FreqCase{"ABC", false}, FreqCase{"7,024", false},
        FreqCase{"-7024", false}, FreqCase{"NAN", false}, FreqCase{"INF", false}));

TEST(BandPlanTest, TableIsOrderedAndWellFormed) {
    double previousUpper = 0;
    for (const Band& band : Bands()) {
        EXPECT_LT(band.lowerKHz, band.upperKHz);
        EXPECT_GT(band.lowerKHz, previousUpper);
        // Every upper limit is an edge plus 0.0001.
        const double edge = band.upperKHz - 0.0001;
        EXPECT_NEAR(edge * 10, std::round(edge * 10), 1e-3) << band.upperKHz;
        previousUpper = band.upperKHz;
    }
    EXPECT_FALSE(InAnyBand(std::nan("")));
}

struct LengthCase {
    bool (*check)(std::string_view);
    std::string text;
    bool accepted;
};

class LengthCheckTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthCheckTest, CountsBytes) { EXPECT_EQ(GetParam().check(GetParam().text), GetParam().accepted); }

INSTANTIATE_TEST_SUITE_P(
    Fields, LengthCheckTest,
    ::testing::Values(
        // Call sign: 3 bytes or more, not trimmed.
        LengthCase{CallSignAccepted, "AB", false}, LengthCase{CallSignAccepted, "AB ", true},
        LengthCase{CallSignAccepted, "", false}, LengthCase{CallSignAccepted, "JA1", true},
        LengthCase{CallSignAccepted, Utf8ToCp932("東"), false},
        LengthCase{CallSignAccepted, Utf8ToCp932("東A"), true},
        // QTH: 4 bytes or more after trimming; a full-width character is 2.
        LengthCase{QthAccepted, Utf8ToCp932("東京"), true}, LengthCase{QthAccepted, Utf8ToCp932("東"), false},
        LengthCase{QthAccepted, "ABC", false}, LengthCase{QthAccepted, "  ABC  ", false},
        LengthCase{QthAccepted, "ABCD", true}, LengthCase{QthAccepted, Utf8ToCp932("　東"), true},
        // Password: 2 bytes or more after trimming.
        LengthCase{PasswordAccepted, " a ", false}, LengthCase{PasswordAccepted, "ab", true},
        LengthCase{PasswordAccepted, "", false}, LengthCase{PasswordAccepted, "\t\t", false},
        // CW: something must follow the first ".".
        LengthCase{HasCwDecimal, "999.5", true}, LengthCase{HasCwDecimal, "999", false},
        LengthCase{HasCwDecimal, "7023.", false}, LengthCase{HasCwDecimal, " 7023. ", false},
        LengthCase{HasCwDecimal, "", false}, LengthCase{HasCwDecimal, ".5", true},
        LengthCase{HasCwDecimal, "7023.5 ", true}));

TEST(ListChoiceTest, IndexOneOrMore) {
    EXPECT_FALSE(ListChoiceAccepted(-1));
    EXPECT_FALSE(ListChoiceAccepted(0));
    EXPECT_TRUE(ListChoiceAccepted(1));
    EXPECT_TRUE(ListChoiceAccepted(12));
}

struct BandNameCase {
    std::string frequency;
    std::string band;
};

class BandNameTest : public ::testing::TestWithParam<BandNameCase> {};

TEST_P(BandNameTest, NamesTheBandTheFrequencyLiesIn) {
    EXPECT_EQ(std::string(BandNameOf(GetParam().frequency)), GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(Bands, BandNameTest,
                         ::testing::Values(BandNameCase{"7024.5", "7MHz"}, BandNameCase{"7200", "7MHz"},
                                           // 3500-3687 kHz is 3.5 MHz; Japan's segments above it
                                           // are the 3.8 MHz band.
                                           BandNameCase{"3500", "3.5MHz"}, BandNameCase{"3687", "3.5MHz"},
                                           BandNameCase{"3702", "3.8MHz"}, BandNameCase{"3716", "3.8MHz"},
                                           BandNameCase{"3745", "3.8MHz"}, BandNameCase{"3770", "3.8MHz"},
                                           BandNameCase{"3791", "3.8MHz"}, BandNameCase{"3799.9", "3.8MHz"},
                                           BandNameCase{"3805", "3.8MHz"}, BandNameCase{"3690", ""},
                                           BandNameCase{"1910", "1.9MHz"}, BandNameCase{"50313", "50MHz"},
                                           BandNameCase{"433000", "430MHz"},
                                           BandNameCase{"10450000", "10.4GHz"}, BandNameCase{"7201", ""},
                                           BandNameCase{"", ""}, BandNameCase{"ABC", ""}));

TEST(BandPlanTest, EveryBandHasAName) {
    for (const Band& band : Bands()) EXPECT_NE(std::string(band.name), "") << band.lowerKHz;
}

}  // namespace
}  // namespace korvex::entry
