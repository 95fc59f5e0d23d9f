#include "rig/LocalRigctld.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace korvex::testing {

namespace {

std::string LocalAddress(int port) { return "127.0.0.1:" + std::to_string(port); }

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to 127.0.0.1 on a port the system chose.
int BoundSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Whether a connection to that port of 127.0.0.1 is taken.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = LoopbackAddress(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, STDOUT_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int FreeLocalPort() {
    int port = 0;
    ::close(BoundSocket(port));
    return port;
}

LocalRigctld::LocalRigctld() {
    // The free port may be taken between the probe and rigctld's bind: try
    // again with another.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLocalPort();
        pid_ = Spawn({"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Accepts(port_)) return;
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    throw std::runtime_error("rigctld did not start (is libhamlib-utils installed?)");
}

LocalRigctld::~LocalRigctld() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

std::string LocalRigctld::address() const { return LocalAddress(port_); }

void LocalRigctld::Tune(long long hz, const std::string& mode) const {
    const pid_t pid = Spawn({"rigctl", "-m", "2", "-r", address(), "F", std::to_string(hz), "M", mode, "0"});
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("rigctl could not set " + std::to_string(hz) + " Hz " + mode);
    }
}

SilentListener::SilentListener() {
    socket_ = BoundSocket(port_);
    if (::listen(socket_, 16) != 0) {
        ::close(socket_);
        throw std::runtime_error("listen failed");
    }
}

SilentListener::~SilentListener() { ::close(socket_); }

std::string SilentListener::address() const { return LocalAddress(port_); }

UnansweredListener::UnansweredListener() {
    socket_ = BoundSocket(port_);
    // Room for one connection; the filler takes it and is never accepted.
    filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(port_);
    if (::listen(socket_, 0) != 0 || filler_ < 0 ||
        ::connect(filler_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (filler_ >= 0) ::close(filler_);
        ::close(socket_);
        throw std::runtime_error("could not fill a listen queue");
    }
}

UnansweredListener::~UnansweredListener() {
    ::close(filler_);
    ::close(socket_);
}

std::string UnansweredListener::address() const { return LocalAddress(port_); }

ScriptedRigctld::ScriptedRigctld(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    socket_ = BoundSocket(port_);
    if (::listen(socket_, 16) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0) {
        ::close(socket_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { Serve(); });
}

ScriptedRigctld::~ScriptedRigctld() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(stop_[1], &stop, 1);
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
    ::close(socket_);
}

std::string ScriptedRigctld::address() const { return LocalAddress(port_); }

void ScriptedRigctld::Serve() {
    for (;;) {
        pollfd waiting[2] = {{stop_[0], POLLIN, 0}, {socket_, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) continue;
        if (waiting[0].revents != 0) return;
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Converse(connection);
        ::close(connection);
    }
}

void ScriptedRigctld::Converse(int connection) {
    std::string received;
    for (;;) {
        pollfd waiting[2] = {{stop_[0], POLLIN, 0}, {connection, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) continue;
        if (waiting[0].revents != 0) return;
        char bytes[256];
        const ssize_t count = ::read(connection, bytes, sizeof bytes);
        if (count <= 0) return;
        received.append(bytes, static_cast<std::size_t>(count));
        for (std::size_t end; (end = received.find('\n')) != std::string::npos;) {
            const auto answer = answers_.find(received.substr(0, end));
            received.erase(0, end + 1);
            if (answer == answers_.end()) return;
            for (std::size_t sent = 0; sent < answer->second.size();) {
                const ssize_t wrote = ::send(connection, answer->second.data() + sent,
                                             answer->second.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0) return;
                sent += static_cast<std::size_t>(wrote);
            }
        }
    }
}

}  // namespace korvex::testing
