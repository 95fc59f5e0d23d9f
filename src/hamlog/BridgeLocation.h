// Where Korvex on Linux finds its Hamlog bridge (korvex-hamlog-bridge.exe):
// beside the program, as in the build tree or a copy in a folder of its own,
// else in the program's private folder of the installed layout
// (<prefix>/lib/korvex for <prefix>/bin/korvex).
#pragma once

#include <functional>
#include <string>

namespace korvex::hamlog {

inline constexpr const char* kBridgeProgramName = "korvex-hamlog-bridge.exe";

// The first of the places above where `fileExists` finds the bridge; the
// place beside the program when there is none (the transport then acts as
// with no Hamlog running). `privateFolderFromProgram` is the private folder
// relative to the program's folder, e.g. "../lib/korvex".
std::string FindBridgeProgram(const std::string& executablePath, const std::string& privateFolderFromProgram,
                              const std::function<bool(const std::string& path)>& fileExists);

// The same with the installed layout this build was made for and the real
// file system.
std::string FindBridgeProgram(const std::string& executablePath);

}  // namespace korvex::hamlog
