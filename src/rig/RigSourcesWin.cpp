#include "rig/RigSources.h"

namespace korvex::rig {

// rigctld's protocol (Hamlib's Windows release), WSJT-X / JTDX, OmniRig,
// FLRig.
std::vector<RigSource> RigSourcesOnThisSystem() {
    return {RigSource::Hamlib, RigSource::Wsjtx, RigSource::OmniRig, RigSource::Flrig};
}

}  // namespace korvex::rig
