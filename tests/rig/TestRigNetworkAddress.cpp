// A rig's "host:port" as the settings hold it.
#include "rig/RigNetworkAddress.h"

#include <gtest/gtest.h>

namespace korvex::rig {
namespace {

struct AddressCase {
    const char* text;
    const char* host;  // null: no address
    int port;
};

class NetworkAddressText : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NetworkAddressText, GivesHostAndPort) {
    const std::optional<NetworkAddress> address = ParseNetworkAddress(GetParam().text, 4532);
    if (GetParam().host == nullptr) {
        EXPECT_FALSE(address.has_value()) << address->host << " " << address->port;
        return;
    }
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->host, GetParam().host);
    EXPECT_EQ(address->port, GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NetworkAddressText,
    ::testing::Values(AddressCase{"localhost:4532", "localhost", 4532},
                      AddressCase{"shack:4000", "shack", 4000},
                      AddressCase{"192.168.1.20:4532", "192.168.1.20", 4532},
                      AddressCase{"[::1]:4533", "::1", 4533},
                      AddressCase{"[fe80::1%eth0]:1", "fe80::1%eth0", 1}, AddressCase{"shack", "shack", 4532},
                      AddressCase{"shack:", "shack", 4532}, AddressCase{"[::1]", "::1", 4532},
                      AddressCase{"::1", "::1", 4532}, AddressCase{"shack:65535", "shack", 65535},
                      // None: a device, no host, a port that is no port.
                      AddressCase{"/dev/ttyUSB0", nullptr, 0}, AddressCase{"\\\\.\\COM3", nullptr, 0},
                      AddressCase{"", nullptr, 0}, AddressCase{":4532", nullptr, 0},
                      AddressCase{"shack:0", nullptr, 0}, AddressCase{"shack:65536", nullptr, 0},
                      AddressCase{"shack:45x", nullptr, 0}, AddressCase{"shack:-1", nullptr, 0},
                      AddressCase{"sha ck:4532", nullptr, 0}, AddressCase{"[::1]x", nullptr, 0},
                      AddressCase{"[::1", nullptr, 0}, AddressCase{"[]:4532", nullptr, 0}));

TEST(NetworkAddressText, TheDefaultPortIsTakenAsGiven) {
    EXPECT_EQ(ParseNetworkAddress("shack", 0)->port, 0);
    EXPECT_EQ(ParseNetworkAddress("shack:12345", 0)->port, 12345);
}

TEST(NetworkAddressText, IsWrittenBackWithBracketsAroundIPv6) {
    EXPECT_EQ(FormatNetworkAddress({"localhost", 4532}), "localhost:4532");
    EXPECT_EQ(FormatNetworkAddress({"::1", 4533}), "[::1]:4533");
    for (const char* text : {"shack:4000", "[::1]:4533", "10.0.0.1:1"}) {
        EXPECT_EQ(FormatNetworkAddress(*ParseNetworkAddress(text, 4532)), text);
    }
}

}  // namespace
}  // namespace korvex::rig
