// The key state from the window system: the modifiers it reports for the
// keyboard at this moment (not those of the last input event).
#include <QGuiApplication>

#include "platform/KeyState.h"

namespace korvex::platform {

namespace {

class WindowSystemKeyState final : public KeyState {
public:
    bool IsShiftDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    }
    bool IsCtrlDown() const override {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
};

}  // namespace

std::unique_ptr<KeyState> CreatePlatformKeyState() { return std::make_unique<WindowSystemKeyState>(); }

}  // namespace korvex::platform
