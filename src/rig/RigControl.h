// The radio as the program sees it: the models it can talk to, and one read
// of the frequency and mode. HamlibRigControl (Linux), RigctldNetworkControl
// and OmniRigControl (Windows) are the real ones for the radio, chosen by
// PlatformRigControl.h and, by the settings' source, RigControlBySource;
// FlrigRigControl reads FLRig on both, chosen by the rig worker for that
// source; tests put in their own radio so that the windows can be tested
// without one.
#pragma once

#include <vector>

#include "rig/RigModelInfo.h"
#include "rig/RigReading.h"
#include "rig/RigSettings.h"

namespace korvex::rig {

class RigControl {
public:
    virtual ~RigControl() = default;

    // Every model, in the order a list shows them (the rigctld model first).
    virtual std::vector<RigModelInfo> Models() = 0;

    // Opens the rig, reads its frequency and mode once and closes it again.
    // Blocks for as long as the rig takes, each wait at most
    // kRigWaitMilliseconds, so it is called off the window's thread: on the
    // one rig worker thread (RigWorker.h), never from two threads at once.
    // A failure's message names the model and the port and says what failed.
    virtual RigReadResult ReadFrequencyAndMode(const RigSettings& settings) = 0;
};

}  // namespace korvex::rig
