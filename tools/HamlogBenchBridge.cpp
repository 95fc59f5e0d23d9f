// Times one full Hamlog query (one peer, 13 requests) from Linux through the
// bridge under Wine. Starts its own peer; run it with an X display and the
// WINEPREFIX to use (scripts/bench-hamlog.sh prepares both). Prints the
// figures, or with --raw one line per query for korvex-hamlog-bench-report:
// "bridge-first" for the first query, which starts the bridge under Wine
// (the peer, and so the Wine server, already running), "bridge" for the
// queries after it, and "bridge-warmed" for the first query of a new
// transport whose bridge was warmed up before it (as Korvex does at its
// start when the link was used before).
//
// With --wine-cold it starts no peer and times only the first query, which
// then starts Wine itself (run it after `wineserver -k`): "wine-cold", what
// the first press of the Hamlog button costs when no Wine program runs yet.
//
//   korvex-hamlog-bench-bridge MINGW_BUILD_DIR [queries] [--raw] [--wine-cold]    (default 50 queries)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PeerDataFile.h"
#include "QueryBench.h"
#include "hamlog/BridgeHamlogTransport.h"
#include "hamlog/HamlogLink.h"

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MINGW_BUILD_DIR [queries] [--raw]\n", argv[0]);
        return 2;
    }
    const std::string tools = std::string(argv[1]) + "/tools/";
    const int queries = argc > 2 && argv[2][0] != '-' ? std::max(1, std::atoi(argv[2])) : 50;
    const bool raw = korvex::tools::WantsRawTimes(argc, argv);
    const bool wineCold =
        std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--wine-cold") == 0; });
    korvex::hamlog::BridgeOptions options;
    options.bridgePath = tools + "korvex-hamlog-bridge.exe";
    // The first query, timed alone; false when it does not give `rows` rows.
    auto timeFirstQuery = [&](korvex::hamlog::BridgeHamlogTransport& transport, const char* path, int rows) {
        korvex::hamlog::HamlogLink link;
        korvex::tools::CountingRowSink list;
        const auto start = std::chrono::steady_clock::now();
        link.Query(transport, list);
        const double time =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (list.rows != rows || !transport.running()) {
            std::fprintf(stderr, "first query: %d rows, bridge %s\n", list.rows,
                         transport.running() ? "up" : "down");
            return false;
        }
        korvex::tools::PrintQueryTimes(path, {time}, raw);
        return true;
    };
    if (wineCold) {
        korvex::hamlog::BridgeHamlogTransport transport(options);
        return timeFirstQuery(transport, "wine-cold", 0) ? 0 : 1;
    }

    char pattern[] = "/tmp/korvex-bench.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string scratch = pattern;
    const std::string data = scratch + "/bench.txt";
    const std::string ready = scratch + "/ready";
    korvex::tools::WritePeerData(data, "JA1", 20, "QRP");
    std::vector<std::string> arguments{
        "wine", tools + "korvex-hamlog-peer.exe", "--data", "Z:" + data, "--ready-file", "Z:" + ready};
    std::vector<char*> peerArgv;
    for (std::string& argument : arguments) peerArgv.push_back(argument.data());
    peerArgv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t peer = -1;
    if (posix_spawnp(&peer, "wine", &actions, nullptr, peerArgv.data(), environ) != 0) return 1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 600 && access(ready.c_str(), R_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    int status = 1;
    {
        korvex::hamlog::BridgeHamlogTransport transport(options);
        // The first query starts the bridge: timed on its own.
        std::vector<double> times;
        status = timeFirstQuery(transport, "bridge-first", 12) &&
                         korvex::tools::TimeQueries(transport, queries, times)
                     ? 0
                     : 1;
        if (status == 0) korvex::tools::PrintQueryTimes("bridge", times, raw);
    }
    if (status == 0) {
        // The first query of a Korvex that warmed the bridge up at its start
        // (the link used before): a fresh link over a bridge that runs.
        korvex::hamlog::BridgeHamlogTransport transport(options);
        transport.WarmUp();
        if (!timeFirstQuery(transport, "bridge-warmed", 12)) status = 1;
    }
    kill(peer, SIGKILL);
    waitpid(peer, nullptr, 0);
    std::remove(data.c_str());
    std::remove(ready.c_str());
    rmdir(scratch.c_str());
    return status;
}
