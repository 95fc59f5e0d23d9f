// Hamlib's process-wide state, set up once: its debug output, its backends,
// a snapshot of its model list, and LC_NUMERIC set to "C" (see the .cpp).
// The first call of HamlibRigModels() does it; RigReader makes that call on
// the window's thread before any read runs. Hamlib keeps global state (the model
// table, the saved debug text behind rigerror) that is not safe to touch from
// two threads at once, so every rig session holds HamlibLock().
#pragma once

#include <mutex>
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

// Held for a whole rig session. Never destroyed, so that a session still
// running at the program's exit does not meet a destroyed mutex.
std::timed_mutex& HamlibLock();

}  // namespace korvex::rig
