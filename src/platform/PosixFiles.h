// The two steps of a durable write that every POSIX file writer of the
// program shares (the settings file, the password key file).
#pragma once

#include <cstddef>
#include <string>

namespace korvex::platform {

// Writes every byte, going on after an interrupted or partial write; false on
// any other failure.
bool WriteAll(int fd, const void* data, std::size_t size);

// Makes a new or renamed entry of the folder reach the disk; a folder that
// cannot be opened is left alone (the data itself is already synced).
void SyncFolder(const std::string& folder);

}  // namespace korvex::platform
