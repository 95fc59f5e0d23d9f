// The Win32 transport against real peer processes (korvex-hamlog-peer).
#include <gtest/gtest.h>
#include "hamlog/WindowsApi.h"

#include <fstream>
#include <memory>
#include <string>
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

class RowList : public ReferenceRowSink {
public:
    std::vector<std::string> captions;  // UTF-8
    std::vector<QsoRow> fields;
    int selected = -1;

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

std::string PeerPath() { return korvex::tools::ProgramFolder() + "..\\..\\tools\\korvex-hamlog-peer.exe"; }

class Win32TransportTest : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = korvex::tools::MakeScratchFolder(); }

    // A QSO data file for a peer whose call signs start with `prefix`:
    // input window, selection, and records 1 to `records`.
    std::string DataFile(const std::string& prefix, int records) {
        const std::string path = scratch_ + prefix + ".txt";
        korvex::tools::WritePeerData(path, prefix, records, "□13埼玉県-07,ABC 移動");
        return path;
    }

    std::unique_ptr<PeerProcess> StartPeer(std::vector<std::string> options) {
        auto peer = std::make_unique<PeerProcess>(PeerPath(), options, scratch_);
        EXPECT_TRUE(peer->ready()) << "the peer did not start: " << PeerPath();
        return peer;
    }

    // The requests a peer logged, one line each ("100077 5").
    std::vector<std::string> Logged(const std::string& logFile) {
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
    transport.EnumWindows([&](WindowHandle) { return ++visits < 1; });
    EXPECT_EQ(visits, 1);
}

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
    EXPECT_EQ(answers[0].substr(0, 9), "JA1R12\r\n2");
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
    const std::string one = firstIsOne ? "JA1" : "JA2";
    const std::string two = firstIsOne ? "JA2" : "JA1";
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
    EXPECT_EQ(Cp932ToUtf8(list.fields[0][12]), "□13埼玉県-07,ABC 移動");
}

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

    const SendOutcome outcome =
        transport.Send(Handle(hung->window()), kRequestSelection, {}, [](std::string_view) {});
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.result, 0);
}

TEST_F(Win32TransportTest, LateAnswerIsNotTakenForTheNextRequest) {
    // The late peer answers 2.5 s after the request, long after its bound ran
    // out, while the next request (to a slow but punctual peer) is waiting.
    auto late = StartPeer({"--data", DataFile("JA1", 1), "--delay-ms", "2500"});
    auto slow = StartPeer({"--data", DataFile("JA2", 1), "--delay-ms", "4000"});
    Win32HamlogTransport shortBound(std::chrono::milliseconds(1000));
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
    EXPECT_TRUE(lateAnswers.empty());
}

TEST_F(Win32TransportTest, SendToAWindowThatIsGoneFailsWithoutWaiting) {
    HWND gone = nullptr;
    {
        auto peer = StartPeer({});
        gone = peer->window();
    }
    Win32HamlogTransport transport(kTestBound);
    const SendOutcome outcome = transport.Send(Handle(gone), kRequestSelection, {}, [](std::string_view) {});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_FALSE(outcome.timedOut);
}

}  // namespace
