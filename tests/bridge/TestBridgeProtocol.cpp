/*
 * Checks the byte format spoken with the Hamlog bridge by encoding messages and reading them back.
 * Encoded frames go through a FrameReader, which cuts the stream into payloads, and DecodeMessage
 * turns a payload into a typed Message. The round-trip tests use DecodeFrame for both steps, while
 * the later ones feed the reader or the decoder directly with cut, malformed or oversized input.
 * Binary strings are built with an explicit length, because they contain zero bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "hamlog/BridgeProtocol.h"

using namespace korvex::hamlog;
using namespace korvex::hamlog::bridge;

namespace {

// Decodes the one frame in `frame`.
Message DecodeFrame(const std::string& frame) {
    FrameReader reader;
    reader.Append(frame);
    std::string payload;
    // A failed expectation does not stop the function, so the caller then gets a message that was
    // not properly decoded.
    EXPECT_TRUE(reader.Next(payload));
    Message message;
    EXPECT_TRUE(DecodeMessage(payload, message));
    EXPECT_FALSE(reader.Next(payload)) << "one frame only";
    return message;
}

TEST(BridgeProtocol, EnumerateAndWindowListRoundTrip) {
    EXPECT_EQ(DecodeFrame(EncodeEnumerate()).type, Message::Type::Enumerate);

    // Covers a handle that fills all 64 bits, a window whose class is unknown, and a class name
    // with a zero byte inside.
    const std::vector<WindowEntry> windows{
        {0x10020ull, true, "TThwin"}, {0xFFFFFFFFFFFFFFFFull, false, ""}, {7, true, std::string("a\0b", 3)}};
    const Message list = DecodeFrame(EncodeWindowList(windows));
    ASSERT_EQ(list.type, Message::Type::WindowList);
    ASSERT_EQ(list.windows.size(), 3u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        EXPECT_EQ(list.windows[i].window, windows[i].window);
        EXPECT_EQ(list.windows[i].classKnown, windows[i].classKnown);
        EXPECT_EQ(list.windows[i].className, windows[i].className);
    }
    EXPECT_TRUE(DecodeFrame(EncodeWindowList({})).windows.empty());
}

TEST(BridgeProtocol, SendCarriesCodeAndDataUntouched) {
    const std::string data("-9\0\xFF\r\n", 6);
    // The handle needs 37 bits, so cutting it to 32 anywhere on the way would show.
    const Message send = DecodeFrame(EncodeSend(0x1234567890ull, kRequestRecord, data));
    ASSERT_EQ(send.type, Message::Type::Send);
    EXPECT_EQ(send.window, 0x1234567890ull);
    EXPECT_EQ(send.code, kRequestRecord);
    EXPECT_EQ(send.bytes, data);
    EXPECT_EQ(DecodeFrame(EncodeSend(1, kRequestInputWindow, "")).bytes, "");
}

TEST(BridgeProtocol, AnswersAndResultsRoundTrip) {
    // 1025 bytes in all, with a zero byte at index 1022 and further bytes after it that must
    // survive.
    const std::string answer = std::string(1022, 'x') + std::string("\0\x81\x40", 3);
    const Message decoded = DecodeFrame(EncodeAnswer(answer));
    EXPECT_EQ(decoded.type, Message::Type::Answer);
    EXPECT_EQ(decoded.bytes, answer);

    for (const SendOutcome outcome : {SendOutcome{0, false}, SendOutcome{1, false}, SendOutcome{0, true},
                                      SendOutcome{-5, false}, SendOutcome{2147483647L, false}}) {
        const Message result = DecodeFrame(EncodeResult(outcome));
        ASSERT_EQ(result.type, Message::Type::Result);
        EXPECT_EQ(result.outcome.result, outcome.result);
        EXPECT_EQ(result.outcome.timedOut, outcome.timedOut);
    }
}

TEST(BridgeProtocol, FramesSurviveAnyCuttingOfTheStream) {
    const std::string stream = EncodeAnswer("first") + EncodeAnswer("") + EncodeResult({1, false});
    // Runs from single bytes up to the whole stream in one piece.
    for (std::size_t chunk = 1; chunk <= stream.size(); ++chunk) {
        FrameReader reader;
        std::vector<std::string> payloads;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            reader.Append(stream.substr(at, chunk));
            // One chunk can complete several frames, so the reader is emptied after each Append.
            for (std::string payload; reader.Next(payload);) payloads.push_back(payload);
        }
        ASSERT_EQ(payloads.size(), 3u) << "chunk " << chunk;
        EXPECT_EQ(payloads[0], "Afirst");
        EXPECT_EQ(payloads[1], "A");
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct MalformedCase {
    const char* name;
    std::string payload;
};

class MalformedPayload : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPayload, IsRefused) {
    Message message;
    EXPECT_FALSE(DecodeMessage(GetParam().payload, message));
}

// The last case declares one window with a class name of 255 bytes but supplies only "ab". The bad
// flag is a 2 where 0 or 1 belongs, after the eight bytes of the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedPayload,
    ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"UnknownType", "Z"},
                      MalformedCase{"EnumerateWithExtraBytes", "Ex"},
                      MalformedCase{"SendWithoutCode", std::string("S\1\0\0\0\0\0\0\0", 9)},
                      MalformedCase{"ResultCut", std::string("R\1\0\0", 4)},
                      MalformedCase{"ResultWithBadFlag", std::string("R\1\0\0\0\0\0\0\0\2", 10)},
                      MalformedCase{"WindowListLongerThanItsCount", std::string("W\0\0\0\0x", 6)},
                      MalformedCase{"WindowListMissingAnEntry", std::string("W\1\0\0\0", 5)},
                      MalformedCase{"ClassNameLongerThanPayload",
                                    std::string("W\1\0\0\0\1\0\0\0\0\0\0\0\1\xFF\0\0\0ab", 20)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeProtocol, OversizedLengthBreaksTheStream) {
    FrameReader reader;
    // Read as a little-endian length, these four bytes give 2147483647, with a single byte
    // following.
    reader.Append(std::string("\xFF\xFF\xFF\x7F", 4) + "A");
    std::string payload;
    EXPECT_FALSE(reader.Next(payload));
    // Next() also returns false for a frame that is merely incomplete; broken() tells the two
    // apart.
    EXPECT_TRUE(reader.broken());
    reader.Append(EncodeAnswer("later"));
    EXPECT_FALSE(reader.Next(payload)) << "a broken stream stays broken";
}

}  // namespace
