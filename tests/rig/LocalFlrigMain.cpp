// The real FLRig for the Windows program's tests under Wine: starts it on
// the X display with a simulated TS-2000 tuned to 7024.5 kHz CW-R, prints
// "127.0.0.1:<port>" on a line of its own, and serves until it is ended
// (SIGTERM) or its standard input closes.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "rig/LocalFlrig.h"

namespace {

volatile std::sig_atomic_t ended = 0;

}  // namespace

int main() {
    std::signal(SIGTERM, [](int) { ended = 1; });
    std::signal(SIGINT, [](int) { ended = 1; });
    try {
        korvex::testing::LocalFlrig flrig;
        flrig.Tune(7024500, '7', "CW-R");
        std::printf("%s\n", flrig.address().c_str());
        std::fflush(stdout);
        while (!ended) ::pause();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "korvex-local-flrig: %s\n", error.what());
        return 1;
    }
    return 0;
}
