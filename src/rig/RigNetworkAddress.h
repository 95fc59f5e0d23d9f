// A rig's network address as the settings hold it in Port: "host:port".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvex::rig {

struct NetworkAddress {
    std::string host;  // a name or an address; an IPv6 address without its brackets
    int port = 0;      // 1 to 65535
};

// "shack:4532", "127.0.0.1:4532", "[::1]:4532"; a host alone ("shack", or an
// IPv6 address such as "::1") takes `defaultPort`, and so does "shack:". Nothing
// for an empty host, a port that is no number from 1 to 65535, or a text with
// white space, '/' or '\' in it (a device such as "/dev/ttyUSB0").
std::optional<NetworkAddress> ParseNetworkAddress(std::string_view text, int defaultPort);

// "host:port", with brackets around an IPv6 address: "[::1]:4532".
std::string FormatNetworkAddress(const NetworkAddress& address);

}  // namespace korvex::rig
