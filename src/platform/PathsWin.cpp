#include <windows.h>

#include "platform/Paths.h"
#include "text/Cp932.h"

namespace korvex::platform {

namespace {

// Byte position of the last path separator, or npos.
std::size_t LastSeparator(const std::string& path) {
    std::size_t last = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (korvex::text::IsLeadByte(c)) {
            ++i;
        } else if (c == '\\' || c == '/') {
            last = i;
        }
    }
    return last;
}

}  // namespace

bool FolderIsWritable(const std::string& folder) {
    // Folder permissions say little on Windows: try to make a file there.
    const std::string probe = JoinPath(folder, "korvex-write-probe.tmp");
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    if (separator == std::string::npos) return ".";
    return path.substr(0, separator == 0 || (separator == 2 && path[1] == ':') ? separator + 1 : separator);
}

std::string FileNameOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const std::size_t separator = LastSeparator(folder);
    return separator == folder.size() - 1 ? folder + name : folder + "\\" + name;
}

}  // namespace korvex::platform
