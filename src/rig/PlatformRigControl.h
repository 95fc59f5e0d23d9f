// The radio as Korvex reaches it on this platform: through Hamlib on Linux;
// on Windows also through OmniRig (RigControlBySource picks by the source);
// on Windows, where Hamlib is not built in, through rigctld's network
// protocol spoken by Korvex itself (the operator runs the rigctld of
// Hamlib's Windows release).
#pragma once

#include <memory>

#include "rig/RigControl.h"

namespace korvex::rig {

std::shared_ptr<RigControl> CreatePlatformRigControl();

}  // namespace korvex::rig
