// The page pre-fill's cost per byte on a 100 KB and a 10 MB page full of
// markers. The time per byte (see bytes_per_second) must stay flat between
// the two: no pass may grow with the square of the page size.
#include <benchmark/benchmark.h>

#include <string>

#include "posting/PrefillPage.h"
#include "text/Cp932Codec.h"

namespace {

using korvex::entry::EntrySnapshot;
using korvex::entry::FieldState;

// One form of the submission page as the engine serialises it, with every
// marker, and Japanese text around it.
std::string FormBlock() {
    return korvex::text::Utf8ToCp932(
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

std::string Page(std::size_t size) {
    const std::string block = FormBlock();
    std::string page;
    page.reserve(size + block.size());
    while (page.size() < size) page += block;
    return page;
}

EntrySnapshot FullEntry() {
    auto cp932 = [](const char* utf8) { return korvex::text::Utf8ToCp932(utf8); };
    EntrySnapshot entry;
    entry.call = {"JA1ABC/1", FieldState::Confirmed};
    entry.frequency = {"7024.5", FieldState::Confirmed};
    entry.operationMode = {cp932("移動運用"), FieldState::Confirmed};
    entry.mode = {"CW", FieldState::NotConfirmed};
    entry.qth = {cp932("東京都千代田区"), FieldState::Confirmed};
    entry.comments = {"UP 1 \"QSX\" <5>", FieldState::NotConfirmed};
    entry.password = {"secret", FieldState::Confirmed};
    return entry;
}

void BM_PrefillPage(benchmark::State& state) {
    const std::string page = Page(static_cast<std::size_t>(state.range(0)));
    const EntrySnapshot entry = FullEntry();
    std::size_t outSize = 0;
    for (auto _ : state) {
        std::string out = korvex::posting::PrefillPage(page, entry);
        outSize = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    state.counters["page_bytes"] = static_cast<double>(page.size());
    state.counters["out_bytes"] = static_cast<double>(outSize);
    state.counters["seconds_per_byte"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * page.size(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

BENCHMARK(BM_PrefillPage)->Arg(100 * 1000)->Arg(10 * 1000 * 1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
