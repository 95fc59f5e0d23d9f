// The messages between Korvex on Linux and its Hamlog bridge, a small Win32
// program run under Wine that does the window work there. They travel over
// the bridge's standard input and output as frames: a 4-byte little-endian
// payload length, then the payload, whose first byte says what it is.
//
//   Korvex -> bridge
//     'E'                                          enumerate the top-level windows
//     'S' u64 window, u32 code, data bytes         send one WM_COPYDATA request
//   bridge -> Korvex
//     'W' u32 count, count x (u64 window,          the windows, in enumeration order
//         u8 class known, u32 length, class name)
//     'A' answer bytes                             one answer that reached the receiver
//     'R' i64 result, u8 timed out                 the request has returned (ends a send)
//
// Integers are little-endian; answer and request data go untouched.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hamlog/HamlogTransport.h"

namespace korvex::hamlog::bridge {

// No frame of this protocol comes near it; a longer length means the
// stream is broken.
inline constexpr std::uint32_t kMaxPayload = 1u << 20;

struct WindowEntry {
    WindowHandle window = 0;
    bool classKnown = false;
    std::string className;
};

// A message, decoded. Only the fields of its type are set.
struct Message {
    enum class Type : char {
        Enumerate = 'E',
        Send = 'S',
        WindowList = 'W',
        Answer = 'A',
        Result = 'R',
    };
    Type type = Type::Enumerate;
    WindowHandle window = 0;           // Send
    std::uint32_t code = 0;            // Send
    std::string bytes;                 // Send: request data; Answer: answer bytes
    std::vector<WindowEntry> windows;  // WindowList
    SendOutcome outcome;               // Result
};

// Each returns one whole frame (length and payload).
std::string EncodeEnumerate();
std::string EncodeSend(WindowHandle window, std::uint32_t code, std::string_view data);
std::string EncodeWindowList(const std::vector<WindowEntry>& windows);
std::string EncodeAnswer(std::string_view answer);
std::string EncodeResult(const SendOutcome& outcome);

// Decodes one payload (without its length); false when it is malformed.
bool DecodeMessage(std::string_view payload, Message& message);

// Cuts a byte stream into payloads.
class FrameReader {
public:
    void Append(std::string_view bytes) { buffer_.append(bytes); }
    // Takes the next whole payload; false when none is complete yet or the
    // stream is broken (see broken()).
    bool Next(std::string& payload);
    bool broken() const { return broken_; }

private:
    std::string buffer_;
    bool broken_ = false;
};

}  // namespace korvex::hamlog::bridge
