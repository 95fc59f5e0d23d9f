// korvex-hamlog-bench-report: sets the Hamlog query benchmarks of one run side
// by side. Reads lines "<round> <path> <milliseconds>" (the --raw output of
// the benchmarks, each line prefixed with the round it ran in) and prints,
// for each path, min, median and max, the ratio of its median to the limit's
// ("limit"), and the same ratio taken round by round (median and range of
// those), which the machine's load drifting between rounds does not skew.
//
//   korvex-hamlog-bench-report FILE
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QueryTimes.h"

namespace {

using korvex::tools::Median;

struct PathTimes {
    std::vector<double> all;
    std::map<int, std::vector<double>> byRound;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    std::ifstream input(argv[1]);
    std::map<std::string, PathTimes> paths;
    std::vector<std::string> order;  // the paths as they first appear
    int lines = 0;
    for (std::string line; std::getline(input, line);) {
        std::istringstream fields(line);
        int round = 0;
        std::string path;
        double milliseconds = 0;
        if (!(fields >> round >> path >> milliseconds)) continue;
        if (paths.find(path) == paths.end()) order.push_back(path);
        paths[path].all.push_back(milliseconds);
        paths[path].byRound[round].push_back(milliseconds);
        ++lines;
    }
    const auto limit = paths.find("limit");
    if (lines == 0 || limit == paths.end()) {
        std::fprintf(stderr, "%s: no times of the limit in %s\n", argv[0], argv[1]);
        return 1;
    }
    std::stable_partition(order.begin(), order.end(),
                          [](const std::string& path) { return path == "limit"; });

    std::printf("%-11s %7s %9s %9s %9s  %s\n", "path", "queries", "min ms", "median ms", "max ms",
                "ratio to the limit: of medians; round by round, median (min-max)");
    for (const std::string& name : order) {
        const PathTimes& times = paths[name];
        std::printf("%-11s %7d %9.2f %9.2f %9.2f", name.c_str(), static_cast<int>(times.all.size()),
                    *std::min_element(times.all.begin(), times.all.end()), Median(times.all),
                    *std::max_element(times.all.begin(), times.all.end()));
        if (name != "limit") {
            std::vector<double> roundRatios;
            for (const auto& [round, roundTimes] : times.byRound) {
                const auto limitRound = limit->second.byRound.find(round);
                if (limitRound != limit->second.byRound.end())
                    roundRatios.push_back(Median(roundTimes) / Median(limitRound->second));
            }
            std::printf("  %.2f", Median(times.all) / Median(limit->second.all));
            if (!roundRatios.empty())
                std::printf("; %.2f (%.2f-%.2f) over %d rounds", Median(roundRatios),
                            *std::min_element(roundRatios.begin(), roundRatios.end()),
                            *std::max_element(roundRatios.begin(), roundRatios.end()),
                            static_cast<int>(roundRatios.size()));
        }
        std::printf("\n");
    }
    return 0;
}
