#include "rig/HamlibRigControl.h"
#include "rig/PlatformRigControl.h"

namespace korvex::rig {

std::shared_ptr<RigControl> CreatePlatformRigControl() { return std::make_shared<HamlibRigControl>(); }

}  // namespace korvex::rig
