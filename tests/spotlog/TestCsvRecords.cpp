#include <gtest/gtest.h>

#include "spotlog/CsvRecords.h"

namespace korvex::spotlog {
namespace {

struct QuotingCase {
    std::string field;
    std::string written;
};

class CsvQuotingTest : public ::testing::TestWithParam<QuotingCase> {};

// Reading them back: SpotCsvTest's round trips through the file's reader.
TEST_P(CsvQuotingTest, QuotesOnlyWhatNeedsIt) {
    std::string line;
    AppendCsvRecord(line, {"a", GetParam().field});
    EXPECT_EQ(line, "a," + GetParam().written + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvQuotingTest,
                         ::testing::Values(QuotingCase{"plain", "plain"}, QuotingCase{"", ""},
                                           QuotingCase{"a,b", "\"a,b\""},
                                           QuotingCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           QuotingCase{"two\r\nlines", "\"two\r\nlines\""},
                                           QuotingCase{"lf\nonly", "\"lf\nonly\""},
                                           QuotingCase{"東京都 ,", "\"東京都 ,\""},
                                           QuotingCase{" spaced ", " spaced "}));

}  // namespace
}  // namespace korvex::spotlog
