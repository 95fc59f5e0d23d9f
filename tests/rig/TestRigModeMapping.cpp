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

}  // namespace
}  // namespace korvex::rig
