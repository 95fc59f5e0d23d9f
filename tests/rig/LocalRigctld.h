// The tests' radio: a rigctld with Hamlib's dummy rig (model 1) on a free
// port of 127.0.0.1, and peers that are no rig at all. Plain POSIX, no Qt,
// so that both the Hamlib tests and the window tests use them.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace korvex::testing {

// A port of 127.0.0.1 that nothing listens on right now.
int FreeLocalPort();

// Starts `arguments` (a program found on PATH and its arguments) with its
// output to /dev/null. The child dies with the thread that started it (the
// test's main thread), so a crashed test leaves no peer behind.
pid_t Spawn(const std::vector<std::string>& arguments);

class LocalRigctld {
public:
    // Starts rigctld and waits until it accepts connections; throws
    // std::runtime_error when it cannot be started.
    LocalRigctld();
    // Ends rigctld.
    ~LocalRigctld();
    LocalRigctld(const LocalRigctld&) = delete;
    LocalRigctld& operator=(const LocalRigctld&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>", the port of Hamlib's NET rigctl model.
    std::string address() const;

    // Sets the dummy rig's frequency and mode (Hamlib's name, "CW", "PKTUSB")
    // with rigctl; throws std::runtime_error when rigctl fails.
    void Tune(long long hz, const std::string& mode) const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port of 127.0.0.1 whose connections are accepted (by the kernel's
// backlog) and never answered.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int port() const { return port_; }
    std::string address() const;

private:
    int socket_ = -1;
    int port_ = 0;
};

// A port of 127.0.0.1 that never takes a connection: its listen queue is
// full, so the kernel drops each new connection's first packet, as a host
// that does not answer at all (switched off behind a router, a firewall that
// drops) would. A connection attempt waits until the caller gives up.
class UnansweredListener {
public:
    UnansweredListener();
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    std::string address() const;

private:
    int socket_ = -1;
    int filler_ = -1;  // the one connection the queue holds
    int port_ = 0;
};

// A peer on 127.0.0.1 that speaks as a garbled rigctld: each command line
// ("f", "m") is answered with the bytes the test gave for it, and a command
// it has no answer for ends the connection. Serves one connection after
// another on a thread of its own until it is destroyed.
class ScriptedRigctld {
public:
    explicit ScriptedRigctld(std::map<std::string, std::string> answers);
    ~ScriptedRigctld();
    ScriptedRigctld(const ScriptedRigctld&) = delete;
    ScriptedRigctld& operator=(const ScriptedRigctld&) = delete;

    std::string address() const;

private:
    void Serve();
    void Converse(int connection);

    std::map<std::string, std::string> answers_;
    int socket_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};  // a pipe: a byte in it ends Serve()
    std::thread thread_;
};

}  // namespace korvex::testing
