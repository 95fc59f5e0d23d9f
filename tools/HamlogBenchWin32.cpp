// Times one full Hamlog query (one peer, 13 requests) over the Win32
// transport, run directly under Wine or Windows. Prints the figures.
//
//   korvex-hamlog-bench-win32 [queries]     (default 50)
#include "hamlog/WindowsApi.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CountingRowSink.h"
#include "PeerDataFile.h"
#include "PeerProcess.h"
#include "hamlog/HamlogLink.h"
#include "hamlog/Win32HamlogTransport.h"

namespace {

using CountingList = korvex::tools::CountingRowSink;

}  // namespace

int main(int argc, char** argv) {
    const int queries =
        argc > 1 ? (std::max)(1, std::atoi(argv[1])) : 50;  // (std::max): windows.h may define max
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
    for (int i = 0; i < queries; ++i) {
        korvex::hamlog::HamlogLink link;
        CountingList list;
        const auto start = std::chrono::steady_clock::now();
        link.Query(transport, list);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (list.rows != 12) {
            std::fprintf(stderr, "unexpected row count %d\n", list.rows);
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf(
        "win32 transport: %d queries of 13 requests (one peer): median %.2f ms, mean %.2f ms, min %.2f ms\n",
        queries, times[times.size() / 2], sum / times.size(), times.front());
    return 0;
}
