#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FileBytes.h"
#include "spotlog/SpotLogFile.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace korvex::spotlog {
namespace {

using korvex::testing::FreshTempFolder;
using korvex::testing::ReadFileBytes;
using korvex::testing::WriteFileBytes;
using korvex::text::Utf8ToCp932;

constexpr const char* kHeader = "\xEF\xBB\xBFUTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\r\n";
constexpr std::int64_t kMoment = 1797509109;  // 2026-12-17 12:05:09 UTC

SpotRecord Spot(std::string call, std::int64_t utc) {
    SpotRecord spot;
    spot.utcSeconds = utc;
    spot.localTime = FormatLocal(utc, 9 * 60);
    spot.callSign = std::move(call);
    spot.frequencyKhz = "7024.5";
    spot.band = "7MHz";
    spot.mode = "CW";
    spot.style = Utf8ToCp932("固定");
    spot.qth = Utf8ToCp932("東京都, 23区");
    spot.comment = Utf8ToCp932("599 \"TU\"");
    spot.pageAddress = "http://127.0.0.1/ostrel/submit.asp";
    return spot;
}

class SpotLogFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_ = FreshTempFolder("korvex-spotlog-");
    std::string path_ = (folder_ / kSpotLogName).string();
    SpotLogFile log_{path_};
};

TEST_F(SpotLogFileTest, NewFileStartsWithTheMarkAndTheHeaderThenOneLinePerSpot) {
    ASSERT_TRUE(log_.append(Spot("JA1ABC", kMoment)));
    ASSERT_TRUE(log_.append(Spot("JH2XYZ/1", kMoment + 95)));
    EXPECT_EQ(ReadFileBytes(path_),
              std::string(kHeader) +
                  "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,固定,\"東京都, 23区\","
                  "\"599 \"\"TU\"\"\",http://127.0.0.1/ostrel/submit.asp\r\n"
                  "2026-12-17T12:06:44Z,2026-12-17 21:06:44,JH2XYZ/1,7024.5,7MHz,CW,固定,\"東京都, 23区\","
                  "\"599 \"\"TU\"\"\",http://127.0.0.1/ostrel/submit.asp\r\n");
    EXPECT_EQ(log_.readAll(),
              (std::vector<SpotRecord>{Spot("JA1ABC", kMoment), Spot("JH2XYZ/1", kMoment + 95)}));
}

TEST_F(SpotLogFileTest, AnEmptyFileGetsTheHeaderToo) {
    WriteFileBytes(path_, "");
    ASSERT_TRUE(log_.append(Spot("JA1ABC", kMoment)));
    EXPECT_EQ(ReadFileBytes(path_).rfind(kHeader, 0), 0u);
    EXPECT_EQ(log_.readAll().size(), 1u);
}

struct HalfLineCase {
    const char* name;
    std::string tail;  // what another program left after the header and one spot
};

class SpotLogHalfLineTest : public SpotLogFileTest, public ::testing::WithParamInterface<HalfLineCase> {};

TEST_P(SpotLogHalfLineTest, TheNextSpotStartsOnALineOfItsOwn) {
    const std::string before = SpotLogHeader() + SpotLine(Spot("JA1ABC", kMoment)) + GetParam().tail;
    WriteFileBytes(path_, before);
    ASSERT_TRUE(log_.append(Spot("JA2DEF", kMoment + 60)));
    const std::string after = ReadFileBytes(path_);
    ASSERT_EQ(after.rfind(before, 0), 0u) << "what was there stays as it was";
    EXPECT_EQ(after.substr(after.size() - SpotLine(Spot("JA2DEF", kMoment + 60)).size()),
              SpotLine(Spot("JA2DEF", kMoment + 60)));
    const std::vector<SpotRecord> spots = log_.readAll();
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].callSign, "JA1ABC");
    EXPECT_EQ(spots[1], Spot("JA2DEF", kMoment + 60));
}

INSTANTIATE_TEST_SUITE_P(Tails, SpotLogHalfLineTest,
                         ::testing::Values(HalfLineCase{"NoLineEnd", "2026-12-17T12:05:30Z,2026-12-17 21:0"},
                                           HalfLineCase{"OpenQuote",
                                                        "2026-12-17T12:05:30Z,x,JA3,\"open, quote"},
                                           HalfLineCase{"CarriageReturnOnly", "junk\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormulaCase {
    const char* name;
    const char* comment;  // as the page's form carried it
    const char* written;  // the comment's field in the file
};

class SpotLogFormulaTest : public SpotLogFileTest, public ::testing::WithParamInterface<FormulaCase> {};

// A field a spreadsheet would run as a formula is written as text; the list
// and the guard read back what the form carried.
TEST_P(SpotLogFormulaTest, FieldsThatASpreadsheetWouldRunAreWrittenAsText) {
    SpotRecord spot = Spot("JA1ABC", kMoment);
    spot.comment = GetParam().comment;
    spot.qth = GetParam().comment;
    ASSERT_TRUE(log_.append(spot));
    const std::string field = GetParam().written;
    EXPECT_EQ(ReadFileBytes(path_),
              std::string(kHeader) + "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,固定," +
                  field + "," + field + ",http://127.0.0.1/ostrel/submit.asp\r\n");
    EXPECT_EQ(log_.readAll(), std::vector<SpotRecord>{spot});
    EXPECT_EQ(log_.readSince(kMoment, "JA1ABC"), std::vector<SpotRecord>{spot});
}

INSTANTIATE_TEST_SUITE_P(
    Comments, SpotLogFormulaTest,
    ::testing::Values(FormulaCase{"Equals", "=HYPERLINK(\"http://x/\",\"x\")",
                                  "\"'=HYPERLINK(\"\"http://x/\"\",\"\"x\"\")\""},
                      FormulaCase{"Plus", "+81 3", "'+81 3"}, FormulaCase{"Minus", "-2+3", "'-2+3"},
                      FormulaCase{"At", "@SUM(1)", "'@SUM(1)"}, FormulaCase{"Tab", "\tx", "'\tx"},
                      FormulaCase{"CarriageReturn", "\rx", "\"'\rx\""},
                      // An apostrophe of the text's own stays, one more before it.
                      FormulaCase{"Apostrophe", "'73", "''73"},
                      FormulaCase{"FormulaSignInside", "599 =TNX", "599 =TNX"}, FormulaCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotLogFileTest, ReadsAFileAnotherProgramSavedAsFarAsItIsSpots) {
    // No mark, bare line feeds, a second header, a row of sums, a shorter
    // row and one more column than Korvex writes.
    WriteFileBytes(path_,
                   "UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\n"
                   "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\n"
                   "UTC,Local time,Call,kHz,Band,Mode,Style,QTH,Comment,Page\n"
                   "total,,,,,,,,,\n"
                   "2026-12-17T12:06:09Z,short\n"
                   "2026-12-17T12:07:09Z,2026-12-17 21:07:09,JA2DEF,14050,14MHz,CW,,,,,extra\n");
    const std::vector<SpotRecord> spots = log_.readAll();
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].callSign, "JA1ABC");
    EXPECT_EQ(spots[1].callSign, "JA2DEF");
    EXPECT_EQ(spots[1].band, "14MHz");
}

TEST_F(SpotLogFileTest, AMissingFileHoldsNoSpots) {
    EXPECT_TRUE(log_.readAll().empty());
    EXPECT_TRUE(log_.readSince(0).empty());
}

TEST_F(SpotLogFileTest, AWriteThatCannotBeMadeSaysSo) {
    SpotLogFile inMissingFolder((folder_ / "gone" / kSpotLogName).string());
    EXPECT_FALSE(inMissingFolder.append(Spot("JA1ABC", kMoment)));
    std::filesystem::create_directory(folder_ / "folder.csv");
    EXPECT_FALSE(SpotLogFile((folder_ / "folder.csv").string()).append(Spot("JA1ABC", kMoment)));
    // Nor is a folder read as a log.
    EXPECT_TRUE(SpotLogFile((folder_ / "folder.csv").string()).readSince(0).empty());
    EXPECT_TRUE(SpotLogFile((folder_ / "folder.csv").string()).readAll().empty());
}

TEST_F(SpotLogFileTest, ReadSinceReadsBackFromTheEndAsFarAsAsked) {
    // Far more than the first piece of the end that is read (8 KiB), with
    // one spot a minute.
    std::string bytes = SpotLogHeader();
    constexpr int kSpots = 3000;
    for (int i = 0; i < kSpots; ++i) bytes += SpotLine(Spot("JA1A" + std::to_string(i), kMoment + i * 60));
    WriteFileBytes(path_, bytes);
    ASSERT_GT(bytes.size(), 4u * 64 * 1024);

    const std::vector<SpotRecord> lastTen = log_.readSince(kMoment + (kSpots - 10) * 60);
    ASSERT_EQ(lastTen.size(), 10u);
    EXPECT_EQ(lastTen.front().callSign, "JA1A2990");
    EXPECT_EQ(lastTen.back().callSign, "JA1A2999");
    // Back past several pieces, and past the start of the file.
    EXPECT_EQ(log_.readSince(kMoment + 1000 * 60).size(), 2000u);
    EXPECT_EQ(log_.readSince(kMoment - 60).size(), static_cast<std::size_t>(kSpots));
    EXPECT_TRUE(log_.readSince(kMoment + kSpots * 60).empty());
}

TEST_F(SpotLogFileTest, ReadSinceOfOneCallSignLeavesTheOthersOut) {
    for (const char* call : {"JA1ABC", "JH2XYZ", " ja1abc ", "JA1ABC/1"})
        ASSERT_TRUE(log_.append(Spot(call, kMoment)));
    const std::vector<SpotRecord> spots = log_.readSince(kMoment, "JA1ABC");
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].callSign, "JA1ABC");
    EXPECT_EQ(spots[1].callSign, " ja1abc ");
    // Japanese text in every other field still read whole.
    EXPECT_EQ(spots[0], Spot("JA1ABC", kMoment));
}

// Lines as another program may leave them, each read by readSince for the
// call sign as the whole file reads it: quoted fields, a call sign that is
// not ASCII, a line break inside a quoted comment, rows that are no spots.
struct RecentLinesCase {
    const char* name;
    std::string lines;  // after the header
    const char* callSign;
    std::vector<std::string> calls;  // of the spots read, in file order
};

class SpotLogRecentLinesTest : public SpotLogFileTest,
                               public ::testing::WithParamInterface<RecentLinesCase> {};

TEST_P(SpotLogRecentLinesTest, ReadsTheSameSpotsAsTheWholeFile) {
    WriteFileBytes(path_, kHeader + GetParam().lines);
    const std::vector<SpotRecord> spots = log_.readSince(kMoment, GetParam().callSign);
    std::vector<std::string> calls;
    for (const SpotRecord& spot : spots) calls.push_back(spot.callSign);
    EXPECT_EQ(calls, GetParam().calls);
    // Each read whole, as the whole file reads it.
    const std::vector<SpotRecord> all = log_.readAll();
    for (const SpotRecord& spot : spots)
        EXPECT_NE(std::find(all.begin(), all.end(), spot), all.end()) << spot.callSign;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SpotLogRecentLinesTest,
    ::testing::Values(
        RecentLinesCase{"EveryFieldQuoted",
                        "\"2026-12-17T12:05:09Z\",\"2026-12-17 21:05:09\",\"JA1ABC\",\"7024.5\",\"7MHz\","
                        "\"CW\",\"\",\"\",\"\",\"\"\r\n",
                        "JA1ABC",
                        {"JA1ABC"}},
        RecentLinesCase{"QuotedLocalTimeBeforeTheCall",
                        "2026-12-17T12:05:09Z,\"2026-12-17 21:05:09\",JA1ABC,7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T12:05:09Z,\"2026-12-17 21:05:09\",JH2XYZ,7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {"JA1ABC"}},
        RecentLinesCase{"QuotedCallOfAnotherStation",
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,\"JH2XYZ\",7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {}},
        RecentLinesCase{"CallWithAQuoteInside",
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA\"1\"ABC,7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {"JA1ABC"}},
        RecentLinesCase{"CallNotAsciiKeptForTheCaller",
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,ＪＡ１ＡＢＣ,7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {Utf8ToCp932("ＪＡ１ＡＢＣ")}},
        RecentLinesCase{"LineBreakInAQuotedCommentLookingLikeASpot",
                        "2026-12-17T12:05:10Z,2026-12-17 21:05:10,JH2XYZ,7024.5,7MHz,CW,,,\"first\r\n"
                        "2026-12-17T12:05:09Z,x,JA1ABC,7024.5,7MHz,CW,,,,\",page\r\n"
                        "2026-12-17T12:05:11Z,2026-12-17 21:05:11,JA1ABC,7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {"JA1ABC"}},
        RecentLinesCase{"OlderBrokenAndShortRows",
                        "2026-12-17T12:05:08Z,2026-12-17 21:05:08,JA1ABC,7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T25:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz\r\n"
                        "2026-12-17T12:05:09Z ,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\r\n",
                        "JA1ABC",
                        {}},
        RecentLinesCase{"WithoutACallEveryRecentSpot",
                        "2026-12-17T12:05:08Z,2026-12-17 21:05:08,JA1ABC,7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,\"JH2XYZ\",7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T12:05:10Z,2026-12-17 21:05:10, ja1abc ,7024.5,7MHz,CW,,,,\n",
                        "",
                        {"JH2XYZ", " ja1abc "}},
        RecentLinesCase{"HalfLineAtTheEnd",
                        "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\r\n"
                        "2026-12-17T12:05:10Z,2026-12-17 21:05:10,JA1ABC,7024.5,7MHz,CW,,,,",
                        "JA1ABC",
                        {"JA1ABC"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first piece of the end that readSince takes, and where it is cut: at
// the line feed before a line, at the line's start, one byte in, inside its
// time, inside its comment; the line cut being the first recent spot, or
// the last one before them.
constexpr std::size_t kFirstPiece = 4096;

struct PieceCutCase {
    const char* name;
    int pieceStart;  // where the piece starts from the cut line's start (-1: its line feed before)
    bool cutLineRecent;
};

class SpotLogPieceCutTest : public SpotLogFileTest, public ::testing::WithParamInterface<PieceCutCase> {};

TEST_P(SpotLogPieceCutTest, ReadsEveryRecentSpotWhereverThePieceIsCut) {
    const PieceCutCase& cut = GetParam();
    constexpr std::size_t kRecent = 20;
    std::string older = SpotLogHeader();
    for (int i = 0; i < 60; ++i) older += SpotLine(Spot("JA1O" + std::to_string(i), kMoment - 3600 + i * 60));
    std::string after;
    for (std::size_t i = 0; i < kRecent; ++i)
        after += SpotLine(Spot("JA1R" + std::to_string(i), kMoment + 60 + static_cast<std::int64_t>(i) * 60));
    // The cut line's comment is padded until the piece starts where asked.
    SpotRecord cutLine = Spot("JA1CUT", cut.cutLineRecent ? kMoment : kMoment - 1);
    const std::size_t unpadded = SpotLine(cutLine).size() + after.size();
    const auto fromCutLine = static_cast<std::size_t>(std::int64_t{kFirstPiece} + cut.pieceStart);
    ASSERT_LT(unpadded, fromCutLine);
    cutLine.comment += std::string(fromCutLine - unpadded, 'x');
    const std::string bytes = older + SpotLine(cutLine) + after;
    WriteFileBytes(path_, bytes);
    ASSERT_EQ(static_cast<std::int64_t>(bytes.size() - kFirstPiece),
              static_cast<std::int64_t>(older.size()) + cut.pieceStart);

    const std::vector<SpotRecord> spots = log_.readSince(kMoment);
    ASSERT_EQ(spots.size(), kRecent + (cut.cutLineRecent ? 1u : 0u));
    EXPECT_EQ(spots.front(), cut.cutLineRecent ? cutLine : Spot("JA1R0", kMoment + 60));
    EXPECT_EQ(spots.back().callSign, "JA1R19");
    EXPECT_EQ(log_.readSince(kMoment, "JA1CUT").size(), cut.cutLineRecent ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SpotLogPieceCutTest,
                         ::testing::Values(PieceCutCase{"RecentAfterTheLineFeed", -1, true},
                                           PieceCutCase{"RecentAtItsStart", 0, true},
                                           PieceCutCase{"RecentOneByteIn", 1, true},
                                           PieceCutCase{"RecentInItsTime", 10, true},
                                           PieceCutCase{"RecentInItsComment", 200, true},
                                           PieceCutCase{"OlderAfterTheLineFeed", -1, false},
                                           PieceCutCase{"OlderAtItsStart", 0, false},
                                           PieceCutCase{"OlderOneByteIn", 1, false},
                                           PieceCutCase{"OlderInItsTime", 10, false},
                                           PieceCutCase{"OlderInItsComment", 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotLogFileTest, ReadSinceOfAFileAboutTheFirstPiecesSize) {
    // One byte less, just the size, one byte more (the piece then starting
    // inside the byte-order mark): every spot read, the header left out.
    for (const std::size_t size : {kFirstPiece - 1, kFirstPiece, kFirstPiece + 1}) {
        std::string bytes = SpotLogHeader() + SpotLine(Spot("JA1FIRST", kMoment));
        SpotRecord last = Spot("JA1LAST", kMoment + 60);
        last.comment += std::string(size - bytes.size() - SpotLine(last).size(), 'x');
        bytes += SpotLine(last);
        WriteFileBytes(path_, bytes);
        ASSERT_EQ(bytes.size(), size);
        EXPECT_EQ(log_.readSince(kMoment), (std::vector<SpotRecord>{Spot("JA1FIRST", kMoment), last}))
            << size;
    }
}

}  // namespace
}  // namespace korvex::spotlog
