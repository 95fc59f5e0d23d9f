#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Files.h"
#include "platform/PosixFiles.h"

namespace korvex::platform {

namespace {

// The file at `path` opened to append to, made when missing; -1 for anything
// but a plain file there (a link, a folder, a FIFO: not blocking, a FIFO
// with no reader would wait for one).
int OpenPlainFileToAppend(const std::string& path) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool WriteNewFile(const std::string& path, std::string_view bytes) {
    // O_EXCL: fails on anything at the name, a dangling link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    // close can report a write error that was delayed until then, so its result counts.
    const bool closed = ::close(fd) == 0;
    if (written && closed) return true;
    ::unlink(path.c_str());
    return false;
}

long long AppendToFile(const std::string& path, std::string_view bytes) {
    const int fd = OpenPlainFileToAppend(path);
    if (fd < 0) return -1;
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const bool closed = ::close(fd) == 0;
    return written && closed && size >= 0 ? static_cast<long long>(size) : -1;
}

bool AppendDurably(const std::string& path, std::string_view bytes) {
    const int fd = OpenPlainFileToAppend(path);
    if (fd < 0) return false;
    const off_t before = ::lseek(fd, 0, SEEK_END);
    const bool written = before >= 0 && WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    if (!written && before >= 0) {
        // A short write (a full disk) would leave a half line behind.
        if (::ftruncate(fd, before) == 0) ::fsync(fd);
    }
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

bool MoveReplacing(const std::string& from, const std::string& to) {
    // Between two file systems rename fails, and both names stay as they were.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace korvex::platform
