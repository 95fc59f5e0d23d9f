// Starts korvex-hamlog-peer as a separate process and waits until its
// window exists; ends it again on destruction. Used by the Win32 tests and
// the Win32 benchmark.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace korvex::tools {

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();
// A fresh, empty folder under the temporary folder.
std::string MakeScratchFolder();

class PeerProcess {
public:
    // `peerPath`: the peer's .exe; `options`: its arguments except
    // --ready-file. Waits up to 30 s for the window (Wine may be slow to
    // start a process on a busy machine).
    PeerProcess(const std::string& peerPath, const std::vector<std::string>& options,
                const std::string& scratchFolder);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool ready() const { return window_ != nullptr; }
    HWND window() const { return window_; }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

}  // namespace korvex::tools
