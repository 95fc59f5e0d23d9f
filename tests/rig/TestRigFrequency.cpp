// The frequency field's text from the rig's frequency in hertz.
#include "rig/RigFrequency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvex::rig {
namespace {

struct KilohertzCase {
    long long hz;
    const char* text;
};

class Kilohertz : public ::testing::TestWithParam<KilohertzCase> {};

TEST_P(Kilohertz, OneDecimalRoundedToTheNearestHundredHertz) {
    EXPECT_EQ(KilohertzText(GetParam().hz), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, Kilohertz,
    ::testing::Values(KilohertzCase{7024500, "7024.5"}, KilohertzCase{14200000, "14200.0"},
                      KilohertzCase{430050000, "430050.0"}, KilohertzCase{1910000, "1910.0"},
                      KilohertzCase{135700, "135.7"},
                      // Parts below 100 Hz: the nearest step, halves upwards.
                      KilohertzCase{7024549, "7024.5"}, KilohertzCase{7024550, "7024.6"},
                      KilohertzCase{7024501, "7024.5"}, KilohertzCase{7024451, "7024.5"},
                      // Rounding carries into the kilohertz and beyond.
                      KilohertzCase{7024950, "7025.0"}, KilohertzCase{9999950, "10000.0"},
                      KilohertzCase{10000049, "10000.0"}, KilohertzCase{10489550000, "10489550.0"},
                      KilohertzCase{1, "0.0"}, KilohertzCase{50, "0.1"}));

TEST(RadioFrequency, AFrequencyWithAFractionOfAHertzIsTheNearestWholeHertz) {
    EXPECT_EQ(RadioFrequencyHz(7024500.0), 7024500);
    EXPECT_EQ(RadioFrequencyHz(7024499.6), 7024500);
    EXPECT_EQ(RadioFrequencyHz(7024500.4), 7024500);
    EXPECT_EQ(RadioFrequencyHz(248e9), 248000000000);
}

TEST(RadioFrequency, AnswersThatCannotBeARadioFrequencyGiveNothing) {
    for (double hz :
         {0.0, -7024500.0, 0.4, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 2e12}) {
        EXPECT_FALSE(RadioFrequencyHz(hz).has_value()) << hz;
    }
}

}  // namespace
}  // namespace korvex::rig
