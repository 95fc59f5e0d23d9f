// Second process for the lock test.
//
//   korvex_lock_probe <key>            takes the lock for <key> and exits like
//                                      Korvex's start-up does: 1 when another
//                                      process holds it, 0 when it got it
//                                      (released again at once)
//   korvex_lock_probe --wait <event>   does nothing but wait (at most 60 s)
//                                      until the named event is set: a child
//                                      that lives while its parent lets go
#include <windows.h>

#include <string>

#include "platform/InstanceLock.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (std::string(argv[1]) == "--wait") {
        if (argc < 3) return 2;
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
        if (event == nullptr) return 3;
        const DWORD waited = WaitForSingleObject(event, 60000);
        CloseHandle(event);
        return waited == WAIT_OBJECT_0 ? 0 : 4;
    }
    auto lock = korvex::platform::AcquireInstanceLock(argv[1]);
    return lock ? 0 : 1;
}
