// The choice of control by the settings' source, OmniRig's interface table
// and its failure messages: plain rules, on every system.
#include "rig/RigControlBySource.h"

#include <gtest/gtest.h>

#include "rig/OmniRigInterface.h"
#include "rig/RigFailureMessage.h"
#include "rig/RigModeMapping.h"
#include "text/Cp932Codec.h"

namespace korvex::rig {
namespace {

// Answers each read with its own frequency and counts the reads.
class CountingControl : public RigControl {
public:
    explicit CountingControl(long long hertz) : hertz_(hertz) {}
    std::vector<RigModelInfo> Models() override { return {{kRigctldModel, "Hamlib", "NET rigctl", false}}; }
    RigReadResult ReadFrequencyAndMode(const RigSettings&) override {
        ++reads;
        return RigReadResult::Success({hertz_, "USB"});
    }
    int reads = 0;

private:
    long long hertz_;
};

RigSettings Source(RigSource source) {
    RigSettings settings;
    settings.configured = true;
    settings.source = source;
    return settings;
}

TEST(RigControlBySource, ReadsTheSourceTheSettingsName) {
    auto radio = std::make_shared<CountingControl>(7024500);
    auto omniRig = std::make_shared<CountingControl>(14074000);
    RigControlBySource control(radio, omniRig);
    EXPECT_EQ(control.Models().size(), 1u);
    EXPECT_EQ(control.ReadFrequencyAndMode(Source(RigSource::Hamlib)).reading->frequencyHz, 7024500);
    EXPECT_EQ(control.ReadFrequencyAndMode(Source(RigSource::OmniRig)).reading->frequencyHz, 14074000);
    EXPECT_EQ(radio->reads, 1);
    EXPECT_EQ(omniRig->reads, 1);
}

TEST(RigControlBySource, OmniRigWhereItCannotRunFailsAndSaysSo) {
    auto radio = std::make_shared<CountingControl>(7024500);
    RigControlBySource control(radio, nullptr);
    RigSettings settings = Source(RigSource::OmniRig);
    settings.omniRigVersion = 2;
    settings.omniRigRig = 3;
    const RigReadResult result = control.ReadFrequencyAndMode(settings);
    ASSERT_FALSE(result.reading);
    EXPECT_EQ(text::Cp932ToUtf8(result.failureMessage),
              "OmniRig は Windows でだけ使えます。\nOmniRig 2 の Rig 3");
    EXPECT_EQ(radio->reads, 0);
}

TEST(OmniRigInterface, EachModeBitHasItsNameAndItem) {
    for (const auto& [bit, name, item] : omnirig::kModes) {
        const omnirig::ModeMeaning* found = omnirig::FindMode(bit);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, name);
        RigReading reading{7000000, std::string(name), std::string(item)};
        EXPECT_EQ(ModeItemOfReading(reading), item);
    }
    EXPECT_EQ(omnirig::FindMode(omnirig::kParamUnknown), nullptr);
    EXPECT_EQ(omnirig::FindMode(omnirig::kModeAm | omnirig::kModeFm), nullptr);
    // A reading without an item of its own maps its Hamlib name, as before.
    EXPECT_EQ(ModeItemOfReading({7000000, "CWR"}), "CW");
    EXPECT_EQ(ModeItemOfReading({7000000, "PKTUSB"}), std::nullopt);
    EXPECT_TRUE(omnirig::ReceivesOnVfoB(omnirig::kVfoBB));
    EXPECT_FALSE(omnirig::ReceivesOnVfoB(omnirig::kVfoAB));
    EXPECT_EQ(omnirig::RigMemberName(4), L"Rig4");
    EXPECT_TRUE(omnirig::RigMemberName(5).empty());
}

}  // namespace
}  // namespace korvex::rig
