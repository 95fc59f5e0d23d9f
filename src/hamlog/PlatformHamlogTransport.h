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

// Whether this platform's transport has something to start before the
// first query (the bridge under Wine), worth doing ahead of it for an
// operator who used the link before (hamlog/HamlogLinkUse.h). False on
// Windows, where Hamlog is reached in Korvex's own process.
bool PlatformHamlogLinkWarmsUp();

}  // namespace korvex::hamlog
