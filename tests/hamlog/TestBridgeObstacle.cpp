// Why the link to Hamlog under Wine cannot run at all: the rule over the
// facts, its messages, and the bridge transport finding the facts (with
// stand-ins for wine; no Wine is needed).
#include "hamlog/BridgeObstacle.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "hamlog/BridgeHamlogTransport.h"
#include "text/Cp932Codec.h"

namespace korvex::hamlog {
namespace {

using text::Cp932ToUtf8;

// Only the paths are filled in. The found and answered flags keep the defaults of BridgeFacts, so
// those defaults have to mean that nothing is wrong, or the "working" case below fails.
BridgeFacts Working() {
    BridgeFacts facts;
    facts.bridgePath = "/usr/lib/korvex/korvex-hamlog-bridge.exe";
    facts.settingsPath = "/home/op/.config/Korvex/korvex.ini";
    return facts;
}

// The change is a plain function pointer, so the lambdas in the table cannot capture anything. The
// name becomes the end of the test's name, which GoogleTest restricts to letters, digits and
// underscores, without duplicates.
struct ObstacleCase {
    const char* name;
    void (*change)(BridgeFacts&);
    BridgeObstacle expected;
};

class ObstacleRule : public ::testing::TestWithParam<ObstacleCase> {};

// Checks the rule and the message on the same facts, so that the two cannot drift apart: the
// message must be empty exactly when the expected obstacle is None.
TEST_P(ObstacleRule, FirstObstacleWins) {
    BridgeFacts facts = Working();
    GetParam().change(facts);
    EXPECT_EQ(FindBridgeObstacle(facts), GetParam().expected);
    EXPECT_EQ(BridgeObstacleMessage(facts).empty(), GetParam().expected == BridgeObstacle::None);
}

// Each case starts from Working() and changes it. The cases with several faults at once fix the
// order of the rule: bridge file, then prefix, then Wine, then the missing answer. A new obstacle
// needs a case here that pins its place in that order.
INSTANTIATE_TEST_SUITE_P(
    Facts, ObstacleRule,
    ::testing::Values(ObstacleCase{"working", [](BridgeFacts&) {}, BridgeObstacle::None},
                      ObstacleCase{"defaultPrefixNeedsNoFolderCheck",
                                   [](BridgeFacts& f) { f.winePrefixFound = false; }, BridgeObstacle::None},
                      ObstacleCase{"existingPrefix",
                                   [](BridgeFacts& f) { f.winePrefix = "/home/op/.wine-hamlog"; },
                                   BridgeObstacle::None},
                      ObstacleCase{"bridgeMissing", [](BridgeFacts& f) { f.bridgeFound = false; },
                                   BridgeObstacle::BridgeMissing},
                      ObstacleCase{"bridgeBeforeEverythingElse",
                                   [](BridgeFacts& f) {
                                       // Everything is wrong at once, so another result than
                                       // BridgeMissing would show that the bridge file is no
                                       // longer looked at first.
                                       f.bridgeFound = false;
                                       f.winePrefix = "/gone";
                                       f.winePrefixFound = false;
                                       f.wineFound = false;
                                       f.bridgeAnswered = false;
                                   },
                                   BridgeObstacle::BridgeMissing},
                      ObstacleCase{"relativePrefix",
                                   [](BridgeFacts& f) {
                                       // The folder counts as found here, so the path itself has
                                       // to be judged: a relative prefix is refused even if it
                                       // happens to exist.
                                       f.winePrefix = ".wine-hamlog";
                                       f.winePrefixFound = true;  // relative to wherever Korvex was started
                                   },
                                   BridgeObstacle::PrefixNotAbsolute},
                      ObstacleCase{"prefixGone",
                                   [](BridgeFacts& f) {
                                       // Wine is missing as well, which shows that the prefix is
                                       // reported ahead of it.
                                       f.winePrefix = "/home/op/.wine-hamlog";
                                       f.winePrefixFound = false;
                                       f.wineFound = false;
                                   },
                                   BridgeObstacle::PrefixMissing},
                      ObstacleCase{"wineMissing",
                                   [](BridgeFacts& f) {
                                       // Without Wine the bridge cannot have answered either, so
                                       // both flags are off; the cause must be reported, not its
                                       // consequence.
                                       f.wineFound = false;
                                       f.bridgeAnswered = false;
                                   },
                                   BridgeObstacle::WineMissing},
                      ObstacleCase{"bridgeNeverAnswered", [](BridgeFacts& f) { f.bridgeAnswered = false; },
                                   BridgeObstacle::BridgeNotStarted}),
    [](const ::testing::TestParamInfo<ObstacleCase>& info) { return std::string(info.param.name); });

// What each message must tell the operator: what to install or set, where.
TEST(ObstacleMessage, NamesWhatToInstallOrSet) {
    // The messages are in code page 932 and the literals here in UTF-8, hence the conversion
    // before each search. Mostly fragments are compared, so the wording around them may change.
    BridgeFacts facts = Working();
    facts.wineFound = false;
    std::string message = Cp932ToUtf8(BridgeObstacleMessage(facts));
    EXPECT_NE(message.find("Wine が入っていません"), std::string::npos) << message;
    EXPECT_NE(message.find("sudo apt-get install wine"), std::string::npos) << message;

    facts = Working();
    facts.bridgeFound = false;
    message = Cp932ToUtf8(BridgeObstacleMessage(facts));
    EXPECT_NE(
        message.find("korvex-hamlog-bridge.exe がありません（/usr/lib/korvex/korvex-hamlog-bridge.exe）"),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("g++-mingw-w64-x86-64"), std::string::npos) << message;

    facts = Working();
    // The katakana in the folder's name show that a path outside ASCII survives the way into code
    // page 932 and back.
    facts.winePrefix = "/home/op/.wine-ハムログ";
    facts.winePrefixFound = false;
    message = Cp932ToUtf8(BridgeObstacleMessage(facts));
    // With position 0, rfind can match at the very start or not at all, so this tests how the
    // message begins.
    EXPECT_EQ(message.rfind("設定ファイル /home/op/.config/Korvex/korvex.ini の [Hamlog] "
                            "WinePrefix=/home/op/.wine-ハムログ のフォルダがありません。",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find("絶対パスで書くか、この行を消してください"), std::string::npos) << message;

    // The folder still counts as not found from the block above, yet the message must complain
    // about the relative path. The empty settings path shows that the sentence also reads well
    // without a file name.
    facts.winePrefix = "wine-hamlog";
    facts.settingsPath.clear();
    message = Cp932ToUtf8(BridgeObstacleMessage(facts));
    EXPECT_EQ(message.rfind("設定ファイルの [Hamlog] WinePrefix=wine-hamlog は絶対パスではありません。", 0),
              0u)
        << message;

    facts = Working();
    facts.bridgeAnswered = false;
    message = Cp932ToUtf8(BridgeObstacleMessage(facts));
    EXPECT_NE(message.find("端末で「wine /usr/lib/korvex/korvex-hamlog-bridge.exe」を実行"),
              std::string::npos)
        << message;
}

// The transport finds the facts itself: stand-ins for the bridge (any file)
// and for wine (a missing program, one that ends at once, one that hangs).
class TransportFacts : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real name in place of the X characters. Each
        // test gets a folder of its own this way.
        char pattern[] = "/tmp/korvex-obstacle.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        options_.bridgePath = folder_ + "/korvex-hamlog-bridge.exe";
        std::ofstream(options_.bridgePath) << "MZ";
        options_.settingsPath = folder_ + "/korvex.ini";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The obstacle's message after one enumeration, which must find nothing.
    std::string MessageAfterEnumeration(BridgeHamlogTransport& transport) {
        // The enumeration has to come before WhyUnreachable(), as it is what makes the transport
        // look at the facts and, if they allow it, start the program. Afterwards no bridge may be
        // left running.
        int visited = 0;
        transport.EnumWindows([&](WindowHandle) {
            ++visited;
            return true;
        });
        EXPECT_EQ(visited, 0);
        EXPECT_FALSE(transport.running());
        return transport.WhyUnreachable();
    }
    // Builds the message from the facts the transport ought to find, with the paths taken from
    // options_. Call it after options_ has its final values, or the paths in the two messages
    // differ.
    std::string Expected(void (*change)(BridgeFacts&)) {
        BridgeFacts facts;
        facts.bridgePath = options_.bridgePath;
        facts.winePrefix = options_.winePrefix;
        facts.settingsPath = options_.settingsPath;
        change(facts);
        return BridgeObstacleMessage(facts);
    }

    std::string folder_;
    BridgeOptions options_;
};

TEST_F(TransportFacts, WineNotInstalled) {
    // One bare program name and one full path, as a program can be named either way.
    for (const std::string wine : {"korvex-test-no-such-wine", "/nonexistent/bin/wine"}) {
        options_.wineProgram = wine;
        BridgeHamlogTransport transport(options_);
        EXPECT_EQ(MessageAfterEnumeration(transport), Expected([](BridgeFacts& f) { f.wineFound = false; }))
            << wine;
        // The missing program must be noticed beforehand, without counting a start.
        EXPECT_EQ(transport.starts(), 0);
    }
}

TEST_F(TransportFacts, BridgeMissing) {
    options_.bridgePath = folder_ + "/elsewhere/korvex-hamlog-bridge.exe";
    // A program that exists, so that the bridge's path is the one thing wrong.
    options_.wineProgram = "/bin/true";
    BridgeHamlogTransport transport(options_);
    EXPECT_EQ(MessageAfterEnumeration(transport), Expected([](BridgeFacts& f) { f.bridgeFound = false; }));
    EXPECT_EQ(transport.starts(), 0);
}

TEST_F(TransportFacts, PrefixGoneOrRelative) {
    options_.wineProgram = "/bin/true";
    options_.winePrefix = folder_ + "/gone";
    {
        // The scope ends this transport before the options change and the second one is built.
        BridgeHamlogTransport transport(options_);
        EXPECT_EQ(MessageAfterEnumeration(transport),
                  Expected([](BridgeFacts& f) { f.winePrefixFound = false; }));
        EXPECT_EQ(transport.starts(), 0);
    }
    // The same flag is off as above, but Expected() copies the relative prefix too, so the message
    // compared is the one about a path that is not absolute.
    options_.winePrefix = "gone";
    BridgeHamlogTransport transport(options_);
    EXPECT_EQ(MessageAfterEnumeration(transport),
              Expected([](BridgeFacts& f) { f.winePrefixFound = false; }));
}

TEST_F(TransportFacts, WineThatEndsAtOnce) {
    // This program starts and exits without writing anything, so Wine counts as found and the
    // bridge as never having answered. The prefix is an existing folder, to get past that check.
    options_.wineProgram = "/bin/true";
    options_.winePrefix = folder_;
    BridgeHamlogTransport transport(options_);
    EXPECT_EQ(MessageAfterEnumeration(transport), Expected([](BridgeFacts& f) { f.bridgeAnswered = false; }));
    // One start: a program that ends at once is not tried again within the same enumeration.
    EXPECT_EQ(transport.starts(), 1);
}

// A wine that never answers: Interrupt() from another thread ends the wait
// for the first answer (allowed ten minutes here), which says nothing about
// Wine, and nothing is started afterwards.
TEST_F(TransportFacts, InterruptEndsTheWaitForTheFirstAnswer) {
    const std::string started = folder_ + "/started";
    options_.wineProgram = folder_ + "/hanging-wine";
    // The script leaves a file as a sign that it runs. With exec, sleep takes over the shell's
    // process, so ending that process leaves no sleep behind. The temporary stream closes the file
    // at the end of the statement, before it is run.
    std::ofstream(options_.wineProgram) << "#!/bin/sh\n: > '" << started << "'\nexec sleep 600\n";
    ASSERT_EQ(chmod(options_.wineProgram.c_str(), 0755), 0);
    // Far longer than the test should take, so that the wait cannot run out by itself and be
    // mistaken for the interrupt.
    options_.startWait = std::chrono::minutes(10);
    BridgeHamlogTransport transport(options_);

    // Bounded, so that a stand-in that cannot run fails the test instead of
    // hanging it: the interrupt then comes after a minute all the same.
    std::thread interrupter([&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Interrupting before the program runs would miss the wait under test, and the count of
        // starts could then be 0.
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        transport.Interrupt();
    });
    // Must not be a fatal assertion: returning before the join would destroy a joinable thread,
    // which terminates the whole test program.
    EXPECT_EQ(MessageAfterEnumeration(transport), "");
    interrupter.join();
    EXPECT_TRUE(std::filesystem::exists(started)) << "the stand-in for wine never ran";
    EXPECT_EQ(transport.starts(), 1);
    // A second enumeration after the interrupt returns with nothing found, still gives no message,
    // and leaves the count of starts at 1.
    EXPECT_EQ(MessageAfterEnumeration(transport), "");
    EXPECT_EQ(transport.starts(), 1);
    EXPECT_EQ(transport.Send(1, kRequestSelection, {}, [](std::string_view) {}).result, 0);
}

}  // namespace
}  // namespace korvex::hamlog
