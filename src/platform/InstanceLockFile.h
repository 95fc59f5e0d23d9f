// Where the POSIX single-instance lock lives: a file per settings file in
// the user's runtime folder, held with flock so that the kernel releases it
// however the process ends.
#pragma once

#include <string>
#include <string_view>

namespace korvex::platform {

// The lock file's name: the lock name rule applied to the UTF-8 path byte by
// byte, with every "/" also mapped to "_".
// A name too long for the file system is cut and given a hash of the whole.
std::string InstanceLockFileName(std::string_view path);

// The folder of the lock files: $XDG_RUNTIME_DIR when it is a private folder
// of this user, else /tmp/korvex-<uid> (created, and checked to be a private
// folder of this user, not a link). Empty when no safe folder is at hand.
std::string InstanceLockFolder();

// Folder and name together; empty when there is no safe folder.
std::string InstanceLockFilePath(std::string_view settingsPath);

}  // namespace korvex::platform
