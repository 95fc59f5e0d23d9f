#include "platform/SystemFolders.h"

namespace korvex::platform {

bool IsSystemProgramFolder(const std::string&) { return false; }

}  // namespace korvex::platform
