// The radio through Hamlib's C API: one session per read (init, open, read
// frequency and mode, close, cleanup), with short timeouts and no retries so
// that a rig that does not answer ends the read within about a second.
#pragma once

#include "rig/RigControl.h"

namespace korvex::rig {

class HamlibRigControl final : public RigControl {
public:
    std::vector<RigModelInfo> Models() override;
    RigReadResult ReadFrequencyAndMode(const RigSettings& settings) override;
};

}  // namespace korvex::rig
