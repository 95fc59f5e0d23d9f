// What the Hamlog link's warm-up costs Korvex's start: the time from exec to
// the main window shown and idle, with the warm-up (the settings file says
// a Hamlog answered through the link today) and without it, run in turns; goal: at most
// 1.05 times. Then how late the window's own 10 ms timer fires in the 2 s
// after (Wine starting meanwhile, or not), and the warm-up's memory: the proportional set size of the
// bridge and of the Wine programs it started (Wine's server ended before
// each run), and of the bridge alone (its cost where Hamlog keeps Wine up).
//
//   bench_hamlog_start BRIDGE_EXE [runs]      (default 7 runs of each; an X display for Wine)
//
// Each run is this program again, started with "--child": it builds the main
// window as the program does, with the platform's Hamlog transport, in a
// folder of its own that holds the settings file and the bridge.
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StartRun.h"
#include "TimerLateness.h"
#include "app/MainWindow.h"
#include "app/StartEnvironment.h"
#include "hamlog/HamlogLinkUse.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"

namespace {

using korvex::bench::Median;
using korvex::bench::NowNs;

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Proportional set size of a process in KiB; 0 when it is gone.
long PssKib(const std::string& pid) {
    std::istringstream rollup(ReadAll("/proc/" + pid + "/smaps_rollup"));
    std::string key;
    long value = 0;
    while (rollup >> key) {
        if (key == "Pss:" && rollup >> value) return value;
    }
    return 0;
}

// The PSS of the processes whose environment names `prefix` as WINEPREFIX
// (the bridge and everything Wine started for it), and of the bridge alone.
void WineMemory(const std::string& prefix, long& allKib, long& bridgeKib) {
    allKib = bridgeKib = 0;
    const std::string variable = "WINEPREFIX=" + prefix;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return;
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string environment = ReadAll("/proc/" + pid + "/environ");
        if (environment.find(variable + '\0') == std::string::npos) continue;
        const long pss = PssKib(pid);
        allKib += pss;
        if (ReadAll("/proc/" + pid + "/cmdline").find("korvex-hamlog-bridge.exe") != std::string::npos)
            bridgeKib += pss;
    }
    closedir(proc);
}

// One run: the main window built in `folder` (settings file and bridge
// there); prints "<ms from exec to shown and idle> <KiB all> <KiB bridge>".
int RunChild(int argc, char** argv, const std::string& folder, long long execNs, const std::string& prefix) {
    // As the program starts: its environment (quiet logging, the browser's
    // sandbox off for root), then the application object.
    korvex::app::PrepareStartEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    korvex::platform::AppContext context;
    context.executablePath = folder + "/korvex";
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.showErrorBox = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    korvex::app::MainWindow window(context, services,
                                   korvex::hamlog::CreatePlatformHamlogTransport(context.executablePath));
    const bool warming = ReadAll(folder + "/korvex.ini").find("LinkUsedOn=") != std::string::npos;
    double startMs = 0;
    // After the start, how late the window thread's 10 ms timer fires
    // during the next 2 s (while Wine starts, with the warm-up): what the
    // window would lose in answering keys and repainting.
    // Done once both that and the warm-up are.
    bool warmedUp = !warming;
    korvex::bench::TimerLateness lateness([&] {
        if (warmedUp) app.quit();
    });
    long allKib = 0;
    long bridgeKib = 0;
    QObject::connect(&window, &korvex::app::MainWindow::shownAndIdle, &app, [&] {
        startMs = static_cast<double>(NowNs() - execNs) / 1e6;
        lateness.start();
        // The list window is made by the warm-up, just asked for: asked for
        // here without one, it would be made for nothing (a start without a
        // warm-up makes none), and before the show it would weigh on both.
        if (!warming) return;
        QObject::connect(&window.referenceList(), &korvex::hamlog::ReferenceListWindow::linkWarmedUp, &app,
                         [&] {
                             WineMemory(prefix, allKib, bridgeKib);
                             warmedUp = true;
                             if (!lateness.running()) app.quit();
                         });
    });
    window.show();
    app.exec();
    std::printf("%.1f %ld %ld %.2f %.2f\n", startMs, allKib, bridgeKib, lateness.medianMs(),
                lateness.mostMs());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0 && argc >= 5)
        return RunChild(argc, argv, argv[2], std::atoll(argv[3]), argv[4]);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s BRIDGE_EXE [runs]\n", argv[0]);
        return 2;
    }
    const std::string bridge = std::filesystem::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    QTemporaryDir scratch;
    const std::string prefix = scratch.filePath(QStringLiteral("prefix")).toStdString();
    setenv("WINEDEBUG", "-all", 0);
    std::system(("WINEPREFIX='" + prefix + "' wineboot -i >/dev/null 2>&1").c_str());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toLocal8Bit());

    std::vector<double> starts[2];  // [0] without, [1] with the warm-up
    std::vector<double> ratios;
    std::vector<double> lateMedians[2], lateMaxima[2];
    std::vector<long> allKib, bridgeKib;
    // A first pair not counted: the disk's caches and Wine's first start.
    for (int run = -1; run < runs; ++run) {
        double pair[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const int warm = (run + turn) % 2 == 0 ? 1 : 0;  // the order changes each run
            std::system(("WINEPREFIX='" + prefix + "' wineserver -k >/dev/null 2>&1; WINEPREFIX='" + prefix +
                         "' wineserver -w >/dev/null 2>&1")
                            .c_str());
            const std::string folder =
                scratch.filePath(QString::number(run + 1) + QString::number(turn)).toStdString();
            std::filesystem::create_directories(folder);
            std::filesystem::create_symlink(bridge, folder + "/korvex-hamlog-bridge.exe");
            std::ofstream(folder + "/korvex.ini", std::ios::binary)
                << "[Hamlog]\r\nWinePrefix=" << prefix << "\r\n"
                << (warm ? "LinkUsedOn=" + korvex::hamlog::FormatDay(korvex::hamlog::LocalDayToday()) + "\r\n"
                         : std::string());
            const std::string line =
                korvex::bench::RunSelf({"--child", folder, std::to_string(NowNs()), prefix});
            double ms = 0, lateMedian = 0, lateMax = 0;
            long all = 0, alone = 0;
            if (std::sscanf(line.c_str(), "%lf %ld %ld %lf %lf", &ms, &all, &alone, &lateMedian, &lateMax) !=
                5) {
                std::fprintf(stderr, "run %d: no figures (%s)\n", run, line.c_str());
                return 1;
            }
            pair[warm] = ms;
            if (run < 0) continue;
            starts[warm].push_back(ms);
            lateMedians[warm].push_back(lateMedian);
            lateMaxima[warm].push_back(lateMax);
            if (warm) {
                allKib.push_back(all);
                bridgeKib.push_back(alone);
            }
        }
        if (run >= 0) ratios.push_back(pair[1] / pair[0]);
    }
    std::sort(allKib.begin(), allKib.end());
    std::sort(bridgeKib.begin(), bridgeKib.end());
    const double without = Median(starts[0]);
    const double with = Median(starts[1]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("Korvex's start, exec to the main window shown and idle (%d runs of each, in turns):\n",
                runs);
    std::printf("  without the warm-up: median %.1f ms (min %.1f, max %.1f)\n", without,
                *std::min_element(starts[0].begin(), starts[0].end()),
                *std::max_element(starts[0].begin(), starts[0].end()));
    std::printf("  with the warm-up:    median %.1f ms (min %.1f, max %.1f)\n", with,
                *std::min_element(starts[1].begin(), starts[1].end()),
                *std::max_element(starts[1].begin(), starts[1].end()));
    std::printf(
        "  ratio with/without: %.3f of medians, pair by pair median %.3f (range %.3f-%.3f); goal 1.05\n",
        with / without, Median(ratios), *low, *high);
    for (int warm = 1; warm >= 0; --warm) {
        std::printf(
            "  the window's 10 ms timer in the 2 s after, %s: late by median %.2f ms, at most %.2f ms "
            "(median of the runs' maxima %.2f)\n",
            warm ? "with the warm-up (Wine starting)" : "without", Median(lateMedians[warm]),
            *std::max_element(lateMaxima[warm].begin(), lateMaxima[warm].end()), Median(lateMaxima[warm]));
    }
    std::printf(
        "The warm-up's memory (PSS, no Wine program running before): bridge and Wine %ld KiB median "
        "(%ld-%ld); the bridge alone %ld KiB\n",
        allKib[allKib.size() / 2], allKib.front(), allKib.back(), bridgeKib[bridgeKib.size() / 2]);
    std::system(("WINEPREFIX='" + prefix + "' wineserver -k >/dev/null 2>&1").c_str());
    return 0;
}
