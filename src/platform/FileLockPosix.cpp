#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileLock.h"

namespace korvex::platform {

FileLock::FileLock(const std::string& path) {
    // Not blocking at the open: a FIFO planted at the name would wait for a
    // writer.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return;
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
    int result = -1;
    while ((result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    locked_ = result == 0;
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace korvex::platform
