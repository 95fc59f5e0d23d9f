#include "posting/DumpFolder.h"

#include "platform/SystemFolders.h"
#include "platform/UserFolders.h"
#include "settings/SettingsFileSystem.h"

namespace korvex::posting {

std::string DumpFolder(const std::string& executablePath) {
    const std::string folder = settings::FolderOfPath(executablePath);
    // An installed program never writes beside itself, whoever runs it.
    if (!platform::IsSystemProgramFolder(folder) && settings::FolderIsWritable(folder)) return folder;
    const std::string userFolder = platform::UserDataFolder();
    return platform::EnsureFolder(userFolder) ? userFolder : std::string();
}

}  // namespace korvex::posting
