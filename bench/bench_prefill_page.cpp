// The page pre-fill's cost per page byte beside its limit, on an ordinary page
// (a long listing with one form) and on a page packed with markers, at 100 KB,
// 1 MB and 10 MB. The limit is what any pre-fill must at least do: one
// std::string_view::find pass per marker over the page and one copy of the
// page into a new text. After the run a summary prints, per page, the median
// CPU time per byte of both with the spread over the repetitions, and the
// ratio; on the packed pages the time per byte must stay flat from 100 KB to
// 10 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "posting/PageMarkers.h"
#include "posting/PrefillPage.h"
#include "text/Cp932.h"
#include "text/Cp932Codec.h"

namespace {

using korvex::entry::EntrySnapshot;
using korvex::entry::FieldState;
using korvex::text::Utf8ToCp932;

constexpr int kRepetitions = 7;

// One form of the submission page as the engine serialises it, with every
// marker, and Japanese text around it.
std::string FormBlock() {
    return Utf8ToCp932(
        "<tr><td>運用局</td><td><input name=\"Call\" size=\"10\">　ＪＡ局限定</td></tr>\n"
        "<tr><td>周波数</td><td><input name=\"Freq\" size=\"10\">　kHz</td></tr>\n"
        "<tr><td><select name=\"Style\"><option>選択なし</option><option>QRP</option>"
        "<option>移動運用</option><option>設・常置場所 (固定局)</option></select></td></tr>\n"
        "<tr><td><select name=\"Mode\"><option>選択してください</option><option>SSB</option>"
        "<option>CW</option><option>FM</option></select></td></tr>\n"
        "<tr><td>運用地</td><td><input name=\"QTH\" size=\"20\"><input name=\"QTHFrom\" "
        "size=\"20\"></td></tr>\n"
        "<tr><td>コメント</td><td><input name=\"Comments\" size=\"40\"></td></tr>\n"
        "<tr><td>パスワード</td><td><input type=\"password\" name=\"Password\" size=\"10\"></td></tr>\n"
        "<tr><td>CW</td><td>ソ表示の説明文、ＪＡ局限定ではない kHz の記述</td></tr>\n");
}

// Rows of the cluster's listing of recent spots: markup and Japanese text in
// which no marker occurs.
std::string ListingRow(int n) {
    static const char* const kRows[] = {
        "<tr class=\"spot\"><td nowrap>12:%02d</td><td><a href=\"/ostrel/call.asp?c=JA1X%02d\">JA1X%02d</a>"
        "</td><td>7.024 CW</td><td>東京都千代田区</td><td><span class=\"note\">QRP 移動運用中です。"
        "よろしくお願いします</span></td></tr>\n",
        "<tr class=\"spot\"><td nowrap>13:%02d</td><td><a href=\"/ostrel/call.asp?c=JH3Y%02d\">JH3Y%02d</a>"
        "</td><td>14.205 SSB</td><td>大阪府堺市</td><td><span class=\"note\">ソ連邦時代の表示もあり、"
        "信号強度５９です</span></td></tr>\n",
        "<tr class=\"spot\"><td nowrap>14:%02d</td><td><a href=\"/ostrel/call.asp?c=JR6Z%02d\">JR6Z%02d</a>"
        "</td><td>50.150 FM</td><td>沖縄県那覇市</td><td><span class=\"note\">設・常置場所から運用、"
        "ＱＳＬはビューロー経由で</span></td></tr>\n",
    };
    char row[512];
    std::snprintf(row, sizeof row, kRows[n % 3], n % 60, n % 100, n % 100);
    return Utf8ToCp932(row);
}

// A page of the cluster as it is usually loaded: the form once, then the
// listing up to the size.
std::string OrdinaryPage(std::size_t size) {
    std::string page = Utf8ToCp932("<h1>Ostrel 投稿</h1>\n<form method=\"post\"><table>\n") + FormBlock() +
                       "</table></form>\n<table class=\"spots\">\n";
    for (int n = 0; page.size() < size; ++n) page += ListingRow(n);
    return page + "</table>\n";
}

// The form over and over: a marker every few dozen bytes.
std::string PackedPage(std::size_t size) {
    const std::string block = FormBlock();
    std::string page;
    page.reserve(size + block.size());
    while (page.size() < size) page += block;
    return page;
}

EntrySnapshot FullEntry() {
    EntrySnapshot entry;
    entry.call = {"JA1ABC/1", FieldState::Confirmed};
    entry.frequency = {"7024.5", FieldState::Confirmed};
    entry.operationMode = {Utf8ToCp932("移動運用"), FieldState::Confirmed};
    entry.mode = {"CW", FieldState::NotConfirmed};
    entry.qth = {Utf8ToCp932("東京都千代田区"), FieldState::Confirmed};
    entry.comments = {"UP 1 \"QSX\" <5>", FieldState::NotConfirmed};
    entry.password = {"secret", FieldState::Confirmed};
    return entry;
}

// The markers the pre-fill looks for with this entry, one per field.
std::vector<std::string> MarkersOf(const EntrySnapshot& entry) {
    std::vector<std::string> markers;
    for (const korvex::posting::FieldMarker& step : korvex::posting::kFieldMarkers) {
        if (step.placement == korvex::posting::ValuePlacement::SelectOption) {
            markers.push_back(">" + korvex::text::Trim((entry.*step.field).text) + "<");
        } else {
            markers.emplace_back(step.marker);
        }
    }
    return markers;
}

struct PageKind {
    const char* name;
    std::string (*make)(std::size_t);
};
constexpr PageKind kPageKinds[] = {{"ordinary", OrdinaryPage}, {"packed", PackedPage}};

struct PageSize {
    const char* name;
    std::size_t bytes;
};
constexpr PageSize kPageSizes[] = {{"100KB", 100'000}, {"1MB", 1'000'000}, {"10MB", 10'000'000}};

// CPU time per page byte, shown beside each run (e.g. "6.2n" for 6.2 ns).
void CountPage(benchmark::State& state, const std::string& page) {
    state.counters["page_bytes"] = static_cast<double>(page.size());
    state.counters["seconds_per_byte"] =
        benchmark::Counter(static_cast<double>(page.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void TimePrefill(benchmark::State& state, const std::string& page) {
    const EntrySnapshot entry = FullEntry();
    std::size_t outSize = 0;
    for (auto _ : state) {
        std::string out = korvex::posting::PrefillPage(page, entry);
        outSize = out.size();
        benchmark::DoNotOptimize(out);
    }
    CountPage(state, page);
    state.counters["out_bytes"] = static_cast<double>(outSize);
}

void TimeLimit(benchmark::State& state, const std::string& page) {
    const std::vector<std::string> markers = MarkersOf(FullEntry());
    const std::string_view text = page;
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const std::string& marker : markers) {
            for (std::size_t at = text.find(marker); at != std::string_view::npos;
                 at = text.find(marker, at + marker.size()))
                ++hits;
        }
        std::string copy;
        copy.reserve(page.size());
        copy.append(page);
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(copy);
    }
    CountPage(state, page);
    state.counters["marker_hits"] = static_cast<double>(hits);
}

// The console output, aggregates only, while every repetition's CPU time per
// page byte is kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const double bytes = run.counters.at("page_bytes");
            nsPerByte_[run.benchmark_name().substr(0, run.benchmark_name().find("/repeats"))].push_back(
                seconds * 1e9 / bytes);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void PrintSummary() const {
        std::printf(
            "\nCPU time per page byte, median of the repetitions [min - max]; limit: one "
            "string_view::find pass per marker plus one copy of the page\n");
        std::printf("%-10s %-6s %26s %26s %7s\n", "page", "size", "PrefillPage ns/byte", "limit ns/byte",
                    "ratio");
        for (const PageKind& kind : kPageKinds) {
            for (const PageSize& size : kPageSizes) {
                const std::string page = std::string(kind.name) + "/" + size.name;
                const Figure prefill = FigureOf("PrefillPage/" + page);
                const Figure limit = FigureOf("Limit/" + page);
                if (prefill.median == 0 || limit.median == 0) continue;
                std::printf("%-10s %-6s %8.2f [%6.2f - %6.2f] %8.2f [%6.2f - %6.2f] %7.2f\n", kind.name,
                            size.name, prefill.median, prefill.min, prefill.max, limit.median, limit.min,
                            limit.max, prefill.median / limit.median);
            }
            const Figure small = FigureOf(std::string("PrefillPage/") + kind.name + "/100KB");
            const Figure large = FigureOf(std::string("PrefillPage/") + kind.name + "/10MB");
            if (small.median > 0 && large.median > 0)
                std::printf("%-10s PrefillPage ns/byte at 10 MB over 100 KB: %.2f\n", kind.name,
                            large.median / small.median);
        }
    }

private:
    struct Figure {
        double median = 0;
        double min = 0;
        double max = 0;
    };

    Figure FigureOf(const std::string& name) const {
        const auto found = nsPerByte_.find(name);
        if (found == nsPerByte_.end() || found->second.empty()) return {};
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        return {median, values.front(), values.back()};
    }

    std::map<std::string, std::vector<double>> nsPerByte_;
};

// Each page is made once for the whole run, outside every timed loop.
const std::string& PageOf(const PageKind& kind, const PageSize& size) {
    static std::map<std::string, std::string> pages;
    std::string& page = pages[std::string(kind.name) + "/" + size.name];
    if (page.empty()) page = kind.make(size.bytes);
    return page;
}

void RegisterAll() {
    for (const PageKind& kind : kPageKinds) {
        for (const PageSize& size : kPageSizes) {
            const std::string page = std::string(kind.name) + "/" + size.name;
            auto prefill = [kind, size](benchmark::State& state) { TimePrefill(state, PageOf(kind, size)); };
            auto limit = [kind, size](benchmark::State& state) { TimeLimit(state, PageOf(kind, size)); };
            benchmark::RegisterBenchmark(("PrefillPage/" + page).c_str(), prefill)
                ->Repetitions(kRepetitions)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Limit/" + page).c_str(), limit)
                ->Repetitions(kRepetitions)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterAll();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
