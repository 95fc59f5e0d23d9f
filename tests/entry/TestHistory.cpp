// The drop-down histories: recording at the top and sorted appending.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "entry/History.h"

namespace korvex::entry {
namespace {

using Items = std::vector<std::string>;

// One call of RecordInHistory: the list before, the field's text and the list expected after. The
// name becomes part of the test's name, so it must be unique and use only characters that
// GoogleTest allows there.
struct RecordCase {
    const char* name;
    Items before;
    std::string fieldText;
    Items after;
};

class RecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, InsertsTrimmedTextAtTopOnce) {
    Items items = GetParam().before;
    RecordInHistory(items, GetParam().fieldText);
    EXPECT_EQ(items, GetParam().after);
}

// The text is trimmed before it is compared, so " AB " matches an existing "AB" and adds nothing.
// The comparison respects case: "ab" is new beside "AB". A match leaves the order alone, even at
// the far end of the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordTest,
    ::testing::Values(RecordCase{"Empty", {}, "JA1ABC", {"JA1ABC"}},
                      RecordCase{"Trimmed", {}, "  AB \t", {"AB"}}, RecordCase{"Blank", {"X"}, "   ", {"X"}},
                      RecordCase{"AtTopNotSorted", {"A", "B"}, "C", {"C", "A", "B"}},
                      RecordCase{"DuplicateFarDownNotMoved", {"A", "B", "C", "D"}, "D", {"A", "B", "C", "D"}},
                      RecordCase{"DuplicateAfterTrim", {"A", "AB"}, " AB ", {"A", "AB"}},
                      RecordCase{"CaseSensitive", {"AB"}, "ab", {"ab", "AB"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The new text takes position 0 and the others move down one, so ITEM99 falls off and ITEM98 is
// last. True means that the text was recorded.
TEST(RecordTest, HundredItemsDropTheLast) {
    Items items;
    for (int i = 0; i < 100; ++i) items.push_back("ITEM" + std::to_string(i));
    EXPECT_TRUE(RecordInHistory(items, "NEW"));
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(items.front(), "NEW");
    EXPECT_EQ(items[1], "ITEM0");
    EXPECT_EQ(items.back(), "ITEM98");
}

TEST(RecordTest, OverlongLoadedListIsCutOnRecord) {
    Items items(150, "X");
    EXPECT_TRUE(RecordInHistory(items, "NEW"));
    EXPECT_EQ(items.size(), 100u);
    // A text already in the list returns false and leaves the list as it is.
    EXPECT_FALSE(RecordInHistory(items, "X"));
    EXPECT_EQ(items.size(), 100u);
}

// Items compare as text, character by character, so "430000" sorts before "7024.5".
TEST(AppendTest, AscendingTextOrderDuplicatesKept) {
    Items items;
    for (const char* item : {"7024.5", "14025.5", "430000", "7024.5", "1810"}) AppendSorted(items, item);
    EXPECT_EQ(items, (Items{"14025.5", "1810", "430000", "7024.5", "7024.5"}));
}

TEST(AppendTest, EmptyItemSortsFirst) {
    Items items{"A"};
    AppendSorted(items, "");
    EXPECT_EQ(items, (Items{"", "A"}));
}

// The one-step load gives the list that item-by-item appending gives, for
// an empty, a sorted and an unsorted list (texts recorded on top), with
// duplicates, empty texts and two-byte characters among random texts.
TEST(AppendTest, AllAtOnceMatchesItemByItem) {
    // The fixed seed gives the same lists on every run, so the round number in a failure message
    // is enough to reproduce it.
    std::mt19937 random(20261216);
    const std::vector<std::string> pool{
        "",         "7024.5", "14025.5", "JA1ABC", "JA1ABC/1", "\x93\x8c\x8b\x9e",
        "\x83\x5c", "A",      "a",       "B ",     "1810",     "430000"};
    auto randomItems = [&](std::size_t count) {
        Items items;
        for (std::size_t i = 0; i < count; ++i) {
            std::string item = pool[random() % pool.size()];
            // About a third of the items get a number from 0 to 49 added, which mixes near matches
            // with the exact duplicates from the pool.
            if (random() % 3 == 0) item += std::to_string(random() % 50);
            items.push_back(std::move(item));
        }
        return items;
    };
    for (int round = 0; round < 300; ++round) {
        Items before = randomItems(random() % 20);
        // Rounds take turns: remainder 0 keeps the random order, 1 sorts the list and 2 empties
        // it.
        if (round % 3 == 1) std::sort(before.begin(), before.end());
        if (round % 3 == 2) before.clear();
        const Items incoming = randomItems(random() % 400);

        // The item-by-item result is the reference. On an unsorted list the position of each
        // insertion depends on the ones before it, so the incoming order has to be kept.
        Items expected = before;
        for (const std::string& item : incoming) AppendSorted(expected, item);
        Items actual = before;
        AppendAllSorted(actual, incoming);
        ASSERT_EQ(actual, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace korvex::entry
