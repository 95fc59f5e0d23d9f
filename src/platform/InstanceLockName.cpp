#include "platform/InstanceLock.h"

#include "text/Cp932.h"

namespace korvex::platform {

std::string InstanceLockName(std::string_view executablePath) {
    // Exact, case-sensitive replacements in this order; the path is taken as
    // the system reports it, without any normalisation.
    std::string name = korvex::text::ReplaceAll(executablePath, "\\", "_");
    name = korvex::text::ReplaceAll(name, ":", "_");
    name = korvex::text::ReplaceAll(name, ".", "_");
    return "zm7trwzm8fyvKorvex" + name;
}

}  // namespace korvex::platform
