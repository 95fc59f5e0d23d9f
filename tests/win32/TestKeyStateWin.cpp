// Key state through GetKeyState: a key is down when the high-order bit is
// set. The thread's keyboard state is set directly (SetKeyboardState), so no
// real keyboard is involved.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/KeyState.h"

namespace {

struct KeyCase {
    BYTE shift;
    BYTE control;
    bool shiftDown;
    bool ctrlDown;
};

class KeyStateWin : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateWin, HighOrderBitMeansDown) {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = GetParam().shift;
    keys[VK_CONTROL] = GetParam().control;
    ASSERT_TRUE(SetKeyboardState(keys));
    auto state = korvex::platform::CreatePlatformKeyState();
    EXPECT_EQ(state->IsShiftDown(), GetParam().shiftDown);
    EXPECT_EQ(state->IsCtrlDown(), GetParam().ctrlDown);
    EXPECT_EQ(state->ShiftAndCtrlDown(), GetParam().shiftDown && GetParam().ctrlDown);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyStateWin,
                         ::testing::Values(KeyCase{0x00, 0x00, false, false},
                                           KeyCase{0x80, 0x00, true, false}, KeyCase{0x00, 0x80, false, true},
                                           KeyCase{0x80, 0x80, true, true},
                                           // The low bit is the toggle state, not "held down".
                                           KeyCase{0x01, 0x01, false, false},
                                           KeyCase{0x81, 0x80, true, true}));

}  // namespace
