#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/Notice.h"
#include "platform/UserFolders.h"

namespace korvex::platform {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The home folder of this user in the password database, or empty.
std::string HomeFromPasswordDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    for (;;) {
        struct passwd entry {};
        struct passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
        return found->pw_dir;
    }
}

// $HOME when it is an absolute path, else the password database's home;
// empty (and said so once: the folders are asked for on every load, save and
// page) when neither names an existing folder.
std::string HomeFolder() {
    const char* variable = std::getenv("HOME");
    const std::string home =
        variable != nullptr && variable[0] == '/' ? std::string(variable) : HomeFromPasswordDatabase();
    if (!home.empty() && IsFolder(home)) return home;
    NoticeOnce(
        "no home folder (neither HOME nor the password database names one that exists): nothing is "
        "kept in per-user folders");
    return {};
}

// The folder when it is missing (to be made) or a real folder of this user's;
// else empty, and said so.
std::string UsableFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? path : std::string();
    if (S_ISLNK(info.st_mode)) {
        NoticeOnce(path + " is a link, not a folder: nothing is kept there");
    } else if (!S_ISDIR(info.st_mode)) {
        NoticeOnce(path + " is not a folder: nothing is kept there");
    } else if (info.st_uid != ::geteuid()) {
        NoticeOnce(path + " belongs to another user: nothing is kept there");
    } else {
        return path;
    }
    return {};
}

// The XDG folder when it is set to an absolute path, else the home folder's
// default for it.
std::string XdgFolder(const char* variable, const char* homeRelative) {
    const char* xdg = std::getenv(variable);
    if (xdg != nullptr && xdg[0] == '/') return UsableFolder(std::string(xdg) + "/Korvex");
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return UsableFolder(home + "/" + homeRelative + "/Korvex");
}

}  // namespace

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

bool EnsureFolder(const std::string& path) {
    if (path.empty()) return false;
    // Each missing folder along the path, from the top; mkdir never follows
    // a link at the name it makes.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace korvex::platform
