/*
 * Derives candidate paths for the bridge from the executable's path and returns the first one an
 * injected check accepts, the short overload supplying the build's folder and the real disk.
 */
#include "hamlog/BridgeLocation.h"

#include <filesystem>
#include <system_error>

namespace korvex::hamlog {

std::string FindBridgeProgram(const std::string& executablePath, const std::string& privateFolderFromProgram,
                              const std::function<bool(const std::string& path)>& fileExists) {
    const std::filesystem::path programFolder = std::filesystem::path(executablePath).parent_path();
    const std::string beside = (programFolder / kBridgeProgramName).string();
    if (fileExists(beside)) return beside;
    // "/usr/bin" with "../lib/korvex" folds to "/usr/lib/korvex" by text alone, so symbolic links
    // are not resolved.
    const std::string installed =
        (programFolder / privateFolderFromProgram / kBridgeProgramName).lexically_normal().string();
    if (fileExists(installed)) return installed;
    return beside;
}

std::string FindBridgeProgram(const std::string& executablePath) {
    return FindBridgeProgram(executablePath, KORVEX_PRIVATE_DIR_FROM_PROGRAM, [](const std::string& path) {
        // With an error_code, a failed lookup counts as no file instead of throwing.
        std::error_code ignored;
        return std::filesystem::is_regular_file(path, ignored);
    });
}

}  // namespace korvex::hamlog
