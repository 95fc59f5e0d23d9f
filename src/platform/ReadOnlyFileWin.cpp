#include <windows.h>

#include "platform/ReadOnlyFile.h"

namespace korvex::platform {

namespace {

HANDLE HandleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // Others may read and write it meanwhile, as with the C library's fopen.
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = size.QuadPart;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (isOpen()) CloseHandle(HandleOf(handle_));
}

bool ReadOnlyFile::readAt(std::int64_t offset, char* into, std::size_t count) const {
    if (!isOpen() || offset < 0) return false;
    while (count > 0) {
        // The offset rides in the OVERLAPPED structure; the handle is not
        // opened for overlapped reads, so the read is done on return.
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset));
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
        const DWORD chunk = static_cast<DWORD>(count > 0x10000000 ? 0x10000000 : count);
        DWORD got = 0;
        // None at all: the end came first, the file was cut meanwhile.
        if (!ReadFile(HandleOf(handle_), into, chunk, &got, &at) || got == 0) return false;
        into += got;
        offset += got;
        count -= got;
    }
    return true;
}

}  // namespace korvex::platform
