#include "rig/PlatformRigControl.h"
#include "rig/RigctldNetworkControl.h"

namespace korvex::rig {

std::shared_ptr<RigControl> CreatePlatformRigControl() { return std::make_shared<RigctldNetworkControl>(); }

}  // namespace korvex::rig
