// Whether a program's folder belongs to installed software.
//
// A program there is shared by every user or owned by a package manager or
// a setup program: it never writes beside itself, not even when run by an
// administrator who could (root can write /usr/bin), so its settings and
// page dumps always go to the per-user folders.
#pragma once

#include <string>

namespace korvex::platform {

// POSIX: the folder lies in /usr (including /usr/local), /opt, /bin, /sbin or
// a /lib folder, after "." and ".." are resolved. Windows: the folder lies in
// %LOCALAPPDATA%\Programs (where the setup program installs for one user),
// %ProgramFiles%, %ProgramFiles(x86)% or %ProgramW6432%, compared as Windows
// compares paths (letter case ignored, "/" as "\", "." and ".." resolved);
// `folder` is code page 932 there.
bool IsSystemProgramFolder(const std::string& folder);

}  // namespace korvex::platform
