// What long histories in the settings file add to the start: the main window
// built over a settings file holding two histories (call signs and
// frequencies) of N items each, against the same over an empty file. The
// goal for N = 16000 is less than 0.2 s added; beside it stands the limit of
// the work itself, sorting the 2 N texts once.
//
//   bench_history_load [repetitions]      (offscreen, browser sandbox off as root)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "settings/HistoryValue.h"

namespace {

std::vector<std::string> RandomCalls(std::size_t count, std::mt19937& random) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < count; ++i)
        items.push_back("JA" + std::to_string(random() % 10) + static_cast<char>('A' + random() % 26) +
                        static_cast<char>('A' + random() % 26) + static_cast<char>('A' + random() % 26));
    return items;
}

std::vector<std::string> RandomFrequencies(std::size_t count, std::mt19937& random) {
    std::vector<std::string> items;
    for (std::size_t i = 0; i < count; ++i) items.push_back(std::to_string(1800 + random() % 430000) + ".5");
    return items;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Seconds to build the main window (which loads the settings) over a file
// with N items in each of the two histories.
double TimeStart(const QTemporaryDir& folder, std::size_t count) {
    std::mt19937 random(static_cast<unsigned>(count));
    const std::string executable = folder.filePath(QStringLiteral("korvex")).toStdString();
    {
        std::ofstream settings(executable + ".ini", std::ios::binary | std::ios::trunc);
        settings << "[Log]\r\nCall=" << korvex::settings::WriteHistoryValue(RandomCalls(count, random))
                 << "\r\nFreq=" << korvex::settings::WriteHistoryValue(RandomFrequencies(count, random))
                 << "\r\n";
    }
    korvex::platform::AppContext context{executable, {executable}};
    korvex::platform::WindowServices services;
    services.showErrorBox = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<korvex::app::MainWindow>(context, services);
    const double seconds = clock.nsecsElapsed() / 1e9;
    window.reset();
    return seconds;
}

// The limit: the 2 N texts sorted once.
double TimeSortOnly(std::size_t count) {
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<std::string> calls = RandomCalls(count, random);
    std::vector<std::string> frequencies = RandomFrequencies(count, random);
    QElapsedTimer clock;
    clock.start();
    std::stable_sort(calls.begin(), calls.end());
    std::stable_sort(frequencies.begin(), frequencies.end());
    return clock.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir folder;

    TimeStart(folder, 0);  // warm-up: the browser engine's first start
    std::vector<double> empty;
    for (int i = 0; i < repetitions; ++i) empty.push_back(TimeStart(folder, 0));
    const double base = Median(empty);
    std::printf("start over an empty file: median %.3f s (%d runs)\n\n", base, repetitions);
    const double limit = TimeSortOnly(16000);
    std::printf("%8s  %10s  %10s  %10s  %12s\n", "N", "added s", "min", "max", "ms per item");
    for (std::size_t count : {1000u, 4000u, 16000u}) {
        std::vector<double> added;
        for (int i = 0; i < repetitions; ++i) added.push_back(TimeStart(folder, count) - base);
        const auto [low, high] = std::minmax_element(added.begin(), added.end());
        std::printf("%8zu  %10.4f  %10.4f  %10.4f  %12.5f\n", count, Median(added), *low, *high,
                    1000.0 * Median(added) / static_cast<double>(2 * count));
        if (count == 16000) {
            std::printf(
                "\nN = 16000: added %.4f s; goal 0.2 s, ratio %.2f; limit (sorting the 2 x 16000 texts once) "
                "%.4f s, ratio %.1f\n",
                Median(added), Median(added) / 0.2, limit, Median(added) / limit);
        }
    }
    return 0;
}
