#include "rig/Ts2000Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace korvex::testing {

namespace {

// Eleven digits, as FA and FB carry the frequency.
std::string ElevenDigits(long long hz) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%011lld", hz);
    return digits;
}

}  // namespace

Ts2000Simulator::Ts2000Simulator() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    port_ = ::ptsname(master_);
    slave_ = ::open(port_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) throw std::runtime_error("cannot open " + port_);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    thread_ = std::thread([this] { Serve(); });
}

Ts2000Simulator::~Ts2000Simulator() {
    const char stop = 1;
    if (::write(stop_[1], &stop, 1) != 1) std::abort();
    thread_.join();
    for (int fd : {master_, slave_, stop_[0], stop_[1]}) ::close(fd);
}

void Ts2000Simulator::Tune(long long hz, char mode) {
    std::lock_guard lock(mutex_);
    frequencyA_ = ElevenDigits(hz);
    mode_ = mode;
}

void Ts2000Simulator::Serve() {
    std::string received;
    for (;;) {
        pollfd watched[2] = {{master_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) continue;
        if (watched[1].revents != 0) return;
        char bytes[256];
        const ssize_t count = ::read(master_, bytes, sizeof bytes);
        if (count <= 0) continue;
        received.append(bytes, static_cast<std::size_t>(count));
        for (std::size_t end; (end = received.find(';')) != std::string::npos;) {
            const std::string answer = Answer(received.substr(0, end));
            received.erase(0, end + 1);
            if (!answer.empty() && ::write(master_, answer.data(), answer.size()) < 0) return;
        }
    }
}

std::string Ts2000Simulator::Answer(const std::string& command) {
    std::lock_guard lock(mutex_);
    const std::string name = command.substr(0, 2);
    const std::string value = command.substr(name.size());
    if (name == "FA" || name == "FB") {
        std::string& frequency = name == "FA" ? frequencyA_ : frequencyB_;
        if (value.empty()) return name + frequency + ";";
        frequency = value;
        return {};
    }
    if (name == "MD") {
        if (value.empty()) return std::string("MD") + mode_ + ";";
        mode_ = value.front();
        return {};
    }
    if (command == "ID") return "ID019;";
    // Frequency, step, RIT, ..., mode, ...: the 38-character status answer.
    if (command == "IF") return "IF" + frequencyA_ + "     +0000000000" + mode_ + "0000000;";
    if (command == "FR" || command == "FT") return command + "0;";
    if (command == "PS") return "PS1;";
    if (command == "AI") return "AI0;";
    return "?;";
}

}  // namespace korvex::testing
