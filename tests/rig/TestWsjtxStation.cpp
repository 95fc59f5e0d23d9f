// Which program's Status a press of the button takes, what the entry gets
// from it, and the messages when there is nothing to take.
#include "rig/WsjtxStation.h"

#include <gtest/gtest.h>

#include <string>

#include "rig/WsjtxDatagram.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

using namespace std::chrono_literals;
using korvex::testing::FullStatus;

// A fixed instant 473,040 hours after the clock's epoch. The tests hand each time to Take and
// Choose themselves, so thirty seconds pass without waiting and the results don't depend on the
// real clock.
const WsjtxTime kStart = WsjtxTime(std::chrono::hours(24 * 365 * 54));

// The status is filled in for every kind, so a Heartbeat made here also carries 7074000 Hz and
// JA1WSJ. WsjtxPrograms must go by the kind and not take these values for a Status.
WsjtxMessage Message(WsjtxMessage::Kind kind, const std::string& id, unsigned long long hz = 7074000,
                     const std::string& dxCall = "JA1WSJ", const std::string& mode = "FT8") {
    WsjtxMessage message;
    message.kind = kind;
    message.id = id;
    // The order is that of the status fields, frequency, mode, DX call, while the parameters have
    // the DX call before the mode. Both are strings, so a swap would compile.
    message.status = {hz, mode, dxCall};
    return message;
}
WsjtxMessage Status(const std::string& id, unsigned long long hz, const std::string& dxCall = "JA1WSJ") {
    return Message(WsjtxMessage::Kind::Status, id, hz, dxCall);
}
WsjtxMessage Heartbeat(const std::string& id) { return Message(WsjtxMessage::Kind::Heartbeat, id); }
WsjtxMessage Close(const std::string& id) { return Message(WsjtxMessage::Kind::Close, id); }

// 0 stands for nothing chosen. It can't be mistaken for a frequency, since the tests here use none
// of 0 and the decoder refuses it.
unsigned long long ChosenHz(const WsjtxPrograms& programs, WsjtxTime now) {
    const auto status = programs.Choose(now);
    return status ? status->dialFrequencyHz : 0;
}

TEST(WsjtxPrograms, NothingIsChosenBeforeAnythingIsHeard) {
    const WsjtxPrograms programs;
    EXPECT_FALSE(programs.Choose(kStart).has_value());
    EXPECT_FALSE(programs.HeardWithin(kStart));
    EXPECT_FALSE(programs.LastHeard().has_value());
}

TEST(WsjtxPrograms, AStatusIsTakenWhileItsProgramWasHeardWithinThirtySeconds) {
    WsjtxPrograms programs;
    programs.Take(Status("WSJT-X", 7074000), kStart);
    EXPECT_EQ(ChosenHz(programs, kStart), 7074000u);
    // The bound is inclusive: 30 s of silence still counts and 31 s does not.
    EXPECT_EQ(ChosenHz(programs, kStart + 30s), 7074000u);
    EXPECT_EQ(ChosenHz(programs, kStart + 31s), 0u);
    EXPECT_FALSE(programs.HeardWithin(kStart + 31s));
    // The last time heard stays known after the program has gone silent.
    EXPECT_EQ(programs.LastHeard(), kStart);

    // The heartbeats keep an old Status good: it is the program's latest.
    programs.Take(Heartbeat("WSJT-X"), kStart + 25s);
    programs.Take(Heartbeat("WSJT-X"), kStart + 40s);
    // The silence is counted from the heartbeat at 40 s: 25 s at this point and 31 s at the next
    // check. The Status itself is 65 s old here and is still taken.
    EXPECT_EQ(ChosenHz(programs, kStart + 65s), 7074000u);
    EXPECT_EQ(ChosenHz(programs, kStart + 71s), 0u);
    EXPECT_EQ(programs.LastHeard(), kStart + 40s);
}

TEST(WsjtxPrograms, TheProgramHeardLastWinsWithItsLatestStatus) {
    WsjtxPrograms programs;
    programs.Take(Status("WSJT-X", 7074000), kStart);
    programs.Take(Status("JTDX", 14074000), kStart + 1s);
    EXPECT_EQ(ChosenHz(programs, kStart + 2s), 14074000u);
    programs.Take(Heartbeat("WSJT-X"), kStart + 3s);
    // A heartbeat alone puts WSJT-X back in front, with the frequency it sent at the start.
    EXPECT_EQ(ChosenHz(programs, kStart + 3s), 7074000u);
    programs.Take(Status("WSJT-X", 10136000), kStart + 3s);
    EXPECT_EQ(ChosenHz(programs, kStart + 3s), 10136000u);
    // Heard in the same instant: the later message wins.
    programs.Take(Status("JTDX", 21074000), kStart + 3s);
    EXPECT_EQ(ChosenHz(programs, kStart + 3s), 21074000u);
    // Silent for longer than the bound, the last one gives way to the other.
    programs.Take(Heartbeat("WSJT-X"), kStart + 20s);
    programs.Take(Heartbeat("JTDX"), kStart + 21s);
    programs.Take(Heartbeat("WSJT-X"), kStart + 45s);
    // At 52 s JTDX has been silent for 31 s and WSJT-X for 7 s. The answer is the Status WSJT-X
    // sent at 3 s, kept through its later heartbeats.
    EXPECT_EQ(ChosenHz(programs, kStart + 52s), 10136000u);
}

TEST(WsjtxPrograms, AProgramWithoutAStatusYetIsHeardButNotChosen) {
    WsjtxPrograms programs;
    programs.Take(Heartbeat("WSJT-X"), kStart);
    EXPECT_FALSE(programs.Choose(kStart).has_value());
    // Being heard and having a Status are separate answers, which lets a caller tell a silent
    // program from one that has not sent a Status yet.
    EXPECT_TRUE(programs.HeardWithin(kStart));
    // Another program's Status is taken rather than none.
    programs.Take(Status("JTDX", 3573000), kStart - 5s);
    programs.Take(Heartbeat("WSJT-X"), kStart + 1s);
    // WSJT-X was heard last but has no Status, so the choice passes to JTDX, heard 6 s ago and
    // thus within the bound.
    EXPECT_EQ(ChosenHz(programs, kStart + 1s), 3573000u);
}

TEST(WsjtxPrograms, ACloseForgetsItsProgram) {
    WsjtxPrograms programs;
    programs.Take(Status("WSJT-X", 7074000), kStart);
    programs.Take(Status("JTDX", 14074000), kStart + 1s);
    programs.Take(Close("JTDX"), kStart + 2s);
    // The entry is removed at once rather than left to run out after thirty seconds, and the
    // choice falls back to WSJT-X.
    EXPECT_EQ(programs.size(), 1u);
    EXPECT_EQ(ChosenHz(programs, kStart + 2s), 7074000u);
    programs.Take(Close("WSJT-X"), kStart + 3s);
    programs.Take(Close("nobody"), kStart + 4s);
    EXPECT_FALSE(programs.Choose(kStart + 4s).has_value());
    EXPECT_FALSE(programs.HeardWithin(kStart + 4s));
    // A Close counts as something heard, even from an unknown sender, so this time moves on to 4 s
    // although no program is left for HeardWithin.
    EXPECT_EQ(programs.LastHeard(), kStart + 4s);
}

TEST(WsjtxPrograms, ManySendersPushOutTheOneHeardLongestAgo) {
    WsjtxPrograms programs;
    programs.Take(Status("first", 1810000), kStart);
    programs.Take(Status("second", 3573000), kStart);
    programs.Take(Heartbeat("first"), kStart + 1s);  // "second" is now the one heard longest ago
    // Newcomers up to the limit, and one more, which pushes out one program.
    const std::size_t newcomers = WsjtxPrograms::kMostPrograms - programs.size() + 1;
    // With two programs present, kMostPrograms - 1 newcomers make one too many. They send only
    // heartbeats, so a chosen frequency can come only from "first" or "second". The numbered Ids
    // keep them apart as separate programs.
    for (std::size_t i = 0; i < newcomers; ++i) {
        programs.Take(Heartbeat("newcomer " + std::to_string(i)), kStart + 2s);
        ASSERT_LE(programs.size(), WsjtxPrograms::kMostPrograms);
    }
    EXPECT_EQ(programs.size(), WsjtxPrograms::kMostPrograms);
    // "first", the first to come but heard since, is kept and still chosen;
    // without it no Status is left, so "second" was the one pushed out.
    EXPECT_EQ(ChosenHz(programs, kStart + 2s), 1810000u);
    programs.Take(Close("first"), kStart + 3s);
    EXPECT_FALSE(programs.Choose(kStart + 3s).has_value());
}

// The mode comes first here, but the status is built with the frequency first. The expected
// station lists call sign, frequency in kHz and mode item.
struct StationCase {
    const char* mode;
    unsigned long long hz;
    const char* dxCall;
    WsjtxStation expected;
};

class StationFromAStatus : public ::testing::TestWithParam<StationCase> {};

TEST_P(StationFromAStatus, GivesCallFrequencyAndModeItem) {
    const StationCase& c = GetParam();
    const WsjtxStation station = StationFromStatus({c.hz, c.mode, c.dxCall});
    EXPECT_EQ(station.callSign, c.expected.callSign);
    EXPECT_EQ(station.frequencyKhz, c.expected.frequencyKhz);
    EXPECT_EQ(station.modeItem, c.expected.modeItem);
}

// The frequency is rounded to one decimal of a kHz: 50275050 Hz is 50275.05 kHz and gives
// "50275.1". The call is put in upper case. A mode without an item leaves modeItem empty, but the
// call and the frequency are still given.
INSTANTIATE_TEST_SUITE_P(
    Table, StationFromAStatus,
    ::testing::Values(StationCase{"FT8", 7074000, "JA1WSJ", {"JA1WSJ", "7074.0", "WS"}},
                      StationCase{"FT4", 21074000, "", {"", "21074.0", "WS"}},
                      StationCase{"FT8", 14074000, "ja1wsj/1", {"JA1WSJ/1", "14074.0", "WS"}},
                      StationCase{"FT8", 50313000, "JA1WSJ", {"JA1WSJ", "50313.0", "WS"}},
                      // The dial frequency as it is, in 100 Hz steps.
                      StationCase{"JT65", 1838000, "JA1WSJ", {"JA1WSJ", "1838.0", "WS"}},
                      StationCase{"Q65", 50275050, "JA1WSJ", {"JA1WSJ", "50275.1", "WS"}},
                      StationCase{"MSK144", 50260000, "", {"", "50260.0", "WS"}},
                      StationCase{"Echo", 144100000, "JA1WSJ", {"JA1WSJ", "144100.0", ""}},
                      StationCase{"FreqCal", 10000000, "", {"", "10000.0", ""}},
                      StationCase{"", 7074000, "", {"", "7074.0", ""}}));

TEST(WsjtxModes, TheWeakSignalModesAreWsAndTheRestHasNoItem) {
    // Letter case does not matter, as "ft8" and "Fst4w" show.
    for (const char* mode : {"FT8", "FT4", "JT65", "JT9", "JT4", "Q65", "MSK144", "FST4", "FST4W", "WSPR",
                             "JT9+JT65", "ft8", "Fst4w"}) {
        EXPECT_EQ(ModeItemForDigitalMode(mode), std::optional<std::string_view>("WS")) << mode;
    }
    // The whole name has to match: a trailing blank, the shorter "FT" and the longer "FT80" find
    // nothing. The answer is then nullopt, which StationFromStatus turns into an empty item.
    for (const char* mode : {"Echo", "FreqCal", "ISCAT", "", "FT8 ", "FT", "FT80", "CW"}) {
        EXPECT_EQ(ModeItemForDigitalMode(mode), std::nullopt) << mode;
    }
}

// What the Windows program does with one Status datagram, without a window:
// decoded, kept, chosen at the press and mapped for the entry.
TEST(WsjtxStation, AStatusDatagramBecomesTheEntrysStation) {
    // The call is sent in lower case: the decoder lets it through, and StationFromStatus makes it
    // upper case.
    const auto message = DecodeWsjtxMessage(FullStatus("WSJT-X", 7074000, "FT8", "ja1wsj", 2).bytes());
    ASSERT_TRUE(message.has_value());
    WsjtxPrograms programs;
    programs.Take(*message, kStart);
    const auto status = programs.Choose(kStart + 10s);
    ASSERT_TRUE(status.has_value());
    const WsjtxStation station = StationFromStatus(*status);
    EXPECT_EQ(station.callSign, "JA1WSJ");
    EXPECT_EQ(station.frequencyKhz, "7074.0");
    EXPECT_EQ(station.modeItem, "WS");
}

TEST(WsjtxMessages, NameTheAddressAndTheTime) {
    RigSettings unicast;
    unicast.source = RigSource::Wsjtx;
    // Only the source was set, so this address comes from the defaults of RigSettings.
    EXPECT_EQ(WsjtxListeningAddress(unicast), "127.0.0.1:2237");
    RigSettings group = unicast;
    group.udpGroup = "239.255.0.1";
    group.udpPort = 2238;
    EXPECT_EQ(WsjtxListeningAddress(group), "239.255.0.1:2238");
    // An IPv6 address has colons of its own, so it is put in brackets to set the port apart.
    group.udpGroup = "ff02::2237";
    EXPECT_EQ(WsjtxListeningAddress(group), "[ff02::2237]:2238");

    // The messages are CP932 bytes, while the expected texts here are compared as UTF-8, hence the
    // conversion.
    EXPECT_EQ(text::Cp932ToUtf8(WsjtxNothingHeardMessage(unicast, "21:03:15")),
              "WSJT-X / JTDX から 21:03:15 以降なにも届いていません。\n受信先: UDP 127.0.0.1:2237\n"
              "WSJT-X / JTDX の Settings > Reporting > UDP Server をこの受信先に合わせてください。");
    EXPECT_EQ(text::Cp932ToUtf8(WsjtxNoStatusYetMessage(unicast)),
              "WSJT-X / JTDX から運用状態 (Status) がまだ届いていません。\n受信先: UDP 127.0.0.1:2237\n"
              "次の受信周期のあとでもう一度押してください。");
    // The reason passed in becomes the last line, unchanged.
    EXPECT_EQ(text::Cp932ToUtf8(WsjtxCannotListenMessage(unicast, "Address in use")),
              "WSJT-X / JTDX の受信を始められません。\n受信先: UDP 127.0.0.1:2237\nAddress in use");
}

}  // namespace
}  // namespace korvex::rig
