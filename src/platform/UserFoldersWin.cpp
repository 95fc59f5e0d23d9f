#include <windows.h>

#include <cstdlib>

#include "platform/UserFolders.h"

namespace korvex::platform {

namespace {

std::string AppDataFolder() {
    const char* appData = std::getenv("APPDATA");
    return std::string(appData ? appData : ".") + "\\Korvex";
}

}  // namespace

std::string UserDataFolder() { return AppDataFolder(); }
std::string UserConfigFolder() { return AppDataFolder(); }

bool EnsureFolder(const std::string& path) {
    // Creates each missing folder along the path (code page 932, so a
    // backslash is a separator only where a character starts).
    for (std::size_t i = 0; i <= path.size(); ++i) {
        const bool end = i == path.size();
        if (!end && IsDBCSLeadByteEx(932, static_cast<BYTE>(path[i]))) {
            ++i;
            continue;
        }
        if (end || path[i] == '\\' || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (part.empty() || (part.size() == 2 && part[1] == ':')) continue;
            if (!CreateDirectoryA(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
                return false;
        }
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace korvex::platform
