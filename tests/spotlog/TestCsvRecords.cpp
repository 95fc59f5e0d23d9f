#include <gtest/gtest.h>

#include "spotlog/CsvRecords.h"

namespace korvex::spotlog {
namespace {

struct QuotingCase {
    std::string field;
    std::string written;
};

class CsvQuotingTest : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CsvQuotingTest, QuotesOnlyWhatNeedsItAndReadsItBack) {
    std::string line;
    AppendCsvRecord(line, {"a", GetParam().field});
    EXPECT_EQ(line, "a," + GetParam().written + "\r\n");
    const CsvRecords parsed = ParseCsvRecords(line);
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0], (CsvRecord{"a", GetParam().field}));
    EXPECT_EQ(parsed.wholeLength, line.size());
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvQuotingTest,
                         ::testing::Values(QuotingCase{"plain", "plain"}, QuotingCase{"", ""},
                                           QuotingCase{"a,b", "\"a,b\""},
                                           QuotingCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                                           QuotingCase{"two\r\nlines", "\"two\r\nlines\""},
                                           QuotingCase{"lf\nonly", "\"lf\nonly\""},
                                           QuotingCase{"東京都 ,", "\"東京都 ,\""},
                                           QuotingCase{" spaced ", " spaced "}));

struct ParseCase {
    const char* name;
    std::string bytes;
    std::vector<CsvRecord> records;
    std::size_t wholeLength;
};

class CsvParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParseTest, ReadsTheWholeRecordsOnly) {
    const CsvRecords parsed = ParseCsvRecords(GetParam().bytes);
    EXPECT_EQ(parsed.records, GetParam().records);
    EXPECT_EQ(parsed.wholeLength, GetParam().wholeLength);
}

TEST_P(CsvParseTest, RecordByRecordReadsTheSameAsTheWholeRead) {
    const std::string_view bytes = GetParam().bytes;
    std::vector<CsvRecord> records;
    std::size_t start = 0;
    for (CsvRecord record;;) {
        const std::size_t end = CsvRecordEnd(bytes, start);
        ASSERT_EQ(ReadCsvRecord(bytes, start, record), end) << "at " << start;
        if (end == std::string_view::npos) break;
        records.push_back(record);
        start = end;
    }
    EXPECT_EQ(records, GetParam().records);
    EXPECT_EQ(start, GetParam().wholeLength);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}, 0}, ParseCase{"BareLineFeeds", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, 8},
        ParseCase{"HalfLineAtTheEnd", "a,b\r\nc,d", {{"a", "b"}}, 5},
        ParseCase{"OpenQuoteAtTheEnd", "a,b\r\nc,\"d\r\ne\r\n", {{"a", "b"}}, 5},
        ParseCase{"EmptyLine", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, 8},
        ParseCase{"LoneCarriageReturnKept", "a\rb\r\n", {{"a\rb"}}, 5},
        ParseCase{"LineFeedAndDoubledQuoteInQuotes", "\"a\"\"\n\",b\r\nc\n", {{"a\"\n", "b"}, {"c"}}, 12},
        ParseCase{"QuoteInsideAPlainField", "ab\"c,d\"e,f\n", {{"abc,de", "f"}}, 11},
        ParseCase{"QuoteClosedAtTheVeryEnd", "a\n\"b\"", {{"a"}}, 2},
        ParseCase{"DoubledQuoteLeftOpen", "a\n\"b\"\"\n", {{"a"}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvex::spotlog
