#include <array>
#include <filesystem>
#include <string_view>

#include "platform/SystemFolders.h"

namespace korvex::platform {

bool IsSystemProgramFolder(const std::string& folder) {
    // The top-level folders that the file system hierarchy gives to installed,
    // read-only software.
    static constexpr std::array<std::string_view, 8> kSystemTops{"usr", "opt",   "bin",   "sbin",
                                                                 "lib", "lib32", "lib64", "libx32"};
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    if (!path.is_absolute()) return false;
    const auto top = std::next(path.begin());  // the component after "/"
    if (top == path.end()) return false;
    for (const std::string_view name : kSystemTops) {
        if (top->native() == name) return true;
    }
    return false;
}

}  // namespace korvex::platform
