// Shift and Ctrl as a test holds them, in place of the keyboard's own state.
#pragma once

#include "platform/KeyState.h"

namespace korvex::testing {

class HeldKeys final : public korvex::platform::KeyState {
public:
    bool shift = false;
    bool ctrl = false;
    bool IsShiftDown() const override { return shift; }
    bool IsCtrlDown() const override { return ctrl; }
};

}  // namespace korvex::testing
