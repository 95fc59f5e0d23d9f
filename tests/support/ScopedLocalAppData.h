// Windows: this user's local application data folder moved to `folder` for
// as long as the object lives, both where programs read it: the
// LOCALAPPDATA variable of this process and the user's shell folder in the
// registry (SHGetKnownFolderPath's source). Both are put back afterwards.
// For tests that run in a throw-away Wine prefix only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace korvex::testing {

class ScopedLocalAppData {
public:
    explicit ScopedLocalAppData(const std::wstring& folder) {
        oldVariable_ = Variable();
        oldShellFolder_ = ShellFolder();
        SetEnvironmentVariableW(kVariable, folder.c_str());
        SetShellFolder(folder);
    }
    ~ScopedLocalAppData() {
        SetEnvironmentVariableW(kVariable, oldVariable_ ? oldVariable_->c_str() : nullptr);
        if (oldShellFolder_) SetShellFolder(*oldShellFolder_);
    }
    ScopedLocalAppData(const ScopedLocalAppData&) = delete;
    ScopedLocalAppData& operator=(const ScopedLocalAppData&) = delete;

private:
    static constexpr const wchar_t* kVariable = L"LOCALAPPDATA";
    static constexpr const wchar_t* kShellFolders =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    static constexpr const wchar_t* kLocalAppData = L"Local AppData";

    static std::optional<std::wstring> Variable() {
        const DWORD size = GetEnvironmentVariableW(kVariable, nullptr, 0);
        if (size == 0) return std::nullopt;
        std::wstring value(size, L'\0');
        value.resize(GetEnvironmentVariableW(kVariable, value.data(), size));
        return value;
    }
    // As stored, unexpanded ("%USERPROFILE%\AppData\Local").
    static std::optional<std::wstring> ShellFolder() {
        DWORD bytes = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, kLocalAppData, RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                         nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        std::wstring value(bytes / sizeof(wchar_t), L'\0');
        if (RegGetValueW(HKEY_CURRENT_USER, kShellFolders, kLocalAppData, RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                         nullptr, value.data(), &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        value.resize(wcsnlen(value.c_str(), value.size()));
        return value;
    }
    static void SetShellFolder(const std::wstring& value) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, kLocalAppData, REG_EXPAND_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }

    std::optional<std::wstring> oldVariable_;
    std::optional<std::wstring> oldShellFolder_;
};

}  // namespace korvex::testing
