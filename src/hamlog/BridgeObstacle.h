// Why Korvex on Linux cannot reach Hamlog under Wine at all, and what the
// operator can do about it. The bridge transport gathers the facts as it
// starts the bridge; the reference list shows the message in its status line
// instead of an empty list that looks like no Hamlog running.
#pragma once

#include <string>

namespace korvex::hamlog {

enum class BridgeObstacle {
    None,               // the bridge runs and answers (whether or not any Hamlog runs)
    BridgeMissing,      // no korvex-hamlog-bridge.exe where it is looked for
    PrefixNotAbsolute,  // the settings' [Hamlog] WinePrefix is no absolute path
    PrefixMissing,      // that prefix is no existing folder
    WineMissing,        // there is no wine program to start
    BridgeNotStarted,   // wine is there, but the bridge never answered
};

struct BridgeFacts {
    std::string bridgePath;  // where the bridge is, or was looked for first
    bool bridgeFound = true;
    std::string winePrefix;       // [Hamlog] WinePrefix (UTF-8); empty: the user's default prefix
    bool winePrefixFound = true;  // winePrefix names an existing folder
    std::string settingsPath;     // the settings file that holds WinePrefix (UTF-8), for the message
    bool wineFound = true;        // starting wine did not fail for want of the program
    bool bridgeAnswered = true;   // the bridge started under wine answered its first request
};

// The first obstacle in this order: the bridge, the prefix's form, the
// prefix's folder, wine, the bridge's first answer. (The first three are
// known before wine is started, the last two only after.)
BridgeObstacle FindBridgeObstacle(const BridgeFacts& facts);

// The operator's message for the facts' obstacle (code page 932): what is
// missing and what to install or set; empty when there is none.
std::string BridgeObstacleMessage(const BridgeFacts& facts);

}  // namespace korvex::hamlog
