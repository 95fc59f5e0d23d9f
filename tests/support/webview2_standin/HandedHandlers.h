// The handler objects the program handed to the stand-in (the event
// handlers it added, the completion handlers of its calls), each kept with a
// reference of the list's own, so that a test can tell whether the program
// still holds any once its window is gone: a handler held by nothing but the
// list is let go, and one still held after that is counted. (A callback that
// never frees itself, as one made through mingw-w64's ComPtr::Attach, which
// adds a reference of its own, stays counted.)
#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <vector>

namespace korvex::standin {

class HandedHandlers {
public:
    // Kept from now on (once, however often it is handed over).
    void keep(IUnknown* handler);
    // Lets go of every handler that nothing else holds, then of those that
    // only the handlers let go held, and so on: the number left, held by
    // the program or by a stand-in object still alive.
    LONG stillHeld();

private:
    std::vector<Microsoft::WRL::ComPtr<IUnknown>> handlers_;
};

}  // namespace korvex::standin
