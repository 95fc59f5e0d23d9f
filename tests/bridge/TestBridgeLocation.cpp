// Where the program finds its Hamlog bridge: beside itself first (the build
// tree), then in the installed layout's private folder.
#include "hamlog/BridgeLocation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace korvex::hamlog {
namespace {

struct LocationCase {
    const char* program;
    std::set<std::string> present;
    const char* found;
};

class BridgeLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(BridgeLocation, BesideTheProgramFirstThenItsPrivateFolder) {
    const auto exists = [&](const std::string& path) { return GetParam().present.count(path) > 0; };
    EXPECT_EQ(FindBridgeProgram(GetParam().program, "../lib/korvex", exists), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Layouts, BridgeLocation,
                         ::testing::Values(
                             // the build tree
                             LocationCase{"/work/build/src/app/korvex",
                                          {"/work/build/src/app/korvex-hamlog-bridge.exe"},
                                          "/work/build/src/app/korvex-hamlog-bridge.exe"},
                             // installed in any prefix
                             LocationCase{"/usr/bin/korvex",
                                          {"/usr/lib/korvex/korvex-hamlog-bridge.exe"},
                                          "/usr/lib/korvex/korvex-hamlog-bridge.exe"},
                             LocationCase{"/opt/ham/bin/korvex",
                                          {"/opt/ham/lib/korvex/korvex-hamlog-bridge.exe"},
                                          "/opt/ham/lib/korvex/korvex-hamlog-bridge.exe"},
                             // both: the copy beside the program wins
                             LocationCase{"/usr/bin/korvex",
                                          {"/usr/bin/korvex-hamlog-bridge.exe",
                                           "/usr/lib/korvex/korvex-hamlog-bridge.exe"},
                                          "/usr/bin/korvex-hamlog-bridge.exe"},
                             // none: the place beside the program, which the transport finds missing
                             LocationCase{"/usr/bin/korvex", {}, "/usr/bin/korvex-hamlog-bridge.exe"}));

}  // namespace
}  // namespace korvex::hamlog
