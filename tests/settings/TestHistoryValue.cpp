#include "settings/HistoryValue.h"

#include <gtest/gtest.h>

#include "text/Cp932Codec.h"

namespace korvex::settings {
namespace {

using Items = std::vector<std::string>;

struct WriteCase {
    Items items;
    std::string value;
};

class HistoryWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(HistoryWrite, EveryItemTrimmedAndFollowedByTheVisibleBreak) {
    EXPECT_EQ(WriteHistoryValue(GetParam().items), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Lists, HistoryWrite,
                         ::testing::Values(WriteCase{{}, ""}, WriteCase{{"JA1ABC"}, "JA1ABC\\r\\n"},
                                           WriteCase{{" JA1ABC\t", "7100"}, "JA1ABC\\r\\n7100\\r\\n"},
                                           WriteCase{{""}, "\\r\\n"}));

struct ReadCase {
    std::string value;
    Items items;
};

class HistoryRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(HistoryRead, PiecesTrimmedInStoredOrder) {
    EXPECT_EQ(ReadHistoryValue(GetParam().value), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HistoryRead,
    ::testing::Values(ReadCase{"", {}}, ReadCase{"\\r\\n", {""}}, ReadCase{"B\\r\\nA\\r\\n", {"B", "A"}},
                      // The piece after the last break counts only when not empty.
                      ReadCase{"B\\r\\nA", {"B", "A"}}, ReadCase{"A\\r\\n  ", {"A", ""}},
                      // Empty pieces before the last break count.
                      ReadCase{"\\r\\n\\r\\nA\\r\\n", {"", "", "A"}}, ReadCase{" A \\r\\n", {"A"}},
                      // A lone \r or \n does not cut, and stays inside the item.
                      ReadCase{"A\\rB\\r\\n", {"A\rB"}}, ReadCase{"A\\nB", {"A\nB"}},
                      // \r is replaced first, then \n: a lone line feed is trimmed away.
                      ReadCase{"\\n\\r\\n", {""}}, ReadCase{"X\\\\r\\nY", {"X\\", "Y"}}));

TEST(HistoryRead, ASecondByteBackslashDoesNotStartAnEscape) {
    // "ソ" is 0x83 0x5C: "ソr" holds the bytes of "\r" but not at a character start.
    const std::string item = korvex::text::Utf8ToCp932("ソrソn");
    EXPECT_EQ(ReadHistoryValue(item + "\\r\\n"), Items{item});
}

TEST(HistoryRoundTrip, UpperCaseItemsComeBackAsTheyWere) {
    const Items items{korvex::text::Utf8ToCp932("東京都 ＣＱ"), "JA1ABC/1", "7.1", ""};
    EXPECT_EQ(ReadHistoryValue(WriteHistoryValue(items)), items);
}

}  // namespace
}  // namespace korvex::settings
