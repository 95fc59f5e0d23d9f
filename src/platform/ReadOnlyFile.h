// A plain file opened for reading pieces of it at any offset. The spot log
// reads its end on every press of the post button, so opening, sizing and
// reading take one system call each (open, fstat, pread; CreateFile,
// GetFileSizeEx, ReadFile at an offset) with no stream or buffer of the C
// library between. Paths are bytes as the platform's file calls take them
// (code page 932 on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvex::platform {

class ReadOnlyFile {
public:
    // Opens the file at `path`, a link followed. Nothing is open when it
    // cannot be opened or is no plain file (a folder at the name).
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return size_ >= 0; }
    // The file's size when it was opened; -1 when nothing is open.
    std::int64_t size() const { return size_; }

    // Reads the `count` bytes at `offset` into `into`. False unless every one
    // of them was read: nothing open, a failed read, or the file cut shorter
    // meanwhile.
    bool readAt(std::int64_t offset, char* into, std::size_t count) const;

private:
    std::intptr_t handle_ = -1;  // the descriptor or the HANDLE; -1 for none on both
    std::int64_t size_ = -1;
};

}  // namespace korvex::platform
