// The Win32 transport against real peer processes (korvex-hamlog-peer).
#include <gtest/gtest.h>
#include "hamlog/WindowsApi.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PeerDataFile.h"
#include "PeerProcess.h"
#include "hamlog/HamlogLink.h"
#include "hamlog/Win32HamlogTransport.h"
#include "text/Cp932Codec.h"

using namespace korvex::hamlog;
using korvex::text::Cp932ToUtf8;
using korvex::tools::PeerProcess;

namespace {

// Short enough to keep the tests quick, long enough for a busy machine.
constexpr std::chrono::milliseconds kTestBound{1500};

// Keeps what a query adds so that a test can compare the whole list. captions[i] and fields[i]
// belong to the same row. Captions are converted to UTF-8 on the way in, but the fields stay in
// CP932, so a field with Japanese text must be converted before it is compared; ASCII call signs
// can be compared as they are.
class RowList : public ReferenceRowSink {
public:
    std::vector<std::string> captions;  // UTF-8
    std::vector<QsoRow> fields;
    int selected = -1;

    // Leaves `selected` alone: it is -1 until the first SelectRow and then holds the last index,
    // even after the rows are gone.
    void RemoveAllRows() override {
        captions.clear();
        fields.clear();
    }
    void AddRow(const std::string& caption, const QsoRow& row) override {
        captions.push_back(Cp932ToUtf8(caption));
        fields.push_back(row);
    }
    int RowCount() const override { return static_cast<int>(captions.size()); }
    void SelectRow(int index) override { selected = index; }
};

WindowHandle Handle(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// Found relative to the test program, not the current directory, so the tests depend on the layout
// of the build tree. ProgramFolder() has to end with a separator, as none is added here.
std::string PeerPath() { return korvex::tools::ProgramFolder() + "..\\..\\tools\\korvex-hamlog-peer.exe"; }

// A named manual-reset event that the test and its peers share; its name is
// new for every instance.
class SharedEvent {
public:
    SharedEvent() {
        // CreateEventA opens an existing event of the same name instead of failing. The process id
        // therefore keeps parallel test runs apart, and the counter keeps apart the events of one
        // run.
        static int counter = 0;
        name_ = "korvex-transport-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(counter++);
        // TRUE makes it manual-reset and FALSE leaves it unset at first. Once set it stays set, so
        // a peer that starts to wait late still gets through and isSet() does not use the signal
        // up.
        handle_ = CreateEventA(nullptr, TRUE, FALSE, name_.c_str());
    }
    ~SharedEvent() {
        if (handle_ != nullptr) CloseHandle(handle_);
    }
    // A copy would close the same handle a second time.
    SharedEvent(const SharedEvent&) = delete;
    SharedEvent& operator=(const SharedEvent&) = delete;

    const std::string& name() const { return name_; }
    // A timeout of 0 only polls the state and never blocks the test.
    bool isSet() const { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }

private:
    std::string name_;
    HANDLE handle_ = nullptr;
};

// Gives each test a scratch folder for the data files its peers read and the logs they write.
// Tests own their peers through unique_ptr, so the peers go away at the end of the test or of an
// inner scope. File names are appended straight to scratch_, which must therefore end with a
// separator.
class Win32TransportTest : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = korvex::tools::MakeScratchFolder(); }

    // A QSO data file for a peer whose call signs start with `prefix`:
    // input window, selection, and records 1 to `records`.
    std::string DataFile(const std::string& prefix, int records) {
        // The prefix names both the file and the call signs in it, so two peers of one test need
        // different prefixes. DataFile("JA1", 12) gives JA1IN, JA1SEL and JA1R1 to JA1R12.
        const std::string path = scratch_ + prefix + ".txt";
        korvex::tools::WritePeerData(path, prefix, records, "□13埼玉県-07,ABC 移動");
        return path;
    }

    std::unique_ptr<PeerProcess> StartPeer(std::vector<std::string> options) {
        auto peer = std::make_unique<PeerProcess>(PeerPath(), options, scratch_);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start is
        // reported here and the test still goes on.
        EXPECT_TRUE(peer->ready()) << "the peer did not start: " << PeerPath();
        return peer;
    }

    // The requests a peer logged, one line each ("100077 5"), or with
    // --log-receivers the answer window each request named.
    std::vector<std::string> Logged(const std::string& logFile) {
        // A log that cannot be opened reads as no lines, so the tests that expect a certain number
        // of lines also notice a missing log.
        std::ifstream log(logFile, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) lines.push_back(line);
        return lines;
    }

    std::string scratch_;
};

TEST_F(Win32TransportTest, EnumerationListsPeerWindowsWithTheirClassName) {
    auto first = StartPeer({"--data", DataFile("JA1", 2)});
    auto second = StartPeer({"--data", DataFile("JA2", 2)});
    Win32HamlogTransport transport(kTestBound);
    std::vector<WindowHandle> found;
    transport.EnumWindows([&](WindowHandle window) {
        std::string name;
        if (transport.GetClassName(window, name) && name == "TThwin") found.push_back(window);
        return true;
    });
    // The exact count means that no other window of this class may be open on the desktop: a third
    // one would fail the test although both peers were found.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), Handle(first->window())), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), Handle(second->window())), found.end());
    std::string name = "unchanged";
    EXPECT_FALSE(transport.GetClassName(0, name));
}

TEST_F(Win32TransportTest, VisitingStopsWhenTheVisitorSaysSo) {
    auto peer = StartPeer({});
    Win32HamlogTransport transport(kTestBound);
    int visits = 0;
    // False on the very first call (1 < 1), so a second visit would mean that the visitor's answer
    // was ignored. The peer makes sure there is a window to visit.
    transport.EnumWindows([&](WindowHandle) { return ++visits < 1; });
    EXPECT_EQ(visits, 1);
}

// Asks for the last record a log of 12 holds and then for the one after it, to tell an answered
// request (result 1, one call of the handler) from one without a record (result 0, no call),
// neither of them a timeout case.
TEST_F(Win32TransportTest, RecordRequestCarriesTheNumberWithoutTerminatingZero) {
    const std::string log = scratch_ + "requests.log";
    auto peer = StartPeer({"--data", DataFile("JA1", 12), "--log", log});
    Win32HamlogTransport transport(kTestBound);
    std::vector<std::string> answers;
    const SendOutcome outcome =
        transport.Send(Handle(peer->window()), kRequestRecord, "12",
                       [&](std::string_view answer) { answers.emplace_back(answer); });
    EXPECT_EQ(outcome.result, 1);
    EXPECT_FALSE(outcome.timedOut);
    ASSERT_EQ(answers.size(), 1u);
    // Nine bytes: the six of the call sign, CR LF, and the first byte of the next field, which
    // shows that fields are separated by CR LF.
    EXPECT_EQ(answers[0].substr(0, 9), "JA1R12\r\n2");
    // Checked before the second request, which would add a line of its own to the log.
    EXPECT_EQ(Logged(log), std::vector<std::string>{"100077 12"});

    // A record the log does not hold: result 0, no answer.
    answers.clear();
    EXPECT_EQ(transport
                  .Send(Handle(peer->window()), kRequestRecord, "13",
                        [&](std::string_view answer) { answers.emplace_back(answer); })
                  .result,
              0);
    EXPECT_TRUE(answers.empty());
}

TEST_F(Win32TransportTest, QueryFillsRowsOfBothPeersInOrder) {
    auto first = StartPeer({"--data", DataFile("JA1", 12)});
    auto second = StartPeer({"--data", DataFile("JA2", 3)});
    Win32HamlogTransport transport(kTestBound);
    HamlogLink link;
    RowList list;
    link.Query(transport, list);

    ASSERT_EQ(link.hamlogWindowCount(), 2);
    // Window numbers follow the enumeration order, whichever peer came first.
    const bool firstIsOne = link.hamlogWindow(0) == Handle(first->window());
    // Enumeration order depends on the desktop and not on which peer started first, so the
    // expected rows are built from the order the link found.
    const std::string one = firstIsOne ? "JA1" : "JA2";
    const std::string two = firstIsOne ? "JA2" : "JA1";
    // Builds the rows one window should give: input, selection, then at most ten records, newest
    // first. With 12 records k runs from 12 down to 3; with 3 records the k > 0 test ends it after
    // 3, 2, 1. Both windows together give 12 + 5 = 17 rows.
    auto rowsOf = [](int window, const std::string& prefix) {
        const int newest = prefix == "JA1" ? 12 : 3;
        std::vector<std::pair<std::string, std::string>> rows{
            {std::to_string(window) + "-入力", prefix + "IN"},
            {std::to_string(window) + "-選択", prefix + "SEL"}};
        for (int k = newest; k > newest - 10 && k > 0; --k)
            rows.push_back(
                {std::to_string(window) + "-" + std::to_string(k), prefix + "R" + std::to_string(k)});
        return rows;
    };
    std::vector<std::pair<std::string, std::string>> expected = rowsOf(1, one);
    for (const auto& row : rowsOf(2, two)) expected.push_back(row);

    std::vector<std::pair<std::string, std::string>> actual;
    for (std::size_t i = 0; i < list.captions.size(); ++i)
        actual.push_back({list.captions[i], list.fields[i][0]});
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(list.selected, 0);
    // Field 12 holds the remarks text from DataFile, so this also follows Japanese text from the
    // peer through the transport and the link.
    EXPECT_EQ(Cp932ToUtf8(list.fields[0][12]), "□13埼玉県-07,ABC 移動");
}

// The size limit belongs to the link, not to the transport: a direct Send delivers all 1022 bytes,
// while a Query over the same transport uses nothing from that peer. Two peers, one on each side
// of the limit, show that the drop does not affect the other window's rows.
TEST_F(Win32TransportTest, AnswerOf1021BytesIsUsedAnd1022BytesIsDropped) {
    auto exact = StartPeer({"--data", DataFile("JA1", 1), "--answer-bytes", "1021"});
    auto over = StartPeer({"--data", DataFile("JA2", 1), "--answer-bytes", "1022"});
    Win32HamlogTransport transport(kTestBound);
    std::string received;
    transport.Send(Handle(over->window()), kRequestSelection, {}, [&](std::string_view a) { received = a; });
    EXPECT_EQ(received.size(), 1022u);  // the transport hands the bytes on untouched

    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    const bool exactIsOne = link.hamlogWindow(0) == Handle(exact->window());
    const std::string exactNumber = exactIsOne ? "1" : "2";
    const std::string overNumber = exactIsOne ? "2" : "1";
    std::vector<std::string> exactRows;
    std::vector<std::string> overRows;
    for (std::size_t i = 0; i < list.captions.size(); ++i) {
        // rfind with position 0 only tests for a prefix; the dash is part of it, so the number is
        // compared as a whole.
        const std::string& caption = list.captions[i];
        (caption.rfind(exactNumber + "-", 0) == 0 ? exactRows : overRows)
            .push_back(caption + " " + list.fields[i][0]);
    }
    EXPECT_EQ(exactRows, (std::vector<std::string>{exactNumber + "-入力 JA1IN", exactNumber + "-選択 JA1SEL",
                                                   exactNumber + "-1 JA1R1"}));
    // Dropped answers: no input or selection row; the newest number reads as
    // 0, and record 0 does not exist, so no record row either.
    EXPECT_TRUE(overRows.empty()) << overRows.size();
}

// A silent peer must not hold up the query for long: after one timeout the link gives up on that
// window, since each further request would cost another 1.5 s. The window still counts, so the
// good peer may be number 1 or 2, and its rows must be complete either way.
TEST_F(Win32TransportTest, PeerThatNeverAnswersCostsOneBoundedWait) {
    const std::string hungLog = scratch_ + "hung.log";
    auto hung = StartPeer({"--hang", "--log", hungLog});
    auto good = StartPeer({"--data", DataFile("JA2", 2)});
    Win32HamlogTransport transport(kTestBound);

    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    ASSERT_EQ(link.hamlogWindowCount(), 2);
    const std::string goodNumber = link.hamlogWindow(0) == Handle(good->window()) ? "1" : "2";
    EXPECT_EQ(list.captions, (std::vector<std::string>{goodNumber + "-入力", goodNumber + "-選択",
                                                       goodNumber + "-2", goodNumber + "-1"}));
    // The hung peer was asked once; the link sent it nothing more.
    EXPECT_EQ(Logged(hungLog).size(), 1u);

    // Sent directly, because the query does not show the outcome itself. A timeout also has result
    // 0, just like a missing record, so only timedOut tells the two apart. It comes after the log
    // was counted, as it may add a line there.
    const SendOutcome outcome =
        transport.Send(Handle(hung->window()), kRequestSelection, {}, [](std::string_view) {});
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.result, 0);
}

TEST_F(Win32TransportTest, LateAnswerIsNotTakenForTheNextRequest) {
    // The late peer answers 2.5 s after the request, long after its bound ran
    // out, while the next request (to a slow but punctual peer) is waiting.
    auto late = StartPeer({"--data", DataFile("JA1", 1), "--delay-ms", "2500"});
    // Counted from the first request, that one gives up at 1000 ms and the second goes out. The
    // late answer is due at 2500 ms, the slow peer's at about 5000 ms, so the late one falls in
    // the middle of the second wait.
    auto slow = StartPeer({"--data", DataFile("JA2", 1), "--delay-ms", "4000"});
    Win32HamlogTransport shortBound(std::chrono::milliseconds(1000));
    // Far above the slow peer's 4 s, so that a busy machine does not turn the second request into
    // a timeout as well.
    Win32HamlogTransport longBound(std::chrono::milliseconds(20000));

    std::vector<std::string> lateAnswers;
    const SendOutcome first = shortBound.Send(Handle(late->window()), kRequestSelection, {},
                                              [&](std::string_view a) { lateAnswers.emplace_back(a); });
    EXPECT_TRUE(first.timedOut);
    EXPECT_TRUE(lateAnswers.empty());

    std::vector<std::string> answers;
    const SendOutcome second = longBound.Send(Handle(slow->window()), kRequestSelection, {},
                                              [&](std::string_view a) { answers.emplace_back(a); });
    EXPECT_EQ(second.result, 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 6), "JA2SEL");
    // Checked again because the late answer was sent only during the second request; the first
    // handler must not be called once its Send has returned.
    EXPECT_TRUE(lateAnswers.empty());
}

TEST_F(Win32TransportTest, AnswerAfterTheBoundIsNotTakenForTheNextRequestOfTheSameTransport) {
    // The order is forced through named events: the request to the late peer
    // runs out of time; then the good peer, while handling the next request,
    // first answers, then lets the late peer answer, and returns only once
    // the late peer's answer has been sent.
    SharedEvent goodAnswered;
    // Both events are declared before the peers and so are destroyed after them, which keeps the
    // names valid for as long as a peer may use them.
    SharedEvent lateAnswered;
    const std::string lateReceivers = scratch_ + "late-receivers.log";
    const std::string goodReceivers = scratch_ + "good-receivers.log";
    // The options cross over: the late peer waits for goodAnswered and then sets lateAnswered, the
    // good peer sets goodAnswered and then waits for lateAnswered. Swapping the names would leave
    // each waiting for the other.
    auto late = StartPeer({"--data", DataFile("JA1", 1), "--answer-on-event", goodAnswered.name(),
                           "--signal-event", lateAnswered.name(), "--log-receivers", lateReceivers});
    auto good = StartPeer({"--data", DataFile("JA2", 1), "--signal-event", goodAnswered.name(),
                           "--return-on-event", lateAnswered.name(), "--log-receivers", goodReceivers});
    Win32HamlogTransport transport(kTestBound);

    std::vector<std::string> lateAnswers;
    // Nothing sets goodAnswered before the second request, so this one runs out of time whatever
    // the speed of the machine.
    const SendOutcome first = transport.Send(Handle(late->window()), kRequestSelection, {},
                                             [&](std::string_view a) { lateAnswers.emplace_back(a); });
    EXPECT_TRUE(first.timedOut);
    EXPECT_EQ(first.result, 0);

    std::vector<std::string> answers;
    const SendOutcome second = transport.Send(Handle(good->window()), kRequestSelection, {},
                                              [&](std::string_view a) { answers.emplace_back(a); });
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.result, 1);
    // Without this check the test would also pass if the late answer had never been sent, and so
    // had never had a chance to be mistaken.
    EXPECT_TRUE(lateAnswered.isSet()) << "the late answer was not sent while the next request waited";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 8), "JA2SEL\r\n");
    EXPECT_TRUE(lateAnswers.empty());

    // The requests after it go on with correct answers.
    answers.clear();
    // lateAnswered is manual-reset and still set, so the good peer's wait for it ends at once and
    // this request is answered as usual.
    EXPECT_EQ(transport
                  .Send(Handle(good->window()), kRequestRecord, "1",
                        [&](std::string_view a) { answers.emplace_back(a); })
                  .result,
              1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].substr(0, 7), "JA2R1\r\n");
    EXPECT_TRUE(lateAnswers.empty());
    // The late answer was addressed to a window that no later request names.
    const std::vector<std::string> goodWindows = Logged(goodReceivers);
    // Must be an ASSERT: the next line reads element 0, which an empty log would not have.
    ASSERT_EQ(Logged(lateReceivers).size(), 1u);
    EXPECT_EQ(std::count(goodWindows.begin(), goodWindows.end(), Logged(lateReceivers)[0]), 0);
}

// Shows through the peers' logs which answer window each request named. Requests reuse one window
// as long as they are answered; after a timeout the transport moves on to a new one, so that a
// late answer to the old window cannot reach a later request.
TEST_F(Win32TransportTest, RequestsShareOneReceiverUntilOneRunsOutOfTime) {
    const std::string goodReceivers = scratch_ + "good-receivers.log";
    const std::string hungReceivers = scratch_ + "hung-receivers.log";
    auto good = StartPeer({"--data", DataFile("JA1", 12), "--log-receivers", goodReceivers});
    Win32HamlogTransport transport(kTestBound);
    constexpr int kQueries = 5;
    // Twelve rows (input, selection, ten records) take thirteen requests, as one request adds no
    // row. The log is split by this number below, so it must change along with the link's way of
    // asking.
    constexpr int kRequestsPerQuery = 13;
    // ASSERT_EQ leaves only this lambda, not the test, and needs it to return nothing. The log
    // size checked further down catches queries left out that way.
    auto runQueries = [&] {
        for (int i = 0; i < kQueries; ++i) {
            HamlogLink link;
            RowList list;
            link.Query(transport, list);
            ASSERT_EQ(list.captions.size(), 12u);
            EXPECT_EQ(list.fields[0][0], "JA1IN");
            EXPECT_EQ(list.fields[1][0], "JA1SEL");
            // Records come newest first from row 2 on: row 2 is 14 - 2 = 12, row 11 is 14 - 11 =
            // 3.
            for (int row = 2; row < 12; ++row)
                EXPECT_EQ(list.fields[row][0], "JA1R" + std::to_string(14 - row)) << "query " << i;
        }
    };
    runQueries();
    {
        // The scope ends the hung peer before the next queries. Left running, it would be found by
        // each of them and cause more timeouts, and with them more changes of window.
        auto hung = StartPeer({"--hang", "--log-receivers", hungReceivers});
        EXPECT_TRUE(
            transport.Send(Handle(hung->window()), kRequestSelection, {}, [](std::string_view) {}).timedOut);
    }
    runQueries();

    const std::vector<std::string> windows = Logged(goodReceivers);
    // Two runs of 5 queries with 13 requests each make 130 lines, the first 65 from before the
    // timeout. The slices and the [0] accesses below rely on this size.
    ASSERT_EQ(windows.size(), 2u * kQueries * kRequestsPerQuery);
    const std::vector<std::string> before(windows.begin(), windows.begin() + kQueries * kRequestsPerQuery);
    const std::vector<std::string> after(windows.begin() + kQueries * kRequestsPerQuery, windows.end());
    EXPECT_EQ(std::set<std::string>(before.begin(), before.end()).size(), 1u);
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(), 1u);
    // The request that timed out still named the old window; only the requests after it use the
    // new one.
    EXPECT_EQ(Logged(hungReceivers), std::vector<std::string>{before[0]});
    EXPECT_NE(after[0], before[0]);
}

// The shared receiver serves one request at a time on the thread that owns it. Requests from
// another thread, or from inside an answer handler, have to get a receiver of their own and leave
// the shared one usable.
TEST_F(Win32TransportTest, RequestsFromAnotherThreadOrAnAnswerHandlerAreAnswered) {
    const std::string firstReceivers = scratch_ + "first-receivers.log";
    const std::string secondReceivers = scratch_ + "second-receivers.log";
    auto first = StartPeer({"--data", DataFile("JA1", 1), "--log-receivers", firstReceivers});
    auto second = StartPeer({"--data", DataFile("JA2", 1), "--log-receivers", secondReceivers});
    Win32HamlogTransport transport(kTestBound);
    // Gives the first six bytes of the answer, such as "JA1SEL", "failed" for a timeout or another
    // result, or "none" if the request succeeded without the handler being called.
    auto ask = [&](const PeerProcess& peer) {
        std::string answer = "none";
        const SendOutcome outcome = transport.Send(Handle(peer.window()), kRequestSelection, {},
                                                   [&](std::string_view a) { answer = a; });
        return outcome.result == 1 && !outcome.timedOut ? answer.substr(0, 6) : "failed";
    };
    EXPECT_EQ(ask(*first), "JA1SEL");
    // The shared receiver belongs to this thread; another one's request must
    // not wait for an answer that only this thread could take.
    std::string fromThread;
    // join() keeps this thread from handling messages while the other one asks, so an answer sent
    // to this thread's window could not be taken.
    std::thread([&] { fromThread = ask(*second); }).join();
    EXPECT_EQ(fromThread, "JA2SEL");
    // A request made while handling another's answer.
    std::string nested;
    std::string outer = "none";
    EXPECT_EQ(transport
                  .Send(Handle(first->window()), kRequestSelection, {},
                        [&](std::string_view a) {
                            outer = a;
                            // Runs inside the outer Send, whose receiver is still busy with this
                            // answer.
                            nested = ask(*second);
                        })
                  .result,
              1);
    EXPECT_EQ(outer.substr(0, 6), "JA1SEL");
    EXPECT_EQ(nested, "JA2SEL");
    EXPECT_EQ(ask(*first), "JA1SEL");

    const std::vector<std::string> firstWindows = Logged(firstReceivers);
    // The three are the request at the start, the outer one and the one at the end; all name the
    // same window, so the nested request did not cost the shared receiver its place.
    ASSERT_EQ(firstWindows.size(), 3u);
    EXPECT_EQ(std::set<std::string>(firstWindows.begin(), firstWindows.end()).size(), 1u);
    // The second peer got the other thread's request and the nested one, and neither may name the
    // shared window.
    for (const std::string& window : Logged(secondReceivers)) EXPECT_NE(window, firstWindows[0]);
}

TEST_F(Win32TransportTest, SendToAWindowThatIsGoneFailsWithoutWaiting) {
    HWND gone = nullptr;
    {
        auto peer = StartPeer({});
        // The handle is copied out because the peer ends with this scope; after that it names no
        // window.
        gone = peer->window();
    }
    Win32HamlogTransport transport(kTestBound);
    const SendOutcome outcome = transport.Send(Handle(gone), kRequestSelection, {}, [](std::string_view) {});
    // Result 0 without timedOut: a caller can tell a closed window from a hung one.
    EXPECT_EQ(outcome.result, 0);
    EXPECT_FALSE(outcome.timedOut);
}

// As Korvex uses it: made on the window's thread, used and destroyed only on
// its Hamlog thread. That thread creates the one receiver window at its
// first request and keeps it; once interrupted, the transport sends nothing.
TEST_F(Win32TransportTest, MadeOnOneThreadServesQueriesOnAnotherUntilInterrupted) {
    const std::string receivers = scratch_ + "receivers.log";
    auto peer = StartPeer({"--data", DataFile("JA1", 12), "--log-receivers", receivers});
    // Held by unique_ptr so that the worker thread can destroy it while the variable itself stays
    // here.
    auto transport = std::make_unique<Win32HamlogTransport>(kTestBound);
    std::vector<std::size_t> rows;
    // Starts at -1, so the 0 expected at the end can only come from the query made after the
    // interrupt.
    int windowsAfterInterrupt = -1;
    std::thread([&] {
        for (int i = 0; i < 2; ++i) {
            HamlogLink link;
            RowList list;
            link.Query(*transport, list);
            rows.push_back(list.captions.size());
        }
        transport->Interrupt();
        HamlogLink link;
        RowList list;
        link.Query(*transport, list);
        windowsAfterInterrupt = link.hamlogWindowCount();
        // Destroyed on the thread that made the requests, because Windows lets only the thread
        // that created a window destroy it.
        transport.reset();
    }).join();
    EXPECT_EQ(rows, (std::vector<std::size_t>{12, 12}));
    EXPECT_EQ(windowsAfterInterrupt, 0);
    const std::vector<std::string> windows = Logged(receivers);
    // Two queries of 13 requests: the third one, made after the interrupt, added nothing to the
    // log although the peer was still running.
    ASSERT_EQ(windows.size(), 2u * 13);
    EXPECT_EQ(std::set<std::string>(windows.begin(), windows.end()).size(), 1u);
}

}  // namespace
