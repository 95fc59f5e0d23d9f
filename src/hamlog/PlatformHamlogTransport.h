// The Hamlog transport Korvex uses on this platform: on Windows the Win32
// messages themselves; elsewhere the bridge (korvex-hamlog-bridge.exe, found
// beside the executable or in its installed private folder, see
// hamlog/BridgeLocation.h) run under wine, in the Wine prefix that the
// settings file names in section "Hamlog", key "WinePrefix" (an absolute
// path), else in the user's default prefix.
#pragma once

#include <memory>
#include <string>

#include "hamlog/BridgeLocation.h"  // kBridgeProgramName
#include "hamlog/HamlogTransport.h"

namespace korvex::hamlog {

std::shared_ptr<HamlogTransport> CreatePlatformHamlogTransport(const std::string& executablePath);

}  // namespace korvex::hamlog
