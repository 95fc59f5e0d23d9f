#include "hamlog/BridgeHamlogTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <vector>

extern char** environ;

namespace korvex::hamlog {

namespace {

using Clock = std::chrono::steady_clock;

// Time the bridge gets beyond its own bound to report a request's end.
constexpr std::chrono::milliseconds kReplySlack{5000};
// An enumeration once Wine is up.
constexpr std::chrono::milliseconds kEnumerationWait{10000};

// The environment for Wine: ours, with the prefix when one is chosen, and
// Wine's own chatter and first-run installers off unless asked for.
std::vector<std::string> BridgeEnvironment(const std::string& winePrefix) {
    std::vector<std::string> variables;
    bool hasDebug = false;
    bool hasOverrides = false;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        if (!winePrefix.empty() && variable.starts_with("WINEPREFIX=")) continue;
        hasDebug = hasDebug || variable.starts_with("WINEDEBUG=");
        hasOverrides = hasOverrides || variable.starts_with("WINEDLLOVERRIDES=");
        variables.emplace_back(variable);
    }
    if (!winePrefix.empty()) variables.push_back("WINEPREFIX=" + winePrefix);
    if (!hasDebug) variables.emplace_back("WINEDEBUG=-all");
    if (!hasOverrides) variables.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=");
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Writes all of `bytes` to a pipe whose reader may be gone. SIGPIPE is held
// back for this thread meanwhile (and a pending one taken away), so a dead
// bridge gives EPIPE here instead of ending Korvex.
bool WriteToPipe(int fd, std::string_view bytes) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);

    bool ok = true;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (!ok && errno == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) == -1 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return ok;
}

// The bridge's and the prefix's files as they are now.
BridgeFacts FilesOf(const BridgeOptions& options) {
    std::error_code ignored;
    BridgeFacts facts;
    facts.bridgePath = options.bridgePath;
    facts.bridgeFound = std::filesystem::is_regular_file(options.bridgePath, ignored);
    facts.winePrefix = options.winePrefix;
    facts.winePrefixFound =
        options.winePrefix.empty() || std::filesystem::is_directory(options.winePrefix, ignored);
    facts.settingsPath = options.settingsPath;
    return facts;
}

}  // namespace

BridgeHamlogTransport::BridgeHamlogTransport(BridgeOptions options) : options_(std::move(options)) {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
    }
}

BridgeHamlogTransport::~BridgeHamlogTransport() {
    Stop();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void BridgeHamlogTransport::Interrupt() {
    interrupted_ = true;
    if (wakeWrite_ < 0) return;
    const char wake = 1;
    // A full pipe already wakes the reader.
    while (write(wakeWrite_, &wake, 1) < 0 && errno == EINTR) {
    }
}

bool BridgeHamlogTransport::Start() {
    if (running()) return true;
    if (interrupted()) return false;
    // Nothing is started without the bridge, or where a prefix named in the
    // settings is missing: Wine would set up a new, empty one where no Hamlog
    // runs.
    facts_ = FilesOf(options_);
    if (FindBridgeObstacle(facts_) != BridgeObstacle::None) return false;

    int input[2];   // Korvex -> bridge
    int output[2];  // bridge -> Korvex
    if (pipe2(input, O_CLOEXEC) != 0) return false;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return false;
    }

    // No shell: the program, the bridge's path and the prefix go to the
    // child exactly as they are.
    std::vector<std::string> arguments{options_.wineProgram, options_.bridgePath, "--bound-ms",
                                       std::to_string(options_.bound.count())};
    std::vector<std::string> environment = BridgeEnvironment(options_.winePrefix);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const bool searchPath = options_.wineProgram.find('/') == std::string::npos;
    const int spawned = searchPath
                            ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data())
                            : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(input[0]);
    close(output[1]);
    if (spawned != 0) {
        close(input[1]);
        close(output[0]);
        // posix_spawnp reports what its exec found: ENOENT when there is no
        // such program (in PATH).
        if (spawned == ENOENT) {
            facts_.wineFound = false;
        } else {
            facts_.bridgeAnswered = false;
        }
        return false;
    }
    pid_ = pid;
    toBridge_ = input[1];
    fromBridge_ = output[0];
    frames_ = bridge::FrameReader();
    answeredOnce_ = false;
    ++starts_;
    return true;
}

void BridgeHamlogTransport::Stop() {
    if (toBridge_ >= 0) close(toBridge_);
    if (fromBridge_ >= 0) close(fromBridge_);
    toBridge_ = fromBridge_ = -1;
    classNames_.clear();
    if (pid_ <= 0) return;
    // The bridge ends by itself when its input closes; a stuck one is ended.
    for (int i = 0; i < 20; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        const timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

bool BridgeHamlogTransport::Write(const std::string& frame) {
    if (WriteToPipe(toBridge_, frame)) return true;
    Stop();
    return false;
}

bool BridgeHamlogTransport::Read(bridge::Message& message, std::chrono::milliseconds wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    std::string payload;
    while (!frames_.Next(payload)) {
        if (frames_.broken()) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        if (interrupted()) break;
        pollfd readable[2] = {{fromBridge_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int ready = poll(readable, wakeRead_ >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || readable[1].revents != 0) break;
        char buffer[16 * 1024];
        const ssize_t got = read(fromBridge_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the bridge has ended
        frames_.Append(std::string_view(buffer, static_cast<std::size_t>(got)));
    }
    if (!payload.empty() && bridge::DecodeMessage(payload, message)) {
        answeredOnce_ = true;
        return true;
    }
    Stop();
    return false;
}

void BridgeHamlogTransport::WarmUp() {
    if (running() || !Start()) return;
    // The bridge answers its first message once Wine is up.
    EnumWindows([](WindowHandle) { return false; });
}

void BridgeHamlogTransport::EnumWindows(const std::function<bool(WindowHandle)>& visit) {
    classNames_.clear();
    if (!Start()) return;
    const bool starting = !answeredOnce_;
    bridge::Message reply;
    const bool listed = Write(bridge::EncodeEnumerate()) &&
                        Read(reply, starting ? options_.startWait : kEnumerationWait) &&
                        reply.type == bridge::Message::Type::WindowList;
    if (!listed) {
        Stop();
        // A bridge that never answered was not started by Wine, which an
        // interruption says nothing about.
        if (starting && !interrupted()) facts_.bridgeAnswered = false;
        return;
    }
    for (const bridge::WindowEntry& entry : reply.windows) {
        if (entry.classKnown) classNames_[entry.window] = entry.className;
    }
    for (const bridge::WindowEntry& entry : reply.windows) {
        if (!visit(entry.window)) break;
    }
}

bool BridgeHamlogTransport::GetClassName(WindowHandle window, std::string& className) {
    auto found = classNames_.find(window);
    if (found == classNames_.end()) return false;
    className = found->second;
    return true;
}

SendOutcome BridgeHamlogTransport::Send(WindowHandle window, std::uint32_t code, std::string_view data,
                                        const std::function<void(std::string_view answer)>& onAnswer) {
    if (interrupted() || !running() || !Write(bridge::EncodeSend(window, code, data))) return {};
    for (;;) {
        bridge::Message reply;
        if (!Read(reply, options_.bound + kReplySlack)) {
            // The bridge broke down or hangs: it is gone now, and the request
            // counts as one that ran out of time.
            return SendOutcome{0, true};
        }
        if (reply.type == bridge::Message::Type::Answer) {
            onAnswer(reply.bytes);
        } else if (reply.type == bridge::Message::Type::Result) {
            return reply.outcome;
        } else {
            Stop();
            return SendOutcome{0, true};
        }
    }
}

}  // namespace korvex::hamlog
