// POSIX single-instance lock: an exclusive flock on a file named after the
// settings file's path. flock's test and take are one call, and the kernel drops
// the lock when the process ends, also when it is killed.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/InstanceLock.h"
#include "platform/InstanceLockFile.h"

namespace korvex::platform {

namespace {

constexpr std::size_t kMaxFileName = 255;

// FNV-1a, to keep over-long names apart after cutting them.
std::uint64_t HashOf(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// True when `path` is a real folder (not a link) owned by this user that no
// one else may enter or write.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

class FlockLock final : public InstanceLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override {
        if (fd_ >= 0) close(fd_);  // closing drops the flock
    }
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int fd_;
};

}  // namespace

std::string InstanceLockFileName(std::string_view path) {
    // The path is UTF-8 here, where "\", ":", "." and "/" are always whole
    // characters, so they are replaced byte by byte: the code page 932 reading
    // of InstanceLockName would take such a byte after a UTF-8 byte that looks
    // like a lead byte for part of a character, and a "/" left in the name
    // points into a folder that does not exist (the lock then fails open).
    std::string name = InstanceLockName("");
    for (const char c : path) name += (c == '\\' || c == ':' || c == '.' || c == '/') ? '_' : c;
    if (name.size() > kMaxFileName) {
        char suffix[18];
        std::snprintf(suffix, sizeof suffix, "-%016llx", static_cast<unsigned long long>(HashOf(name)));
        name.resize(kMaxFileName - 17);
        name += suffix;
    }
    return name;
}

std::string InstanceLockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (IsPrivateFolder(runtime)) return runtime;
    }
    const std::string fallback = "/tmp/korvex-" + std::to_string(geteuid());
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(fallback) ? fallback : std::string();
}

std::string InstanceLockFilePath(std::string_view settingsPath) {
    const std::string folder = InstanceLockFolder();
    if (folder.empty()) return {};
    return folder + "/" + InstanceLockFileName(settingsPath);
}

std::unique_ptr<InstanceLock> AcquireInstanceLock(std::string_view settingsPath) {
    const std::string path = InstanceLockFilePath(settingsPath);
    // Without a safe place for the lock the program still runs, unguarded,
    // rather than refusing to start.
    if (path.empty()) {
        SayRunningUnguarded("no private folder for the lock file");
        return std::make_unique<FlockLock>(-1);
    }
    // O_NOFOLLOW: a planted link cannot make us create or lock another file.
    // O_CLOEXEC: helper processes (the browser's) must not inherit the lock
    // and keep it after we end.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SayRunningUnguarded(path + ": " + std::strerror(errno));
        return std::make_unique<FlockLock>(-1);
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        SayRunningUnguarded(path + ": " + std::strerror(error));
        return std::make_unique<FlockLock>(-1);
    }
    return std::make_unique<FlockLock>(fd);
}

}  // namespace korvex::platform
