// One line that shows the operator what a read of the rig gave, and what the
// entry will take from it.
#pragma once

#include <string>

#include "rig/RigReading.h"

namespace korvex::rig {

// Code page 932: "7024.5 kHz / CW", "14200.0 kHz / SSB (USB)",
// "7074.0 kHz / PKTUSB (運用モードはそのまま)", or "7024.5 kHz" when the rig
// told no mode.
std::string RigReadingSummary(const RigReading& reading);

}  // namespace korvex::rig
