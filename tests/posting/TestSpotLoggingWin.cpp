// The spot log in the Windows program, against the tests' stand-in for the
// WebView2 runtime and a local web site, under Wine: a form of the
// submission page sent by a click in the page is one spot in the database,
// read back byte for byte as on Linux; a form of another site, and the
// messages of a page's own scripts, whatever they carry, leave none;
// a spot that cannot be written (another program holds the database's
// write lock) waits, said in the window and in the notice log, and is
// written once it can. The window keeps its database open, which Windows
// does not let a test remove: each case reads the spots it added.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "posting/PageEngine.h"
#include "posting/SubmissionView.h"
#include "spotlog/SpotsWaitingLine.h"
#include "support/FileBytes.h"
#include "support/KeptNotices.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/StandInPage.h"
#include "support/SubmitPagePaths.h"
#include "support/TwoSpotsLogged.h"

using korvex::testing::kPostPath;
using korvex::testing::kSubmitPath;
using korvex::testing::ReadBytes;
using korvex::testing::RunPageScript;
using korvex::testing::ShownAddress;
using korvex::testing::ShownBody;
using korvex::testing::StandIn;
using korvex::testsupport::LocalHttpServer;

namespace {

constexpr int kWait = 20000;

}  // namespace

class TestSpotLoggingWin : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void submittedSpotsAreLoggedLineForLine();
    void formOfAnotherSiteLeavesNoLine();
    void messagesOfThePageLeaveNoLine_data();
    void messagesOfThePageLeaveNoLine();
    void spotThatCannotBeWrittenWaitsAndIsShown();

private:
    QString LogPath() const { return exeFolder_.filePath(QStringLiteral("spots.sqlite")); }
    std::string NativeLogPath() const { return QDir::toNativeSeparators(LogPath()).toStdString(); }
    // The spots this case added.
    QByteArray Logged() const { return korvex::testing::LoggedSpotsAsCsv(NativeLogPath(), loggedBefore_); }
    korvex::posting::PageEngine* Engine() const { return form_->findChild<korvex::posting::PageEngine*>(); }
    void PostAndWaitForTheFill(const QString& call);
    // A click on the shown page's submit button; waits for `site` to
    // receive the form and its answer to be shown.
    void SubmitInPage(LocalHttpServer& site);
    // A spot of the site's own, typed, posted and submitted: logged.
    void LogOneSpot(const QString& call);

    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    LocalHttpServer otherSite_;
    std::int64_t now_ = korvex::testing::kFirstSpotUtc;
    QStringList errorBoxes_;
    std::size_t loggedBefore_ = 0;
};

void TestSpotLoggingWin::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    QFile fixture(QStringLiteral(":/fixtures/submit_cp932.html"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray page = fixture.readAll();
    QVERIFY(site_.start());
    QVERIFY(otherSite_.start());
    site_.serve(kSubmitPath, page);
    site_.serve(kPostPath, "<p>posted</p>");
    otherSite_.serve(kSubmitPath, page);
    otherSite_.serve(kPostPath, "<p>posted elsewhere</p>");

    StandIn().reset();
    korvex::platform::WindowServices services;
    services.keyState = std::make_shared<korvex::testing::HeldKeys>();
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
    services.askYesNo = [](const QString&) { return true; };
    CreateMainWindow(korvex::testing::ProgramIn(exeFolder_.path()), services);
    form().setSpotClock([this] { return korvex::spotlog::SpotMoment{now_, 9 * 60}; });
    form().setSpotRetryInterval(100);
    form().setDupeMinutes(0);
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QDir::fromNativeSeparators(QString::fromStdString(form().spotLogPath())), LogPath());
}

void TestSpotLoggingWin::cleanupTestCase() {
    // The runtime's objects and every handler the engine handed it go with
    // the window.
    form_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().liveObjects, 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().handlersHeld, 0L, kWait);
}

void TestSpotLoggingWin::init() {
    loggedBefore_ = korvex::testing::LoggedSpotCount(NativeLogPath());
    errorBoxes_.clear();
    now_ = korvex::testing::kFirstSpotUtc;
}

void TestSpotLoggingWin::PostAndWaitForTheFill(const QString& call) {
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    // The watch's script (the page's encoding) runs before the one that
    // fills the page: once the page shows the call sign, both have run.
    QTRY_VERIFY_WITH_TIMEOUT(ShownBody().contains(QStringLiteral("value=\"%1\"").arg(call)), kWait);
}

void TestSpotLoggingWin::SubmitInPage(LocalHttpServer& site) {
    QSignalSpy served(&site, &LocalHttpServer::requestServed);
    const int event = StandIn().submitForm();
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, kWait);
    QCOMPARE(StandIn().outcome(event), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!served.isEmpty() && served.last().first().toByteArray() == kPostPath.toUtf8(),
                             kWait);
    QCOMPARE(site.requests().last().method, QByteArray("POST"));
    QTRY_COMPARE_WITH_TIMEOUT(ShownAddress(), site.url(kPostPath).toString(), kWait);
}

void TestSpotLoggingWin::LogOneSpot(const QString& call) {
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    korvex::testing::TypeSpot(panel(), ui(), call, QStringLiteral("7024.5"), QString());
    PostAndWaitForTheFill(call);
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, kWait);
}

void TestSpotLoggingWin::submittedSpotsAreLoggedLineForLine() {
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    korvex::testing::TypeSpot(panel(), ui(), QStringLiteral("JA1ABC"), QStringLiteral("7024.5"),
                              QString::fromUtf8(korvex::testing::kFirstComment));
    PostAndWaitForTheFill(QStringLiteral("JA1ABC"));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, kWait);

    now_ += korvex::testing::kSecondSpotDelay;
    korvex::testing::TypeSpot(panel(), ui(), QStringLiteral("JH2XYZ/1"), QStringLiteral("14050.2"),
                              QString());
    PostAndWaitForTheFill(QStringLiteral("JH2XYZ/1"));
    // The values the form carries when it is sent, not the entry's: the
    // operator changes the comment in the page.
    RunPageScript(
        QStringLiteral(
            "document.body.innerHTML = document.body.innerHTML.replace(/<input [^>]*name=\"Comments\"[^>]*>/,"
            " function (tag) { return tag.replace(/ value=\"[^\"]*\"/, '')"
            ".replace('<input', '<input value=\"%1\"'); }); true")
            .arg(QLatin1String(korvex::testing::kCommentChangedInThePage)),
        kWait);
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 2, kWait);
    QCOMPARE(logged.last().first().toBool(), true);

    QCOMPARE(Logged(), korvex::testing::TwoSpotsLogged(site_.url(kSubmitPath).toEncoded()));
    // The password went to the site, never to the log.
    QVERIFY(site_.requests().last().body.contains("Password=secret9"));
    QVERIFY(!(ReadBytes(LogPath()) + ReadBytes(LogPath() + "-wal")).contains("secret9"));
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSpotLoggingWin::formOfAnotherSiteLeavesNoLine() {
    // Reached as by a link: the same form on another site, sent; and a
    // script of that site's page posting a spot's values as a message,
    // naming the submission page as its address.
    const int navigations = StandIn().record().navigationsCompleted;
    Engine()->load(otherSite_.url(kSubmitPath));
    QTRY_COMPARE_WITH_TIMEOUT(ShownAddress(), otherSite_.url(kSubmitPath).toString(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().record().navigationsCompleted > navigations, kWait);
    RunPageScript(QStringLiteral("chrome.webview.postMessage(JSON.stringify({address: '%1', call: 'JA9ZZZ',"
                                 " freq: '7010', style: '', mode: 'CW', qth: '', comment: ''})); true")
                      .arg(site_.url(kSubmitPath).toString()),
                  kWait);
    SubmitInPage(otherSite_);

    // Then a spot of the site's own: the first and only line.
    LogOneSpot(QStringLiteral("JA1ABC"));
    const QByteArray written = Logged();
    QCOMPARE(written.count("\r\n"), 2);
    QVERIFY(written.contains(",JA1ABC,"));
    QVERIFY(!written.contains("JA9ZZZ"));
}

void TestSpotLoggingWin::messagesOfThePageLeaveNoLine_data() {
    QTest::addColumn<QString>("script");
    QTest::newRow("not JSON") << QStringLiteral("chrome.webview.postMessage('JA9ZZZ 7010 CW')");
    QTest::newRow("a field missing") << QStringLiteral(
        "chrome.webview.postMessage(JSON.stringify({address: location.href, call: 'JA9ZZZ'}))");
    QTest::newRow("a field that is not text") << QStringLiteral(
        "chrome.webview.postMessage(JSON.stringify({address: location.href, call: 9,"
        " freq: '7010', style: '', mode: 'CW', qth: '', comment: ''}))");
    QTest::newRow("not a string") << QStringLiteral(
        "chrome.webview.postMessage({address: location.href, call: 'JA9ZZZ', freq: '7010', style: '',"
        " mode: 'CW', qth: '', comment: ''})");
}

void TestSpotLoggingWin::messagesOfThePageLeaveNoLine() {
    QFETCH(QString, script);
    korvex::testing::TypeSpot(panel(), ui(), QStringLiteral("JA1ABC"), QStringLiteral("7024.5"), QString());
    PostAndWaitForTheFill(QStringLiteral("JA1ABC"));
    const int delivered = StandIn().record().webMessagesDelivered;
    RunPageScript(script + QStringLiteral("; true"), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().webMessagesDelivered, delivered + 1, kWait);

    // Messages arrive in order: once the page's own spot is logged, the
    // message before it has been read and dropped.
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, kWait);
    const QByteArray written = Logged();
    QCOMPARE(written.count("\r\n"), 2);
    QVERIFY(written.contains(",JA1ABC,"));
    QVERIFY(!written.contains("JA9ZZZ"));
}

void TestSpotLoggingWin::spotThatCannotBeWrittenWaitsAndIsShown() {
    // Another program holds the database's write lock.
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(NativeLogPath().c_str(), &other), SQLITE_OK);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    korvex::testing::KeptNotices notices;
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    korvex::testing::TypeSpot(panel(), ui(), QStringLiteral("JA1ABC"), QStringLiteral("7024.5"), QString());
    PostAndWaitForTheFill(QStringLiteral("JA1ABC"));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, kWait);
    QCOMPARE(logged.first().first().toBool(), false);
    // No box for the press: a line in the window, and the notice log says why.
    QVERIFY(errorBoxes_.isEmpty());
    QVERIFY(form().spotsWaitingLine().isVisible());
    QVERIFY(form().spotsWaitingLine().text().contains(
        QString::fromUtf8("記録を待っているスポットが 1 件あります。")));
    const QStringList lines = notices.lines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains(QLatin1String("submitted spot(s) wait to be logged")),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QLatin1String("locked")), qPrintable(lines.first()));
    // Let go: the timer writes it, and the line goes.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QTRY_VERIFY_WITH_TIMEOUT(!form().spotsWaitingLine().isVisible(), kWait);
    QVERIFY(Logged().contains(",JA1ABC,"));
}

QTEST_MAIN(TestSpotLoggingWin)
#include "TestSpotLoggingWin.moc"
