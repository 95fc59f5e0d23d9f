#include <gtest/gtest.h>

#include <filesystem>

#include "FileBytes.h"
#include "spotlog/DuplicateSpot.h"
#include "spotlog/SpotStore.h"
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
    std::optional<std::int64_t> secondsAgo;  // nothing: the press is not asked about
};

class DuplicateSpotTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(DuplicateSpotTest, AsksOnlyForTheSameStationOnTheSameBandWithinTheWindow) {
    const GuardCase& c = GetParam();
    const std::optional<DuplicateSpot> found =
        FindDuplicateSpot(c.logged, c.call, c.band, kNow, c.windowMinutes);
    ASSERT_EQ(found.has_value(), c.secondsAgo.has_value());
    if (found) {
        EXPECT_EQ(found->secondsAgo, *c.secondsAgo);
    }
    // The database's query gives the same answer.
    const std::filesystem::path folder = korvex::testing::FreshTempFolder("korvex-guard-");
    {
        SpotStore store((folder / kSpotStoreName).string());
        for (const SpotRecord& spot : c.logged) ASSERT_TRUE(store.add(spot)) << store.error();
        const std::optional<DuplicateSpot> stored =
            store.findDuplicate(c.call, c.band, kNow, c.windowMinutes);
        ASSERT_EQ(stored.has_value(), c.secondsAgo.has_value());
        if (stored) {
            EXPECT_EQ(stored->secondsAgo, *c.secondsAgo);
        }
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, DuplicateSpotTest,
    ::testing::Values(
        GuardCase{"SameCallAndBandWithin", {Spot("JA1ABC", "7MHz", 4 * 60 + 30)}, "JA1ABC", "7MHz", 10, 270},
        GuardCase{"AtTheWindowsEdge", {Spot("JA1ABC", "7MHz", 10 * 60)}, "JA1ABC", "7MHz", 10, 600},
        GuardCase{"OlderThanTheWindow", {Spot("JA1ABC", "7MHz", 10 * 60 + 1)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"OtherBand", {Spot("JA1ABC", "14MHz", 60)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"OtherCall", {Spot("JA1ABD", "7MHz", 60)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"GuardTurnedOff", {Spot("JA1ABC", "7MHz", 60)}, "JA1ABC", "7MHz", 0, {}},
        GuardCase{"LetterCaseAndSpacesAside", {Spot("ja1abc ", "7MHz", 60)}, " JA1ABC", "7MHz", 10, 60},
        GuardCase{
            "TheNewestMatchCounts",
            {Spot("JA1ABC", "7MHz", 8 * 60), Spot("JA1ABC", "7MHz", 2 * 60), Spot("JA1ABC", "14MHz", 0)},
            "JA1ABC",
            "7MHz",
            10,
            120},
        GuardCase{"LoggedAfterNowAfterTheClockWentBack",
                  {Spot("JA1ABC", "7MHz", -300)},
                  "JA1ABC",
                  "7MHz",
                  10,
                  -300},
        // Ahead of the clock by more than the window: it no longer counts.
        GuardCase{"FarAheadOfTheClock", {Spot("JA1ABC", "7MHz", -3600)}, "JA1ABC", "7MHz", 10, {}},
        GuardCase{"AheadAtTheWindowsEdge", {Spot("JA1ABC", "7MHz", -600)}, "JA1ABC", "7MHz", 10, -600},
        GuardCase{"EmptyCallSign", {Spot("", "7MHz", 60)}, "", "7MHz", 10, {}},
        GuardCase{"OutsideEveryBand", {Spot("JA1ABC", "", 60)}, "JA1ABC", "", 10, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct QuestionCase {
    const char* name;
    std::int64_t secondsAgo;
    const char* question;
};

class DuplicateSpotQuestionTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(DuplicateSpotQuestionTest, NamesTheCallTheBandAndHowLongAgoAsAPersonWould) {
    const DuplicateSpot duplicate{Spot("JA1ABC", "7MHz", 0), GetParam().secondsAgo};
    EXPECT_EQ(text::Cp932ToUtf8(DuplicateSpotQuestion(duplicate)), GetParam().question);
}

INSTANTIATE_TEST_SUITE_P(
    Ages, DuplicateSpotQuestionTest,
    ::testing::Values(
        QuestionCase{"Minutes", 4 * 60 + 59,
                     "JA1ABC は 7MHz で4分前に投稿済みです。\nもう一度投稿しますか？"},
        QuestionCase{"JustNow", 59, "JA1ABC は 7MHz で1分以内に投稿済みです。\nもう一度投稿しますか？"},
        QuestionCase{"SecondsAhead", -30, "JA1ABC は 7MHz で1分以内に投稿済みです。\nもう一度投稿しますか？"},
        QuestionCase{"Hours", 80 * 60,
                     "JA1ABC は 7MHz で1時間20分前に投稿済みです。\nもう一度投稿しますか？"},
        QuestionCase{"WholeHours", 120 * 60,
                     "JA1ABC は 7MHz で2時間前に投稿済みです。\nもう一度投稿しますか？"},
        QuestionCase{
            "AnHourAhead", -3600,
            "JA1ABC は 7MHz で投稿済みです（記録の時刻は今より1時間先です）。\nもう一度投稿しますか？"},
        QuestionCase{
            "MinutesAhead", -5 * 60,
            "JA1ABC は 7MHz で投稿済みです（記録の時刻は今より5分先です）。\nもう一度投稿しますか？"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::spotlog
