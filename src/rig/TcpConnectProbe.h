// A bounded first connection to a network rig. Hamlib connects to a network
// rig (rigctld among others) with a blocking connect(), which waits minutes
// for a host that drops the connection's packets; Korvex connects first,
// waiting at most a given time, and hands Hamlib the numeric address that
// took the connection, so that Hamlib's own connection is made at once.
// POSIX sockets; built with the Hamlib part, which only Linux has.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace korvex::rig {

class TcpConnectProbe {
public:
    enum class Outcome {
        Connected,     // numericAddress() took the connection
        Refused,       // every address refused or could not be reached; Hamlib's own attempt says why
        TimedOut,      // no address took the connection within the wait
        NotAnAddress,  // no "host:port", no port, or a host that does not resolve: left to Hamlib
    };

    // Tries each address of `hostAndPort` ("host:port" with the port given,
    // see ParseNetworkAddress) in turn until one takes a connection, all
    // within `wait`. The host's name is resolved by the system's resolver,
    // which has its own timeouts.
    TcpConnectProbe(std::string_view hostAndPort, std::chrono::milliseconds wait);

    // Sends `farewell` on the connection, if one was made, and closes it.
    // Kept open until Hamlib's own session has ended: rigctld 4.5 closes a
    // connection's descriptor more than once, so a connection that ends
    // while the next one is taken may end that one too. Its "q" ends a
    // connection cleanly, where one that ends without a word is taken for a
    // fault of its radio, which it then closes and opens again.
    ~TcpConnectProbe();
    TcpConnectProbe(const TcpConnectProbe&) = delete;
    TcpConnectProbe& operator=(const TcpConnectProbe&) = delete;

    Outcome outcome() const { return outcome_; }
    // "127.0.0.1:4532", "[::1]:4532": the address that took the connection.
    const std::string& numericAddress() const { return numericAddress_; }
    void SetFarewell(std::string_view farewell) { farewell_ = farewell; }

private:
    Outcome outcome_ = Outcome::NotAnAddress;
    std::string numericAddress_;
    std::string farewell_;
    int connection_ = -1;
};

}  // namespace korvex::rig
