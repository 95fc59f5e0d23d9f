/*
 * Keeps a bounded table of the programs heard, picks the Status to use from it, and builds the
 * texts for the entry and the operator. Take stamps a program's record with the arrival time and a
 * running number; Choose uses the time to rule records out and the number to rank those left.
 * StationFromStatus then turns the chosen Status into entry texts. The operator messages are
 * joined from code page 932 pieces, so each Japanese literal passes through Utf8ToCp932 first.
 */
#include "rig/WsjtxStation.h"

#include <algorithm>
#include <array>

#include "rig/RigFrequency.h"
#include "rig/RigNetworkAddress.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {

namespace {

constexpr std::array<std::string_view, 11> kWeakSignalModes = {
    "FT8", "FT4", "JT65", "JT9", "JT4", "Q65", "MSK144", "FST4", "FST4W", "WSPR", "JT9+JT65",
};
constexpr std::string_view kWeakSignalItem = "WS";

constexpr const char* kUnicastAddress = "127.0.0.1";

// UTF-8 here, converted to code page 932 when a message is made.
constexpr const char* kSettingsHint =
    "WSJT-X / JTDX の Settings > Reporting > UDP Server をこの受信先に合わせてください。";

std::string AddressLine(const RigSettings& settings) {
    return text::Utf8ToCp932("受信先: UDP ") + WsjtxListeningAddress(settings);
}

}  // namespace

// The limit itself still counts: a program last heard exactly 30 seconds before now is recent.
bool WsjtxPrograms::Recent(const Program& program, WsjtxTime now) {
    return now - program.lastHeard <= kWsjtxHeardWithin;
}

void WsjtxPrograms::Take(const WsjtxMessage& message, WsjtxTime arrival) {
    // Set before the kind is looked at, so a Close moves this time too, and it outlives the
    // records it came from.
    lastHeard_ = arrival;
    auto program = std::find_if(programs_.begin(), programs_.end(),
                                [&](const Program& known) { return known.id == message.id; });
    if (message.kind == WsjtxMessage::Kind::Close) {
        if (program != programs_.end()) programs_.erase(program);
        return;
    }
    if (program == programs_.end()) {
        if (programs_.size() >= kMostPrograms) {
            // The smallest order belongs to the program silent longest. Arrival times could tie,
            // but order numbers differ. Erasing before the insertion keeps the table at 16 or
            // fewer.
            programs_.erase(
                std::min_element(programs_.begin(), programs_.end(),
                                 [](const Program& a, const Program& b) { return a.order < b.order; }));
        }
        programs_.push_back({message.id, std::nullopt, arrival, 0});
        // The insertion may move the vector's storage, so the iterator is taken anew.
        program = programs_.end() - 1;
    }
    program->lastHeard = arrival;
    program->order = ++taken_;
    // Other kinds leave the stored Status alone, so an old one stays eligible while heartbeats
    // keep its program recent.
    if (message.kind == WsjtxMessage::Kind::Status) program->status = message.status;
}

std::optional<WsjtxStatus> WsjtxPrograms::Choose(WsjtxTime now) const {
    const Program* chosen = nullptr;
    for (const Program& program : programs_) {
        if (!program.status || !Recent(program, now)) continue;
        // If A's Status is message 5, B's is 6 and A's heartbeat is 7, A's Status is chosen.
        if (chosen == nullptr || program.order > chosen->order) chosen = &program;
    }
    if (chosen == nullptr) return std::nullopt;
    return chosen->status;
}

bool WsjtxPrograms::HeardWithin(WsjtxTime now) const {
    return std::any_of(programs_.begin(), programs_.end(),
                       [&](const Program& program) { return Recent(program, now); });
}

std::optional<std::string_view> ModeItemForDigitalMode(std::string_view mode) {
    const std::string upper = text::UpperAscii(mode);
    for (std::string_view weakSignal : kWeakSignalModes) {
        // Whole names are compared, so FST4W needs its own item beside FST4.
        if (upper == weakSignal) return kWeakSignalItem;
    }
    return std::nullopt;
}

WsjtxStation StationFromStatus(const WsjtxStatus& status) {
    WsjtxStation station;
    station.callSign = text::UpperAscii(status.dxCall);
    station.frequencyKhz = KilohertzText(static_cast<long long>(status.dialFrequencyHz));
    if (const auto item = ModeItemForDigitalMode(status.mode)) station.modeItem = std::string(*item);
    return station;
}

std::string WsjtxListeningAddress(const RigSettings& settings) {
    const std::string host = settings.udpGroup.empty() ? std::string(kUnicastAddress) : settings.udpGroup;
    return FormatNetworkAddress({host, settings.udpPort});
}

std::string WsjtxNothingHeardMessage(const RigSettings& settings, std::string_view sinceText) {
    using text::Utf8ToCp932;
    return Utf8ToCp932("WSJT-X / JTDX から ") + std::string(sinceText) +
           Utf8ToCp932(" 以降なにも届いていません。") + "\n" + AddressLine(settings) + "\n" +
           Utf8ToCp932(kSettingsHint);
}

std::string WsjtxNoStatusYetMessage(const RigSettings& settings) {
    using text::Utf8ToCp932;
    return Utf8ToCp932("WSJT-X / JTDX から運用状態 (Status) がまだ届いていません。") + "\n" +
           AddressLine(settings) + "\n" + Utf8ToCp932("次の受信周期のあとでもう一度押してください。");
}

std::string WsjtxCannotListenMessage(const RigSettings& settings, std::string_view detail) {
    using text::Utf8ToCp932;
    std::string message =
        Utf8ToCp932("WSJT-X / JTDX の受信を始められません。") + "\n" + AddressLine(settings);
    // An empty detail adds no line break, so the message then ends with the address line.
    if (!detail.empty()) {
        message += "\n";
        message += detail;
    }
    return message;
}

}  // namespace korvex::rig
