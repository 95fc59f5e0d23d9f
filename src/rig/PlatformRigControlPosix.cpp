#include "rig/HamlibRigControl.h"
#include "rig/PlatformRigControl.h"
#include "rig/RigControlBySource.h"

namespace korvex::rig {

// No OmniRig off Windows.
std::shared_ptr<RigControl> CreatePlatformRigControl() {
    return std::make_shared<RigControlBySource>(std::make_shared<HamlibRigControl>(), nullptr);
}

}  // namespace korvex::rig
