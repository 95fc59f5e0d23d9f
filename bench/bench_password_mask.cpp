// The dump's masking of the password on a page full of "\u{" with no "}"
// (each backslash starts a script escape that must be looked at) beside an
// ordinary page of the same size, at 100 KB, 400 KB and 4 MB. The summary
// prints the seconds per page and the time per byte; the masking is linear
// when the time per byte of the "\u{" page stays flat from 100 KB to 4 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "posting/PasswordMask.h"

namespace {

constexpr int kRepetitions = 5;
constexpr const char* kPassword = "hunter22";

std::string Repeated(std::string_view piece, std::size_t size) {
    std::string page;
    page.reserve(size + piece.size());
    while (page.size() < size) page += piece;
    return page;
}

struct PageKind {
    const char* name;
    std::string_view piece;
};
constexpr PageKind kPageKinds[] = {{"braces", "\\u{"}, {"ordinary", "<td>JA1ABC 7024.5 CW</td>\n"}};

struct PageSize {
    const char* name;
    std::size_t bytes;
};
constexpr PageSize kPageSizes[] = {{"100KB", 100'000}, {"400KB", 400'000}, {"4MB", 4'000'000}};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name().substr(0, run.benchmark_name().find("/repeats"));
            seconds_[name].push_back(run.cpu_accumulated_time / static_cast<double>(run.iterations));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintSummary() const {
        std::printf("\nMaskPasswordText, CPU time per page (median of %d)\n", kRepetitions);
        std::printf("%-9s %-6s %12s %12s\n", "page", "size", "seconds", "ns/byte");
        for (const PageKind& kind : kPageKinds) {
            for (const PageSize& size : kPageSizes) {
                const double seconds = Median(std::string(kind.name) + "/" + size.name);
                std::printf("%-9s %-6s %12.4f %12.2f\n", kind.name, size.name, seconds,
                            seconds * 1e9 / static_cast<double>(size.bytes));
            }
        }
        const double small = Median("braces/100KB") / 100'000;
        const double large = Median("braces/4MB") / 4'000'000;
        const double ordinary = Median("ordinary/4MB") / 4'000'000;
        std::printf("braces page, ns/byte at 4 MB over 100 KB: %.2f (linear: about 1)\n", large / small);
        std::printf("braces page over the ordinary page at 4 MB: %.2f\n", large / ordinary);
    }

private:
    double Median(const std::string& name) const {
        const auto found = seconds_.find(name);
        if (found == seconds_.end() || found->second.empty()) return 0;
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (const PageKind& kind : kPageKinds) {
        for (const PageSize& size : kPageSizes) {
            auto run = [kind, size](benchmark::State& state) {
                static std::map<std::string, std::string> pages;
                std::string& page = pages[std::string(kind.name) + size.name];
                if (page.empty()) page = Repeated(kind.piece, size.bytes);
                for (auto _ : state)
                    benchmark::DoNotOptimize(korvex::posting::MaskPasswordText(page, kPassword));
            };
            benchmark::RegisterBenchmark((std::string(kind.name) + "/" + size.name).c_str(), run)
                ->Repetitions(kRepetitions)
                ->Unit(benchmark::kMillisecond);
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
