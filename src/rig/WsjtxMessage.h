// The messages that WSJT-X and JTDX send over UDP to the programs listening
// beside them (loggers, alert and spotting tools). A datagram holds one
// message: the magic number 0xadbccbda, the schema number, the message type
// and the sending program's Id, then the type's fields, all big-endian in
// Qt's data-stream encoding (a text is a 32-bit byte count, 0xffffffff for a
// null text, then its UTF-8 bytes).
//
// Only what the "リグ" button needs is read: which program sent a message,
// and of a Status its dial frequency, mode and DX call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvex::rig {

inline constexpr std::uint32_t kWsjtxMagic = 0xadbccbda;

// The message types this program tells apart; every other type only says
// that its program is there.
enum class WsjtxMessageType : std::uint32_t {
    Heartbeat = 0,
    Status = 1,
    Close = 6,
};

struct WsjtxStatus {
    unsigned long long dialFrequencyHz = 0;  // positive, at most 1 THz
    std::string mode;                        // as the program names it: "FT8", "JT65", "Echo", ... (UTF-8)
    std::string dxCall;                      // printable ASCII without blanks, or empty
};

struct WsjtxMessage {
    enum class Kind { Heartbeat, Status, Close, Other };
    Kind kind = Kind::Other;
    std::string id;      // the sending program's key, its bytes as sent
    WsjtxStatus status;  // for Kind::Status
};

// The longest DX call taken; longer ones are no call sign.
inline constexpr std::size_t kWsjtxLongestCall = 32;

// The message in `datagram`, or nothing when the datagram is none that this
// program reads: too short, another magic number, a schema other than 2 or 3,
// a text whose byte count runs past the end, or a Status that is cut short
// (before its Tx DF, or inside a later field), holds a dial frequency of 0 or
// above 1 THz, or a DX call that is no call sign (anything but printable
// ASCII, or longer than kWsjtxLongestCall). Fields after the last known one
// (a newer program's) are skipped; of the other types only the Id is read.
std::optional<WsjtxMessage> DecodeWsjtxMessage(std::string_view datagram);

}  // namespace korvex::rig
