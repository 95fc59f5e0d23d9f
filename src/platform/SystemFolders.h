// Whether a program's folder belongs to the system's installed software.
//
// A program there is shared by every user and owned by the package manager:
// it never writes beside itself, not even when run by an administrator who
// could (root can write /usr/bin), so its settings and page dumps always go to
// the per-user folders.
#pragma once

#include <string>

namespace korvex::platform {

// POSIX: the folder lies in /usr (including /usr/local), /opt, /bin, /sbin or
// a /lib folder, after "." and ".." are resolved. Windows: never (the
// program keeps its files beside itself there).
bool IsSystemProgramFolder(const std::string& folder);

}  // namespace korvex::platform
