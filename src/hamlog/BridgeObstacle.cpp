/*
 * Reduces the gathered facts to one obstacle and words it for the operator. The choice stops at
 * the first fact that fails, and the message is then built from the same facts, so its paths match
 * the obstacle it names. Nothing here looks at the disk or keeps state: the answer is only as
 * current as the facts passed in.
 */
#include "hamlog/BridgeObstacle.h"

#include "text/Cp932Codec.h"

namespace korvex::hamlog {

namespace {

// The settings file and its line, as the operator is to find them.
std::string PrefixLine(const BridgeFacts& facts) {
    const std::string file =
        facts.settingsPath.empty() ? "設定ファイルの" : "設定ファイル " + facts.settingsPath + " の";
    return file + " [Hamlog] WinePrefix=" + facts.winePrefix;
}

constexpr const char* kSetPrefix =
    "Hamlog の入っている Wine プレフィックスのフォルダを絶対パスで書くか、この行を消してください"
    "（消すと既定のプレフィックスを使います）。";

// UTF-8 here, converted to code page 932 when the message is made.
std::string MessageUtf8(BridgeObstacle obstacle, const BridgeFacts& facts) {
    switch (obstacle) {
        case BridgeObstacle::None:
            return {};
        case BridgeObstacle::BridgeMissing:
            return "Hamlog につなぐプログラム korvex-hamlog-bridge.exe がありません（" + facts.bridgePath +
                   "）。Korvex のパッケージを入れ直すか、ビルドするときは mingw-w64（Debian のパッケージ "
                   "g++-mingw-w64-x86-64）を入れてビルドし直してください。";
        case BridgeObstacle::PrefixNotAbsolute:
            return PrefixLine(facts) + " は絶対パスではありません。" + kSetPrefix;
        case BridgeObstacle::PrefixMissing:
            return PrefixLine(facts) + " のフォルダがありません。" + kSetPrefix;
        case BridgeObstacle::WineMissing:
            return "Wine が入っていません。Hamlog を参照するには Wine を入れてください"
                   "（Debian: sudo apt-get install wine）。";
        case BridgeObstacle::BridgeNotStarted:
            return "Wine で korvex-hamlog-bridge.exe を起動できませんでした。端末で「wine " +
                   facts.bridgePath + "」を実行して、Wine のエラーを確かめてください。";
    }
    // Reached only by a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return {};
}

}  // namespace

BridgeObstacle FindBridgeObstacle(const BridgeFacts& facts) {
    if (!facts.bridgeFound) return BridgeObstacle::BridgeMissing;
    // An empty prefix passes both checks. A relative one is refused for its form, even if such a
    // folder exists.
    if (!facts.winePrefix.empty()) {
        if (facts.winePrefix.front() != '/') return BridgeObstacle::PrefixNotAbsolute;
        if (!facts.winePrefixFound) return BridgeObstacle::PrefixMissing;
    }
    // These two facts start out true, so before any start the file checks alone decide.
    if (!facts.wineFound) return BridgeObstacle::WineMissing;
    if (!facts.bridgeAnswered) return BridgeObstacle::BridgeNotStarted;
    return BridgeObstacle::None;
}

std::string BridgeObstacleMessage(const BridgeFacts& facts) {
    return text::Utf8ToCp932(MessageUtf8(FindBridgeObstacle(facts), facts));
}

}  // namespace korvex::hamlog
