// Times one full Hamlog query (one peer, 13 requests) over the Win32
// transport, run directly under Wine or Windows. The first query (which
// creates the receiver window) is not timed. Prints the figures, or with
// --raw one line per query for korvex-hamlog-bench-report.
//
//   korvex-hamlog-bench-win32 [queries] [--raw]     (default 50 queries)
#include "hamlog/WindowsApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PeerDataFile.h"
#include "PeerProcess.h"
#include "QueryBench.h"
#include "hamlog/Win32HamlogTransport.h"

int main(int argc, char** argv) {
    const int queries = argc > 1 && argv[1][0] != '-' ? (std::max)(1, std::atoi(argv[1])) : 50;
    const std::string scratch = korvex::tools::MakeScratchFolder();
    const std::string data = scratch + "bench.txt";
    korvex::tools::WritePeerData(data, "JA1", 20, "QRP");
    korvex::tools::PeerProcess peer(korvex::tools::ProgramFolder() + "korvex-hamlog-peer.exe",
                                    {"--data", data}, scratch);
    if (!peer.ready()) {
        std::fprintf(stderr, "the peer did not start\n");
        return 1;
    }
    korvex::hamlog::Win32HamlogTransport transport;
    std::vector<double> times;
    if (!korvex::tools::TimeQueries(transport, 1, times)) return 1;
    times.clear();
    if (!korvex::tools::TimeQueries(transport, queries, times)) return 1;
    korvex::tools::PrintQueryTimes("win32", times, korvex::tools::WantsRawTimes(argc, argv));
    return 0;
}
