// The radio through OmniRig (Windows): one reading of a rig that OmniRig 1
// or 2 serves, through its out-of-process COM server, late-bound by name.
//
// Each read initialises COM (single-threaded apartment) on the calling
// thread, the rig worker's, for the read's length, connects to the server
// (CLSCTX_LOCAL_SERVER; COM starts OmniRig when it does not run), takes the
// rig object, and reads Status, then Freq (FreqA or FreqB as Vfo says when
// Freq reads 0) and Mode.
#pragma once

#include "rig/RigControl.h"

namespace korvex::rig {

class OmniRigControl : public RigControl {
public:
    // OmniRig has no models: its rigs are chosen by number.
    std::vector<RigModelInfo> Models() override { return {}; }
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;
};

}  // namespace korvex::rig
