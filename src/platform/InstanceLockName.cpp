#include <string>

#include "platform/InstanceLock.h"
#include "platform/Notice.h"
#include "text/Cp932.h"

namespace korvex::platform {

std::string InstanceLockName(std::string_view path) {
    // Exact, case-sensitive replacements in this order; the path is taken as
    // it is given, without any normalisation.
    std::string name = korvex::text::ReplaceAll(path, "\\", "_");
    name = korvex::text::ReplaceAll(name, ":", "_");
    name = korvex::text::ReplaceAll(name, ".", "_");
    return "zm7trwzm8fyvKorvex" + name;
}

void SayRunningUnguarded(std::string_view reason) {
    Notice("no single-instance lock (" + std::string(reason) + "): this copy runs unguarded");
}

}  // namespace korvex::platform
