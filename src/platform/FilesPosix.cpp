/*
 * Writes files through plain descriptors, each opened and closed within one call, so no state is
 * kept between calls. A write counts as done only when the close succeeds too. Both append
 * functions open the file alike, but only AppendDurably syncs it and cuts a failed write back.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/Files.h"
#include "platform/PosixFiles.h"

namespace korvex::platform {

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
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const bool closed = ::close(fd) == 0;
    return written && closed && size >= 0 ? static_cast<long long>(size) : -1;
}

bool AppendDurably(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The size to return to: if 30 of 50 bytes reach a 100-byte file, ftruncate restores 100.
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
