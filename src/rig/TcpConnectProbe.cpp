#include "rig/TcpConnectProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "rig/RigNetworkAddress.h"

namespace korvex::rig {

namespace {

using Clock = std::chrono::steady_clock;

struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// A connected socket's descriptor, -1 when `address` refused or could not be
// reached; `timedOut` when it did not answer before `deadline`.
int Connect(const addrinfo& address, Clock::time_point deadline, bool& timedOut) {
    timedOut = false;
    const int fd =
        ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) return fd;
    if (errno == EINPROGRESS) {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd waiting{fd, POLLOUT, 0};
            const int ready = left.count() > 0 ? ::poll(&waiting, 1, static_cast<int>(left.count())) : 0;
            if (ready < 0 && errno == EINTR) continue;
            timedOut = ready == 0;
            int error = 0;
            socklen_t length = sizeof error;
            if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return fd;
            break;
        }
    }
    ::close(fd);
    return -1;
}

std::string NumericAddress(const addrinfo& address, int port) {
    char host[NI_MAXHOST];
    if (::getnameinfo(address.ai_addr, address.ai_addrlen, host, sizeof host, nullptr, 0, NI_NUMERICHOST) !=
        0)
        return {};
    return FormatNetworkAddress({host, port});
}

}  // namespace

TcpConnectProbe::TcpConnectProbe(std::string_view hostAndPort, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    // Without a port the model's own default applies, which only Hamlib knows.
    constexpr int kNoPort = 0;
    const std::optional<NetworkAddress> address = ParseNetworkAddress(hostAndPort, kNoPort);
    if (!address || address->port == kNoPort) return;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address->host.c_str(), std::to_string(address->port).c_str(), &hints, &found) != 0)
        return;
    const std::unique_ptr<addrinfo, AddressListDeleter> list(found);

    outcome_ = Outcome::Refused;
    for (const addrinfo* candidate = list.get(); candidate != nullptr; candidate = candidate->ai_next) {
        bool timedOut = false;
        const int fd = Connect(*candidate, deadline, timedOut);
        if (timedOut) {
            outcome_ = Outcome::TimedOut;
            return;
        }
        if (fd < 0) continue;
        connection_ = fd;
        numericAddress_ = NumericAddress(*candidate, address->port);
        outcome_ = numericAddress_.empty() ? Outcome::NotAnAddress : Outcome::Connected;
        return;
    }
}

TcpConnectProbe::~TcpConnectProbe() {
    if (connection_ < 0) return;
    // A few bytes on an idle connection: they fit the socket's buffer.
    std::string_view bytes = farewell_;
    while (!bytes.empty()) {
        const ssize_t sent = ::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) break;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::close(connection_);
}

}  // namespace korvex::rig
