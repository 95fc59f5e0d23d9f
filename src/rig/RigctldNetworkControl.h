// The radio through rigctld's network protocol, spoken by Korvex itself over
// Qt's TCP socket, without Hamlib: the radio on Windows, where the operator
// runs the rigctld of Hamlib's Windows release. It knows the one model
// rigctld is (Hamlib's "NET rigctl"), takes "host:port" from the settings'
// port (localhost:4532 when empty), asks "f" and "m", and fails with the
// same messages as the Hamlib path. Each wait (the connection, each answer)
// lasts at most kRigWaitMilliseconds and runs a local event loop on the
// calling thread, so the rig worker thread's stop ends a read at once.
#pragma once

#include "rig/RigControl.h"

namespace korvex::rig {

class RigctldNetworkControl final : public RigControl {
public:
    std::vector<RigModelInfo> Models() override;
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;
};

}  // namespace korvex::rig
