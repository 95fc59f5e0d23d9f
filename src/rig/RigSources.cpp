#include "rig/RigSources.h"

#include <algorithm>

namespace korvex::rig {

bool RigSourceRunsHere(RigSource source) {
    const std::vector<RigSource> here = RigSourcesOnThisSystem();
    return std::find(here.begin(), here.end(), source) != here.end();
}

}  // namespace korvex::rig
