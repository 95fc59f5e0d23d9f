#include <gtest/gtest.h>

#include "spotlog/DuplicateSpot.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {
namespace {

constexpr std::int64_t kNow = 1797509109;

SpotRecord Spot(std::string call, std::string band, std::int64_t secondsAgo) {
    SpotRecord spot;
    spot.utcSeconds = kNow - secondsAgo;
    spot.callSign = std::move(call);
    spot.band = std::move(band);
    return spot;
}

struct GuardCase {
    const char* name;
    std::vector<SpotRecord> logged;
    std::string call;
    std::string band;
    int windowMinutes;
    std::optional<int> minutesAgo;  // nothing: the press is not asked about
};

class DuplicateSpotTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(DuplicateSpotTest, AsksOnlyForTheSameStationOnTheSameBandWithinTheWindow) {
    const GuardCase& c = GetParam();
    const std::optional<DuplicateSpot> found =
        FindDuplicateSpot(c.logged, c.call, c.band, kNow, c.windowMinutes);
    ASSERT_EQ(found.has_value(), c.minutesAgo.has_value());
    if (found) {
        EXPECT_EQ(found->minutesAgo, *c.minutesAgo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DuplicateSpotTest,
    ::testing::Values(
        GuardCase{"SameCallAndBandWithin", {Spot("JA1ABC", "7MHz", 4 * 60 + 30)}, "JA1ABC", "7MHz", 10, 4},
        GuardCase{"AtTheWindowsEdge", {Spot("JA1ABC", "7MHz", 10 * 60)}, "JA1ABC", "7MHz", 10, 10},
        GuardCase{"OlderThanTheWindow", {Spot("JA1ABC", "7MHz", 10 * 60 + 1)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"OtherBand", {Spot("JA1ABC", "14MHz", 60)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"OtherCall", {Spot("JA1ABD", "7MHz", 60)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"GuardTurnedOff", {Spot("JA1ABC", "7MHz", 60)}, "JA1ABC", "7MHz", 0, {}},
        GuardCase{"LetterCaseAndSpacesAside", {Spot("ja1abc ", "7MHz", 60)}, " JA1ABC", "7MHz", 10, 1},
        GuardCase{
            "TheNewestMatchCounts",
            {Spot("JA1ABC", "7MHz", 8 * 60), Spot("JA1ABC", "7MHz", 2 * 60), Spot("JA1ABC", "14MHz", 0)},
            "JA1ABC",
            "7MHz",
            10,
            2},
        GuardCase{
            "LoggedAfterNowAfterTheClockWentBack", {Spot("JA1ABC", "7MHz", -300)}, "JA1ABC", "7MHz", 10, 0},
        GuardCase{"EmptyCallSign", {Spot("", "7MHz", 60)}, "", "7MHz", 10, {}},
        GuardCase{"OutsideEveryBand", {Spot("JA1ABC", "", 60)}, "JA1ABC", "", 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DuplicateSpotQuestionTest, NamesTheCallTheBandAndHowLongAgo) {
    DuplicateSpot duplicate{Spot("JA1ABC", "7MHz", 0), 4};
    EXPECT_EQ(text::Cp932ToUtf8(DuplicateSpotQuestion(duplicate)),
              "JA1ABC は 7MHz で4分前に投稿済みです。\nもう一度投稿しますか？");
    duplicate.minutesAgo = 0;
    EXPECT_EQ(text::Cp932ToUtf8(DuplicateSpotQuestion(duplicate)),
              "JA1ABC は 7MHz で1分以内に投稿済みです。\nもう一度投稿しますか？");
}

}  // namespace
}  // namespace korvex::spotlog
