#include "rig/RigNetworkAddress.h"

#include <charconv>

namespace korvex::rig {

namespace {

std::optional<int> ReadPort(std::string_view text, int defaultPort) {
    if (text.empty()) return defaultPort;
    int port = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, port);
    if (error != std::errc() || end != last || port < 1 || port > 65535) return std::nullopt;
    return port;
}

bool FitsAHost(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F || c == '/' || c == '\\' || c == '[' || c == ']') return false;
    }
    return true;
}

}  // namespace

std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text, int defaultPort) {
    std::string_view host;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
    } else {
        const std::size_t colon = text.find(':');
        if (colon != std::string_view::npos && text.find(':', colon + 1) != std::string_view::npos) {
            host = text;  // an IPv6 address without brackets has no port
        } else {
            host = text.substr(0, colon);
            if (colon != std::string_view::npos) port = text.substr(colon + 1);
        }
    }
    const std::optional<int> number = ReadPort(port, defaultPort);
    if (!FitsAHost(host) || !number) return std::nullopt;
    return NetworkAddress{std::string(host), *number};
}

std::string FormatNetworkAddress(const NetworkAddress& address) {
    const std::string port = ":" + std::to_string(address.port);
    if (address.host.find(':') != std::string::npos) return "[" + address.host + "]" + port;
    return address.host + port;
}

}  // namespace korvex::rig
