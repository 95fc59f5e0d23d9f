/*
 * Picks the dump's folder with POSIX calls: the program's own folder if it is writable and no
 * system program folder, otherwise the per-user data folder.
 */
#include <unistd.h>

#include "platform/SystemFolders.h"
#include "platform/UserFolders.h"
#include "posting/DumpFolder.h"

namespace korvex::posting {

std::string DumpFolder(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    // The slash stays on: "/home/a/prog" gives "/home/a/", and a bare "prog" gives the current
    // folder.
    const std::string folder =
        slash == std::string::npos ? std::string("./") : executablePath.substr(0, slash + 1);
    // An installed program never writes beside itself, whoever runs it.
    if (!korvex::platform::IsSystemProgramFolder(folder) && ::access(folder.c_str(), W_OK) == 0)
        return folder;
    const std::string userFolder = korvex::platform::UserDataFolder();
    korvex::platform::EnsureFolder(userFolder);
    return userFolder + "/";
}

}  // namespace korvex::posting
