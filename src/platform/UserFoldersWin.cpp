#include <windows.h>

#include <string>

#include "platform/Notice.h"
#include "platform/UserFolders.h"

namespace korvex::platform {

namespace {

// <the folder the variable names>\Korvex (code page 932, as the "A"
// functions take it); empty, and said once, when the variable is not set.
std::string KorvexFolderIn(const char* variable) {
    std::string base(MAX_PATH, '\0');
    for (;;) {
        const DWORD size = GetEnvironmentVariableA(variable, base.data(), static_cast<DWORD>(base.size()));
        if (size == 0) break;
        if (size < base.size()) return base.substr(0, size) + "\\Korvex";
        base.resize(size);
    }
    NoticeOnce(std::string("%") + variable + "% is not set: nothing is kept in per-user folders");
    return {};
}

}  // namespace

// The browser's data and the page dump stay on this machine; the settings
// roam with the user's profile.
std::string UserDataFolder() { return KorvexFolderIn("LOCALAPPDATA"); }
std::string UserConfigFolder() { return KorvexFolderIn("APPDATA"); }

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the root that only names a place ends: the share of a redirected
// profile (\\server\share), or a device prefix with its drive or share
// (\\?\C:, \\?\UNC\server\share). CreateDirectory refuses those in ways
// that do not say they exist, so the folders made begin after them. 0 for a
// path with a drive letter or none; the loop below passes over "C:" itself.
std::size_t RootEnd(const std::string& path) {
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
    std::size_t at = 2;
    if (path.size() > 3 && (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
        at = 4;
        if (path.size() >= at + 2 && path[at + 1] == ':') return at + 2;
        if (path.compare(at, 4, "UNC\\") == 0) at += 4;
    }
    // The server's name, then the share's.
    for (int part = 0; part < 2 && at < path.size(); ++part) {
        if (part == 1) ++at;
        while (at < path.size() && !IsSeparator(path[at])) ++at;
    }
    return at;
}

}  // namespace

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return false;
    // Creates each missing folder along the path (code page 932, so a
    // backslash is a separator only where a character starts).
    const std::size_t root = RootEnd(path);
    for (std::size_t i = root == 0 ? 0 : root + 1; i <= path.size(); ++i) {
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
