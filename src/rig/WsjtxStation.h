// The station to take from WSJT-X or JTDX: which of the programs heard on the
// UDP port speaks for the operator at a press of the button, what the entry
// takes from its Status, and the messages when there is nothing to take.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rig/RigSettings.h"
#include "rig/WsjtxMessage.h"

namespace korvex::rig {

// Arrivals and freshness run on the monotonic clock: a wall clock set back or
// forward must not make a station heard seconds ago stale, or a stale one
// fresh. Only what is shown to the operator is a time of day.
using WsjtxTime = std::chrono::steady_clock::time_point;
using WsjtxClock = std::function<WsjtxTime()>;
using WsjtxWallClock = std::function<std::chrono::system_clock::time_point()>;

// A program counts as running while its last message (of any kind; both send
// a heartbeat every 15 seconds) is at most this old.
inline constexpr std::chrono::seconds kWsjtxHeardWithin{30};

// The programs heard, each by its Id with its latest Status and the time of
// its last message. A Close forgets its program. At most kMostPrograms are
// kept (the port is open to any local program): a new Id beyond them pushes
// out the one heard longest ago.
class WsjtxPrograms {
public:
    static constexpr std::size_t kMostPrograms = 16;

    void Take(const WsjtxMessage& message, WsjtxTime arrival);

    // The latest Status of the program whose message came last among those
    // heard within kWsjtxHeardWithin of `now` that have sent a Status;
    // nothing when there is none.
    std::optional<WsjtxStatus> Choose(WsjtxTime now) const;
    // True when any program was heard within kWsjtxHeardWithin of `now`.
    bool HeardWithin(WsjtxTime now) const;
    // When the last message of any program came; nothing before the first.
    std::optional<WsjtxTime> LastHeard() const { return lastHeard_; }
    std::size_t size() const { return programs_.size(); }

private:
    struct Program {
        std::string id;
        std::optional<WsjtxStatus> status;
        WsjtxTime lastHeard;
        unsigned long long order = 0;  // of its last message among all taken
    };

    static bool Recent(const Program& program, WsjtxTime now);

    std::vector<Program> programs_;
    std::optional<WsjtxTime> lastHeard_;
    unsigned long long taken_ = 0;
};

// What the entry takes from a Status, in code page 932.
struct WsjtxStation {
    std::string callSign;      // the DX call in upper case; empty: the call field stays
    std::string frequencyKhz;  // the dial frequency, "7074.0"
    std::string modeItem;      // "WS", or empty: the mode stays
};

// "WS" for the weak-signal modes (FT8, FT4, JT65, JT9, JT4, Q65, MSK144,
// FST4, FST4W, WSPR, and the dual JT9+JT65), in any letter case; nothing
// for the others (Echo, FreqCal, ...), which the mode list has no item for.
std::optional<std::string_view> ModeItemForDigitalMode(std::string_view mode);

// The dial frequency is taken as it is: a spot of these modes gives the
// frequency everyone tunes to, not the audio offset within it.
WsjtxStation StationFromStatus(const WsjtxStatus& status);

// The address the listener hears on: "127.0.0.1:2237" or "239.255.0.1:2237".
std::string WsjtxListeningAddress(const RigSettings& settings);

// Code page 932 messages for the operator. `sinceText` is the time of the
// last message heard, or of the start of listening ("21:03:15").
std::string WsjtxNothingHeardMessage(const RigSettings& settings, std::string_view sinceText);
std::string WsjtxNoStatusYetMessage(const RigSettings& settings);
// `detail` (code page 932) is why the socket could not listen.
std::string WsjtxCannotListenMessage(const RigSettings& settings, std::string_view detail);

}  // namespace korvex::rig
