// Time from the post button to the pre-filled submission page, against a bare
// load of the same local page in a plain web view, in one run. Prints both
// medians and their ratio.
//
//   bench_posting_load [rounds]      (default 20, after 3 warm-up rounds)
//
// Runs offscreen with the engine's sandbox and GPU off unless the
// environment says otherwise; the browser profile goes to a temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "support/LocalHttpServer.h"
#include "support/PageScript.h"
#include "support/WindowControls.h"

namespace {

const QString kPrefilledTitle = QStringLiteral("prefilled");

// The page tells when its body has been replaced: its title changes.
const QByteArray kObserver =
    "<script>document.addEventListener('DOMContentLoaded', function () {"
    "new MutationObserver(function () { document.title = 'prefilled'; })"
    ".observe(document.body, {childList: true}); });</script>";

// Waits until `done` holds, running the event loop; false after 30 s.
template <typename Sender, typename Signal, typename Done>
bool WaitFor(Sender* sender, Signal signal, Done done) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done()) loop.quit();
    });
    timeout.start(30000);
    loop.exec();
    return timeout.isActive();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    constexpr int kWarmUp = 3;

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QByteArray page = korvex::testing::SubmitPageFixture();
    page.replace("<head>", "<head>" + kObserver);

    korvex::testsupport::LocalHttpServer site;
    if (!site.start()) return 1;
    site.serve(QStringLiteral("/ostrel/submit.asp"), page);
    const QUrl url = site.url(QStringLiteral("/ostrel/submit.asp"));

    QTemporaryDir exeFolder;
    korvex::platform::AppContext context;
    context.executablePath = exeFolder.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [](const QString&) {};
    auto form = std::make_unique<korvex::app::MainWindow>(context, services);
    const korvex::testing::WindowControls ui(*form);
    const korvex::testing::SubmissionControls view(*form);
    korvex::entry::EntryPanel& panel = form->entryPanel();
    view.addressField->setText(url.toString());
    panel.setFieldText(ui.callField, "JA1ABC");
    panel.setFieldText(ui.frequencyField, "7024.5");
    panel.setItemIndexQuietly(ui.modeField, 2);
    panel.setFieldText(ui.qthField, "TOKYO");
    panel.setFieldText(ui.commentField, "UP 1");
    ui.passwordField->setText(QStringLiteral("pw"));
    form->show();

    QWebEngineView bare;
    bare.resize(view.browser->size());
    bare.show();

    std::vector<double> prefilled;
    std::vector<double> bareLoads;
    QElapsedTimer clock;
    for (int round = 0; round < kWarmUp + rounds; ++round) {
        QWebEnginePage* formPage = view.browser->page();
        clock.start();
        form->post();
        if (!WaitFor(formPage, &QWebEnginePage::titleChanged,
                     [&] { return formPage->title() == kPrefilledTitle; })) {
            std::fprintf(stderr, "the page was not pre-filled\n");
            return 1;
        }
        const double withPrefill = clock.nsecsElapsed() / 1e6;

        bool ok = false;
        clock.start();
        bare.load(url);
        if (!WaitFor(bare.page(), &QWebEnginePage::loadFinished, [&] { return ok = true; })) {
            std::fprintf(stderr, "the bare load did not finish\n");
            return 1;
        }
        const double bareLoad = clock.nsecsElapsed() / 1e6;
        if (round >= kWarmUp) {
            prefilled.push_back(withPrefill);
            bareLoads.push_back(bareLoad);
        }
    }

    const double prefilledMedian = Median(prefilled);
    const double bareMedian = Median(bareLoads);
    std::printf("rounds: %d (after %d warm-up rounds), page %lld bytes\n", rounds, kWarmUp,
                static_cast<long long>(page.size()));
    std::printf("post to pre-filled page, median: %.1f ms\n", prefilledMedian);
    std::printf("bare load in a plain view, median:      %.1f ms\n", bareMedian);
    std::printf("ratio: %.2f\n", prefilledMedian / bareMedian);
    form.reset();
    return 0;
}
