// Rig settings that read the radio through OmniRig, for the tests of the
// settings file, the OmniRig client and the rig button.
#pragma once

#include "rig/RigSettings.h"

namespace korvex::testing {

// OmniRig `version`'s rig number `rig` as the configured source.
inline rig::RigSettings OmniRigSource(int version, int rig) {
    rig::RigSettings settings;
    settings.configured = true;
    settings.source = rig::RigSource::OmniRig;
    settings.omniRigVersion = version;
    settings.omniRigRig = rig;
    return settings;
}

}  // namespace korvex::testing
