#include <windows.h>

#include "platform/Files.h"

namespace korvex::platform {

bool WriteNewFile(const std::string& path, std::string_view bytes) {
    // CREATE_NEW fails on anything at the name; FILE_FLAG_OPEN_REPARSE_POINT
    // keeps a link there (even one pointing nowhere) from being followed.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = static_cast<DWORD>(left > 0x10000000 ? 0x10000000 : left);
        DWORD wrote = 0;
        written = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    const bool closed = CloseHandle(file) != 0;
    if (written && closed) return true;
    DeleteFileA(path.c_str());
    return false;
}

long long AppendToFile(const std::string& path, std::string_view bytes) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    DWORD wrote = 0;
    const bool written = bytes.size() <= 0x10000000 &&
                         WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                         wrote == bytes.size();
    LARGE_INTEGER size{};
    const bool sized = GetFileSizeEx(file, &size) != 0;
    const bool closed = CloseHandle(file) != 0;
    return written && sized && closed ? static_cast<long long>(size.QuadPart) : -1;
}

bool AppendDurably(const std::string& path, std::string_view bytes) {
    // Write access rather than FILE_APPEND_DATA alone, so that a failed write
    // can be cut back off.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER before{};
    const bool positioned = SetFilePointerEx(file, LARGE_INTEGER{}, &before, FILE_END) != 0;
    bool written = positioned;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const std::size_t left = bytes.size() - done;
        const DWORD chunk = static_cast<DWORD>(left > 0x10000000 ? 0x10000000 : left);
        DWORD wrote = 0;
        written = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    written = written && FlushFileBuffers(file);
    if (!written && positioned && SetFilePointerEx(file, before, nullptr, FILE_BEGIN) && SetEndOfFile(file))
        FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    return written && closed;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace korvex::platform
