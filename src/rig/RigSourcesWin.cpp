#include "rig/RigSources.h"

namespace korvex::rig {

// rigctld's protocol (Hamlib's Windows release), WSJT-X / JTDX, FLRig.
std::vector<RigSource> RigSourcesOnThisSystem() {
    return {RigSource::Hamlib, RigSource::Wsjtx, RigSource::Flrig};
}

}  // namespace korvex::rig
