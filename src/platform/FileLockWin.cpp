#include <windows.h>

#include "platform/FileLock.h"

namespace korvex::platform {

FileLock::FileLock(const std::string& path) {
    // Shared for reading, writing and deleting: the lock is the byte range,
    // not the opening, so every holder can open the file at once.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    OVERLAPPED start{};
    locked_ = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &start) != 0;
}

FileLock::~FileLock() {
    if (handle_ == -1) return;
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    if (locked_) {
        OVERLAPPED start{};
        UnlockFileEx(file, 0, 1, 0, &start);
    }
    CloseHandle(file);
}

}  // namespace korvex::platform
