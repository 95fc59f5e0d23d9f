// Time from a click on the post button to the submission page whose inputs
// hold the entry, against its limit in the same run: a bare load of the same
// local page in the same disk profile, plus the one body read and the one
// body write that any pre-fill of the page needs, done the way the submission
// view does them. Prints min, median and max of both and their ratio.
//
//   bench_posting_load [rounds]      (default 20, after 3 warm-up rounds)
//
// The two paths take turns, each round in the other order. Every step ends
// on a signal or a script's answer, never on a timed poll. Runs offscreen
// with the engine's sandbox and GPU off unless the environment says
// otherwise; the browser profile goes to a temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "support/LocalHttpServer.h"
#include "support/PageScript.h"
#include "support/WindowControls.h"

namespace {

constexpr int kWarmUpRounds = 3;
constexpr int kStepTimeoutMs = 30000;
// The titles the page takes when its body has changed.
const QString kFilledTitle = QStringLiteral("entry-in-inputs");
const QString kChangedTitle = QStringLiteral("body-changed");

// The entry typed into the window, and what the page's inputs must then hold.
constexpr const char* kCall = "JA1ABC";
constexpr const char* kQth = "TOKYO";
constexpr const char* kComment = "UP 1";

// The submission view's own two scripts, run the same way: the body read,
// and the write of a body given as a JSON literal.
const QString kReadBody = QStringLiteral("document.body ? [location.href, document.body.innerHTML] : null");
const QString kWriteBodyHead = QStringLiteral(
    "(function (a) { if (location.href === a[0] && document.body) document.body.innerHTML = a[1]; })(");

// Put into the served page's head: after every change in the body, the page
// looks whether its inputs hold the entry, and says so through its title.
// Both paths end on that title, so both pay for the same observer.
QByteArray InputWatcher() {
    const QJsonObject expected{{QStringLiteral("Call"), QString::fromLatin1(kCall)},
                               {QStringLiteral("QTH"), QString::fromLatin1(kQth)},
                               {QStringLiteral("Comments"), QString::fromLatin1(kComment)}};
    return "<script>(function () {"
           "var expected = " +
           QJsonDocument(expected).toJson(QJsonDocument::Compact) +
           ";"
           "function filled() {"
           "  for (var name in expected) {"
           "    var input = document.querySelector('input[name=\"' + name + '\"]');"
           "    if (!input || input.value !== expected[name]) return false;"
           "  }"
           "  return true;"
           "}"
           "document.addEventListener('DOMContentLoaded', function () {"
           "  new MutationObserver(function () {"
           "    document.title = filled() ? '" +
           kFilledTitle.toLatin1() + "' : '" + kChangedTitle.toLatin1() +
           "'; })"
           "    .observe(document.body, {childList: true, subtree: true, attributes: true});"
           "});"
           "})();</script>";
}

// One timed path: started by `start`, ended by a call of `finish`; the steps
// in between call `mark` to note how far they got. False when it failed or
// took longer than kStepTimeoutMs.
class TimedRun {
public:
    bool run(const std::function<void()>& start) {
        ok_ = false;
        finished_ = false;
        marks_.clear();
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop_, &QEventLoop::quit);
        timeout.start(kStepTimeoutMs);
        clock_.start();
        start();
        if (!finished_) loop_.exec();
        return finished_ && ok_;
    }
    void mark() { marks_.push_back(clock_.nsecsElapsed() / 1e6); }
    void finish(bool ok) {
        if (finished_) return;
        total_ = clock_.nsecsElapsed() / 1e6;
        ok_ = ok;
        finished_ = true;
        loop_.quit();
    }
    bool running() const { return !finished_; }
    double total() const { return total_; }
    double markAt(std::size_t i) const { return i < marks_.size() ? marks_[i] : 0; }
    QEventLoop* loop() { return &loop_; }

private:
    QEventLoop loop_;
    QElapsedTimer clock_;
    std::vector<double> marks_;
    double total_ = 0;
    bool ok_ = false;
    bool finished_ = true;
};

struct Spread {
    double min;
    double median;
    double max;
};

Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void PrintRow(const char* what, const std::vector<double>& values) {
    const Spread s = SpreadOf(values);
    std::printf("%-62s %8.1f %8.1f %8.1f\n", what, s.min, s.median, s.max);
}

int Failed(int round, const char* what) {
    std::fprintf(stderr, "round %d: %s\n", round, what);
    return 1;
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
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QByteArray page = korvex::testing::SubmitPageFixture();
    page.replace("<head>", "<head>" + InputWatcher());

    korvex::testsupport::LocalHttpServer site;
    if (!site.start()) return 1;
    site.serve(QStringLiteral("/ostrel/submit.asp"), page);
    const QUrl url = site.url(QStringLiteral("/ostrel/submit.asp"));

    // Declared before the pages, so that it outlives any answer still owed
    // to it when they are deleted.
    TimedRun korvexRun;
    TimedRun limitRun;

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
    panel.setFieldText(ui.callField, kCall);
    panel.setFieldText(ui.frequencyField, "7024.5");
    panel.setItemIndexQuietly(ui.modeField, 2);  // CW, with 0.1 kHz: no advice
    panel.setFieldText(ui.qthField, kQth);
    panel.setFieldText(ui.commentField, kComment);
    ui.passwordField->setText(QStringLiteral("pw"));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) return 1;
    QWebEnginePage* formPage = WebView(view)->page();

    // The limit's view: a page in the submission view's own profile (same
    // disk storage and cache), deleted before the window that owns it.
    auto bare = std::make_unique<QWebEngineView>();
    auto* barePage = new QWebEnginePage(formPage->profile(), bare.get());
    bare->setPage(barePage);
    bare->resize(WebView(view)->size());
    bare->show();
    if (!QTest::qWaitForWindowExposed(bare.get())) return 1;

    // Korvex: the click, then the page's load (marked), then its title
    // telling that the inputs hold the entry.
    QObject::connect(formPage, &QWebEnginePage::loadFinished, korvexRun.loop(), [&](bool ok) {
        if (!korvexRun.running()) return;
        if (!ok) return korvexRun.finish(false);
        korvexRun.mark();
    });
    QObject::connect(formPage, &QWebEnginePage::titleChanged, korvexRun.loop(), [&](const QString& title) {
        if (korvexRun.running() && title == kFilledTitle) korvexRun.finish(true);
    });
    // The limit: the load (marked), the body read (marked), the same body
    // written back, then the page's title telling that the body changed.
    QObject::connect(barePage, &QWebEnginePage::loadFinished, limitRun.loop(), [&](bool ok) {
        if (!limitRun.running()) return;
        if (!ok) return limitRun.finish(false);
        limitRun.mark();
        barePage->runJavaScript(kReadBody, QWebEngineScript::ApplicationWorld, [&](const QVariant& body) {
            const QVariantList parts = body.toList();
            if (parts.size() != 2) return limitRun.finish(false);
            limitRun.mark();
            const QByteArray arguments = QJsonDocument(QJsonArray{parts[0].toString(), parts[1].toString()})
                                             .toJson(QJsonDocument::Compact);
            barePage->runJavaScript(kWriteBodyHead + QString::fromUtf8(arguments) + QLatin1Char(')'),
                                    QWebEngineScript::ApplicationWorld);
        });
    });
    QObject::connect(barePage, &QWebEnginePage::titleChanged, limitRun.loop(), [&](const QString& title) {
        if (limitRun.running() && title == kChangedTitle) limitRun.finish(true);
    });

    const auto runKorvex = [&] {
        return korvexRun.run([&] { QTest::mouseClick(ui.postButton, Qt::LeftButton); });
    };
    const auto runLimit = [&] { return limitRun.run([&] { barePage->load(url); }); };

    std::vector<double> korvexTotal, korvexLoaded, limitTotal, limitLoaded, limitRead, ratios;
    for (int round = 0; round < kWarmUpRounds + rounds; ++round) {
        const bool korvexFirst = round % 2 == 0;
        if (korvexFirst && !runKorvex())
            return Failed(round, "the post button did not bring the filled inputs");
        if (!runLimit()) return Failed(round, "the bare load, read or write did not finish");
        if (!korvexFirst && !runKorvex())
            return Failed(round, "the post button did not bring the filled inputs");
        if (round < kWarmUpRounds) continue;
        korvexTotal.push_back(korvexRun.total());
        korvexLoaded.push_back(korvexRun.markAt(0));
        limitTotal.push_back(limitRun.total());
        limitLoaded.push_back(limitRun.markAt(0));
        limitRead.push_back(limitRun.markAt(1));
        ratios.push_back(korvexRun.total() / limitRun.total());
    }

    const Spread korvexSpread = SpreadOf(korvexTotal);
    const Spread limitSpread = SpreadOf(limitTotal);
    const Spread ratioSpread = SpreadOf(ratios);
    std::printf("%d rounds after %d warm-up rounds, the two paths in turn; page %lld bytes from 127.0.0.1\n",
                rounds, kWarmUpRounds, static_cast<long long>(page.size()));
    std::printf("%-62s %8s %8s %8s\n", "what (ms)", "min", "median", "max");
    PrintRow("Korvex: post button click to the inputs holding the entry", korvexTotal);
    PrintRow("  of that, to the page loaded", korvexLoaded);
    PrintRow("limit: bare load + body read + body write, same profile", limitTotal);
    PrintRow("  of that, to the page loaded", limitLoaded);
    PrintRow("  of that, to the body read", limitRead);
    std::printf("ratio: %.2f (medians); round by round median %.2f (min %.2f, max %.2f)\n",
                korvexSpread.median / limitSpread.median, ratioSpread.median, ratioSpread.min,
                ratioSpread.max);

    bare.reset();
    form.reset();
    return 0;
}
