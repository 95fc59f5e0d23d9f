// How the Hamlog query benchmarks print their times: a summary line for a
// reader, or (raw) one line "<path> <milliseconds>" per query for
// korvex-hamlog-bench-report, which sets paths side by side.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace korvex::tools {

// True when the arguments hold "--raw".
inline bool WantsRawTimes(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--raw") == 0) return true;
    return false;
}

inline double Median(std::vector<double> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

inline void PrintQueryTimes(const char* path, const std::vector<double>& times, bool raw) {
    if (raw) {
        for (double time : times) std::printf("%s %.4f\n", path, time);
        return;
    }
    if (times.empty()) return;
    std::printf("%s: %d runs: min %.2f ms, median %.2f ms, max %.2f ms\n", path,
                static_cast<int>(times.size()), *std::min_element(times.begin(), times.end()), Median(times),
                *std::max_element(times.begin(), times.end()));
}

}  // namespace korvex::tools
