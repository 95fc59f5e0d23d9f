#include "rig/RigSources.h"

namespace korvex::rig {

// Hamlib itself, WSJT-X / JTDX, FLRig.
std::vector<RigSource> RigSourcesOnThisSystem() {
    return {RigSource::Hamlib, RigSource::Wsjtx, RigSource::Flrig};
}

}  // namespace korvex::rig
