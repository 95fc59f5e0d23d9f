// Hamlib's process-wide state, set up once: its debug output, its backends,
// a snapshot of its model list, and LC_NUMERIC set to "C" (see the .cpp).
// The first call of HamlibRigModels() does it, on whichever thread comes
// first (RigReader calls it on the window's thread before any read runs); a
// second thread meanwhile waits for that one load, which reads no device and
// no network. Hamlib keeps global state (the saved debug text behind
// rigerror, the numeric locale it switches) that is not safe to touch from
// two threads at once: its sessions run on the one rig worker thread only.
#pragma once

#include <optional>
#include <vector>

#include "rig/RigModelInfo.h"

namespace korvex::rig {

// Hamlib's debug level for the value of KORVEX_RIG_DEBUG: none when unset or
// empty, the level for a number 0 to 6 (Hamlib's levels, 5 is a trace),
// a trace for any other value.
int HamlibDebugLevelFor(const char* environmentValue);

// Every model Hamlib knows: the rigctld model first, then by manufacturer,
// model name (ASCII letter case ignored) and number.
const std::vector<RigModelInfo>& HamlibRigModels();

// The model with this number, or nothing when Hamlib does not know it.
std::optional<RigModelInfo> FindHamlibRigModel(int model);

}  // namespace korvex::rig
