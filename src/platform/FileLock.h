// An exclusive lock that processes sharing a folder take around a change of
// several files there (the notice log's turn-over): held on a lock file of
// its own, which is never renamed or removed, so every holder locks the same
// file. Waits while another holder has it; the system releases it however
// the holder ends.
#pragma once

#include <cstdint>
#include <string>

namespace korvex::platform {

class FileLock {
public:
    // Opens `path` (made when missing; on POSIX mode 0600, a link never
    // followed) and waits for the lock. locked() is false when the file
    // cannot be opened or locked: the caller then goes on unguarded.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return locked_; }

private:
    std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
    bool locked_ = false;
};

}  // namespace korvex::platform
