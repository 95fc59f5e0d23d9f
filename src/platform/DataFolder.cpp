#include "platform/DataFolder.h"

#include "platform/Paths.h"
#include "platform/SystemFolders.h"
#include "platform/UserFolders.h"

namespace korvex::platform {

std::string DataFolder(const std::string& executablePath) {
    const std::string folder = FolderOfPath(executablePath);
    // An installed program never writes beside itself, whoever runs it.
    if (!IsSystemProgramFolder(folder) && FolderIsWritable(folder)) return folder;
    const std::string userFolder = UserDataFolder();
    return EnsureFolder(userFolder) ? userFolder : std::string();
}

}  // namespace korvex::platform
