// Which of the "リグ" button's sources can run on this system: the one rule
// the rig dialog offers its choices by. Every system reads a radio through
// Hamlib's protocol (Hamlib itself on Linux, rigctld's protocol on Windows),
// hears WSJT-X and JTDX, and reads FLRig, which runs on both; Windows also
// reads OmniRig.
#pragma once

#include <vector>

#include "rig/RigSettings.h"

namespace korvex::rig {

// In the order the dialog shows them.
std::vector<RigSource> RigSourcesOnThisSystem();

bool RigSourceRunsHere(RigSource source);

}  // namespace korvex::rig
