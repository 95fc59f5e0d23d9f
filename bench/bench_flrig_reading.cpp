// One press of "リグ" through FLRig to the entry holding the reading, beside
// its limit: one bare XML-RPC request and answer (the same request Korvex
// sends) over a fresh connection from a minimal client (plain sockets, no
// Qt). The FLRig is the real one serving a simulated TS-2000 (needs an X
// display). Goal: at most 1.2 times the limit. The two take turns, round by
// round; medians. Beside the whole press it prints its two parts: the mouse
// button going down (Qt repaints a pushed button at once, before the press
// is a click) and from the release, where the read starts, to the entry.
//
//   bench_flrig_reading [rounds]      (QT_QPA_PLATFORM=offscreen, DISPLAY set)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "StartRun.h"
#include "app/MainWindow.h"
#include "rig/FlrigProtocol.h"
#include "rig/LocalFlrig.h"
#include "rig/MinimalXmlRpcClient.h"
#include "rig/RigButton.h"
#include "rig/XmlRpcRequest.h"
#include "support/MainWindowFixture.h"
#include "support/WindowControls.h"

namespace {

using korvex::bench::Median;

constexpr double kGoalRatio = 1.2;

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 200;
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    korvex::testing::LocalFlrig flrig;
    flrig.Tune(7024500, '7', "CW-R");

    QStringList boxes;
    korvex::app::MainWindow window(korvex::testing::ProgramIn(folder.path()),
                                   korvex::testing::RecordingServices(boxes));
    korvex::testing::WindowControls ui(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    korvex::rig::RigButton& button = window.rigButton();
    korvex::rig::RigSettings settings;
    settings.configured = true;
    settings.source = korvex::rig::RigSource::Flrig;
    settings.flrigAddress = flrig.address();
    button.SetRigSettings(settings);
    QStringList messages;
    button.SetMessageHook([&](QWidget*, const QString& message) { messages << message; });

    // After the window's own connection: the entry holds the reading when this runs.
    QEventLoop taken;
    QElapsedTimer clock;
    qint64 pressNs = 0, downNs = 0, releasedNs = 0;
    std::vector<double> downs, fromReleases;
    QObject::connect(&button, &QAbstractButton::pressed, &taken, [&] { downNs = clock.nsecsElapsed(); });
    QObject::connect(&button, &QAbstractButton::released, &taken, [&] { releasedNs = clock.nsecsElapsed(); });
    QObject::connect(&button, &korvex::rig::RigButton::frequencyAndModeRead, &taken, [&] {
        pressNs = clock.nsecsElapsed();
        taken.quit();
    });
    const auto press = [&] {
        ui.frequencyField->setCurrentText(QString());
        clock.start();
        QTest::mouseClick(&button, Qt::LeftButton);
        taken.exec();
        if (ui.frequencyField->currentText() != QStringLiteral("7024.5") || !messages.isEmpty()) {
            std::fprintf(stderr, "the press took no reading: %s\n", qPrintable(messages.value(0)));
            std::exit(1);
        }
        downs.push_back(static_cast<double>(downNs) / 1e6);
        fromReleases.push_back(static_cast<double>(pressNs - releasedNs) / 1e6);
        return static_cast<double>(pressNs) / 1e6;
    };
    const QByteArray multicall = korvex::rig::XmlRpcMulticallRequest(korvex::rig::FlrigReadingCalls());
    const std::string request(multicall.constData(), static_cast<std::size_t>(multicall.size()));
    const auto bare = [&] {
        QElapsedTimer bareClock;
        bareClock.start();
        const std::string answer = korvex::testing::PostXmlRpc(flrig.port(), request);
        const double ms = static_cast<double>(bareClock.nsecsElapsed()) / 1e6;
        if (answer.find("TS-2000") == std::string::npos) {
            std::fprintf(stderr, "the bare request had no answer\n");
            std::exit(1);
        }
        return ms;
    };

    for (int i = 0; i < 5; ++i) press(), bare();  // warm-up
    downs.clear();
    fromReleases.clear();
    std::vector<double> presses, bares, ratios;
    for (int round = 0; round < rounds; ++round) {
        double p = 0, b = 0;
        if (round % 2 == 0) {
            p = press();
            b = bare();
        } else {
            b = bare();
            p = press();
        }
        presses.push_back(p);
        bares.push_back(b);
        ratios.push_back(p / b);
    }
    const double pressMedian = Median(presses);
    const double bareMedian = Median(bares);
    const double ratio = pressMedian / bareMedian;
    std::printf(
        "one press through FLRig to the entry holding the reading: median %.3f ms (p10 %.3f, p90 %.3f)\n",
        pressMedian, Percentile(presses, 0.1), Percentile(presses, 0.9));
    std::printf("  of which the button going down %.3f ms, from the release to the entry %.3f ms\n",
                Median(downs), Median(fromReleases));
    std::printf(
        "limit, one bare XML-RPC request and answer over a fresh connection: median %.3f ms (p10 %.3f, p90 "
        "%.3f)\n",
        bareMedian, Percentile(bares, 0.1), Percentile(bares, 0.9));
    std::printf("ratio %.2f (round by round %.2f, p10 %.2f, p90 %.2f); goal %.1f: %s  [%d rounds]\n", ratio,
                Median(ratios), Percentile(ratios, 0.1), Percentile(ratios, 0.9), kGoalRatio,
                ratio <= kGoalRatio ? "met" : "NOT met", rounds);
    return 0;
}
