// Windows single-instance lock: a named mutex whose name comes from the
// executable's path, so copies in different folders do not collide.
#include <windows.h>

#include "platform/InstanceLock.h"

namespace korvex::platform {

namespace {

class MutexLock final : public InstanceLock {
public:
    explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
    ~MutexLock() override {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    HANDLE mutex_;
};

}  // namespace

std::unique_ptr<InstanceLock> AcquireInstanceLock(std::string_view executablePath) {
    const std::string name = InstanceLockName(executablePath);
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = nullptr;  // default security
    attributes.bInheritHandle = TRUE;
    // Creation and the existence test are one call, so two copies started at
    // the same moment cannot both get through.
    HANDLE mutex = CreateMutexA(&attributes, TRUE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex == nullptr) return nullptr;
    if (error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return nullptr;
    }
    return std::make_unique<MutexLock>(mutex);
}

}  // namespace korvex::platform
