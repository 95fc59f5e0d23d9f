/*
 * Does the file work with Win32 handles, each opened and closed within one call. The three writing
 * functions share the WriteAll helper and report success only if closing the handle succeeds too.
 * AppendDurably also flushes, and on failure returns the file to its earlier length.
 */
#include <windows.h>

#include "platform/Files.h"

namespace korvex::platform {

namespace {

// Every byte, in pieces WriteFile can take; false on any failed write.
bool WriteAll(HANDLE file, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t left = bytes.size() - done;
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 256 MiB: 600 MiB
        // is written as 256, 256 and 88.
        const DWORD chunk = static_cast<DWORD>(left > 0x10000000 ? 0x10000000 : left);
        DWORD wrote = 0;
        // A write of zero bytes counts as a failure, since done would not advance and the loop
        // would not end.
        if (!WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) return false;
        done += wrote;
    }
    return true;
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes) {
    // CREATE_NEW fails on anything at the name; FILE_FLAG_OPEN_REPARSE_POINT
    // keeps a link there (even one pointing nowhere) from being followed.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(file, bytes);
    const bool closed = CloseHandle(file) != 0;
    if (written && closed) return true;
    // Comes after CloseHandle, because the handle was opened with no sharing and would block the
    // deletion.
    DeleteFileA(path.c_str());
    return false;
}

long long AppendToFile(const std::string& path, std::string_view bytes) {
    // FILE_APPEND_DATA without general write access puts the bytes at the end of the file, so no
    // seek is needed.
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    const bool written = WriteAll(file, bytes);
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
    // A new handle starts at offset 0; this moves it to the end and records the old size in
    // before.
    const bool positioned = SetFilePointerEx(file, LARGE_INTEGER{}, &before, FILE_END) != 0;
    const bool written = positioned && WriteAll(file, bytes) && FlushFileBuffers(file);
    // SetEndOfFile cuts at the current position, so the pointer must go back to before first.
    if (!written && positioned && SetFilePointerEx(file, before, nullptr, FILE_BEGIN) && SetEndOfFile(file))
        FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    return written && closed;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_COPY_ALLOWED, a move of a file to another volume fails instead of becoming
    // a copy.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace korvex::platform
