/*
 * Finds the per-user data folder and makes two levels under it, the parent first because
 * CreateDirectoryW makes one level at a time; a failed step gives an empty string.
 */
#include "posting/WebView2DataFolder.h"

#include <windows.h>

namespace korvex::posting {

namespace {

std::wstring LocalAppData() {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
        if (size == 0) return {};
        // On success the size leaves out the terminating null; a 260-character value does not fit
        // and returns 261, the size needed with it.
        if (size < value.size()) return value.substr(0, size);
        value.resize(size);
    }
}

bool MakeFolder(const std::wstring& path) {
    if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    // A plain file of that name also gives ERROR_ALREADY_EXISTS, so the attributes decide.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::wstring WebView2DataFolder() {
    const std::wstring base = LocalAppData();
    if (base.empty()) return {};
    const std::wstring korvex = base + L"\\Korvex";
    const std::wstring folder = korvex + L"\\WebView2";
    if (!MakeFolder(korvex) || !MakeFolder(folder)) return {};
    return folder;
}

}  // namespace korvex::posting
