#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/PosixFiles.h"
#include "settings/SettingsFileSystem.h"
#include "text/Cp932Codec.h"

namespace korvex::settings {

namespace {

// Rewrites an existing file where it stands. Only for a folder in which no
// temporary file can be made although the file itself may be written (an
// administrator may allow just that): without it no save, and so no close
// of the main window, could ever succeed there.
bool RewriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = platform::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

// A temporary file beside the target, made new (never one already there);
// -1 when none can be made.
int CreateTemporaryFor(const std::string& path, std::string& temporary) {
    for (unsigned attempt = 0; attempt < kTemporaryPathAttempts; ++attempt) {
        temporary = TemporaryPathFor(path, attempt);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::string TemporaryPathFor(const std::string& path, unsigned attempt) {
    return path + '.' + std::to_string(::getpid()) + '-' + std::to_string(attempt) + ".tmp";
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& missing) {
    missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        return false;
    }
    std::string content;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (ok) bytes = std::move(content);
    return ok;
}

bool ReplaceFileDurably(const std::string& requestedPath, std::string_view bytes) {
    // A settings file that is a link to elsewhere stays a link: the file it
    // points at is the one replaced.
    std::string path = requestedPath;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::canonical(path, error);
        if (!error) path = target.string();
    }
    // A settings file made read-only by its owner stays as it is, as a
    // write in place would fail on it.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return false;
    std::string temporary;
    const int fd = CreateTemporaryFor(path, temporary);
    if (fd < 0) return ::access(path.c_str(), W_OK) == 0 && RewriteInPlace(path, bytes);
    struct stat old {};
    bool ok = true;
    if (::stat(path.c_str(), &old) == 0) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && platform::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    platform::SyncFolder(FolderOfPath(path));
    return true;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::string PathForMessage(const std::string& path) { return korvex::text::Utf8ToCp932(path); }

}  // namespace korvex::settings
