#include "rig/OmniRigControl.h"
#include "rig/PlatformRigControl.h"
#include "rig/RigControlBySource.h"
#include "rig/RigctldNetworkControl.h"

namespace korvex::rig {

std::shared_ptr<RigControl> CreatePlatformRigControl() {
    return std::make_shared<RigControlBySource>(std::make_shared<RigctldNetworkControl>(),
                                                std::make_shared<OmniRigControl>());
}

}  // namespace korvex::rig
