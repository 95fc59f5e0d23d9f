#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/Win32HamlogTransport.h"

namespace korvex::hamlog {

std::shared_ptr<HamlogTransport> CreatePlatformHamlogTransport(const std::string&) {
    return std::make_shared<Win32HamlogTransport>();
}

bool PlatformHamlogLinkWarmsUp() { return false; }

}  // namespace korvex::hamlog
