// Windows: the module file name of the running program, in the ANSI code
// page (932 on a Japanese system), exactly as the system reports it.
#include <windows.h>

#include <vector>

#include "platform/ExecutablePath.h"

namespace korvex::platform {

std::string RunningExecutablePath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A full buffer means the path was cut: try again with more room.
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace korvex::platform
