// Test helpers for the Linux side of the bridge: the Windows programs of the
// cross build (found through KORVEX_MINGW_DIR, set by
// scripts/run-wine-tests.sh) and Hamlog peers started under wine in the
// script's WINEPREFIX.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace korvex::testing {

// The cross build's folder; empty when KORVEX_MINGW_DIR is not set.
std::string MingwBuildFolder();
std::string BridgePath();  // korvex-hamlog-bridge.exe
std::string PeerPath();    // korvex-hamlog-peer.exe
// A fresh folder under /tmp, removed with its content on destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::string& path() const { return path_; }
    // A peer data file in this folder (korvex::tools::WritePeerData).
    std::string PeerData(const std::string& prefix, int records, const std::string& remarks = "QRP") const;

private:
    std::string path_;
};

// The path as Wine sees it through its Z: drive.
std::string WinePath(const std::string& unixPath);

// korvex-hamlog-peer running under wine until destruction.
class WinePeer {
public:
    WinePeer(const ScratchFolder& scratch, std::vector<std::string> options);
    ~WinePeer();
    WinePeer(const WinePeer&) = delete;
    WinePeer& operator=(const WinePeer&) = delete;

    bool ready() const { return window_ != 0; }
    unsigned long long window() const { return window_; }
    // The requests the peer logged, one line each ("100077 5").
    std::vector<std::string> Requests() const;

private:
    pid_t pid_ = -1;
    unsigned long long window_ = 0;
    std::string logFile_;
};

}  // namespace korvex::testing
