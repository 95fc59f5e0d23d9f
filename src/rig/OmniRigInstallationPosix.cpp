#include "rig/OmniRigInstallation.h"

namespace korvex::rig {

std::vector<int> InstalledOmniRigVersions() { return {}; }

}  // namespace korvex::rig
