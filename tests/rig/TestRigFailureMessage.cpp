// The operator's message when a rig cannot be read, and the line that shows
// a successful read.
#include "rig/RigFailureMessage.h"

#include <gtest/gtest.h>

#include <set>

#include "rig/RigReadingSummary.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

using text::Cp932ToUtf8;

RigSettings Settings(int model, const char* port, int speed = 0) {
    RigSettings settings;
    settings.configured = true;
    settings.model = model;
    settings.port = port;
    settings.serialSpeed = speed;
    return settings;
}

const RigModelInfo kRigctld{2, "Hamlib", "NET rigctl", false};
const RigModelInfo kSerialRig{3073, "Icom", "IC-7300", true};

TEST(RigFailureMessage, NamesWhatFailedTheModelThePortAndHamlibsText) {
    EXPECT_EQ(Cp932ToUtf8(RigFailureMessage(RigFailure::CannotConnect, Settings(2, "localhost:4532"),
                                            &kRigctld, HamlibErrorDetail("IO error"))),
              "リグに接続できません。\n機種: 2 Hamlib NET rigctl\nポート: localhost:4532\nHamlib: IO error");
}

TEST(RigFailureMessage, AnUnknownModelIsNamedByItsNumber) {
    EXPECT_EQ(
        Cp932ToUtf8(RigFailureMessage(RigFailure::UnknownModel, Settings(99999, "/dev/ttyUSB0"), nullptr)),
        "リグの機種が Hamlib にありません。\n機種: 99999 (Hamlib の一覧にない番号)\nポート: /dev/ttyUSB0");
}

TEST(RigFailureMessage, TheSerialSpeedShowsWhereItApplies) {
    EXPECT_EQ(Cp932ToUtf8(RigFailureMessage(RigFailure::NoAnswer, Settings(3073, "/dev/ttyUSB0", 19200),
                                            &kSerialRig)),
              "リグから応答がありません。\n機種: 3073 Icom IC-7300\nポート: /dev/ttyUSB0 (19200 bps)");
    // The model's own speed, and a network model, show none.
    EXPECT_EQ(
        Cp932ToUtf8(RigFailureMessage(RigFailure::NoAnswer, Settings(3073, "/dev/ttyUSB0", 0), &kSerialRig))
            .find("bps"),
        std::string::npos);
    EXPECT_EQ(
        Cp932ToUtf8(RigFailureMessage(RigFailure::NoAnswer, Settings(2, "h:1", 9600), &kRigctld)).find("bps"),
        std::string::npos);
}

TEST(RigFailureMessage, EveryFailureSaysWhatFailedInItsOwnWords) {
    const RigFailure all[] = {
        RigFailure::UnknownModel,  RigFailure::PortNotAccepted, RigFailure::PortMissing,
        RigFailure::CannotConnect, RigFailure::NoAnswer,        RigFailure::NoFrequency,
        RigFailure::NotAFrequency, RigFailure::NoMode,          RigFailure::TimedOut,
        RigFailure::StillBusy,     RigFailure::NoRadioBehind,   RigFailure::PeerFault,
        RigFailure::WrongType,     RigFailure::AnswerCut,       RigFailure::AnswerEndless,
        RigFailure::NotXmlRpc};
    std::set<std::string> firstLines;
    for (RigFailure what : all) {
        const std::string message = Cp932ToUtf8(RigFailureMessage(what, Settings(2, "host:4532"), &kRigctld));
        firstLines.insert(message.substr(0, message.find('\n')));
        EXPECT_NE(message.find("ポート: host:4532"), std::string::npos) << message;
    }
    EXPECT_EQ(firstLines.size(), std::size(all));
    EXPECT_EQ(Cp932ToUtf8(RigFailureMessage(RigFailure::TimedOut, Settings(2, "h"), &kRigctld))
                  .substr(0, std::string("リグが 2 秒以内に答えません。").size()),
              "リグが 2 秒以内に答えません。");
}

// FLRig chooses the radio itself: its address stands for the model and port.
TEST(RigFailureMessage, ForFlrigNamesFlrigsAddress) {
    RigSettings flrig = Settings(1035, "/dev/ttyUSB0", 9600);
    flrig.source = RigSource::Flrig;
    flrig.flrigAddress = "192.168.1.5:12345";
    EXPECT_EQ(Cp932ToUtf8(RigFailureMessage(RigFailure::NoRadioBehind, flrig, nullptr,
                                            "XML-RPC: rig.get_xcvr gave \"\"")),
              "FLRig に無線機がつながっていません (FLRig の設定で無線機を選んでください)。\n"
              "FLRig: 192.168.1.5:12345\nXML-RPC: rig.get_xcvr gave \"\"");
    EXPECT_EQ(Cp932ToUtf8(RigFailureMessage(RigFailure::TimedOut, flrig, nullptr)),
              "リグが 2 秒以内に答えません。\nFLRig: 192.168.1.5:12345");
}

TEST(RigFailureMessage, APortInCodePage932StaysAsItIs) {
    const std::string port = text::Utf8ToCp932("/dev/リグ");
    EXPECT_NE(RigFailureMessage(RigFailure::CannotConnect, Settings(2, port.c_str()), &kRigctld).find(port),
              std::string::npos);
}

struct SummaryCase {
    long long hz;
    const char* mode;
    const char* summary;
};

class ReadingSummary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ReadingSummary, ShowsTheFieldsTextsAndTheRigsOwnMode) {
    EXPECT_EQ(Cp932ToUtf8(RigReadingSummary({GetParam().hz, GetParam().mode})), GetParam().summary);
}

INSTANTIATE_TEST_SUITE_P(Readings, ReadingSummary,
                         ::testing::Values(SummaryCase{7024500, "CW", "7024.5 kHz / CW"},
                                           SummaryCase{14200000, "USB", "14200.0 kHz / SSB (USB)"},
                                           SummaryCase{7074000, "PKTUSB",
                                                       "7074.0 kHz / PKTUSB (運用モードはそのまま)"},
                                           SummaryCase{430050000, "", "430050.0 kHz"}));

}  // namespace
}  // namespace korvex::rig
