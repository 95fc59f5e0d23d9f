#include <gtest/gtest.h>

#include "spotlog/SpotTime.h"

namespace korvex::spotlog {
namespace {

// 2026-12-17 12:05:09 UTC.
constexpr std::int64_t kMoment = 1797509109;

TEST(SpotTimeTest, WritesUtcAndLocalTime) {
    EXPECT_EQ(FormatUtc(kMoment), "2026-12-17T12:05:09Z");
    EXPECT_EQ(FormatLocal(kMoment, 9 * 60), "2026-12-17 21:05:09");
    // Across midnight, and west of Greenwich.
    EXPECT_EQ(FormatLocal(kMoment + 3 * 3600, 9 * 60), "2026-12-18 00:05:09");
    EXPECT_EQ(FormatLocal(kMoment, -13 * 60), "2026-12-16 23:05:09");
    EXPECT_EQ(FormatUtc(0), "1970-01-01T00:00:00Z");
}

TEST(SpotTimeTest, ReadsBackWhatItWrote) {
    for (std::int64_t moment : {std::int64_t{0}, kMoment, std::int64_t{951782400} /* 2000-02-29 */})
        EXPECT_EQ(ParseUtc(FormatUtc(moment)), moment) << moment;
}

TEST(SpotTimeTest, ReadsNothingElse) {
    for (const char* text :
         {"", "UTC", "2026-12-17 12:05:09", "2026-12-17T12:05:09", "2026-12-17T12:05:09+09",
          "2026-02-30T12:05:09Z", "2026-12-17T24:05:09Z", "2026-12-17T12:60:09Z", "2026-1a-17T12:05:09Z",
          "2026-12-17T12:05:09Z ", "2026/12/17T12:05:09Z", "2O26-12-17T12:05:09Z", "2026-12-17T12:05:0xZ",
          "2026-12-17t12:05:09Z", "2026-12-17T12:05:60Z", "2026-00-17T12:05:09Z"})
        EXPECT_FALSE(ParseUtc(text)) << text;
}

}  // namespace
}  // namespace korvex::spotlog
