// Whether OmniRig can be read on this system, and which of its two versions
// are installed (registered as COM servers). Windows only; elsewhere there
// is no OmniRig.
#pragma once

#include <vector>

namespace korvex::rig {

bool OmniRigRunsHere();

// 1 and/or 2, in that order; empty when neither is registered.
std::vector<int> InstalledOmniRigVersions();

}  // namespace korvex::rig
