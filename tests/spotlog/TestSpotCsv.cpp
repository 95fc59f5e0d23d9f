#include <gtest/gtest.h>

#include "SampleSpot.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotCsvReader.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {
namespace {

using korvex::text::Utf8ToCp932;

constexpr const char* kHeader = "\xEF\xBB\xBFUTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n";
using sample::kMoment;
using sample::Spot;

TEST(SpotCsvTest, TheFileStartsWithTheMarkAndTheHeaderThenOneLinePerSpot) {
    const std::string file =
        SpotCsvHeader() + SpotCsvLine(Spot("JA1ABC", kMoment)) + SpotCsvLine(Spot("JH2XYZ/1", kMoment + 95));
    EXPECT_EQ(file,
              std::string(kHeader) +
                  "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,固定,\"東京都, 23区\","
                  "\"599 \"\"TU\"\"\",http://127.0.0.1/ostrel/submit.asp\r\n"
                  "2026-12-17T12:06:44Z,2026-12-17 21:06:44,JH2XYZ/1,7024.5,7MHz,CW,固定,\"東京都, 23区\","
                  "\"599 \"\"TU\"\"\",http://127.0.0.1/ostrel/submit.asp\r\n");
    const SpotCsvReading reading = ReadSpotCsv(file);
    EXPECT_EQ(reading.spots,
              (std::vector<SpotRecord>{Spot("JA1ABC", kMoment), Spot("JH2XYZ/1", kMoment + 95)}));
    EXPECT_TRUE(reading.skippedLines.empty());
}

struct FormulaCase {
    const char* name;
    const char* comment;  // as the page's form carried it
    const char* written;  // the comment's field in the file
};

class SpotCsvFormulaTest : public ::testing::TestWithParam<FormulaCase> {};

// A field a spreadsheet would run as a formula is written as text; reading
// the file takes the apostrophe off again.
TEST_P(SpotCsvFormulaTest, FieldsThatASpreadsheetWouldRunAreWrittenAsText) {
    SpotRecord spot = Spot("JA1ABC", kMoment);
    spot.comment = GetParam().comment;
    spot.qth = GetParam().comment;
    const std::string field = GetParam().written;
    EXPECT_EQ(SpotCsvLine(spot), "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,固定," +
                                     field + "," + field + ",http://127.0.0.1/ostrel/submit.asp\r\n");
    EXPECT_EQ(ReadSpotCsv(SpotCsvHeader() + SpotCsvLine(spot)).spots, std::vector<SpotRecord>{spot});
}

INSTANTIATE_TEST_SUITE_P(
    Comments, SpotCsvFormulaTest,
    ::testing::Values(FormulaCase{"Equals", "=HYPERLINK(\"http://x/\",\"x\")",
                                  "\"'=HYPERLINK(\"\"http://x/\"\",\"\"x\"\")\""},
                      FormulaCase{"Plus", "+81 3", "'+81 3"}, FormulaCase{"Minus", "-2+3", "'-2+3"},
                      FormulaCase{"At", "@SUM(1)", "'@SUM(1)"}, FormulaCase{"Tab", "\tx", "'\tx"},
                      FormulaCase{"CarriageReturn", "\rx", "\"'\rx\""},
                      // An apostrophe of the text's own stays, one more before it.
                      FormulaCase{"Apostrophe", "'73", "''73"},
                      FormulaCase{"FormulaSignInside", "599 =TNX", "599 =TNX"}, FormulaCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What operators' files hold after a spreadsheet or a hand edit, and what
// reading them must give: the call signs read, in file order, and the
// lines of the records skipped.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> calls;
    std::vector<std::size_t> skippedLines;
};

class SpotCsvReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SpotCsvReadTest, ReadsEverySpotAndNamesTheLinesSkipped) {
    const SpotCsvReading reading = ReadSpotCsv(GetParam().bytes);
    std::vector<std::string> calls;
    for (const SpotRecord& spot : reading.spots) calls.push_back(spot.callSign);
    EXPECT_EQ(calls, GetParam().calls);
    EXPECT_EQ(reading.skippedLines, GetParam().skippedLines);
}

const std::string kLine1 = "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\r\n";
const std::string kLine2 = "2026-12-17T12:06:09Z,2026-12-17 21:06:09,JA2DEF,7024.5,7MHz,CW,,,,\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, SpotCsvReadTest,
    ::testing::Values(
        // No mark, bare line feeds, a second header, a row of sums, a shorter
        // row and one more column than the program writes.
        ReadCase{"AnotherProgramsSave",
                 "UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\n"
                 "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\n"
                 "UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\n"
                 "total,,,,,,,,,\n"
                 "2026-12-17T12:06:09Z,short\n"
                 "2026-12-17T12:07:09Z,2026-12-17 21:07:09,JA2DEF,14050,14MHz,CW,,,,,\n"
                 "2026-12-17T12:08:09Z,2026-12-17 21:08:09,JA3GHI,14050,14MHz,CW,,,,,extra\n",
                 {"JA1ABC", "JA2DEF"},
                 {4, 5, 7}},
        // A comment's line break cut short by hand: the quote stays open, and
        // the spots after it are read all the same.
        ReadCase{"CutQuotedLine",
                 std::string(kHeader) + "2026-12-17T12:04:09Z,x,JA9ZZZ,7024.5,7MHz,CW,,,\"first line\n" +
                     "second li\r\n" + kLine1 + kLine2,
                 {"JA1ABC", "JA2DEF"},
                 {2, 3}},
        // A quote left open, then a row with a stray quote of its own: the
        // two would read as one spot, the second's fields in the first's
        // comment, but for the second starting as a spot's line does.
        ReadCase{"AQuoteLeftOpenBeforeAStrayOne",
                 "2026-12-17T12:04:09Z,x,JA9ZZZ,7024.5,7MHz,CW,,,\"cut\r\n"
                 "2026-12-17T12:04:39Z,x,JA2DEF,7024.5,7MHz,CW,,,UP 1\",http://x/\r\n" +
                     kLine1,
                 {"JA1ABC"},
                 {1, 2}},
        // A time in a comment, behind a line break but quoted (a quote closed
        // and opened again), is no spot's line: the comment runs on.
        ReadCase{"AQuotedTimeInsideAComment",
                 "2026-12-17T11:04:09Z,x,JA9ZZZ,7024.5,7MHz,CW,,,\"first line\nsecond li\r\n"
                 "\"2026-12-17T12:05:09Z\",2026/12/17 21:05,JH2XYZ\",p\r\n" +
                     kLine1,
                 {"JA9ZZZ", "JA1ABC"},
                 {}},
        ReadCase{"QuoteOpenToTheEnd",
                 std::string(kHeader) + kLine1 + "2026-12-17T12:07:09Z,x,JA3,\"open, quote",
                 {"JA1ABC"},
                 {3}},
        ReadCase{"CutLastLine",
                 std::string(kHeader) + kLine1 + "2026-12-17T12:07:09Z,2026-12-17 21:0",
                 {"JA1ABC"},
                 {3}},
        ReadCase{
            "LastLineWithoutItsEnd", kLine1 + kLine2.substr(0, kLine2.size() - 2), {"JA1ABC", "JA2DEF"}, {}},
        // A spreadsheet's own ways: the time quoted, the local time rewritten,
        // the call sign behind an apostrophe, rows out of order.
        ReadCase{"SpreadsheetsWays",
                 "\"2026-12-17T12:06:09Z\",2026/12/17 21:06,'JA2DEF,7024.5,7MHz,CW,,,,\r\n" + kLine1,
                 {"JA2DEF", "JA1ABC"},
                 {}},
        ReadCase{"BlankLinesAreNoRecords", kLine1 + "\r\n\r\n" + kLine2, {"JA1ABC", "JA2DEF"}, {}},
        ReadCase{"Empty", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpotCsvFieldsTest, QuotesLineBreaksAndCarriageReturnsReadAsRfc4180Says) {
    const SpotCsvReading reading = ReadSpotCsv(
        "2026-12-17T12:05:09Z,x,JA1ABC,7024.5,7MHz,CW,a\rb,ab\"c,d\"e,\"say \"\"hi\"\"\nTU\",p\r\n");
    ASSERT_EQ(reading.spots.size(), 1u);
    EXPECT_EQ(reading.spots[0].style, "a\rb") << "a lone carriage return is kept";
    EXPECT_EQ(reading.spots[0].qth, "abc,de") << "a quote inside a plain field quotes from there";
    EXPECT_EQ(reading.spots[0].comment, "say \"hi\"\nTU");
    EXPECT_EQ(reading.spots[0].pageAddress, "p");
}

TEST(SpotCsvEncodingTest, ACodePage932FileWithoutAMarkReadsAsCodePage932) {
    // As a spreadsheet on a Japanese Windows saves it: no mark, code page
    // 932, and then a UTF-8 row the earlier program appended after it.
    const std::string cp932Row = Utf8ToCp932(
        "2026-12-17T12:05:09Z,2026/12/17 21:05,JA1ABC,7024.5,7MHz,CW,設・常置場所,東京都,いつもどうも,x\r\n");
    const std::string utf8Row =
        "2026-12-17T12:06:09Z,2026-12-17 21:06:09,JA2DEF,7024.5,7MHz,CW,,大阪府,ＴＮＸ,x\r\n";
    const SpotCsvReading reading = ReadSpotCsv(
        Utf8ToCp932("UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n") + cp932Row + utf8Row);
    ASSERT_EQ(reading.spots.size(), 2u);
    EXPECT_EQ(reading.spots[0].qth, Utf8ToCp932("東京都"));
    EXPECT_EQ(reading.spots[0].style, Utf8ToCp932("設・常置場所"));
    EXPECT_EQ(reading.spots[0].comment, Utf8ToCp932("いつもどうも"));
    EXPECT_EQ(reading.spots[1].qth, Utf8ToCp932("大阪府"));
    EXPECT_EQ(reading.spots[1].comment, Utf8ToCp932("ＴＮＸ"));
}

}  // namespace
}  // namespace korvex::spotlog
