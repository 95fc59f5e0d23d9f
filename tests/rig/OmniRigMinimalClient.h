// The minimal client of the OmniRig benchmarks: what one reading of Rig1
// costs at the least. COM initialised once on its own thread; per reading a
// connection to the running server (CoCreateInstance, CLSCTX_LOCAL_SERVER),
// Rig1, then its Status, Freq and Mode, each one GetIDsOfNames and Invoke
// pair, and the references let go. Windows only.
#pragma once

#include <windows.h>

#include <vector>

namespace korvex::testing {

// Milliseconds of each of `count` readings.
std::vector<double> MinimalOmniRigReadings(int count, const CLSID& server);

// The median of `times` (not empty).
double MedianOf(std::vector<double> times);

}  // namespace korvex::testing
