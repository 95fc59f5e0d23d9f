// The spot log at 100 000 lines: the post button's guard (the log's newest N
// minutes read and searched) against one plain read of those minutes' bytes,
// and the list's opening (the file read into spots, the window shown and
// painted) against one read of the whole file split into rows. Both goals:
// at most 1.2 times their limit.
//
//   bench_spot_log [repetitions]      (offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "spotlog/CsvRecords.h"
#include "spotlog/DuplicateSpot.h"
#include "spotlog/SpotListWindow.h"
#include "spotlog/SpotLogFile.h"
#include "spotlog/SpotTime.h"
#include "text/Cp932Codec.h"

namespace {

using namespace korvex::spotlog;

constexpr int kLines = 100000;
constexpr int kDupeMinutes = 10;
constexpr std::int64_t kNow = 1797509109;
constexpr double kGoalRatio = 1.2;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One spot a minute up to now, a third with a Japanese QTH and comment.
// Gives the offset where the newest N minutes start.
std::streamoff WriteLog(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << SpotLogHeader();
    std::streamoff windowStart = 0;
    for (int i = 0; i < kLines; ++i) {
        SpotRecord spot;
        spot.utcSeconds = kNow - static_cast<std::int64_t>(kLines - 1 - i) * 60;
        spot.localTime = FormatLocal(spot.utcSeconds, 540);
        spot.callSign = "JA" + std::to_string(i % 10) + static_cast<char>('A' + i % 26) +
                        static_cast<char>('A' + i / 26 % 26) + static_cast<char>('A' + i / 676 % 26);
        spot.frequencyKhz = std::to_string(7000 + i % 200) + ".5";
        spot.band = "7MHz";
        spot.mode = "CW";
        spot.qth = i % 3 == 0 ? korvex::text::Utf8ToCp932("東京都") : "JCC100101";
        spot.comment = i % 3 == 0 ? korvex::text::Utf8ToCp932("いつもありがとう, 599") : "UP 1";
        spot.pageAddress = "http://ostrel.example.jp/ostrel/submit.asp";
        if (spot.utcSeconds >= kNow - kDupeMinutes * 60 && windowStart == 0) windowStart = out.tellp();
        out << SpotLine(spot);
    }
    return windowStart;
}

template <typename Work>
double Seconds(Work&& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

void Report(const char* what, double seconds, double limit) {
    const double ratio = seconds / limit;
    std::printf("%-34s %10.6f s   limit %10.6f s   ratio %.2f (goal <= %.1f) %s\n", what, seconds, limit,
                ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("spots.csv")).toStdString();
    const std::streamoff windowStart = WriteLog(path);
    const SpotLogFile log(path);

    // The guard on a press: the newest N minutes read and searched.
    std::vector<double> guard, plainTail;
    std::size_t found = 0;
    for (int i = 0; i < repetitions; ++i) {
        guard.push_back(Seconds([&] {
            // As the main window asks on a press: one call sign's recent spots.
            const auto recent = log.readSince(kNow - kDupeMinutes * 60, "JA9ABC");
            found += FindDuplicateSpot(recent, "JA9ABC", "7MHz", kNow, kDupeMinutes).has_value();
            found += recent.size();
        }));
        plainTail.push_back(Seconds([&] {
            std::ifstream in(path, std::ios::binary);
            in.seekg(windowStart);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            found += bytes.size();
        }));
    }

    // The list's opening: read, shown and painted.
    SpotListWindow window;
    std::vector<double> list, plainWhole;
    for (int i = 0; i < repetitions; ++i) {
        window.hide();
        QApplication::processEvents();
        list.push_back(Seconds([&] {
            window.showLog(path);
            window.table()->viewport()->repaint();
            QApplication::processEvents();
        }));
        plainWhole.push_back(Seconds([&] {
            std::ifstream in(path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            found += ParseCsvRecords(bytes).records.size();
        }));
    }

    std::vector<double> readOnly;
    for (int i = 0; i < repetitions; ++i) readOnly.push_back(Seconds([&] { found += log.readAll().size(); }));

    std::printf("spot log of %d lines, newest %d minutes on a press; median of %d runs (%zu)\n", kLines,
                kDupeMinutes, repetitions, found % 10);
    Report("guard's check on a press", Median(guard), Median(plainTail));
    Report("list opened (read, shown, painted)", Median(list), Median(plainWhole));
    Report("  of which the file read into spots", Median(readOnly), Median(plainWhole));
    return 0;
}
