/*
 * Runs the Hamlog query against scripted windows and checks both sides of it: the requests that
 * went out and the rows that came back. A test adds windows to a FakeHamlogTransport, passes it
 * with a RowList to HamlogLink::Query, and then compares captions, fields and recorded requests. A
 * window that does not time out gets thirteen requests: input window, selection, newest number,
 * and ten records counted down from that number. Towards the end, the same query is collected into
 * a QueryAnswer and applied afterwards, which must leave the same list as the direct way.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FakeHamlogTransport.h"
#include "hamlog/HamlogLink.h"
#include "hamlog/QueryAnswer.h"
#include "text/Cp932Codec.h"

using namespace korvex::hamlog;
using namespace korvex::hamlog::testing;
using korvex::text::Cp932ToUtf8;

namespace {

// The reference list as a plain vector.
class RowList : public ReferenceRowSink {
public:
    // The caption is converted so that it can be compared with literals in this source; the fields
    // stay as the link delivered them.
    struct Row {
        std::string caption;  // UTF-8
        QsoRow fields;
    };
    std::vector<Row> rows;
    // -1 means that no row is selected.
    int selected = -1;
    // Counts the calls, which tells a list that was emptied from one that was never touched.
    int removals = 0;

    void RemoveAllRows() override {
        rows.clear();
        // Dropping the selection with the rows means that a later value other than -1 was set
        // after the list was emptied.
        selected = -1;
        ++removals;
    }
    void AddRow(const std::string& caption, const QsoRow& fields) override {
        rows.push_back(Row{Cp932ToUtf8(caption), fields});
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    void SelectRow(int index) override { selected = index; }

    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const Row& row : rows) captions.push_back(row.caption);
        return captions;
    }
};

// Gives the first eight of the fourteen fields and leaves the rest to QsoLines, so the call sign
// is field 0, the frequency field 5 and the code field 7.
std::string Qso(const std::string& call, const std::string& freq = "7.0125") {
    return AnswerText(QsoLines({call, "26/12/15", "1203J", "599", "599", freq, "CW", "1001"}));
}

// A Hamlog whose answers carry the given call signs; record k answers with
// the call sign "R<k>".
ScriptedHamlog HamlogWith(const std::string& inputCall, const std::string& selectedCall, long newest) {
    ScriptedHamlog hamlog;
    hamlog.inputWindow = AnswerText({"input"}) + Qso(inputCall);
    hamlog.selection = Qso(selectedCall);
    hamlog.newestNumber = NewestNumberAnswer(newest);
    // Appended, not "R" + number: GCC 12 warns falsely (-Wrestrict) about that in the Windows build.
    for (long k = newest; k > newest - 10 && k > 0; --k)
        hamlog.records[k] = Qso(std::string("R").append(std::to_string(k)));
    // At most ten records, and none below 1: for a newest number of 3 the script holds 3, 2 and 1.
    // Requests for 0 and lower find no record and get a send result of 0.
    return hamlog;
}

// The data of a record request is its number as decimal text, so the result shows which records
// were asked for and in which order.
std::vector<std::string> RecordRequests(const FakeHamlogTransport& transport, WindowHandle window) {
    std::vector<std::string> numbers;
    for (const SentRequest& request : transport.SentTo(window)) {
        if (request.code == kRequestRecord) numbers.push_back(request.data);
    }
    return numbers;
}

// The number before the dash counts Hamlog windows in enumeration order. The other windows take no
// number, so the fifth window added here is "2".
TEST(QueryHamlogTest, RowsOfTwoWindowsInOrderWithCaptions) {
    FakeHamlogTransport transport;
    transport.AddWindow("Notepad");
    const WindowHandle first =
        transport.AddWindow("TThwin", HamlogWith("JA1AAA", "JA1BBB", 12).AsResponder());
    transport.AddUnreadableWindow();
    transport.AddWindow("tthwin");  // the class name's letter case counts
    transport.AddWindow("TThwin", HamlogWith("JA2CCC", "JA2DDD", 3).AsResponder());

    HamlogLink link;
    RowList list;
    link.Query(transport, list);

    ASSERT_EQ(link.hamlogWindowCount(), 2);
    EXPECT_EQ(link.hamlogWindow(0), first);
    EXPECT_EQ(list.Captions(), (std::vector<std::string>{"1-入力", "1-選択", "1-12", "1-11", "1-10", "1-9",
                                                         "1-8", "1-7", "1-6", "1-5", "1-4", "1-3", "2-入力",
                                                         "2-選択", "2-3", "2-2", "2-1"}));
    EXPECT_EQ(list.rows[0].fields[0], "JA1AAA");
    EXPECT_EQ(list.rows[1].fields[0], "JA1BBB");
    EXPECT_EQ(list.rows[2].fields[0], "R12");
    // The first window gives twelve rows, 0 to 11; row 12 is the second window's input and row 13
    // its selection.
    EXPECT_EQ(list.rows[13].fields[0], "JA2DDD");
    EXPECT_EQ(list.rows[0].fields[5], "7.0125");
    EXPECT_EQ(list.rows[0].fields[7], "1001");
    EXPECT_EQ(list.selected, 0);
    // The list is emptied once for the whole query, not once per window, or the first window's
    // rows would be lost.
    EXPECT_EQ(list.removals, 1);
}

TEST(QueryHamlogTest, RequestsGoOutInOrderDownToNewestMinusNine) {
    FakeHamlogTransport transport;
    const WindowHandle window =
        transport.AddWindow("TThwin", HamlogWith("JA1AAA", "JA1BBB", 5).AsResponder());

    HamlogLink link;
    RowList list;
    link.Query(transport, list);

    std::vector<std::uint32_t> codes;
    for (const SentRequest& request : transport.sent()) {
        EXPECT_EQ(request.window, window);
        codes.push_back(request.code);
    }
    std::vector<std::uint32_t> expected{kRequestInputWindow, kRequestSelection, kRequestNewestNumber};
    // Ten record requests go out whatever the newest number is.
    expected.insert(expected.end(), 10, kRequestRecord);
    EXPECT_EQ(codes, expected);
    // From 5 down to 5 - 9 = -4: the countdown does not stop at 0, and numbers below 1 simply get
    // no answer.
    EXPECT_EQ(RecordRequests(transport, window),
              (std::vector<std::string>{"5", "4", "3", "2", "1", "0", "-1", "-2", "-3", "-4"}));
    // Only the records Hamlog answered give rows.
    EXPECT_EQ(list.Captions(),
              (std::vector<std::string>{"1-入力", "1-選択", "1-5", "1-4", "1-3", "1-2", "1-1"}));
}

// Trimmed line 0 minus its first six bytes, read as a leading integer.
struct NewestCase {
    std::optional<std::string> answer;  // nullopt: the send returns 0
    std::string firstRecord;
};

class NewestNumberTest : public ::testing::TestWithParam<NewestCase> {};

// The newest number shows itself in the first record requested. Ten requests must follow even if
// the number could not be read and counts as 0.
TEST_P(NewestNumberTest, FirstRecordRequested) {
    ScriptedHamlog hamlog;
    hamlog.newestNumber = GetParam().answer;
    FakeHamlogTransport transport;
    const WindowHandle window = transport.AddWindow("TThwin", hamlog.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    const auto records = RecordRequests(transport, window);
    ASSERT_EQ(records.size(), 10u);
    EXPECT_EQ(records.front(), GetParam().firstRecord);
}

// In "  LAST:  42x  " trimming leaves "LAST:  42x", dropping six bytes leaves " 42x", and reading
// stops at the x: 42. "LAST:1234" has no space after the colon, so the cut takes the 1 as well and
// 234 remains. The last case stops at LONG_MIN + 9, because the tenth request is for the number
// minus 9, which must not fall below LONG_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, NewestNumberTest,
    ::testing::Values(NewestCase{"LAST: 1234", "1234"}, NewestCase{"  LAST:  42x  \r\nz", "42"},
                      NewestCase{"LAST: -3", "-3"}, NewestCase{"LAST:1234", "234"},
                      // "最新" and "No" make six bytes.
                      NewestCase{"\x8D\xC5\x90\x56No77", "77"}, NewestCase{"LAST", "0"},
                      NewestCase{"LAST: none", "0"}, NewestCase{"", "0"}, NewestCase{std::nullopt, "0"},
                      // Past the range of long: the lowest number that still leaves ten.
                      NewestCase{"LAST: -99999999999999999999999", std::to_string(LONG_MIN + 9)}));

TEST(QueryHamlogTest, EmptyInputWindowGivesNoInputRow) {
    ScriptedHamlog hamlog = HamlogWith("", "JA1BBB", 2);
    // Replaces the empty call sign with three spaces: the test for an empty call sign has to come
    // after trimming.
    hamlog.inputWindow = AnswerText({"input"}) + Qso("   ");
    FakeHamlogTransport transport;
    transport.AddWindow("TThwin", hamlog.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    EXPECT_EQ(list.Captions(), (std::vector<std::string>{"1-選択", "1-2", "1-1"}));
}

TEST(QueryHamlogTest, CallTestOnlyForInputAndSelection) {
    ScriptedHamlog hamlog;
    hamlog.selection = AnswerText({"", "JA1BBB"});  // blank Call line: no row
    hamlog.newestNumber = NewestNumberAnswer(1);
    hamlog.records[1] = "";  // answered but empty: a row all the same
    FakeHamlogTransport transport;
    transport.AddWindow("TThwin", hamlog.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    ASSERT_EQ(list.Captions(), (std::vector<std::string>{"1-1"}));
    EXPECT_EQ(list.rows[0].fields, QsoRow{});
}

TEST(QueryHamlogTest, MissingLinesGiveEmptyFieldsAndFieldsAreTrimmed) {
    ScriptedHamlog hamlog;
    hamlog.selection = AnswerText({"  JA1BBB \t", "", "", "", "", " 7.0125 "}) + "CW";  // no CR LF at the end
    FakeHamlogTransport transport;
    transport.AddWindow("TThwin", hamlog.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].fields, (QsoRow{"JA1BBB", "", "", "", "", "7.0125", "CW"}));
}

TEST(QueryHamlogTest, ElevenWindowsGiveTen) {
    FakeHamlogTransport transport;
    std::vector<WindowHandle> windows;
    // With the newest number 0 no record is answered, and the selection has no call sign, so each
    // window gives its input row alone.
    for (int i = 0; i < 11; ++i)
        windows.push_back(transport.AddWindow("TThwin", HamlogWith("JA1AAA", "", 0).AsResponder()));
    transport.AddWindow("Notepad");
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    EXPECT_EQ(link.hamlogWindowCount(), 10);
    EXPECT_EQ(transport.visitedWindows(), 11);  // the eleventh stops the enumeration
    EXPECT_TRUE(transport.SentTo(windows[10]).empty());
    // Three requests and ten records: the tenth window is still queried in full.
    EXPECT_EQ(transport.SentTo(windows[9]).size(), 13u);
    EXPECT_EQ(list.rows.back().caption, "10-入力");
}

TEST(QueryHamlogTest, NoWindowKeepsTheList) {
    FakeHamlogTransport transport;
    transport.AddWindow("Notepad");
    HamlogLink link;
    RowList list;
    // An old row, to see whether a query that finds no Hamlog leaves the list and its selection
    // alone.
    list.rows.push_back({"1-入力", QsoRow{"JA1OLD"}});
    list.selected = 0;
    link.Query(transport, list);
    EXPECT_EQ(list.removals, 0);
    EXPECT_EQ(list.Captions(), (std::vector<std::string>{"1-入力"}));
    EXPECT_EQ(list.selected, 0);
    EXPECT_TRUE(transport.sent().empty());
}

TEST(QueryHamlogTest, WindowsWithoutAnswersEmptyTheList) {
    FakeHamlogTransport transport;
    // The class name fits, so this counts as a Hamlog and the old list is emptied, although
    // nothing comes to fill it.
    transport.AddWindow("TThwin");  // every send returns 0
    HamlogLink link;
    RowList list;
    list.rows.push_back({"1-入力", QsoRow{"JA1OLD"}});
    link.Query(transport, list);
    EXPECT_EQ(list.removals, 1);
    EXPECT_TRUE(list.rows.empty());
    // With no rows there is nothing to select, so the selection must not be set to 0.
    EXPECT_EQ(list.selected, -1);
    // A send result of 0 does not end the questions to a window: all thirteen go out. Only running
    // out the bound does that, as in the test of the hung Hamlog.
    EXPECT_EQ(transport.sent().size(), 13u);
}

// A text of exactly `size` bytes whose line 0 is a call sign.
std::string AnswerOfSize(std::size_t size) {
    // Thirteen lines, "JA1BBB" and twelve empty ones, take 6 + 13 * 2 = 32 bytes, so the filling
    // lands in field 13, the last one. The size must be at least 32, or the unsigned subtraction
    // wraps round.
    std::string text = AnswerText({"JA1BBB", "", "", "", "", "", "", "", "", "", "", "", ""});
    text.append(size - text.size(), 'x');
    return text;
}

TEST(QueryHamlogTest, AnswerOf1021BytesIsUsedAnd1022IsDropped) {
    ScriptedHamlog hamlog;
    // "input" and its CR LF are 7 bytes, which brings the whole answer to exactly 1021.
    hamlog.inputWindow = "input\r\n" + AnswerOfSize(1021 - 7);
    hamlog.selection = AnswerOfSize(1022);
    hamlog.newestNumber = NewestNumberAnswer(2);
    hamlog.records[2] = AnswerOfSize(1021);
    hamlog.records[1] = AnswerOfSize(1022);
    FakeHamlogTransport transport;
    transport.AddWindow("TThwin", hamlog.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    // The 1022-byte selection gives no row; the 1022-byte record gives an empty one.
    ASSERT_EQ(list.Captions(), (std::vector<std::string>{"1-入力", "1-2", "1-1"}));
    // 1021 - 7 - 32 = 982 bytes of filling: nothing is cut off an answer that just fits.
    EXPECT_EQ(list.rows[0].fields[13].size(), 1021 - 7 - (6 + 13 * 2));
    EXPECT_EQ(list.rows[1].fields[0], "JA1BBB");
    EXPECT_EQ(list.rows[1].fields[13], std::string(1021 - (6 + 13 * 2), 'x'));
    EXPECT_EQ(list.rows[2].fields, QsoRow{});
}

// Each message replaces the text of the one before. One that is too long leaves an empty text,
// neither its own beginning nor the older text.
TEST(WMCopyDataTest, KeepsUpTo1021BytesUpToTheFirstZero) {
    HamlogLink link;
    link.WMCopyData(std::string(1021, 'a'));
    EXPECT_EQ(link.copyDataText(), std::string(1021, 'a'));
    link.WMCopyData(std::string(1022, 'b'));
    EXPECT_EQ(link.copyDataText(), "");
    link.WMCopyData("abc");
    // "abc" was kept just before, so an empty text here shows that the long message cleared it.
    link.WMCopyData(std::string(5000, 'c'));
    EXPECT_EQ(link.copyDataText(), "");
    // The explicit length keeps the zero byte and "cd" in the string; a plain literal would end at
    // the zero.
    link.WMCopyData(std::string("ab\0cd", 5));
    EXPECT_EQ(link.copyDataText(), "ab");
    link.WMCopyData("");
    EXPECT_EQ(link.copyDataText(), "");
}

TEST(QueryHamlogTest, SendResultZeroIgnoresTheAnswer) {
    FakeHamlogTransport transport;
    // The text does arrive before the send returns, but a result of 0 means that it must not be
    // used.
    transport.AddWindow("TThwin", [](std::uint32_t, std::string_view) {
        return FakeReply{0, {Qso("JA1AAA")}};
    });
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    EXPECT_TRUE(list.rows.empty());
}

TEST(QueryHamlogTest, AnswerMissingDespiteResultGivesEmptyText) {
    // Answers only the selection; every other request returns 1 without an answer.
    FakeHamlogTransport transport;
    // A result other than 0 says that the request was handled, not that a text came. The link
    // therefore has to forget the previous text before each send.
    transport.AddWindow("TThwin", [](std::uint32_t code, std::string_view) {
        return code == kRequestSelection ? FakeReply{1, {Qso("JA1BBB")}} : FakeReply{1, {}};
    });
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    // The stale selection answer is not read for the later requests: N is 0
    // and the ten record rows are empty.
    EXPECT_EQ(list.Captions(), (std::vector<std::string>{"1-選択", "1-0", "1--1", "1--2", "1--3", "1--4",
                                                         "1--5", "1--6", "1--7", "1--8", "1--9"}));
    // Row 0 is the selection, the one request that was answered. In the captions, "1--1" is window
    // 1, a dash, and record -1.
    for (std::size_t i = 1; i < list.rows.size(); ++i) EXPECT_EQ(list.rows[i].fields, QsoRow{}) << i;
}

TEST(QueryHamlogTest, HungHamlogCostsOneBoundAndConfusesNothing) {
    ScriptedHamlog hung;
    hung.hung = true;
    // What it sent back before the bound ran out must not be taken, neither
    // for its own request nor for the next one.
    hung.hungAnswers = {AnswerText({"input"}) + Qso("JA9HUNG")};
    FakeHamlogTransport transport;
    const WindowHandle hungWindow = transport.AddWindow("TThwin", hung.AsResponder());
    // Its input window request succeeds without a text. If the hung window's answer were still
    // lying around, it would turn up here as a row "2-入力".
    const WindowHandle next = transport.AddWindow("TThwin", [](std::uint32_t code, std::string_view data) {
        if (code == kRequestSelection) return FakeReply{1, {Qso("JA1BBB")}};
        if (code == kRequestRecord && data == "0") return FakeReply{1, {Qso("JA1REC")}};
        return FakeReply{1, {}};  // the input window: handled, but no answer sent
    });

    HamlogLink link;
    RowList list;
    link.Query(transport, list);

    // After the first request ran out the bound, the other twelve are not sent to that window, so
    // it costs one wait instead of thirteen.
    ASSERT_EQ(transport.SentTo(hungWindow).size(), 1u);
    EXPECT_EQ(transport.SentTo(hungWindow)[0].code, kRequestInputWindow);
    EXPECT_EQ(transport.SentTo(next).size(), 13u);
    // The selection and ten records of the second window. Apart from record 0 the records are
    // empty, but they were handled and so still give rows.
    ASSERT_EQ(list.rows.size(), 11u);
    // The hung window keeps its number although it gives no rows, so the next one is still "2".
    EXPECT_EQ(list.rows[0].caption, "2-選択");
    EXPECT_EQ(list.rows[0].fields[0], "JA1BBB");
    EXPECT_EQ(list.rows[1].caption, "2-0");
    EXPECT_EQ(list.rows[1].fields[0], "JA1REC");
    for (const auto& row : list.rows) EXPECT_NE(row.fields[0], "JA9HUNG");
    EXPECT_EQ(list.selected, 0);
}

TEST(QueryHamlogTest, EachQueryStartsAfresh) {
    ScriptedHamlog hung;
    hung.hung = true;
    FakeHamlogTransport transport;
    transport.AddWindow("TThwin", hung.AsResponder());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    link.Query(transport, list);
    // The window that hung last time is asked again.
    EXPECT_EQ(transport.sent().size(), 2u);
    EXPECT_EQ(link.hamlogWindowCount(), 1);
}

// The query collected on Korvex's Hamlog thread and applied on the window's
// gives the list exactly what the query run on the list itself gives.
struct CollectedCase {
    // The windows are added by a function, as every case has to build the same set twice, once for
    // each transport.
    const char* name;
    void (*addWindows)(FakeHamlogTransport& transport);
};

class CollectedQueryTest : public ::testing::TestWithParam<CollectedCase> {};

TEST_P(CollectedQueryTest, AppliedAnswerEqualsTheDirectQuery) {
    FakeHamlogTransport direct;
    FakeHamlogTransport collected;
    GetParam().addWindows(direct);
    GetParam().addWindows(collected);
    // Both lists start with an old row. Without it, a query that keeps the list could not be told
    // from one that empties it.
    auto oldList = [] {
        RowList list;
        list.rows.push_back({"1-入力", QsoRow{"JA1OLD"}});
        list.selected = 0;
        return list;
    };
    RowList expected = oldList();
    HamlogLink directLink;
    directLink.Query(direct, expected);

    RowList list = oldList();
    HamlogLink link;
    // Collecting works without the list, so it can run on another thread; the list is touched only
    // when the answer is applied. Here both steps run one after the other on the test's thread.
    const QueryAnswer answer = CollectQuery(link, collected);
    ApplyQueryAnswer(answer, list);

    EXPECT_EQ(answer.hamlogFound, directLink.hamlogWindowCount() > 0);
    EXPECT_EQ(answer.lastCutAnswer, directLink.lastCutAnswer());
    EXPECT_EQ(list.Captions(), expected.Captions());
    ASSERT_EQ(list.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < list.rows.size(); ++i)
        EXPECT_EQ(list.rows[i].fields, expected.rows[i].fields);
    EXPECT_EQ(list.selected, expected.selected);
    // Equal rows are not enough: without a Hamlog both counts must be 0, and with one that does
    // not answer the list must still be emptied.
    EXPECT_EQ(list.removals, expected.removals);
    // Collecting must ask for nothing more or less than the direct query does.
    EXPECT_EQ(collected.sent().size(), direct.sent().size());
}

INSTANTIATE_TEST_SUITE_P(
    Queries, CollectedQueryTest,
    ::testing::Values(
        CollectedCase{"twoHamlogs",
                      [](FakeHamlogTransport& t) {
                          t.AddWindow("TThwin", HamlogWith("JA1AAA", "JA1BBB", 12).AsResponder());
                          t.AddWindow("Notepad");
                          t.AddWindow("TThwin", HamlogWith("JA2CCC", "JA2DDD", 3).AsResponder());
                      }},
        CollectedCase{"noHamlog", [](FakeHamlogTransport& t) { t.AddWindow("Notepad"); }},
        CollectedCase{"hamlogWithoutAnswers", [](FakeHamlogTransport& t) { t.AddWindow("TThwin"); }}),
    [](const ::testing::TestParamInfo<CollectedCase>& info) { return std::string(info.param.name); });

TEST(QueryAnswerTest, CarriesWhyTheTransportCannotReachHamlog) {
    FakeHamlogTransport transport;
    transport.SetWhyUnreachable("no wine");
    HamlogLink link;
    // No window is added, so nothing is found and the transport's reason has to reach the answer
    // unchanged.
    const QueryAnswer answer = CollectQuery(link, transport);
    EXPECT_FALSE(answer.hamlogFound);
    EXPECT_EQ(answer.whyUnreachable, "no wine");
}

}  // namespace
