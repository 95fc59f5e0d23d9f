// Which of OmniRig's two versions are installed (registered as COM
// servers). Windows only (RigSources.h); elsewhere there is no OmniRig.
#pragma once

#include <vector>

namespace korvex::rig {

// 1 and/or 2, in that order; empty when neither is registered.
std::vector<int> InstalledOmniRigVersions();

}  // namespace korvex::rig
