// The real FLRig (Debian's flrig) for the tests: started on the X display
// (DISPLAY) with a preferences folder of its own that configures a Kenwood
// TS-2000 on the serial port of a Ts2000Simulator, so that FLRig opens its
// XML-RPC server on a free port of 127.0.0.1 and serves the simulated
// radio. Plain POSIX, no Qt.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "rig/Ts2000Simulator.h"

namespace korvex::testing {

class LocalFlrig {
public:
    // Starts FLRig and waits (up to 60 s) until it answers rig.get_xcvr
    // with "TS-2000"; throws std::runtime_error when there is no display,
    // no flrig, or no answer.
    LocalFlrig();
    // Ends FLRig and removes its folder.
    ~LocalFlrig();
    LocalFlrig(const LocalFlrig&) = delete;
    LocalFlrig& operator=(const LocalFlrig&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>"
    std::string address() const;

    // Tunes the simulated radio (see Ts2000Simulator::Tune) and waits (up
    // to 10 s) until FLRig answers the new frequency and mode (FLRig's own
    // name for it, "CW-R") to rig.get_vfo and rig.get_mode; throws
    // std::runtime_error when it does not.
    void Tune(long long hz, char mode, const std::string& flrigMode);

private:
    void Stop();

    Ts2000Simulator radio_;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace korvex::testing
