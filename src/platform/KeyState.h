// Whether Shift and Ctrl are held down right now. Holding both selects a
// command's alternative; one of them alone changes nothing.
#pragma once

#include <memory>

namespace korvex::platform {

class KeyState {
public:
    virtual ~KeyState() = default;
    virtual bool IsShiftDown() const = 0;
    virtual bool IsCtrlDown() const = 0;
    bool ShiftAndCtrlDown() const { return IsShiftDown() && IsCtrlDown(); }
};

// The platform's own key state (GetKeyState on Windows; the window system's
// keyboard state elsewhere).
std::unique_ptr<KeyState> CreatePlatformKeyState();

}  // namespace korvex::platform
