// The bridge's framing and messages over any byte stream.
//
// Input: any bytes. They are read twice: as a stream of frames (fed in
// pieces whose sizes the bytes themselves give), and as the parts of
// messages that are encoded, framed and decoded again.
//
// Promises checked: the frame reader gives the same payloads however the
// stream is cut, and never a payload over the limit; a payload that decodes
// encodes to a frame that decodes to the same message; decoding a frame
// that was encoded gives the message back.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "hamlog/BridgeProtocol.h"

using namespace korvex::hamlog::bridge;

namespace {

bool SameMessage(const Message& a, const Message& b) {
    if (a.type != b.type || a.window != b.window || a.code != b.code || a.bytes != b.bytes ||
        a.outcome.result != b.outcome.result || a.outcome.timedOut != b.outcome.timedOut ||
        a.windows.size() != b.windows.size())
        return false;
    for (std::size_t i = 0; i < a.windows.size(); ++i) {
        const WindowEntry& x = a.windows[i];
        const WindowEntry& y = b.windows[i];
        // A class that is not known has no name.
        if (x.window != y.window || x.classKnown != y.classKnown ||
            (x.classKnown && x.className != y.className))
            return false;
    }
    return true;
}

std::string Encode(const Message& message) {
    switch (message.type) {
        case Message::Type::Enumerate:
            return EncodeEnumerate();
        case Message::Type::Send:
            return EncodeSend(message.window, message.code, message.bytes);
        case Message::Type::WindowList:
            return EncodeWindowList(message.windows);
        case Message::Type::Answer:
            return EncodeAnswer(message.bytes);
        case Message::Type::Result:
            return EncodeResult(message.outcome);
    }
    return {};
}

// The one payload of a whole frame.
std::string PayloadOf(const std::string& frame) {
    FrameReader reader;
    reader.Append(frame);
    std::string payload;
    KORVEX_FUZZ_CHECK(reader.Next(payload));
    std::string more;
    KORVEX_FUZZ_CHECK(!reader.Next(more) && !reader.broken());
    return payload;
}

Message Build(FuzzedDataProvider& in) {
    Message message;
    switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0:
            message.type = Message::Type::Enumerate;
            break;
        case 1:
            message.type = Message::Type::Send;
            message.window = in.ConsumeIntegral<std::uint64_t>();
            message.code = in.ConsumeIntegral<std::uint32_t>();
            message.bytes = in.ConsumeRandomLengthString(2048);
            break;
        case 2: {
            message.type = Message::Type::WindowList;
            const int count = in.ConsumeIntegralInRange(0, 20);
            for (int i = 0; i < count; ++i) {
                WindowEntry entry;
                entry.window = in.ConsumeIntegral<std::uint64_t>();
                entry.classKnown = in.ConsumeBool();
                if (entry.classKnown) entry.className = in.ConsumeRandomLengthString(300);
                message.windows.push_back(entry);
            }
            break;
        }
        case 3:
            message.type = Message::Type::Answer;
            message.bytes = in.ConsumeRandomLengthString(2048);
            break;
        default:
            message.type = Message::Type::Result;
            message.outcome.result = in.ConsumeIntegral<long>();
            message.outcome.timedOut = in.ConsumeBool();
    }
    return message;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string stream(korvex::fuzz::AsText(data, size));

    // The stream whole, and in pieces of 1 to 7 bytes.
    std::vector<std::string> whole;
    FrameReader reader;
    reader.Append(stream);
    for (std::string payload; reader.Next(payload);) whole.push_back(payload);
    std::vector<std::string> pieces;
    FrameReader pieceReader;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t piece = 1 + static_cast<unsigned char>(stream[at]) % 7;
        pieceReader.Append(std::string_view(stream).substr(at, piece));
        at += piece;
        for (std::string payload; pieceReader.Next(payload);) pieces.push_back(payload);
    }
    KORVEX_FUZZ_CHECK(whole == pieces);
    KORVEX_FUZZ_CHECK(reader.broken() == pieceReader.broken());

    for (const std::string& payload : whole) {
        KORVEX_FUZZ_CHECK(payload.size() <= kMaxPayload);
        Message message;
        if (!DecodeMessage(payload, message)) continue;
        Message again;
        KORVEX_FUZZ_CHECK(DecodeMessage(PayloadOf(Encode(message)), again));
        KORVEX_FUZZ_CHECK(SameMessage(message, again));
    }

    // Messages built from the bytes survive encoding and decoding.
    FuzzedDataProvider in(data, size);
    for (int i = 0; i < 4 && in.remaining_bytes() > 0; ++i) {
        const Message message = Build(in);
        Message decoded;
        KORVEX_FUZZ_CHECK(DecodeMessage(PayloadOf(Encode(message)), decoded));
        KORVEX_FUZZ_CHECK(SameMessage(message, decoded));
    }
    return 0;
}
