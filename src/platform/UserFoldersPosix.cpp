#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/UserFolders.h"

namespace korvex::platform {

namespace {

// The XDG folder when it is set to an absolute path, else the home folder's
// default for it.
std::string XdgFolder(const char* variable, const char* homeRelative) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Korvex";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/" + homeRelative + "/Korvex";
}

}  // namespace

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

bool EnsureFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    if (!fs::create_directories(path, error)) return fs::is_directory(path, error);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    return true;
}

}  // namespace korvex::platform
