#include <gtest/gtest.h>

#include <string>

#include "posting/CwAdvice.h"

using korvex::posting::CwAdviceInput;
using korvex::posting::NeedsCwAdvice;

namespace {

struct AdviceCase {
    const char* name;
    CwAdviceInput input;
    bool advice;
};

class CwAdviceTable : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(CwAdviceTable, DecidesTheAdvice) { EXPECT_EQ(NeedsCwAdvice(GetParam().input), GetParam().advice); }

constexpr int kSsb = 1;
constexpr int kCw = 2;

CwAdviceInput Logged(const char* mode, const char* mhz, int modeIndex = kCw, const char* typed = "7024") {
    return {true, mode, mhz, modeIndex, typed};
}
CwAdviceInput Typed(int modeIndex, const char* khz) { return {false, "CW", "7", modeIndex, khz}; }

INSTANTIATE_TEST_SUITE_P(
    Table, CwAdviceTable,
    ::testing::Values(AdviceCase{"LoggedFourDecimals", Logged("CW", "7.0235"), false},
                      AdviceCase{"LoggedFiveDecimals", Logged("CW", "7.02350"), false},
                      AdviceCase{"LoggedThreeDecimals", Logged("CW", "7.023"), true},
                      AdviceCase{"LoggedNoPoint", Logged("CW", "7"), true},
                      AdviceCase{"LoggedTwoDecimals", Logged("CW", "14.06"), true},
                      AdviceCase{"LoggedEmpty", Logged("CW", ""), true},
                      // The logged mode decides, whatever the entry fields hold.
                      AdviceCase{"LoggedLowerCaseCw", Logged("cw", "7"), false},
                      AdviceCase{"LoggedSsbWithCwSelected", Logged("SSB", "7", kCw, "7023"), false},
                      AdviceCase{"LoggedCwWithSsbSelected", Logged("CW", "7.023", kSsb, "7023.5"), true},
                      AdviceCase{"TypedOneDecimal", Typed(kCw, "7023.5"), false},
                      AdviceCase{"TypedWhole", Typed(kCw, "7023"), true},
                      AdviceCase{"TypedTrailingPoint", Typed(kCw, "7023."), true},
                      AdviceCase{"TypedSpacesAround", Typed(kCw, "  7023 "), true},
                      AdviceCase{"TypedSpacesAroundDecimal", Typed(kCw, " 7023.5 "), false},
                      AdviceCase{"TypedEmpty", Typed(kCw, ""), false},
                      AdviceCase{"TypedOnlySpaces", Typed(kCw, "   "), false},
                      AdviceCase{"TypedOtherMode", Typed(kSsb, "7023"), false},
                      AdviceCase{"TypedNoSelection", Typed(-1, "7023"), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
