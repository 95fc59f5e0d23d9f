#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Paths.h"

namespace korvex::platform {

bool FolderIsWritable(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string FolderOfPath(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string FileNameOfPath(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace korvex::platform
