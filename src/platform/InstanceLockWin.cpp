// Windows single-instance lock: a named mutex whose name comes from the
// settings file's path, so copies with settings files of their own do not
// collide.
#include <windows.h>

#include <string>

#include "platform/InstanceLock.h"
#include "text/Cp932Codec.h"

namespace korvex::platform {

namespace {

class MutexLock final : public InstanceLock {
public:
    explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
    ~MutexLock() override {
        if (mutex_ == nullptr) return;
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    HANDLE mutex_;
};

// The path in upper case by the system's own case table, the one that
// Windows' case-insensitive path comparison uses; the path unchanged when
// that cannot be had.
std::string FoldedAsWindowsComparesPaths(std::string_view path) {
    const std::u16string text = korvex::text::Cp932ToUtf16(path);
    if (text.empty()) return std::string(path);
    const std::wstring wide(text.begin(), text.end());
    std::wstring folded(wide.size(), L'\0');
    const int size =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                      folded.data(), static_cast<int>(folded.size()), nullptr, nullptr, 0);
    if (size != static_cast<int>(wide.size())) return std::string(path);
    return korvex::text::Utf16ToCp932(std::u16string(folded.begin(), folded.end()));
}

}  // namespace

std::string InstanceMutexName(std::string_view settingsPath) {
    return InstanceLockName(FoldedAsWindowsComparesPaths(settingsPath));
}

std::unique_ptr<InstanceLock> AcquireInstanceLock(std::string_view settingsPath) {
    const std::string name = InstanceMutexName(settingsPath);
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = nullptr;  // default security
    // Not inherited: a child process (the browser's helpers) must not keep
    // the lock after the program has ended.
    attributes.bInheritHandle = FALSE;
    // Creation and the existence test are one call, so two copies started at
    // the same moment cannot both get through.
    HANDLE mutex = CreateMutexA(&attributes, TRUE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex != nullptr && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    if (mutex != nullptr) return std::make_unique<MutexLock>(mutex);
    // A mutex that exists but may not be opened (made by a copy running with
    // other rights) is held by another copy all the same.
    if (error == ERROR_ACCESS_DENIED) return nullptr;
    // Anything else (another kind of object under the name, a name too long)
    // says nothing about another copy.
    SayRunningUnguarded("CreateMutex failed with error " + std::to_string(error));
    return std::make_unique<MutexLock>(nullptr);
}

}  // namespace korvex::platform
