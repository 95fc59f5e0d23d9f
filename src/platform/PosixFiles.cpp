/*
 * Loops over partial writes until the buffer is out, and syncs a folder's entries without
 * reporting failure.
 */
#include "platform/PosixFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korvex::platform {

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, next, size);
        if (written < 0 && errno == EINTR) continue;
        // A zero result fails too, since repeating it might never end.
        if (written <= 0) return false;
        // With 4 of 10 bytes written, 6 remain.
        next += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace korvex::platform
