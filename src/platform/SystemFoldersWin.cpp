// Windows: the folders a setup program installs into. A per-user install
// goes to %LOCALAPPDATA%\Programs, one for all users to Program Files (the
// 64-bit and the 32-bit one). Paths are compared as Windows compares them:
// letter case ignored, "/" as "\", "." and ".." resolved.
#include <windows.h>

#include <array>
#include <string>

#include "platform/SystemFolders.h"

namespace korvex::platform {

namespace {

// The full path, without a separator at its end; empty when it has none.
std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return {};
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (size == 0) return {};
        if (size < full.size()) {
            full.resize(size);
            break;
        }
        full.resize(size);
    }
    while (!full.empty() && full.back() == L'\\') full.pop_back();
    return full;
}

std::wstring Variable(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD size = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (size == 0) return {};
        if (size < value.size()) {
            value.resize(size);
            return value;
        }
        value.resize(size);
    }
}

// The system's paths are in the ANSI code page (932 on a Japanese system),
// as the "A" functions take them.
std::wstring Wide(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// `path` is `root` or lies inside it; both full paths.
bool IsInside(const std::wstring& path, const std::wstring& root) {
    if (root.empty() || path.size() < root.size()) return false;
    if (path.size() > root.size() && path[root.size()] != L'\\') return false;
    return CompareStringOrdinal(path.data(), static_cast<int>(root.size()), root.data(),
                                static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsSystemProgramFolder(const std::string& folder) {
    const std::wstring path = FullPath(Wide(folder));
    if (path.empty()) return false;
    const std::wstring localAppData = Variable(L"LOCALAPPDATA");
    const std::array<std::wstring, 4> roots{
        localAppData.empty() ? std::wstring() : localAppData + L"\\Programs", Variable(L"ProgramFiles"),
        Variable(L"ProgramFiles(x86)"), Variable(L"ProgramW6432")};
    for (const std::wstring& root : roots) {
        if (IsInside(path, FullPath(root))) return true;
    }
    return false;
}

}  // namespace korvex::platform
