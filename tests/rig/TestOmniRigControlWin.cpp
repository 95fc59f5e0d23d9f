// The radio through OmniRig, against the tests' stand-in OmniRig registered
// in this Wine prefix as OmniRig 1 and 2: the frequency as each kind of rig
// definition gives it, the modes, a rig that is not online, a server that is
// registered but does not start, and OmniRig not installed.
#include <gtest/gtest.h>

#include <thread>

#include "OmniRigSource.h"
#include "OmniRigStandInRegistration.h"
#include "rig/ComDispatch.h"
#include "rig/OmniRigControl.h"
#include "rig/OmniRigInstallation.h"
#include "rig/OmniRigInterface.h"
#include "rig/OmniRigServer.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

using omnirig::Version;
using testing::OmniRigSource;
using testing::OmniRigStandInRegistration;

// The stand-ins registered as both versions, each test with a rig of its own
// set as it needs.
class OmniRigStart : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_.Register(Version::One);
        standIn_.Register(Version::Two);
    }
    // An online rig with these values; the other keys read 0.
    void Online(Version version, int rig, long freq, long freqA, long freqB, long vfo, long mode) {
        standIn_.Clear(version, rig);
        standIn_.Set(version, rig, L"Status", omnirig::kStatusOnline);
        standIn_.Set(version, rig, L"Freq", freq);
        standIn_.Set(version, rig, L"FreqA", freqA);
        standIn_.Set(version, rig, L"FreqB", freqB);
        standIn_.Set(version, rig, L"Vfo", vfo);
        standIn_.Set(version, rig, L"Mode", mode);
    }
    RigReadResult Read(int version, int rig) {
        return control_.ReadFrequencyAndMode(OmniRigSource(version, rig));
    }

    OmniRigStandInRegistration standIn_;
    OmniRigControl control_;
};

// OmniRig running, as it does for the programs that share it: the reads
// connect to it rather than start it each time (a start takes a second
// under Wine). The servers end once the suite lets them go.
class OmniRigRead : public OmniRigStart {
protected:
    static void SetUpTestSuite() {
        OmniRigStandInRegistration registration;
        registration.Register(Version::One);
        registration.Register(Version::Two);
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        for (const Version version : {Version::One, Version::Two}) {
            ComRef<IDispatch>& held = held_.emplace_back();
            ASSERT_EQ(CoCreateInstance(omnirig::ServerClass(version), nullptr, CLSCTX_LOCAL_SERVER,
                                       IID_IDispatch, reinterpret_cast<void**>(held.Receive())),
                      S_OK);
        }
    }
    static void TearDownTestSuite() {
        held_.clear();
        CoUninitialize();
    }

    static inline std::vector<ComRef<IDispatch>> held_;
};

struct FrequencyCase {
    const char* what;
    long freq, freqA, freqB, vfo;
    long long expected;
};

TEST_F(OmniRigRead, TakesTheFrequencyThatTheRigDefinitionGives) {
    const FrequencyCase cases[] = {
        {"all three answer: Freq", 7024500, 7024500, 7100000, omnirig::kVfoA, 7024500},
        {"only Freq answers", 21200000, 0, 0, 0, 21200000},
        {"only FreqA answers", 0, 14074000, 0, omnirig::kVfoA, 14074000},
        {"only FreqA answers, no Vfo", 0, 14074000, 0, 0, 14074000},
        {"Freq 0, Vfo B", 0, 7000000, 7100000, omnirig::kVfoB, 7100000},
        {"Freq 0, Vfo BA (split)", 0, 7000000, 7100000, omnirig::kVfoBA, 7100000},
        {"Freq 0, Vfo AB (split)", 0, 7000000, 7100000, omnirig::kVfoAB, 7000000},
        {"only FreqB answers while Vfo says A", 0, 0, 3525000, omnirig::kVfoA, 3525000},
    };
    for (const FrequencyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Online(Version::One, 1, c.freq, c.freqA, c.freqB, c.vfo, omnirig::kModeSsbU);
        const RigReadResult result = Read(1, 1);
        ASSERT_TRUE(result.reading) << text::Cp932ToUtf8(result.failureMessage);
        EXPECT_EQ(result.reading->frequencyHz, c.expected);
    }
}

TEST_F(OmniRigRead, TakesEachModeAsTheModeListsItem) {
    struct {
        long mode;
        const char* name;
        const char* item;
    } const cases[] = {
        {omnirig::kModeCwU, "CW_U", "CW"},
        {omnirig::kModeCwL, "CW_L", "CW"},
        {omnirig::kModeSsbU, "SSB_U", "SSB"},
        {omnirig::kModeSsbL, "SSB_L", "SSB"},
        {omnirig::kModeDigU, "DIG_U", "WS"},
        {omnirig::kModeDigL, "DIG_L", "WS"},
        {omnirig::kModeAm, "AM", "AM"},
        {omnirig::kModeFm, "FM", "FM"},
        // Unknown: the entry keeps its mode.
        {omnirig::kParamUnknown, "", ""},
        {0, "", ""},
        {omnirig::kModeCwU | omnirig::kModeSsbU, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Online(Version::One, 2, 7024500, 0, 0, 0, c.mode);
        const RigReadResult result = Read(1, 2);
        ASSERT_TRUE(result.reading) << text::Cp932ToUtf8(result.failureMessage);
        EXPECT_EQ(result.reading->modeName, c.name);
        EXPECT_EQ(result.reading->modeItem, c.item);
    }
}

TEST_F(OmniRigRead, ReadsEveryRigOfOmniRig2AndTheTwoOfOmniRig1) {
    for (int rig = 1; rig <= 4; ++rig)
        Online(Version::Two, rig, 1000000 * rig + 1800000, 0, 0, 0, omnirig::kModeAm);
    for (int rig = 1; rig <= 4; ++rig) {
        SCOPED_TRACE(rig);
        const RigReadResult result = Read(2, rig);
        ASSERT_TRUE(result.reading) << text::Cp932ToUtf8(result.failureMessage);
        EXPECT_EQ(result.reading->frequencyHz, 1000000 * rig + 1800000);
    }
    // OmniRig 1 serves two rigs only.
    const RigReadResult third = Read(1, 3);
    ASSERT_FALSE(third.reading);
    EXPECT_NE(third.failureMessage.find("no such rig"), std::string::npos);
}

TEST_F(OmniRigRead, ARigThatIsNotOnlineIsNamedInOmniRigsWords) {
    standIn_.Clear(Version::One, 1);
    standIn_.Set(Version::One, 1, L"Status", omnirig::kStatusNotResponding);
    standIn_.Set(Version::One, 1, L"StatusStr", L"Rig is not responding");
    standIn_.Set(Version::One, 1, L"Freq", 7024500);  // an old value: not taken
    const RigReadResult offline = Read(1, 1);
    ASSERT_FALSE(offline.reading);
    EXPECT_EQ(
        text::Cp932ToUtf8(offline.failureMessage),
        "OmniRig のリグが使える状態ではありません。\nOmniRig 1 の Rig 1\nOmniRig: Rig is not responding");

    standIn_.Clear(Version::Two, 2);  // not configured, no words
    const RigReadResult silent = Read(2, 2);
    ASSERT_FALSE(silent.reading);
    EXPECT_EQ(text::Cp932ToUtf8(silent.failureMessage),
              "OmniRig のリグが使える状態ではありません。\nOmniRig 2 の Rig 2\nOmniRig: status 0");
}

TEST_F(OmniRigRead, AnOnlineRigWithNoFrequencyFails) {
    Online(Version::One, 1, 0, 0, 0, omnirig::kVfoA, omnirig::kModeCwU);
    const RigReadResult result = Read(1, 1);
    ASSERT_FALSE(result.reading);
    EXPECT_EQ(text::Cp932ToUtf8(result.failureMessage),
              "リグから周波数を読めません。\nOmniRig 1 の Rig 1\nOmniRig: Freq, FreqA and FreqB read 0");
}

TEST_F(OmniRigStart, AServerThatIsRegisteredButDoesNotStartFails) {
    const std::wstring missing = L"\"" + standIn_.standInPath() + L".gone.exe\"";
    for (const std::wstring& command : {std::wstring(), missing}) {
        SCOPED_TRACE(command.empty() ? "ends at once" : "no such program");
        standIn_.Register(Version::One, true, command);
        const RigReadResult result = Read(1, 1);
        ASSERT_FALSE(result.reading);
        const std::string message = text::Cp932ToUtf8(result.failureMessage);
        EXPECT_EQ(
            message.rfind(
                "リグに接続できません。\nOmniRig 1 の Rig 1\nCOM: OmniRig did not start (HRESULT 0x", 0),
            0u)
            << message;
    }
}

TEST_F(OmniRigStart, WithoutOmniRigTheReadSaysItIsNotInstalled) {
    EXPECT_EQ(InstalledOmniRigVersions(), (std::vector<int>{1, 2}));
    standIn_.Unregister(Version::One);
    EXPECT_EQ(InstalledOmniRigVersions(), (std::vector<int>{2}));
    const RigReadResult result = Read(1, 1);
    ASSERT_FALSE(result.reading);
    EXPECT_EQ(text::Cp932ToUtf8(result.failureMessage),
              "OmniRig がインストールされていません。\nOmniRig 1 の Rig 1");
    standIn_.UnregisterAll();
    EXPECT_TRUE(InstalledOmniRigVersions().empty());
}

TEST_F(OmniRigStart, StartsOmniRigWhenItDoesNotRun) {
    Online(Version::One, 1, 10136000, 0, 0, 0, omnirig::kModeDigU);
    const RigReadResult result = Read(1, 1);
    ASSERT_TRUE(result.reading) << text::Cp932ToUtf8(result.failureMessage);
    EXPECT_EQ(result.reading->frequencyHz, 10136000);
}

TEST_F(OmniRigRead, ReadsFromAThreadOfItsOwnAndLeavesItsComAsItWas) {
    Online(Version::Two, 1, 50313000, 0, 0, 0, omnirig::kModeDigU);
    RigReadResult result;
    HRESULT afterwards = E_FAIL;
    std::thread worker([&] {
        result = Read(2, 1);
        // The read's apartment is gone again: the thread may choose its own.
        afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(afterwards)) CoUninitialize();
    });
    worker.join();
    ASSERT_TRUE(result.reading) << text::Cp932ToUtf8(result.failureMessage);
    EXPECT_EQ(result.reading->frequencyHz, 50313000);
    EXPECT_EQ(afterwards, S_OK);
}

}  // namespace
}  // namespace korvex::rig
