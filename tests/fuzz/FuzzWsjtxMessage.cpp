// WSJT-X's UDP messages from any local program, and the table of programs
// heard.
//
// Input: any bytes. They are read as one datagram, and as a run of messages
// (sender, kind, Status fields, time of arrival) taken into a table.
//
// Promises checked: a datagram decodes, if at all, to a Status whose
// frequency is a radio frequency and whose DX call is a call sign, which the
// entry gets as "<kHz>.<digit>", "WS" or nothing, and the call in upper
// case; no cut of a datagram reads differently from the whole (it reads the
// same or not at all); the table never holds more than its bound, chooses
// only while a program was heard, and gives the newest Status when a Status
// was the last message.
#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>

#include "FuzzSupport.h"
#include "rig/WsjtxMessage.h"
#include "rig/WsjtxStation.h"
#include "text/Cp932.h"

using namespace korvex::rig;

namespace {

bool SameStatus(const WsjtxStatus& a, const WsjtxStatus& b) {
    return a.dialFrequencyHz == b.dialFrequencyHz && a.mode == b.mode && a.dxCall == b.dxCall;
}

bool SameMessage(const WsjtxMessage& a, const WsjtxMessage& b) {
    return a.kind == b.kind && a.id == b.id &&
           (a.kind != WsjtxMessage::Kind::Status || SameStatus(a.status, b.status));
}

bool IsKilohertzText(const std::string& text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 2 != text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != dot && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

void CheckDatagram(std::string_view datagram) {
    const auto message = DecodeWsjtxMessage(datagram);
    if (!message) return;
    if (message->kind == WsjtxMessage::Kind::Status) {
        const WsjtxStatus& status = message->status;
        KORVEX_FUZZ_CHECK(status.dialFrequencyHz > 0 && status.dialFrequencyHz <= 1'000'000'000'000ULL);
        KORVEX_FUZZ_CHECK(status.dxCall.size() <= kWsjtxLongestCall);
        for (char c : status.dxCall) KORVEX_FUZZ_CHECK(c > ' ' && c < 0x7f);
        const WsjtxStation station = StationFromStatus(status);
        KORVEX_FUZZ_CHECK(IsKilohertzText(station.frequencyKhz));
        KORVEX_FUZZ_CHECK(station.modeItem.empty() || station.modeItem == "WS");
        KORVEX_FUZZ_CHECK(station.callSign == korvex::text::UpperAscii(status.dxCall));
    }
    // Every cut of a datagram of a usual size; about 500 cuts of a longer one.
    const std::size_t step = datagram.size() / 512 + 1;
    for (std::size_t cut = 0; cut < datagram.size(); cut += step) {
        const auto part = DecodeWsjtxMessage(datagram.substr(0, cut));
        KORVEX_FUZZ_CHECK(!part || SameMessage(*part, *message));
    }
}

void CheckTable(FuzzedDataProvider& in) {
    WsjtxPrograms programs;
    WsjtxTime now{};
    for (int i = 0; i < 64 && in.remaining_bytes() > 0; ++i) {
        WsjtxMessage message;
        // Twenty senders, more than the table keeps.
        message.id = std::string(1, static_cast<char>('A' + in.ConsumeIntegralInRange(0, 19)));
        message.kind = in.PickValueInArray({WsjtxMessage::Kind::Heartbeat, WsjtxMessage::Kind::Status,
                                            WsjtxMessage::Kind::Close, WsjtxMessage::Kind::Other});
        message.status.dialFrequencyHz =
            in.ConsumeIntegralInRange<unsigned long long>(1, 1'000'000'000'000ULL);
        message.status.mode = in.ConsumeRandomLengthString(8);
        // Up to 40 seconds on, or back (a clock set back).
        now += std::chrono::milliseconds(in.ConsumeIntegralInRange(-5000, 40000));
        programs.Take(message, now);

        KORVEX_FUZZ_CHECK(programs.size() <= WsjtxPrograms::kMostPrograms);
        KORVEX_FUZZ_CHECK(programs.LastHeard() == now);
        const auto later = now + std::chrono::milliseconds(in.ConsumeIntegralInRange(0, 60000));
        const auto chosen = programs.Choose(later);
        KORVEX_FUZZ_CHECK(!chosen || programs.HeardWithin(later));
        if (message.kind == WsjtxMessage::Kind::Status) {
            const auto newest = programs.Choose(now);
            KORVEX_FUZZ_CHECK(newest && SameStatus(*newest, message.status));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckDatagram(korvex::fuzz::AsText(data, size));
    FuzzedDataProvider in(data, size);
    CheckTable(in);
    return 0;
}
