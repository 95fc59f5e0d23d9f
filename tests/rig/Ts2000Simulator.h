// A Kenwood TS-2000 as FLRig's driver of it sees one: its CAT protocol on a
// pseudo-terminal, answering the queries that FLRig polls (FA, FB, MD, IF,
// ID, ...) from a state that the test sets, taking FLRig's set commands, and
// answering "?;" to everything else, as the rig does. Plain POSIX, on a
// thread of its own.
#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace korvex::testing {

class Ts2000Simulator {
public:
    // Opens the pseudo-terminal and starts answering; throws
    // std::runtime_error when no pseudo-terminal can be had.
    Ts2000Simulator();
    ~Ts2000Simulator();
    Ts2000Simulator(const Ts2000Simulator&) = delete;
    Ts2000Simulator& operator=(const Ts2000Simulator&) = delete;

    // The serial port to give FLRig: "/dev/pts/N".
    const std::string& port() const { return port_; }

    // VFO A's frequency and the mode by the rig's own number (MD): 1 LSB,
    // 2 USB, 3 CW, 4 FM, 5 AM, 6 FSK, 7 CW-R, 9 FSK-R.
    void Tune(long long hz, char mode);

private:
    void Serve();
    std::string Answer(const std::string& command);

    int master_ = -1;
    int slave_ = -1;  // kept open, so that the master reads no end when FLRig closes its side
    int stop_[2] = {-1, -1};
    std::string port_;
    std::mutex mutex_;
    std::string frequencyA_ = "00014074000";
    std::string frequencyB_ = "00007000000";
    char mode_ = '2';
    std::thread thread_;
};

}  // namespace korvex::testing
