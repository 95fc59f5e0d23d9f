/*
 * Builds the paths of the user's data and configuration folders from environment variables and
 * creates a folder on request. Building a path does not touch the disk.
 */
#include "app/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korvex::app {

namespace {

std::string FromEnvironment(const char* xdgVariable, const char* homeRelative) {
#ifdef _WIN32
    (void)xdgVariable;
    (void)homeRelative;
    // Both folders are the same one on Windows.
    const char* appData = std::getenv("APPDATA");
    return std::string(appData ? appData : ".") + "\\Korvex";
#else
    const char* xdg = std::getenv(xdgVariable);
    // An empty or relative value is ignored in favour of the home folder.
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/Korvex";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/" + homeRelative + "/Korvex";
#endif
}

}  // namespace

std::string UserDataFolder() { return FromEnvironment("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolder() { return FromEnvironment("XDG_CONFIG_HOME", ".config"); }

bool EnsureFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) return true;
    // False can also mean that the folder appeared since the first test, so its existence decides.
    if (!fs::create_directories(path, error)) return fs::is_directory(path, error);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    return true;
}

}  // namespace korvex::app
