/*
 * Runs the Windows peer program under wine as a child process and exchanges data with it through
 * files in a scratch folder. The constructor passes the names of a ready file and a log, then
 * blocks until the ready file yields a nonzero window number, the child ends or the polls run out.
 * A failed start shows only as a window number of 0, so callers check ready() first. The scratch
 * folder must outlive its peers, since the log is read from there on each call of Requests().
 */
#include "WinePeer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PeerDataFile.h"

extern char** environ;

namespace korvex::testing {

std::string MingwBuildFolder() {
    // Unset gives an empty string, and the two program paths would then start at /tools.
    const char* folder = std::getenv("KORVEX_MINGW_DIR");
    return folder != nullptr ? std::filesystem::absolute(folder).string() : std::string();
}

std::string BridgePath() { return MingwBuildFolder() + "/tools/korvex-hamlog-bridge.exe"; }
std::string PeerPath() { return MingwBuildFolder() + "/tools/korvex-hamlog-peer.exe"; }

std::string WinePath(const std::string& unixPath) { return "Z:" + unixPath; }

ScratchFolder::ScratchFolder() {
    char pattern[] = "/tmp/korvex-bridge-test.XXXXXX";
    // mkdtemp fills in the X's of pattern in place. If it fails, the shared /tmp itself is used,
    // which the destructor must not remove.
    path_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::PeerData(const std::string& prefix, int records,
                                    const std::string& remarks) const {
    const std::string file = path_ + "/" + prefix + ".txt";
    korvex::tools::WritePeerData(file, prefix, records, remarks);
    return file;
}

WinePeer::WinePeer(const ScratchFolder& scratch, std::vector<std::string> options) {
    static std::atomic<int> counter{0};
    const std::string name = scratch.path() + "/peer" + std::to_string(counter++);
    const std::string readyFile = name + ".ready";
    logFile_ = name + ".log";
    std::vector<std::string> arguments{"wine", PeerPath()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    for (const std::string& extra :
         {std::string("--ready-file"), WinePath(readyFile), std::string("--log"), WinePath(logFile_)})
        arguments.push_back(extra);
    std::vector<char*> argv;
    // The pointers refer into the strings of arguments, which must stay unchanged until the spawn.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&pid_, "wine", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        return;
    }
    // Wine may take a while to start a process on a busy machine.
    for (int i = 0; i < 600 && window_ == 0; ++i) {
        std::ifstream ready(readyFile);
        if (!(ready >> window_)) window_ = 0;
        if (window_ != 0) break;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it ended early
            // waitpid has already reaped the child, so its number may be reused and the destructor
            // must not signal it.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

WinePeer::~WinePeer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

std::vector<std::string> WinePeer::Requests() const {
    std::ifstream log(logFile_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}

}  // namespace korvex::testing
