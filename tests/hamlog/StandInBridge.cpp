// A stand-in for `wine korvex-hamlog-bridge.exe` in the warm-up tests: run as
// the transport's Wine program, it writes one line to the file named by
// KORVEX_STAND_IN_LOG when it starts, waits until the file named by
// KORVEX_STAND_IN_RELEASE exists (Wine still starting), then answers as a
// bridge that sees no window: an empty list for an enumeration, a failed
// send for a request. It ends when its input closes. As Wine does, it first
// starts a program of its own (a copy of itself standing in for Wine's
// server), which writes its nice value to the file named by
// KORVEX_STAND_IN_SERVER_LOG and ends with the bridge.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "hamlog/BridgeProtocol.h"

using namespace korvex::hamlog;

extern char** environ;

namespace {

// Wine's server as the stand-in plays it: what it runs at, then nothing
// until the bridge ends.
int Server(pid_t bridge) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != bridge) return 0;  // the bridge ended already
    const char* log = std::getenv("KORVEX_STAND_IN_SERVER_LOG");
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, 0);
    if (log != nullptr) {
        const std::string partial = std::string(log) + ".part";
        std::ofstream(partial) << niceness << "\n";
        std::filesystem::rename(partial, log);
    }
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--server") return Server(std::atoi(argv[2]));
    // At once, as Wine starts its server before anything else.
    char serverFlag[] = "--server";
    std::string bridge = std::to_string(getpid());
    char* serverArguments[] = {argv[0], serverFlag, bridge.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t server = -1;
    posix_spawn(&server, "/proc/self/exe", &actions, nullptr, serverArguments, environ);
    posix_spawn_file_actions_destroy(&actions);

    const char* log = std::getenv("KORVEX_STAND_IN_LOG");
    const char* release = std::getenv("KORVEX_STAND_IN_RELEASE");
    if (log == nullptr || release == nullptr) return 2;
    std::ofstream(log, std::ios::app) << getpid() << "\n";
    // Polls, as nothing can signal a file's making to a plain program; the
    // test waits for this program's answer, not for the time.
    while (!std::filesystem::exists(release)) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    bridge::FrameReader frames;
    char buffer[4096];
    for (;;) {
        std::string payload;
        while (!frames.Next(payload)) {
            if (frames.broken()) return 1;
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) return 0;
            frames.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
        }
        bridge::Message message;
        if (!bridge::DecodeMessage(payload, message)) return 1;
        const std::string reply = message.type == bridge::Message::Type::Enumerate
                                      ? bridge::EncodeWindowList({})
                                      : bridge::EncodeResult(SendOutcome{});
        if (write(STDOUT_FILENO, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) return 1;
    }
}
