// The rig's section [Rig] of the settings file: what a save writes, what a
// load makes of it, and that files without it load and save as before.
#include "rig/RigSettings.h"

#include <gtest/gtest.h>

#include "OmniRigSource.h"
#include "TempFolder.h"
#include "settings/SettingsFile.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

using korvex::testing::OmniRigSource;
using korvex::testing::ReadFileBytes;
using korvex::testing::TempFolder;
using korvex::testing::WriteFileBytes;
using settings::IniDocument;
using settings::LoadSettingsDocument;
using settings::SaveSettingsDocument;

// A file as the Windows form writes it: CRLF ends, code page 932, names in
// its own case, and no [Rig] section.
std::string WindowsFormFile() {
    return "[Window]\r\nTop=10\r\nLeft=20\r\nHeight=939\r\nWidth=833\r\n"
           "[Log]\r\nCall=JA1ZZZ\\r\\nJA1ABC\\r\\n\r\nFreq=7100\\r\\n\r\nQth=" +
           text::Utf8ToCp932("東京都\\r\\n") +
           "\r\nComments=\r\n"
           "[Main]\r\nCall=JA1ABC\r\nFreq=7100\r\nStyle=6\r\nMode=2\r\nQth=" +
           text::Utf8ToCp932("東京都") +
           "\r\nComments=\r\nPass=secret\r\nRmksSel=0\r\n[ListWidth]\r\nNo=56\r\n";
}

class RigSettingsFile : public ::testing::Test {
protected:
    void Save(const RigSettings& rig) {
        SaveSettingsDocument(path_, [&](IniDocument& document) { WriteRigSettings(document, rig); });
    }
    RigSettings Load() const { return ReadRigSettings(LoadSettingsDocument(path_)); }

    TempFolder folder_;
    std::string path_ = folder_ / "korvex.ini";
};

TEST_F(RigSettingsFile, AChosenRigComesBackFromTheFile) {
    const RigSettings chosen{true, 3073, "/dev/ttyUSB0", 19200};
    Save(chosen);
    EXPECT_EQ(ReadFileBytes(path_), "[Rig]\r\nModel=3073\r\nPort=/dev/ttyUSB0\r\nSpeed=19200\r\n");
    EXPECT_EQ(Load(), chosen);

    const RigSettings rigctld{true, 2, "192.168.1.20:4532", 0};
    Save(rigctld);
    EXPECT_EQ(ReadFileBytes(path_), "[Rig]\r\nModel=2\r\nPort=192.168.1.20:4532\r\nSpeed=0\r\n");
    EXPECT_EQ(Load(), rigctld);
}

TEST_F(RigSettingsFile, AMissingFileOrSectionIsNoRigWithTheDefaults) {
    const RigSettings missing = Load();
    EXPECT_FALSE(missing.configured);
    EXPECT_EQ(missing.model, 2);
    EXPECT_EQ(missing.port, "localhost:4532");
    EXPECT_EQ(missing.serialSpeed, 0);

    WriteFileBytes(path_, WindowsFormFile());
    EXPECT_EQ(Load(), RigSettings{});
}

TEST_F(RigSettingsFile, AWindowsFormFileStaysAsItWasWhileNoRigIsChosen) {
    WriteFileBytes(path_, WindowsFormFile());
    Save(Load());
    EXPECT_EQ(ReadFileBytes(path_), WindowsFormFile());
}

TEST_F(RigSettingsFile, ChoosingARigAddsTheSectionAndTouchesNothingElse) {
    WriteFileBytes(path_, WindowsFormFile());
    Save({true, 2, "localhost:4532", 0});
    EXPECT_EQ(ReadFileBytes(path_),
              WindowsFormFile() + "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\n");
}

TEST_F(RigSettingsFile, TheSectionKeepsItsPlaceAndWhatItDoesNotKnow) {
    WriteFileBytes(path_,
                   "[main]\r\nCall=JA1ABC\r\n"
                   "[RIG]\r\n; the shack's radio\r\nmodel=0x801\r\nPORT = /dev/ttyS0 \r\nFuture=1\r\n"
                   "[ListWidth]\r\nNo=56\r\n");
    const RigSettings loaded = Load();
    EXPECT_EQ(loaded, (RigSettings{true, 2049, "/dev/ttyS0", 0}));
    Save({true, 3073, "/dev/ttyUSB1", 9600});
    EXPECT_EQ(ReadFileBytes(path_),
              "[main]\r\nCall=JA1ABC\r\n"
              "[RIG]\r\n; the shack's radio\r\nmodel=3073\r\nPORT=/dev/ttyUSB1\r\nFuture=1\r\nSpeed=9600\r\n"
              "[ListWidth]\r\nNo=56\r\n");
}

struct SectionCase {
    const char* section;
    RigSettings expected;
};

class RigSectionValues : public RigSettingsFile, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(RigSectionValues, AreReadOrFallBackToTheDefaults) {
    WriteFileBytes(path_, GetParam().section);
    EXPECT_EQ(Load(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, RigSectionValues,
    ::testing::Values(
        // Without a usable model the rig counts as not chosen.
        SectionCase{"[Rig]\r\n", RigSettings{}}, SectionCase{"[Rig]\r\nPort=/dev/ttyUSB0\r\n", RigSettings{}},
        SectionCase{"[Rig]\r\nModel=abc\r\nPort=/dev/ttyUSB0\r\n", RigSettings{}},
        SectionCase{"[Rig]\r\nModel=0\r\n", RigSettings{}},
        SectionCase{"[Rig]\r\nModel=-5\r\n", RigSettings{}},
        // A usable model with the other keys missing or unusable.
        SectionCase{"[Rig]\r\nModel=1\r\n", RigSettings{true, 1, "localhost:4532", 0}},
        SectionCase{"[Rig]\r\nModel=2\r\nPort=\r\nSpeed=fast\r\n", RigSettings{true, 2, "", 0}},
        SectionCase{"[Rig]\r\nModel=3073\r\nSpeed=-9600\r\n", RigSettings{true, 3073, "localhost:4532", 0}},
        // Unix line ends, written by hand.
        SectionCase{"[Rig]\nModel=1035\nPort=/dev/ttyUSB0\nSpeed=4800\n",
                    RigSettings{true, 1035, "/dev/ttyUSB0", 4800}}));

RigSettings WsjtxSource(int udpPort, std::string group) {
    RigSettings rig{true, 2, "localhost:4532", 0};
    rig.source = RigSource::Wsjtx;
    rig.udpPort = udpPort;
    rig.udpGroup = std::move(group);
    return rig;
}

TEST_F(RigSettingsFile, WsjtxAsTheSourceComesBackWithItsPortAndGroup) {
    const RigSettings multicast = WsjtxSource(2238, "239.255.0.1");
    Save(multicast);
    EXPECT_EQ(ReadFileBytes(path_),
              "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\n"
              "Source=wsjtx\r\nUdpPort=2238\r\nUdpGroup=239.255.0.1\r\n");
    EXPECT_EQ(Load(), multicast);

    const RigSettings unicast = WsjtxSource(2237, "");
    Save(unicast);
    EXPECT_EQ(ReadFileBytes(path_),
              "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\n"
              "Source=wsjtx\r\nUdpPort=2237\r\nUdpGroup=\r\n");
    EXPECT_EQ(Load(), unicast);

    // Back to the radio, the file says so; the port and group stay for the
    // next time.
    RigSettings radio = WsjtxSource(2240, "224.0.0.1");
    radio.source = RigSource::Hamlib;
    Save(radio);
    EXPECT_EQ(ReadFileBytes(path_),
              "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\n"
              "Source=hamlib\r\nUdpPort=2240\r\nUdpGroup=224.0.0.1\r\n");
    EXPECT_EQ(Load(), radio);
    radio.udpPort = 2237;
    radio.udpGroup.clear();
    Save(radio);
    EXPECT_EQ(Load(), radio);
    EXPECT_NE(ReadFileBytes(path_).find("Source=hamlib\r\nUdpPort=2237\r\nUdpGroup=\r\n"), std::string::npos);
}

TEST_F(RigSettingsFile, AFileWithoutTheNewKeysReadsTheRadioThroughHamlib) {
    WriteFileBytes(path_, "[Rig]\r\nModel=3073\r\nPort=/dev/ttyUSB0\r\nSpeed=19200\r\n");
    const RigSettings loaded = Load();
    EXPECT_EQ(loaded.source, RigSource::Hamlib);
    EXPECT_EQ(loaded.udpPort, kWsjtxDefaultUdpPort);
    EXPECT_EQ(loaded.udpGroup, "");
    Save(loaded);
    EXPECT_EQ(ReadFileBytes(path_), "[Rig]\r\nModel=3073\r\nPort=/dev/ttyUSB0\r\nSpeed=19200\r\n");
}

TEST_F(RigSettingsFile, OmniRigAsTheSourceComesBackWithItsVersionAndRig) {
    const RigSettings chosen = OmniRigSource(2, 4);
    Save(chosen);
    EXPECT_EQ(ReadFileBytes(path_),
              "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\n"
              "Source=omnirig\r\nUdpPort=2237\r\nUdpGroup=\r\nOmniRig=2\r\nOmniRigRig=4\r\n");
    EXPECT_EQ(Load(), chosen);
    // Back to the radio: the keys stay, with what was chosen last.
    RigSettings radio = chosen;
    radio.source = RigSource::Hamlib;
    Save(radio);
    EXPECT_EQ(Load(), radio);
    EXPECT_NE(
        ReadFileBytes(path_).find("Source=hamlib\r\nUdpPort=2237\r\nUdpGroup=\r\nOmniRig=2\r\nOmniRigRig=4"),
        std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    OmniRigKeys, RigSectionValues,
    ::testing::Values(
        SectionCase{"[Rig]\r\nSource=OmniRig\r\n", OmniRigSource(1, 1)},
        SectionCase{"[Rig]\r\nSource=omnirig\r\nOmniRig=2\r\nOmniRigRig=3\r\n", OmniRigSource(2, 3)},
        // OmniRig 1 has two rigs; versions are 1 and 2.
        SectionCase{"[Rig]\r\nSource=omnirig\r\nOmniRig=1\r\nOmniRigRig=3\r\n", OmniRigSource(1, 1)},
        SectionCase{"[Rig]\r\nSource=omnirig\r\nOmniRig=3\r\nOmniRigRig=2\r\n", OmniRigSource(1, 2)},
        SectionCase{"[Rig]\r\nSource=omnirig\r\nOmniRig=2\r\nOmniRigRig=0\r\n", OmniRigSource(2, 1)},
        // The keys alone choose nothing.
        SectionCase{"[Rig]\r\nOmniRig=2\r\nOmniRigRig=2\r\n", RigSettings{}}));

RigSettings FlrigSource(std::string address) {
    RigSettings rig{true, 2, "localhost:4532", 0};
    rig.source = RigSource::Flrig;
    rig.flrigAddress = std::move(address);
    return rig;
}

TEST_F(RigSettingsFile, FlrigAsTheSourceComesBackWithItsAddress) {
    const RigSettings shack = FlrigSource("192.168.1.5:12346");
    Save(shack);
    EXPECT_EQ(ReadFileBytes(path_),
              "[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\nFlrigAddress=192.168.1.5:12346\r\n"
              "Source=flrig\r\nUdpPort=2237\r\nUdpGroup=\r\n");
    EXPECT_EQ(Load(), shack);

    // Back to the radio: the address stays for the next time.
    RigSettings radio = shack;
    radio.source = RigSource::Hamlib;
    Save(radio);
    EXPECT_EQ(Load(), radio);
    EXPECT_NE(ReadFileBytes(path_).find("FlrigAddress=192.168.1.5:12346\r\nSource=hamlib\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(FlrigKeys, RigSectionValues,
                         ::testing::Values(
                             // Chosen without a radio ever chosen, at FLRig's own default address.
                             SectionCase{"[Rig]\r\nSource=flrig\r\n", FlrigSource("127.0.0.1:12345")},
                             SectionCase{"[Rig]\r\nSource=FLRig\r\nFlrigAddress=\r\n",
                                         FlrigSource("127.0.0.1:12345")},
                             SectionCase{"[Rig]\r\nModel=2\r\nSource=flrig\r\nFlrigAddress=shack:12345\r\n",
                                         FlrigSource("shack:12345")},
                             // The address alone chooses nothing.
                             SectionCase{"[Rig]\r\nFlrigAddress=shack:12345\r\n", RigSettings{}}));

INSTANTIATE_TEST_SUITE_P(
    SourceKeys, RigSectionValues,
    ::testing::Values(
        SectionCase{"[Rig]\r\nModel=2\r\nSource=WSJTX\r\n", WsjtxSource(2237, "")},
        SectionCase{"[Rig]\r\nModel=2\r\nSource=fldigi\r\nUdpPort=2238\r\n",
                    [] {
                        RigSettings rig = WsjtxSource(2238, "");
                        rig.source = RigSource::Hamlib;
                        return rig;
                    }()},
        // Chosen without a radio ever chosen: the radio's part has its defaults.
        SectionCase{"[Rig]\r\nSource=wsjtx\r\nUdpGroup= 239.255.0.1 \r\n", WsjtxSource(2237, "239.255.0.1")},
        // A port that is none is the default one.
        SectionCase{"[Rig]\r\nModel=2\r\nSource=wsjtx\r\nUdpPort=0\r\n", WsjtxSource(2237, "")},
        SectionCase{"[Rig]\r\nModel=2\r\nSource=wsjtx\r\nUdpPort=65536\r\n", WsjtxSource(2237, "")},
        SectionCase{"[Rig]\r\nModel=2\r\nSource=wsjtx\r\nUdpPort=udp\r\n", WsjtxSource(2237, "")},
        SectionCase{"[Rig]\r\nModel=2\r\nSource=wsjtx\r\nUdpPort=65535\r\n", WsjtxSource(65535, "")},
        // UDP keys alone choose nothing.
        SectionCase{"[Rig]\r\nUdpPort=2238\r\nUdpGroup=239.255.0.1\r\n", RigSettings{}}));

TEST(RigSettingsDocument, APortWithALineBreakCannotBreakTheFileApart) {
    IniDocument document;
    WriteRigSettings(document, {true, 2, "host:4532\r\n[Main]\r\nPass=x", 0});
    EXPECT_FALSE(document.HasKey("Main", "Pass"));
    EXPECT_EQ(ReadRigSettings(document).port, "host:4532  [Main]  Pass=x");
}

}  // namespace
}  // namespace korvex::rig
