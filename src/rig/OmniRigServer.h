// Where OmniRig's COM server of a version is: its class, and whether it is
// registered. Windows only.
#pragma once

#include <windows.h>

#include "rig/OmniRigInterface.h"

namespace korvex::rig::omnirig {

// OmniRig 1's class as its ProgID names it (its known CLSID when the ProgID
// is not registered); OmniRig 2's by its CLSID.
CLSID ServerClass(Version version);

// True when the class has a LocalServer32 key, in the 32-bit registry view
// (where a 32-bit OmniRig on a 64-bit Windows registers) or the 64-bit one.
bool ServerRegistered(const CLSID& serverClass);
inline bool ServerRegistered(Version version) { return ServerRegistered(ServerClass(version)); }

}  // namespace korvex::rig::omnirig
