// What the program learns about its own process at start: its executable's
// path and its command line. Tests build one with paths of their own.
#pragma once

#include <string>
#include <vector>

namespace korvex::platform {

struct AppContext {
    std::string executablePath;          // full path, code page 932 on Windows, bytes as given on POSIX
    std::vector<std::string> arguments;  // argument 0 is the executable's path
};

}  // namespace korvex::platform
