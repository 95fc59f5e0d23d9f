#include "rig/OmniRigInstallation.h"
#include "rig/OmniRigServer.h"

namespace korvex::rig {

std::vector<int> InstalledOmniRigVersions() {
    std::vector<int> versions;
    for (const omnirig::Version version : {omnirig::Version::One, omnirig::Version::Two}) {
        if (omnirig::ServerRegistered(version)) versions.push_back(static_cast<int>(version));
    }
    return versions;
}

}  // namespace korvex::rig
