// korvex-omnirig-press-bench: one press of the Windows program's "リグ"
// button, to the entry's frequency and mode fields holding the reading,
// through the tests' stand-in OmniRig (registered as OmniRig 1 in the
// running Wine prefix and kept running, as OmniRig is while programs share
// it), beside the same reading from a minimal client (OmniRigMinimalClient.h),
// with the limit of 1.2 times the minimal client's and the ratio. Each press
// reads a frequency other than the one before, so that the entry changes.
//
//   korvex-omnirig-press-bench [presses] [rounds]     (default 200 presses, 5 rounds)
#include <objbase.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

#include "OmniRigMinimalClient.h"
#include "OmniRigStandInRegistration.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/ComDispatch.h"
#include "rig/OmniRigServer.h"
#include "rig/RigButton.h"
#include "support/MainWindowFixture.h"
#include "support/WindowControls.h"

namespace {

namespace omnirig = korvex::rig::omnirig;
using korvex::testing::MedianOf;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    korvex::testing::OmniRigStandInRegistration standIn;
    standIn.Register(omnirig::Version::One);
    standIn.Set(omnirig::Version::One, 1, L"Status", omnirig::kStatusOnline);
    standIn.Set(omnirig::Version::One, 1, L"Mode", omnirig::kModeCwU);

    // The window's thread is a single-threaded apartment (Qt's too).
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const CLSID server = omnirig::ServerClass(omnirig::Version::One);
    korvex::rig::ComRef<IDispatch> running;  // OmniRig as it runs for the programs that share it
    if (FAILED(CoCreateInstance(server, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(running.Receive())))) {
        std::fprintf(stderr, "the stand-in OmniRig did not start\n");
        return 1;
    }

    QTemporaryDir folder;
    QStringList confirmBoxes;
    korvex::app::MainWindow window(korvex::testing::ProgramIn(folder.path()),
                                   korvex::testing::RecordingServices(confirmBoxes));
    korvex::testing::WindowControls ui(window);
    korvex::rig::RigButton& button = window.rigButton();
    bool failed = false;
    button.SetMessageHook([&failed](QWidget*, const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        failed = true;
    });
    korvex::rig::RigSettings settings;
    settings.configured = true;
    settings.source = korvex::rig::RigSource::OmniRig;
    button.SetRigSettings(settings);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;

    long hertz = 7024500;
    const auto press = [&] {
        hertz = hertz == 7024500 ? 7025500 : 7024500;
        standIn.Set(omnirig::Version::One, 1, L"Freq", hertz);
        const QString expected = QString::number(hertz / 1000.0, 'f', 1);
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(&button, Qt::LeftButton);
        while (ui.frequencyField->currentText() != expected ||
               ui.modeField->currentText() != QStringLiteral("CW")) {
            if (failed || timer.elapsed() > 5000) std::exit(3);
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        return timer.nsecsElapsed() / 1e6;
    };
    const auto pressRound = [&](int count) {
        std::vector<double> times;
        for (int index = 0; index < count; ++index) times.push_back(press());
        return times;
    };
    pressRound(20);  // warm both paths up
    korvex::testing::MinimalOmniRigReadings(20, server);
    std::vector<double> bare, korvex;
    const int each = (presses + rounds - 1) / rounds;
    for (int round = 0; round < rounds; ++round) {
        // Turns, in alternating order, so that a change of the machine's load falls on both.
        std::vector<double> b, k;
        if (round % 2 == 0) {
            b = korvex::testing::MinimalOmniRigReadings(each, server);
            k = pressRound(each);
        } else {
            k = pressRound(each);
            b = korvex::testing::MinimalOmniRigReadings(each, server);
        }
        bare.insert(bare.end(), b.begin(), b.end());
        korvex.insert(korvex.end(), k.begin(), k.end());
        std::printf("round %d: minimal client %.3f ms, press to entry %.3f ms (medians, %d each)\n",
                    round + 1, MedianOf(b), MedianOf(k), each);
    }
    // What of a press is the entry's own: taking a reading into its fields.
    std::vector<double> entryTimes;
    for (int index = 0; index < each; ++index) {
        QElapsedTimer timer;
        timer.start();
        window.entryPanel().takeRadioReading({"", index % 2 == 0 ? "7026.5" : "7027.5", "CW"});
        entryTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("of a press, the entry taking the reading into its fields: %.3f ms (median of %d)\n",
                MedianOf(entryTimes), each);
    const double limit = 1.2 * MedianOf(bare);
    const double ratio = MedianOf(korvex) / MedianOf(bare);
    std::printf(
        "OmniRig press to entry: %.3f ms (median of %zu) against the minimal client's reading %.3f ms: "
        "limit %.3f ms (1.2x), ratio %.2f: %s\n",
        MedianOf(korvex), korvex.size(), MedianOf(bare), limit, ratio, ratio <= 1.2 ? "within" : "OVER");
    return 0;
}
