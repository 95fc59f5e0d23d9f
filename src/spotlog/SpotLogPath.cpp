#include "spotlog/SpotLogPath.h"

#include "platform/DataFolder.h"
#include "platform/Paths.h"
#include "spotlog/SpotStore.h"

namespace korvex::spotlog {

std::string SpotLogPathFor(const std::string& executablePath) {
    const std::string folder = platform::DataFolder(executablePath);
    return folder.empty() ? std::string() : platform::JoinPath(folder, kSpotStoreName);
}

}  // namespace korvex::spotlog
