// Second process for the lock test: takes the lock for the path given as
// argument 1 and exits like Korvex's start-up does: 1 when another process
// holds the lock, 0 when it got the lock (released again at once).
#include "platform/InstanceLock.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto lock = korvex::platform::AcquireInstanceLock(argv[1]);
    return lock ? 0 : 1;
}
