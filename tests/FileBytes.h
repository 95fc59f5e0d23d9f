// Files as tests write and read them: whole, byte for byte; and a fresh
// folder of one test's own under the system's temporary folder. Plain C++,
// for the POSIX and the Windows builds alike.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvex::testing {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// <temporary folder>/<prefix><a stamp of the steady clock>, made; the test
// removes it.
inline std::filesystem::path FreshTempFolder(const std::string& prefix) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + std::to_string(stamp));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace korvex::testing
