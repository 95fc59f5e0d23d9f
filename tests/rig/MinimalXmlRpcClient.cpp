#include "rig/MinimalXmlRpcClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace korvex::testing {

std::string XmlRpcCallBody(const std::string& method) {
    return "<?xml version=\"1.0\"?><methodCall><methodName>" + method +
           "</methodName><params></params></methodCall>";
}

std::string PostXmlRpc(int port, const std::string& body, int timeoutMilliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    const std::string request =
        "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
            char bytes[4096];
            const ssize_t count = ::recv(fd, bytes, sizeof bytes, 0);
            if (count <= 0) break;
            answer.append(bytes, static_cast<std::size_t>(count));
            const std::size_t headerEnd = answer.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            // FLRig writes "Content-length".
            std::size_t field = answer.find("ontent-length: ");
            if (field == std::string::npos) field = answer.find("ontent-Length: ");
            if (field == std::string::npos || field > headerEnd) continue;
            const std::size_t length = std::strtoul(answer.c_str() + field + 15, nullptr, 10);
            if (answer.size() >= headerEnd + 4 + length) {
                ::close(fd);
                return answer.substr(headerEnd + 4, length);
            }
        }
    }
    ::close(fd);
    return {};
}

}  // namespace korvex::testing
