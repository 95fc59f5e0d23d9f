// The mode list's item for each of Hamlib's modes.
#include "rig/RigModeMapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace korvex::rig {
namespace {

struct ModeCase {
    const char* hamlibMode;
    std::optional<std::string> item;
};

class ModeItem : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeItem, IsTheListsItemOrNothing) {
    const auto item = ModeItemForRigMode(GetParam().hamlibMode);
    if (GetParam().item) {
        ASSERT_TRUE(item.has_value()) << GetParam().hamlibMode;
        EXPECT_EQ(*item, *GetParam().item);
    } else {
        EXPECT_FALSE(item.has_value()) << GetParam().hamlibMode << " -> " << *item;
    }
}

INSTANTIATE_TEST_SUITE_P(Mapped, ModeItem,
                         ::testing::Values(ModeCase{"USB", "SSB"}, ModeCase{"LSB", "SSB"},
                                           ModeCase{"CW", "CW"}, ModeCase{"CWR", "CW"}, ModeCase{"FM", "FM"},
                                           ModeCase{"FMN", "FM"}, ModeCase{"WFM", "FM"}, ModeCase{"AM", "AM"},
                                           ModeCase{"AMS", "AM"}, ModeCase{"SAM", "AM"},
                                           ModeCase{"RTTY", "RTTY"}, ModeCase{"RTTYR", "RTTY"}));

// Data modes carry FT8 as well as PSK, and the rest has no item of its own:
// the entry keeps its mode. Names match exactly, as Hamlib spells them.
INSTANTIATE_TEST_SUITE_P(KeptAsItIs, ModeItem,
                         ::testing::Values(ModeCase{"PKTUSB", std::nullopt}, ModeCase{"PKTLSB", std::nullopt},
                                           ModeCase{"PKTFM", std::nullopt}, ModeCase{"PKTAM", std::nullopt},
                                           ModeCase{"DSB", std::nullopt}, ModeCase{"C4FM", std::nullopt},
                                           ModeCase{"AMN", std::nullopt}, ModeCase{"SAL", std::nullopt},
                                           ModeCase{"", std::nullopt}, ModeCase{"usb", std::nullopt},
                                           ModeCase{"CW ", std::nullopt}, ModeCase{"SSB", std::nullopt}));

// FLRig's names, which follow the rig FLRig drives, read as Hamlib's for the
// same mode and then mapped as Hamlib's are.
struct FlrigModeCase {
    const char* flrigMode;
    const char* hamlibMode;
    std::optional<std::string_view> item;
};

class FlrigMode : public ::testing::TestWithParam<FlrigModeCase> {};

TEST_P(FlrigMode, ReadsAsHamlibsNameForTheSameMode) {
    const std::string hamlib = HamlibModeForFlrigMode(GetParam().flrigMode);
    EXPECT_EQ(hamlib, GetParam().hamlibMode) << GetParam().flrigMode;
    EXPECT_EQ(ModeItemForRigMode(hamlib), GetParam().item) << GetParam().flrigMode;
}

INSTANTIATE_TEST_SUITE_P(
    FlrigNames, FlrigMode,
    ::testing::Values(
        FlrigModeCase{"USB", "USB", "SSB"}, FlrigModeCase{"LSB", "LSB", "SSB"},
        FlrigModeCase{"CW", "CW", "CW"}, FlrigModeCase{"CW-R", "CWR", "CW"},
        FlrigModeCase{"CW-U", "CW", "CW"}, FlrigModeCase{"CW-L", "CWR", "CW"},
        FlrigModeCase{"FSK", "RTTY", "RTTY"}, FlrigModeCase{"FSK-R", "RTTYR", "RTTY"},
        FlrigModeCase{"RTTY-R", "RTTYR", "RTTY"}, FlrigModeCase{"RTTY-L", "RTTY", "RTTY"},
        FlrigModeCase{"FM-N", "FMN", "FM"}, FlrigModeCase{"AM", "AM", "AM"},
        // Data modes: the entry keeps its mode, as for Hamlib's.
        FlrigModeCase{"USB-D", "PKTUSB", std::nullopt}, FlrigModeCase{"USB-D1", "PKTUSB", std::nullopt},
        FlrigModeCase{"LSB-D", "PKTLSB", std::nullopt}, FlrigModeCase{"PKT-U", "PKTUSB", std::nullopt},
        FlrigModeCase{"PKT-L", "PKTLSB", std::nullopt}, FlrigModeCase{"DATA-U", "PKTUSB", std::nullopt},
        FlrigModeCase{"DATA-FM", "PKTFM", std::nullopt}, FlrigModeCase{"DIGU", "PKTUSB", std::nullopt},
        // Names of no Hamlib mode stay as they are.
        FlrigModeCase{"C4FM", "C4FM", std::nullopt}, FlrigModeCase{"", "", std::nullopt},
        FlrigModeCase{"cw-r", "cw-r", std::nullopt}));

}  // namespace
}  // namespace korvex::rig
