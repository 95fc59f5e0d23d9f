// Windows key state: a key is held down when the high-order bit of
// GetKeyState's result is set.
#include <windows.h>

#include "platform/KeyState.h"

namespace korvex::platform {

namespace {

bool IsDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

class Win32KeyState final : public KeyState {
public:
    bool IsShiftDown() const override { return IsDown(VK_SHIFT); }
    bool IsCtrlDown() const override { return IsDown(VK_CONTROL); }
};

}  // namespace

std::unique_ptr<KeyState> CreatePlatformKeyState() { return std::make_unique<Win32KeyState>(); }

}  // namespace korvex::platform
