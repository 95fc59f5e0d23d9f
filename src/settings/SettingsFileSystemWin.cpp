// Windows: paths are code page 932 (the ANSI code page of a Japanese
// system), so the "A" functions take them as they are. A backslash may be
// the second byte of a two-byte character, so separators are looked for at
// character starts only.
#include <windows.h>

#include <string>

#include "settings/SettingsFileSystem.h"
#include "text/Cp932.h"

namespace korvex::settings {

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(left > 0x10000000 ? 0x10000000 : left);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

// Rewrites an existing file where it stands. Only for a folder in which no
// temporary file can be made although the file itself may be written (an
// administrator may allow just that): without it no save, and so no close
// of the main window, could ever succeed there.
bool RewriteInPlace(const std::string& path, std::string_view bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

// A temporary file beside the target, made new (never one already there);
// INVALID_HANDLE_VALUE when none can be made.
HANDLE CreateTemporaryFor(const std::string& path, std::string& temporary) {
    for (unsigned attempt = 0; attempt < kTemporaryPathAttempts; ++attempt) {
        temporary = TemporaryPathFor(path, attempt);
        HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        // A folder at the name answers "access denied" rather than "exists".
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS &&
            GetFileAttributesA(temporary.c_str()) == INVALID_FILE_ATTRIBUTES)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string TemporaryPathFor(const std::string& path, unsigned attempt) {
    return path + '.' + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(attempt) + ".tmp";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing) {
    missing = false;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return false;
    }
    std::string content;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        content.append(buffer, got);
    }
    CloseHandle(file);
    if (ok) bytes = std::move(content);
    return ok;
}

bool ReplaceFileDurably(const std::string& path, std::string_view bytes) {
    // A settings file made read-only stays as it is, as a write in place
    // would fail on it.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
    std::string temporary;
    HANDLE file = CreateTemporaryFor(path, temporary);
    if (file == INVALID_HANDLE_VALUE)
        return attributes != INVALID_FILE_ATTRIBUTES && RewriteInPlace(path, bytes);
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok &&
         MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileA(temporary.c_str());
    return ok;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string AbsolutePath(const std::string& path) {
    char buffer[MAX_PATH * 2];
    const DWORD size = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return size == 0 || size >= sizeof buffer ? path : std::string(buffer, size);
}

std::string PathForMessage(const std::string& path) { return path; }

}  // namespace korvex::settings
