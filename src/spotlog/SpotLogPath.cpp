#include "spotlog/SpotLogPath.h"

#include "posting/DumpFolder.h"
#include "settings/SettingsFileSystem.h"
#include "spotlog/SpotLogFile.h"

namespace korvex::spotlog {

std::string SpotLogPathFor(const std::string& executablePath) {
    const std::string folder = posting::DumpFolder(executablePath);
    return folder.empty() ? std::string() : settings::JoinPath(folder, kSpotLogName);
}

}  // namespace korvex::spotlog
