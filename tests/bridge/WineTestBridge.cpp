// The Linux bridge transport against Hamlog peers under Wine. Run by
// scripts/run-wine-tests.sh (X display, throw-away WINEPREFIX, KORVEX_MINGW_DIR).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "WinePeer.h"
#include "hamlog/BridgeHamlogTransport.h"
#include "hamlog/HamlogLink.h"
#include "text/Cp932Codec.h"

using namespace korvex::hamlog;
using korvex::testing::ScratchFolder;
using korvex::testing::WinePeer;
using korvex::text::Cp932ToUtf8;

namespace {

// Stands in for the reference list: keeps what a query adds, turned from CP932 into UTF-8 so that
// the tests can compare with plain literals.
class RowList : public ReferenceRowSink {
public:
    std::vector<std::string> rows;  // "caption call", UTF-8
    int selected = -1;

    void RemoveAllRows() override { rows.clear(); }
    void AddRow(const std::string& caption, const QsoRow& fields) override {
        rows.push_back(Cp932ToUtf8(caption) + " " + Cp932ToUtf8(fields[0]));
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    void SelectRow(int index) override { selected = index; }
};

BridgeOptions Options() {
    BridgeOptions options;
    options.bridgePath = korvex::testing::BridgePath();
    options.bound = std::chrono::milliseconds(1500);
    return options;
}

// The rows a peer with call signs `prefix` and records 1..newest gives as window `number`.
std::vector<std::string> RowsOf(int number, const std::string& prefix, int newest) {
    const std::string n = std::to_string(number);
    std::vector<std::string> rows{n + "-入力 " + prefix + "IN", n + "-選択 " + prefix + "SEL"};
    // At most ten records, newest first, and none below 1: newest 12 gives 12 down to 3, newest 3
    // gives 3, 2, 1. With the two fixed rows that makes 12 and 5 rows.
    for (int k = newest; k > newest - 10 && k > 0; --k)
        rows.push_back(n + "-" + std::to_string(k) + " " + prefix + "R" + std::to_string(k));
    return rows;
}

// Takes a by value, so the caller's rows stay as they are while b is appended to the copy.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A failed assertion in SetUp keeps the test body from running, so no peer is started without a
// build folder. The peers are locals of the test bodies and therefore end before scratch_ removes
// their files.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(korvex::testing::MingwBuildFolder().empty()) << "run through scripts/run-wine-tests.sh";
    }
    ScratchFolder scratch_;
};

TEST_F(BridgeTest, QueryThroughTheBridgeFillsRowsOfBothPeersAndTheBridgeStaysUp) {
    WinePeer first(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA1", 12))});
    WinePeer second(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA2", 3))});
    ASSERT_TRUE(first.ready() && second.ready());

    BridgeHamlogTransport transport(Options());
    // Link and list are new in each round while the transport is shared, so a start count of 1
    // afterwards shows that the second round used the same bridge.
    for (int query = 0; query < 2; ++query) {
        HamlogLink link;
        RowList list;
        link.Query(transport, list);
        ASSERT_EQ(link.hamlogWindowCount(), 2);
        // Either peer may be enumerated first, and the position decides the number in its
        // captions. The test finds out which came first and builds the expected rows in that
        // order.
        const bool firstIsOne = link.hamlogWindow(0) == first.window();
        const std::vector<std::string> expected = firstIsOne
                                                      ? Concat(RowsOf(1, "JA1", 12), RowsOf(2, "JA2", 3))
                                                      : Concat(RowsOf(1, "JA2", 3), RowsOf(2, "JA1", 12));
        EXPECT_EQ(list.rows, expected);
        EXPECT_EQ(list.selected, 0);
    }
    EXPECT_TRUE(transport.running());
    EXPECT_EQ(transport.starts(), 1) << "one bridge serves every query";
    // Thirteen requests per window and query.
    EXPECT_EQ(first.Requests().size(), 26u);
}

TEST_F(BridgeTest, PeerThatNeverAnswersIsAskedOnceAndTheOtherStillAnswers) {
    WinePeer hung(scratch_, {"--hang"});
    WinePeer good(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA2", 2))});
    ASSERT_TRUE(hung.ready() && good.ready());

    BridgeHamlogTransport transport(Options());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    ASSERT_EQ(link.hamlogWindowCount(), 2);
    // The hung peer still counts as a window and keeps its number, so the good one may be number 2
    // even though its rows are the only ones in the list.
    const int goodNumber = link.hamlogWindow(0) == good.window() ? 1 : 2;
    EXPECT_EQ(list.rows, RowsOf(goodNumber, "JA2", 2));
    EXPECT_EQ(hung.Requests().size(), 1u);
    EXPECT_TRUE(transport.running()) << "a hung Hamlog does not take the bridge down";
}

// Checks the limit from both sides with two peers that differ in answer length by one byte. The
// transport delivers the longer answer whole, so it is the query through HamlogLink that leaves it
// out.
TEST_F(BridgeTest, AnswerOf1022BytesIsDroppedAnd1021BytesIsUsed) {
    WinePeer over(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA1", 1)),
                             "--answer-bytes", "1022"});
    WinePeer exact(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA2", 1)),
                              "--answer-bytes", "1021"});
    ASSERT_TRUE(over.ready() && exact.ready());

    BridgeHamlogTransport transport(Options());
    std::string received;
    transport.EnumWindows([](WindowHandle) { return true; });
    // The callback gets a view, and assigning it to received copies the bytes, so they can be
    // checked after Send returns.
    EXPECT_EQ(transport.Send(over.window(), kRequestSelection, {}, [&](std::string_view a) { received = a; })
                  .result,
              1);
    EXPECT_EQ(received.size(), 1022u) << "the bridge hands the bytes on untouched";

    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    const int exactNumber = link.hamlogWindow(0) == exact.window() ? 1 : 2;
    EXPECT_EQ(list.rows, RowsOf(exactNumber, "JA2", 1));
}

TEST_F(BridgeTest, BridgeThatDiesIsStartedAgainByTheNextQuery) {
    WinePeer peer(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA1", 1))});
    ASSERT_TRUE(peer.ready());
    BridgeHamlogTransport transport(Options());
    HamlogLink link;
    RowList list;
    link.Query(transport, list);
    // Two fixed rows and one record.
    EXPECT_EQ(list.rows.size(), 3u);

    ASSERT_EQ(kill(transport.bridgeProcess(), SIGKILL), 0);
    link.Query(transport, list);  // notices the dead bridge: no window
    link.Query(transport, list);
    // The exact comparison also shows that the rows of the first query were replaced and not added
    // to.
    EXPECT_EQ(list.rows, RowsOf(1, "JA1", 1));
    EXPECT_EQ(transport.starts(), 2);
}

TEST_F(BridgeTest, BridgeEndsWithTheTransport) {
    // The process number is kept outside the block because the transport is destroyed at its end.
    // Asserting running() first makes sure that a bridge existed at all.
    pid_t bridge = -1;
    {
        BridgeHamlogTransport transport(Options());
        transport.EnumWindows([](WindowHandle) { return true; });
        ASSERT_TRUE(transport.running());
        bridge = transport.bridgeProcess();
    }
    // Signal 0 delivers nothing and just tests whether the process exists. A child that has ended
    // but was not waited for would still count as existing, so failure here also shows the
    // reaping.
    EXPECT_NE(kill(bridge, 0), 0) << "the bridge process is gone (and reaped)";
}

// One way for the bridge to be unavailable. The name becomes the last part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct MissingCase {
    const char* name;
    BridgeOptions options;
};

class BridgeMissing : public BridgeTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(BridgeMissing, ActsAsNoHamlogRunning) {
    // A working peer is running, so finding no window comes from the broken option and not from a
    // lack of Hamlog windows.
    WinePeer peer(scratch_, {"--data", korvex::testing::WinePath(scratch_.PeerData("JA1", 1))});
    ASSERT_TRUE(peer.ready());
    BridgeOptions options = GetParam().options;
    // The parameters are built before SetUp has checked the build folder, so they carry this
    // marker text and the real path is put in when the test runs.
    if (options.bridgePath == "use the real one") options.bridgePath = korvex::testing::BridgePath();
    BridgeHamlogTransport transport(options);
    HamlogLink link;
    RowList list;
    // A row from before the query must survive: a query that finds no window leaves the list alone
    // instead of emptying it.
    list.rows = {"earlier row"};
    link.Query(transport, list);
    EXPECT_EQ(link.hamlogWindowCount(), 0);
    EXPECT_EQ(list.rows, std::vector<std::string>{"earlier row"});
    EXPECT_FALSE(transport.running());
}

// Sets the three options the cases vary. Unlike Options(), it leaves bound at its default.
BridgeOptions With(std::string bridgePath, std::string wineProgram, std::string prefix) {
    BridgeOptions options;
    options.bridgePath = std::move(bridgePath);
    options.wineProgram = std::move(wineProgram);
    options.winePrefix = std::move(prefix);
    return options;
}

// Each case spoils one setting and leaves the others usable, so a failure points to the handling
// of that setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeMissing,
    ::testing::Values(
        MissingCase{"NoBridgeProgram", With("/nonexistent/korvex-hamlog-bridge.exe", "wine", "")},
        MissingCase{"NoWine", With("use the real one", "korvex-no-such-wine", "")},
        MissingCase{"PrefixThatDoesNotExist", With("use the real one", "wine", "/nonexistent/prefix")},
        MissingCase{"RelativePrefix", With("use the real one", "wine", "relative/prefix")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
