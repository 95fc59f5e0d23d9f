#include "rig/OmniRigInstallation.h"

namespace korvex::rig {

bool OmniRigRunsHere() { return false; }

std::vector<int> InstalledOmniRigVersions() { return {}; }

}  // namespace korvex::rig
