// The full path of the running executable, as the system reports it, known
// before any window system is started.
#pragma once

#include <string>

namespace korvex::platform {

// POSIX: the target of /proc/self/exe. Windows: GetModuleFileNameA (code
// page 932). Empty when the system cannot tell.
std::string RunningExecutablePath();

}  // namespace korvex::platform
