// The spot log in the main window against a local web site: a form of the
// submission page submitted by a click in the page is one spot in the
// database, a form of another site none; a spot that cannot be written
// waits, said in the window, and is written once it can; and the post
// button asks before the same station is posted twice on one band.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "posting/SubmissionView.h"
#include "spotlog/SpotStore.h"
#include "spotlog/SpotsWaitingLine.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/PageScript.h"
#include "support/SubmitPagePaths.h"
#include "support/TwoSpotsLogged.h"
#include "text/QtText.h"

using korvex::entry::FieldState;
using korvex::testsupport::LocalHttpServer;

namespace {

using korvex::testing::EvaluateInPage;
using korvex::testing::kPostPath;
using korvex::testing::kSubmitPath;
using korvex::testing::ReadBytes;
using korvex::testing::SubmitPageFixture;
using korvex::testing::WebView;

using korvex::testing::LoggedSpotsAsCsv;

constexpr std::int64_t kNow = korvex::testing::kFirstSpotUtc;

}  // namespace

class TestSpotLogging : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void submittedSpotsAreLoggedLineForLine();
    void formOfAnotherSiteLeavesNoLine();
    void spotThatCannotBeWrittenWaitsAndIsShown();
    void postAsksBeforeTheSameStationOnTheSameBand_data();
    void postAsksBeforeTheSameStationOnTheSameBand();
    void theEarlierSpotsCsvIsTakenInOnceTheWindowIsUp();

private:
    QWebEnginePage* Page() const { return WebView(view())->page(); }
    QString Script(const QString& script) const { return EvaluateInPage(Page(), script).toString(); }
    QString LogPath() const { return exeFolder_.filePath(QStringLiteral("spots.sqlite")); }
    QByteArray Logged() const { return LoggedSpotsAsCsv(LogPath().toStdString()); }
    void TypeSpot(const QString& call, const QString& khz, const QString& comment);
    void PostAndWaitForPrefill(const QString& call);
    // Submits the shown page's form with a click on its button and waits
    // for the site to receive it.
    void SubmitInPage(LocalHttpServer& site);

    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    LocalHttpServer otherSite_;
    // Read by the window's spot clock at each call, so a test moves time by changing it.
    std::int64_t now_ = kNow;
    // What the replaced yes/no question returns.
    bool answer_ = false;
    QStringList questions_;
    QStringList errorBoxes_;
};

void TestSpotLogging::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    QVERIFY(site_.start());
    QVERIFY(otherSite_.start());
    site_.serve(kSubmitPath, SubmitPageFixture());
    site_.serve(kPostPath, "<p>posted</p>");
    otherSite_.serve(kSubmitPath, SubmitPageFixture());
    otherSite_.serve(kPostPath, "<p>posted elsewhere</p>");

    korvex::platform::WindowServices services;
    services.keyState = std::make_shared<korvex::testing::HeldKeys>();
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
    services.askYesNo = [this](const QString& question) {
        questions_ << question;
        return answer_;
    };
    CreateMainWindow(korvex::testing::ProgramIn(exeFolder_.path()), services);
    form().setSpotClock([this] { return korvex::spotlog::SpotMoment{now_, 9 * 60}; });
    form().setSpotRetryInterval(100);
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(QString::fromStdString(form().spotLogPath()), LogPath());
}

// form_ belongs to the base class and would outlive this class's members. The window's callbacks
// use those members, so it is destroyed here first.
void TestSpotLogging::cleanupTestCase() { form_.reset(); }

void TestSpotLogging::init() {
    for (const char* end : {"", "-wal", "-shm"}) QFile::remove(LogPath() + end);
    QDir(LogPath()).removeRecursively();
    questions_.clear();
    errorBoxes_.clear();
    answer_ = false;
    now_ = kNow;
    form().setDupeMinutes(10);
}

void TestSpotLogging::TypeSpot(const QString& call, const QString& khz, const QString& comment) {
    korvex::testing::TypeSpot(panel(), ui(), call, khz, comment);
}

void TestSpotLogging::PostAndWaitForPrefill(const QString& call) {
    // Attached before the click, so that a load that finishes quickly is not missed.
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QVERIFY(loaded.wait(20000));
    // The listener is attached just before the page is rewritten.
    QTRY_COMPARE_WITH_TIMEOUT(Script("document.querySelector('[name=Call]').value"), call, 20000);
}

// Both spies exist before the click. The first shows that the form reached the given site, the
// second that the answer was loaded, so the next step does not start in the middle of a
// navigation.
void TestSpotLogging::SubmitInPage(LocalHttpServer& site) {
    QSignalSpy served(&site, &LocalHttpServer::requestServed);
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    Script("document.querySelector('input[type=submit]').click(); true");
    QTRY_VERIFY_WITH_TIMEOUT(!served.isEmpty() && served.last().first().toByteArray() == kPostPath.toUtf8(),
                             20000);
    // The answer's page may have loaded while the request was waited for.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20000);
    QCOMPARE(site.requests().last().method, QByteArray("POST"));
}

void TestSpotLogging::submittedSpotsAreLoggedLineForLine() {
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    TypeSpot(QStringLiteral("JA1ABC"), QStringLiteral("7024.5"),
             QString::fromUtf8(korvex::testing::kFirstComment));
    PostAndWaitForPrefill(QStringLiteral("JA1ABC"));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, 20000);

    now_ += korvex::testing::kSecondSpotDelay;
    TypeSpot(QStringLiteral("JH2XYZ/1"), QStringLiteral("14050.2"), QString());
    PostAndWaitForPrefill(QStringLiteral("JH2XYZ/1"));
    // The values the form carries when it is sent, not the entry's.
    Script(QStringLiteral("document.querySelector('[name=Comments]').value = '%1'; true")
               .arg(QLatin1String(korvex::testing::kCommentChangedInThePage)));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 2, 20000);
    QCOMPARE(logged.last().first().toBool(), true);

    const QByteArray expected = korvex::testing::TwoSpotsLogged(site_.url(kSubmitPath).toEncoded());
    QCOMPARE(Logged(), expected);
    // The password went to the site, never to the log.
    QVERIFY(site_.requests().last().body.contains("Password=secret9"));
    QVERIFY(!(ReadBytes(LogPath()) + ReadBytes(LogPath() + "-wal")).contains("secret9"));
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSpotLogging::formOfAnotherSiteLeavesNoLine() {
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    // Reached as by a link: the same form on another site.
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    WebView(view())->load(otherSite_.url(kSubmitPath));
    QVERIFY(loaded.wait(20000));
    Script("document.querySelector('[name=Call]').value = 'JA9ZZZ'; true");
    SubmitInPage(otherSite_);

    // Then a spot of the site's own: the first and only line.
    TypeSpot(QStringLiteral("JA1ABC"), QStringLiteral("7024.5"), QString());
    PostAndWaitForPrefill(QStringLiteral("JA1ABC"));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, 20000);
    const QByteArray written = Logged();
    QCOMPARE(written.count("\r\n"), 2);
    QVERIFY(written.contains(",JA1ABC,"));
    QVERIFY(!written.contains("JA9ZZZ"));
}

void TestSpotLogging::spotThatCannotBeWrittenWaitsAndIsShown() {
    QVERIFY(QDir().mkpath(LogPath()));  // a folder where the database would be
    QSignalSpy logged(&form(), &korvex::app::MainWindow::spotLogged);
    TypeSpot(QStringLiteral("JA1ABC"), QStringLiteral("7024.5"), QString());
    PostAndWaitForPrefill(QStringLiteral("JA1ABC"));
    SubmitInPage(site_);
    QTRY_COMPARE_WITH_TIMEOUT(logged.size(), 1, 20000);
    QCOMPARE(logged.first().first().toBool(), false);
    // No box for the press: a line in the window says it.
    QVERIFY(errorBoxes_.isEmpty());
    const korvex::spotlog::SpotsWaitingLine& line = form().spotsWaitingLine();
    QVERIFY(line.isVisible());
    QVERIFY(line.text().contains(QString::fromUtf8("記録を待っているスポットが 1 件あります。")));
    // Closing asks; "No" keeps the window open.
    answer_ = false;
    QVERIFY(!form_->close());
    QCOMPARE(questions_.size(), 1);
    QVERIFY(questions_.first().startsWith(
        QString::fromUtf8("投稿したスポットのうち 1 件を記録できていません。")));
    QVERIFY(form_->isVisible());
    // Once the folder is gone the timer writes the spot, and the line goes.
    QVERIFY(QDir(LogPath()).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!line.isVisible(), 20000);
    QVERIFY(Logged().contains(",JA1ABC,"));
}

// An empty question means that the post must go through without asking. The logged spot is 4
// minutes 9 seconds old, so it falls inside a setting of 10 and outside one of 3, and 0 turns the
// check off.
void TestSpotLogging::postAsksBeforeTheSameStationOnTheSameBand_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("khz");
    QTest::addColumn<int>("dupeMinutes");
    QTest::addColumn<QString>("question");
    // 7010 differs from the logged 7024.5, but both lie in the 7MHz band, and the band is what
    // counts.
    QTest::newRow("same call and band")
        << "JA1ABC"
        << "7010" << 10
        << QString::fromUtf8("JA1ABC は 7MHz で4分前に投稿済みです。\nもう一度投稿しますか？");
    QTest::newRow("other band") << "JA1ABC"
                                << "14010" << 10 << QString();
    QTest::newRow("other call") << "JA1ABD"
                                << "7010" << 10 << QString();
    QTest::newRow("older than the setting") << "JA1ABC"
                                            << "7010" << 3 << QString();
    QTest::newRow("guard off") << "JA1ABC"
                               << "7010" << 0 << QString();
}

void TestSpotLogging::postAsksBeforeTheSameStationOnTheSameBand() {
    QFETCH(QString, call);
    QFETCH(QString, khz);
    QFETCH(int, dupeMinutes);
    QFETCH(QString, question);
    korvex::spotlog::SpotRecord earlier;
    earlier.utcSeconds = kNow - 4 * 60 - 9;  // 2026-12-17T12:01:00Z
    earlier.localTime = "2026-12-17 21:01:00";
    earlier.callSign = "JA1ABC";
    earlier.frequencyKhz = "7024.5";
    earlier.band = "7MHz";
    earlier.mode = "CW";
    QVERIFY(korvex::spotlog::SpotStore(LogPath().toStdString()).add(earlier));
    form().setDupeMinutes(dupeMinutes);
    TypeSpot(call, khz, QString());
    const int requestsBefore = site_.requestCount(kSubmitPath);

    if (question.isEmpty()) {
        PostAndWaitForPrefill(call);
        QVERIFY(questions_.isEmpty());
        return;
    }
    // "No": the entry and the page stay as they are.
    const QUrl shownBefore = Page()->url();
    answer_ = false;
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QCOMPARE(questions_, QStringList{question});
    QCOMPARE(Page()->url(), shownBefore);
    QCOMPARE(panel().fieldText(ui().callField), call.toStdString());
    QVERIFY(ui().postButton->isEnabled());
    // "Yes": the page opens as ever, asked once more. Had "No" started a
    // load, the site would have been asked twice by now.
    answer_ = true;
    PostAndWaitForPrefill(call);
    QCOMPARE(questions_.size(), 2);
    QCOMPARE(site_.requestCount(kSubmitPath), requestsBefore + 1);
}

QTEST_MAIN(TestSpotLogging)
void TestSpotLogging::theEarlierSpotsCsvIsTakenInOnceTheWindowIsUp() {
    // Taking it in may read a long file: never before the window is first
    // up, always once it is, before any spot can be posted.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("spots.sqlite"));
    QFile earlier(folder.filePath(QStringLiteral("spots.csv")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write(QByteArray(korvex::testing::kSpotLogHeader) +
                  "2026-12-17T12:05:09Z,2026-12-17 21:05:09,JA1ABC,7024.5,7MHz,CW,,,,\r\n");
    earlier.close();
    QStringList boxes;
    korvex::app::MainWindow window(korvex::testing::ProgramIn(folder.path()),
                                   korvex::testing::RecordingServices(boxes));
    QVERIFY(!QFile::exists(database));
    QSignalSpy up(&window, &korvex::app::MainWindow::shownAndIdle);
    window.show();
    QVERIFY(up.wait(20000));
    QCOMPARE(korvex::testing::LoggedSpotCount(database.toStdString()), std::size_t{1});
}

#include "TestSpotLogging.moc"
