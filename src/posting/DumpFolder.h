// Where the page dump is written: the executable's folder. On POSIX, where
// programs often live in folders their users cannot write, the per-user data
// folder takes its place when the executable's folder cannot be written or
// belongs to the system's installed software (platform/SystemFolders.h).
#pragma once

#include <string>

namespace korvex::posting {

// The folder with its trailing separator; `executablePath` is the full path
// (code page 932 on Windows).
std::string DumpFolder(const std::string& executablePath);

}  // namespace korvex::posting
