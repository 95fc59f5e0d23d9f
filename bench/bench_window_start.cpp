// Korvex's start beside a minimal Qt WebEngine program (a QWebEngineView of
// the same size as the window, given about:blank before it is shown), run in
// turns: from exec to the window shown (its first expose; of the window made
// last, where it was made anew) and to idle (the event loop's first idle
// moment after that), and how late the window's own 10 ms timer fires in the
// 2 s after the first idle moment. Goal: Korvex's exec to idle at most
// 1.05 times the minimal program's.
//
// Watched from the X server meanwhile (support/TopLevelMaps.h): how often
// each program's window is mapped. Korvex's
// must be mapped once: a window made anew after it was shown (a child that
// draws with another surface type joining it) is unmapped and mapped again.
//
//   bench_window_start [runs]      (default 15 runs of each; an X display, e.g. Xvfb)
//
// Each run is this program again, started with "--child korvex|minimal".
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StartRun.h"
#include "TimerLateness.h"
#include "app/MainWindow.h"
#include "app/StartEnvironment.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "support/TopLevelMaps.h"

namespace {

using korvex::bench::Median;
using korvex::bench::NowNs;

// Notes when a top-level window is first exposed and the first idle moment
// after: for the window made last (a window made anew after it was shown is
// another one, and only its expose is the window as it stays). `started`
// runs at the first idle moment.
class ShownWatch : public QObject {
public:
    ShownWatch(long long execNs, std::function<void()> started)
        : execNs_(execNs), started_(std::move(started)) {}
    double shownMs = 0;
    double idleMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (window == nullptr || !window->isExposed() || !window->isTopLevel() || exposed_.count(window) != 0)
            return false;
        exposed_.insert(window);
        shownMs = static_cast<double>(NowNs() - execNs_) / 1e6;
        QTimer::singleShot(0, this, [this] {
            idleMs = static_cast<double>(NowNs() - execNs_) / 1e6;
            if (!startedOnce_) started_();
            startedOnce_ = true;
        });
        return false;
    }

private:
    long long execNs_;
    std::function<void()> started_;
    std::set<QWindow*> exposed_;
    bool startedOnce_ = false;
};

// One run: prints "<ms to shown> <ms to idle> <timer late median> <late max>".
int RunChild(int argc, char** argv, bool korvex, const std::string& folder, long long execNs) {
    korvex::app::PrepareStartEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    korvex::bench::TimerLateness lateness([&app] { app.quit(); });
    ShownWatch watch(execNs, [&] { lateness.start(); });
    app.installEventFilter(&watch);

    std::unique_ptr<QWidget> window;
    if (korvex) {
        korvex::platform::AppContext context;
        context.executablePath = folder + "/korvex";
        context.arguments = {context.executablePath};
        korvex::platform::WindowServices services;
        services.showErrorBox = [](const QString& message) {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        };
        window = std::make_unique<korvex::app::MainWindow>(
            context, services, korvex::hamlog::CreatePlatformHamlogTransport(context.executablePath));
    } else {
        auto view = std::make_unique<QWebEngineView>();
        view->resize(833, 939);
        view->setUrl(QUrl(QStringLiteral("about:blank")));
        window = std::move(view);
    }
    window->show();
    app.exec();
    app.removeEventFilter(&watch);
    std::printf("%.1f %.1f %.2f %.2f\n", watch.shownMs, watch.idleMs, lateness.medianMs(), lateness.mostMs());
    return 0;
}

struct Figures {
    std::vector<double> shown, idle, lateMedian, lateMax;
    std::vector<int> maps;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, std::strcmp(argv[2], "korvex") == 0, argv[3], std::atoll(argv[4]));
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    korvex::testing::TopLevelMaps maps;
    if (!maps.ok()) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", scratch.filePath(QStringLiteral("cache")).toLocal8Bit());
    const char* const kinds[2] = {"minimal", "korvex"};
    Figures figures[2];
    std::vector<double> ratios;
    // A first pair not counted: the disk's caches.
    for (int run = -1; run < runs; ++run) {
        double pair[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const int kind = (run + turn + 2) % 2;  // the order changes each run
            const std::string folder =
                scratch.filePath(QString::number(run + 1) + QString::number(turn)).toStdString();
            std::filesystem::create_directories(folder);
            // The child's figures, the X server's notifications meanwhile.
            const std::string line = korvex::bench::RunSelf(
                {"--child", kinds[kind], folder, std::to_string(NowNs())},
                [&maps](pid_t child) { maps.Watch(child); }, maps.fd(), [&maps] { maps.Take(); });
            double shown = 0, idle = 0, lateMedian = 0, lateMax = 0;
            if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &shown, &idle, &lateMedian, &lateMax) != 4) {
                std::fprintf(stderr, "run %d: no figures (%s)\n", run, line.c_str());
                return 1;
            }
            pair[kind] = idle;
            if (run < 0) continue;
            figures[kind].shown.push_back(shown);
            figures[kind].idle.push_back(idle);
            figures[kind].lateMedian.push_back(lateMedian);
            figures[kind].lateMax.push_back(lateMax);
            figures[kind].maps.push_back(maps.Count());
        }
        if (run >= 0) ratios.push_back(pair[1] / pair[0]);
    }
    std::printf(
        "Start, exec -> window shown (first expose) -> idle, %d runs of each in turns (medians, ms):\n",
        runs);
    for (int kind = 0; kind < 2; ++kind) {
        const Figures& f = figures[kind];
        const auto [fewest, most] = std::minmax_element(f.maps.begin(), f.maps.end());
        std::printf(
            "  %-8s shown %7.1f  idle %7.1f (min %.1f, max %.1f); window maps %d-%d (must be 1); 10 ms timer "
            "in the 2 s after: late by median %.2f ms, the runs' maxima median %.2f, at most %.2f\n",
            kinds[kind], Median(f.shown), Median(f.idle), *std::min_element(f.idle.begin(), f.idle.end()),
            *std::max_element(f.idle.begin(), f.idle.end()), *fewest, *most, Median(f.lateMedian),
            Median(f.lateMax), *std::max_element(f.lateMax.begin(), f.lateMax.end()));
    }
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf(
        "  ratio korvex/minimal, exec to idle: %.3f of medians, pair by pair median %.3f (%.3f-%.3f); "
        "limit 1.05\n",
        Median(figures[1].idle) / Median(figures[0].idle), Median(ratios), *low, *high);
    const bool mappedOnce =
        std::all_of(figures[1].maps.begin(), figures[1].maps.end(), [](int n) { return n == 1; });
    std::printf("  Korvex's window mapped once in every run: %s\n", mappedOnce ? "yes" : "NO");
    return mappedOnce ? 0 : 1;
}
