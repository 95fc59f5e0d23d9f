#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ReadOnlyFile.h"

namespace korvex::platform {

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // Not blocking: a FIFO at the name would wait for a writer before the
    // check below could turn it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return;
    }
    handle_ = fd;
    size_ = status.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool ReadOnlyFile::readAt(std::int64_t offset, char* into, std::size_t count) const {
    if (handle_ < 0 || offset < 0) return false;
    while (count > 0) {
        const ssize_t got = ::pread(static_cast<int>(handle_), into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // 0: the end came first, the file was cut meanwhile.
        if (got <= 0) return false;
        into += got;
        offset += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace korvex::platform
