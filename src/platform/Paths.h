// Paths as the platform writes them (UTF-8 bytes on POSIX, code page 932 on
// Windows, where a backslash may be the second byte of a two-byte character
// and separators are looked for at character starts only).
#pragma once

#include <string>

namespace korvex::platform {

// Whether new files can be made in the folder.
bool FolderIsWritable(const std::string& folder);

// The folder part of a path ("." when it has none), its file name, and a
// name joined to a folder.
std::string FolderOfPath(const std::string& path);
std::string FileNameOfPath(const std::string& path);
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace korvex::platform
