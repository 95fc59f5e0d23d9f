// The program's data folder, where the page dump and the spot log are kept
// (the notice log stays in the per-user one, platform/UserFolders.h, shared
// by every copy): beside the program, like its settings file, unless
// the program is installed (platform/SystemFolders.h: a package's folders,
// or on Windows the folders a setup program installs into) or its folder
// cannot be written; then the per-user data folder.
#pragma once

#include <string>

namespace korvex::platform {

// The folder, without a trailing separator; empty when neither is at hand
// (no per-user folder of the user's own). `executablePath` is the full path
// (code page 932 on Windows).
std::string DataFolder(const std::string& executablePath);

}  // namespace korvex::platform
