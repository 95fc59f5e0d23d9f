// The single-instance lock: one running copy per settings file. Copies that
// share a settings file share the user's password key and browser profile
// too, and the last one to close would overwrite what the others saved; a
// copy with a settings file of its own runs beside them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace korvex::platform {

// "zm7trwzm8fyvKorvex" + the path with every "\", ":" and "." replaced by "_"
// (and, for the POSIX lock file's name, every "/" too).
std::string InstanceLockName(std::string_view path);

#ifdef _WIN32
// The Windows lock's mutex name: the lock name of the path with its letters
// folded as Windows compares paths (C:\Tools\KORVEX and C:\Tools\Korvex are
// one folder, so one settings file and one lock).
std::string InstanceMutexName(std::string_view settingsPath);
#endif

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

// Takes the lock for the settings file at `settingsPath` (its full path, as
// the settings file rule gives it); nullptr when another process holds it.
// The lock lasts as long as the returned object (and ends with the process
// however it ends). When the lock cannot be taken for any other reason, the
// program runs rather than not at all: the object then guards nothing, and
// one line on stderr says so.
std::unique_ptr<InstanceLock> AcquireInstanceLock(std::string_view settingsPath);

// For the platform files: the one line of a lock that guards nothing.
void SayRunningUnguarded(std::string_view reason);

}  // namespace korvex::platform
