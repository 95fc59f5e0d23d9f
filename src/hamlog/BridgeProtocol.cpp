/*
 * Turns messages into length-prefixed frames and back. An encoder builds a payload behind its type
 * letter and Frame puts the length in front; on the receiving side FrameReader collects raw bytes
 * and cuts out payloads, which DecodeMessage then parses. Integers are packed byte by byte, so
 * neither end depends on its own byte order or struct layout. Letters, field order and widths are
 * written out in both the encoders and the decoder, and must change together.
 */
#include "hamlog/BridgeProtocol.h"

namespace korvex::hamlog::bridge {

namespace {

// Low byte first: 300 (0x12C) in 4 bytes becomes 2C 01 00 00. Bits above the given width are
// dropped.
void PutInt(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Frame(const std::string& payload) {
    std::string frame;
    PutInt(frame, payload.size(), 4);
    return frame + payload;
}

// Reads the payload from front to back; any read past its end fails.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view payload) : rest_(payload) {}

    bool Int(std::uint64_t& value, int bytes) {
        // On a short payload neither the value nor the read position changes. The unsigned char
        // cast below keeps a byte such as 0xFF from sign-extending into the higher bits.
        if (rest_.size() < static_cast<std::size_t>(bytes)) return false;
        value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        rest_.remove_prefix(static_cast<std::size_t>(bytes));
        return true;
    }
    bool Bytes(std::size_t count, std::string& out) {
        // Checked before copying, so an oversized length from the stream allocates nothing.
        if (rest_.size() < count) return false;
        out.assign(rest_.substr(0, count));
        rest_.remove_prefix(count);
        return true;
    }
    std::string_view Rest() {
        std::string_view rest = rest_;
        rest_ = {};
        return rest;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

}  // namespace

std::string EncodeEnumerate() { return Frame("E"); }

std::string EncodeSend(WindowHandle window, std::uint32_t code, std::string_view data) {
    std::string payload = "S";
    PutInt(payload, window, 8);
    PutInt(payload, code, 4);
    payload.append(data);
    return Frame(payload);
}

std::string EncodeWindowList(const std::vector<WindowEntry>& windows) {
    std::string payload = "W";
    PutInt(payload, windows.size(), 4);
    for (const WindowEntry& entry : windows) {
        PutInt(payload, entry.window, 8);
        PutInt(payload, entry.classKnown ? 1 : 0, 1);
        // An unknown class goes out with length 0 whatever className holds; the flag tells it from
        // a known but empty name.
        const std::string_view name =
            entry.classKnown ? std::string_view(entry.className) : std::string_view();
        PutInt(payload, name.size(), 4);
        payload.append(name);
    }
    return Frame(payload);
}

std::string EncodeAnswer(std::string_view answer) {
    std::string payload = "A";
    payload.append(answer);
    return Frame(payload);
}

std::string EncodeResult(const SendOutcome& outcome) {
    std::string payload = "R";
    // Widened with its sign, since long is 32 bits on Windows and 64 on 64-bit Linux: -1 travels
    // as eight FF bytes and decodes to -1 again.
    PutInt(payload, static_cast<std::uint64_t>(static_cast<std::int64_t>(outcome.result)), 8);
    PutInt(payload, outcome.timedOut ? 1 : 0, 1);
    return Frame(payload);
}

bool DecodeMessage(std::string_view payload, Message& message) {
    if (payload.empty()) return false;
    // Clears what an earlier message left behind. After a failure further down, the message may be
    // partly filled.
    message = Message{};
    PayloadReader in(payload.substr(1));
    std::uint64_t value = 0;
    switch (payload[0]) {
        case 'E':
            message.type = Message::Type::Enumerate;
            return in.AtEnd();
        case 'S':
            message.type = Message::Type::Send;
            if (!in.Int(message.window, 8) || !in.Int(value, 4)) return false;
            message.code = static_cast<std::uint32_t>(value);
            message.bytes.assign(in.Rest());
            return true;
        case 'W': {
            message.type = Message::Type::WindowList;
            std::uint64_t count = 0;
            if (!in.Int(count, 4)) return false;
            // The count is not used to reserve memory: each entry needs at least 13 bytes, so an
            // inflated count fails at the first short read.
            for (std::uint64_t i = 0; i < count; ++i) {
                WindowEntry entry;
                std::uint64_t known = 0;
                std::uint64_t length = 0;
                if (!in.Int(entry.window, 8) || !in.Int(known, 1) || !in.Int(length, 4)) return false;
                if (known > 1 || !in.Bytes(length, entry.className)) return false;
                entry.classKnown = known == 1;
                message.windows.push_back(std::move(entry));
            }
            return in.AtEnd();
        }
        case 'A':
            message.type = Message::Type::Answer;
            message.bytes.assign(in.Rest());
            return true;
        case 'R': {
            message.type = Message::Type::Result;
            std::uint64_t timedOut = 0;
            if (!in.Int(value, 8) || !in.Int(timedOut, 1) || timedOut > 1 || !in.AtEnd()) return false;
            message.outcome.result = static_cast<long>(static_cast<std::int64_t>(value));
            message.outcome.timedOut = timedOut == 1;
            return true;
        }
        default:
            return false;
    }
}

bool FrameReader::Next(std::string& payload) {
    if (broken_ || buffer_.size() < 4) return false;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= std::uint32_t{static_cast<unsigned char>(buffer_[i])} << (8 * i);
    // Tested before waiting for the payload, which might never arrive in full. The broken state is
    // final for this reader, as there is no way to find the next frame's start.
    if (length > kMaxPayload) {
        broken_ = true;
        return false;
    }
    // An incomplete frame stays buffered for a later Append. The frame for "E" is 5 bytes, so with
    // 4 received this returns false. Bytes after a whole frame are kept for the next call.
    if (buffer_.size() < 4 + std::size_t{length}) return false;
    payload.assign(buffer_, 4, length);
    buffer_.erase(0, 4 + std::size_t{length});
    return true;
}

}  // namespace korvex::hamlog::bridge
