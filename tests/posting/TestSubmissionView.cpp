// The main window's web posting against a local web site: the post button opens the
// submission page and the page comes back filled with the entry.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>
#include <csignal>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "platform/Notice.h"
#include "posting/PostingPage.h"
#include "posting/SubmissionView.h"
#include "support/FileBytes.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/PageScript.h"
#include "support/SubmitPagePaths.h"
#include "support/TypeInto.h"
#include "text/QtText.h"

using korvex::entry::FieldState;
using korvex::testing::TypeInto;
using korvex::testsupport::LocalHttpServer;

namespace {

using korvex::testing::ReadBytes;

using korvex::testing::EvaluateInPage;
using korvex::testing::kSubmitPath;
using korvex::testing::SubmitPageFixture;

constexpr const char* kLoadOnce = "--load-once";
const QString kYellow = QStringLiteral("rgb(255, 255, 0)");
const QString kPageGreen = QStringLiteral("rgb(63, 255, 63)");  // #3fff3f

struct ConfirmBox {
    QString text;
    QPoint topLeft;
};

}  // namespace

class TestSubmissionView : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void profileIsNamedAndKeptInTheUserDataFolder();
    void postGivesTheCwAdvice_data();
    void postGivesTheCwAdvice();
    void typedSpotFillsTheSubmissionPage();
    void linkAskingForANewWindowOpensNothing();
    void refusedConnectionShowsNoErrorPage();
    void pageOfAnotherSiteIsLeftUntouched();
    void serverErrorPageIsSavedLikeAnyPage();
    void cookiesSurviveARestart();
    void stoppedPageShowsANoticeUntilThePageIsOpenedAgain();

private:
    void CreateForm();
    QWebEnginePage* Page() const { return WebView(view())->page(); }
    QString Script(const QString& script) const { return EvaluateInPage(Page(), script).toString(); }
    void ClickAndWaitForLoad();

    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    LocalHttpServer otherSite_;
    QByteArray page_;
    QList<ConfirmBox> confirmBoxes_;
    QStringList errorBoxes_;
};

void TestSubmissionView::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    page_ = SubmitPageFixture();
    QVERIFY(site_.start());
    QVERIFY(otherSite_.start());
    site_.serve(kSubmitPath, page_);
    site_.serve(QStringLiteral("/ostrel/popup.html"), "<p>popup</p>");
    // The same form on another site, told apart by one paragraph.
    QByteArray elsewhere = page_;
    elsewhere.replace("<body>", "<body><p id=\"elsewhere\">x</p>");
    otherSite_.serve(kSubmitPath, elsewhere);
    // A cookie for a year, as the site keeps the reporter's CALL and QTH.
    LocalHttpServer::Response cookie;
    cookie.body = "<p>cookie</p>";
    cookie.headers = {{"Set-Cookie", "QTH=TOKYO; Max-Age=31536000; Path=/"}};
    site_.serve(QStringLiteral("/ostrel/cookie.asp"), cookie);
    CreateForm();
}

void TestSubmissionView::CreateForm() {
    form_.reset();
    korvex::platform::AppContext context;
    context.executablePath = exeFolder_.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath, "/TEXTOUT"};
    korvex::platform::WindowServices services;
    services.showConfirmBox = [this](const QString& text, QPoint topLeft) {
        confirmBoxes_.append({text, topLeft});
    };
    services.showErrorBox = [this](const QString& message) { errorBoxes_.append(message); };
    CreateMainWindow(context, services);
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestSubmissionView::cleanupTestCase() { form_.reset(); }

void TestSubmissionView::init() {
    confirmBoxes_.clear();
    errorBoxes_.clear();
}

void TestSubmissionView::ClickAndWaitForLoad() {
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), true);
}

void TestSubmissionView::profileIsNamedAndKeptInTheUserDataFolder() {
    QWebEngineProfile* profile = Page()->profile();
    QVERIFY(!profile->isOffTheRecord());
    const QString dataFolder = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Korvex/");
    QVERIFY2(profile->persistentStoragePath().startsWith(dataFolder),
             qPrintable(profile->persistentStoragePath()));
    QVERIFY2(profile->cachePath().startsWith(dataFolder), qPrintable(profile->cachePath()));
    QCOMPARE(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    QVERIFY(profile->persistentCookiesPolicy() != QWebEngineProfile::NoPersistentCookies);
}

void TestSubmissionView::postGivesTheCwAdvice_data() {
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("loggedMode");
    QTest::addColumn<QString>("loggedMhz");
    QTest::addColumn<int>("modeIndex");
    QTest::addColumn<QString>("typedKhz");
    QTest::addColumn<bool>("advice");
    QTest::newRow("typed CW, whole kHz") << false << ""
                                         << "" << 2 << "7023" << true;
    QTest::newRow("typed CW, 0.1 kHz") << false << ""
                                       << "" << 2 << "7023.5" << false;
    QTest::newRow("typed SSB") << false << ""
                               << "" << 1 << "7023" << false;
    QTest::newRow("logged CW, three decimals of MHz") << true << "CW"
                                                      << "7.023" << 1 << "7023.5" << true;
    QTest::newRow("logged CW, four decimals of MHz") << true << "CW"
                                                     << "7.0235" << 2 << "7023" << false;
    QTest::newRow("logged cw in lower case") << true << "cw"
                                             << "7" << 2 << "7023" << false;
}

void TestSubmissionView::postGivesTheCwAdvice() {
    QFETCH(bool, applied);
    QFETCH(QString, loggedMode);
    QFETCH(QString, loggedMhz);
    QFETCH(int, modeIndex);
    QFETCH(QString, typedKhz);
    QFETCH(bool, advice);

    panel().setHamlogOrigin({applied, loggedMhz.toStdString(), loggedMode.toStdString()});
    panel().setItemIndexQuietly(ui().modeField, modeIndex);
    ui().modeField->setCurrentIndex(modeIndex);
    ui().frequencyField->setEditText(typedKhz);
    panel().setFieldState(ui().frequencyField, FieldState::Confirmed);
    panel().setPostButtonBold(true);
    const int requestsBefore = site_.requestCount(kSubmitPath);

    ClickAndWaitForLoad();

    QCOMPARE(confirmBoxes_.size(), advice ? 1 : 0);
    if (advice) {
        QCOMPARE(
            confirmBoxes_.first().text,
            QString::fromUtf8("ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"
                              "変更が必要なときはOstrel投稿画面で０.１ＫＨｚ単位を追記して下さい。     \n"));
        QCOMPARE(confirmBoxes_.first().topLeft, form_->pos() + QPoint(200, 200));
    }
    QCOMPARE(panel().fieldStateOf(ui().frequencyField),
             advice ? FieldState::NotConfirmed : FieldState::Confirmed);
    QCOMPARE(panel().hamlogApplied(), false);
    QVERIFY(ui().postButton->isEnabled());
    QVERIFY(!ui().postButton->font().bold());
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus == view().browser || WebView(view())->isAncestorOf(focus));
    QCOMPARE(site_.requestCount(kSubmitPath), requestsBefore + 1);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSubmissionView::typedSpotFillsTheSubmissionPage() {
    // A spot typed field by field, each confirmed with Enter; CW with a whole
    // kHz frequency, so the advice turns the frequency back to not confirmed.
    panel().setItemIndexQuietly(ui().modeField, 0);
    panel().setFieldText(ui().callField, "");
    panel().setFieldText(ui().frequencyField, "");
    panel().setFieldText(ui().qthField, "");
    panel().setFieldText(ui().commentField, "");
    ui().passwordField->clear();
    ui().callField->setFocus();
    TypeInto(ui().callField, QStringLiteral("ja1abc"));
    TypeInto(ui().frequencyField, QStringLiteral("7024"));
    TypeInto(ui().styleField, QString());  // the style the call sign chose
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    TypeInto(ui().modeField, QString());  // CW
    TypeInto(ui().qthField, QString::fromUtf8("東京都"));
    TypeInto(ui().commentField, QString::fromUtf8("UP 1 \"QSX\" <5>"));
    TypeInto(ui().passwordField, QStringLiteral("pw"));
    QCOMPARE(QApplication::focusWidget(), ui().postButton);

    const QByteArray dumpPath = exeFolder_.filePath(QStringLiteral("KorvexDbg.txt")).toLocal8Bit();
    ClickAndWaitForLoad();
    QCOMPARE(confirmBoxes_.size(), 1);

    // The page is rewritten a moment after the load.
    QTRY_COMPARE_WITH_TIMEOUT(Script("document.querySelector('[name=Call]').value"), QStringLiteral("JA1ABC"),
                              20000);

    struct Expected {
        const char* selector;
        QString value;
        QString background;
    };
    const Expected fields[] = {
        {"[name=Call]", QStringLiteral("JA1ABC"), kPageGreen},
        {"[name=Freq]", QStringLiteral("7024"), kYellow},
        {"[name=Style] option:checked", QString::fromUtf8("設・常置場所 (固定局)"), kPageGreen},
        {"[name=Mode] option:checked", QStringLiteral("CW"), kPageGreen},
        {"[name=QTH]", QString::fromUtf8("東京都"), kPageGreen},
        {"[name=Comments]", QString::fromUtf8("UP 1 \"QSX\" <5>"), kPageGreen},
        {"[name=Password]", QStringLiteral("pw"), kPageGreen},
    };
    for (const Expected& field : fields) {
        const QString element =
            QStringLiteral("document.querySelector('%1')").arg(QLatin1String(field.selector));
        const QString valueScript = QString::fromLatin1(field.selector).contains(QLatin1String("option"))
                                        ? element + QStringLiteral(".text")
                                        : element + QStringLiteral(".value");
        QCOMPARE(Script(valueScript), field.value);
        QCOMPARE(Script(QStringLiteral("getComputedStyle(%1).backgroundColor").arg(element)),
                 field.background);
    }
    // The lists themselves carry the style of their selected option's field.
    QCOMPARE(Script("document.querySelector('[name=Style]').value"),
             QString::fromUtf8("設・常置場所 (固定局)"));
    QCOMPARE(Script("document.querySelector('[name=Mode]').value"), QStringLiteral("CW"));

    // QTHFrom is the site's own field: exactly as served.
    QCOMPARE(Script("document.querySelector('[name=QTHFrom]').outerHTML"),
             QStringLiteral(R"(<input name="QTHFrom" size="20" value="JCC100101">)"));
    QVERIFY(Script("getComputedStyle(document.querySelector('[name=QTHFrom]')).backgroundColor") != kYellow);

    // The dump holds the body as it came, before the pre-fill.
    const QByteArray dump = ReadBytes(QString::fromLocal8Bit(dumpPath));
    QVERIFY(dump.contains("<input name=\"Call\" size=\"10\">"));
    QVERIFY(!dump.contains("value=\"JA1ABC\""));
    QVERIFY(!dump.contains("pw\""));
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSubmissionView::linkAskingForANewWindowOpensNothing() {
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    WebView(view())->load(site_.url(kSubmitPath));
    QVERIFY(loaded.wait(20000));
    // Clicked once the page has been pre-filled, so that the rewrite of the
    // body cannot replace the link under the click.
    QTRY_VERIFY_WITH_TIMEOUT(
        Script(
            "document.querySelector('[name=Call]') && document.querySelector('[name=Call]').style.background "
            "? 'ready' : ''") == QLatin1String("ready"),
        20000);
    const QUrl before = Page()->url();
    const int windowsBefore = QApplication::topLevelWidgets().size();
    auto* page = qobject_cast<korvex::posting::PostingPage*>(Page());
    QVERIFY(page != nullptr);
    QSignalSpy refused(page, &korvex::posting::PostingPage::newWindowRefused);

    // A real click of the operator's, so that the engine does not block it as
    // an unasked popup before it reaches the page.
    const QVariantList centre =
        EvaluateInPage(Page(), QStringLiteral("(function () {"
                                              "var r = document.getElementById('popup')"
                                              ".getBoundingClientRect();"
                                              "return [r.left + r.width / 2, r.top + r.height / 2];"
                                              "})()"))
            .toList();
    QCOMPARE(centre.size(), 2);
    QWidget* surface = WebView(view())->focusProxy();
    QVERIFY(surface != nullptr);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(centre[0].toInt(), centre[1].toInt()));
    QVERIFY(refused.wait(20000));
    QCOMPARE(refused.first().first().toUrl(), site_.url(QStringLiteral("/ostrel/popup.html")));

    // One more round trip through the page, then: no request for the target,
    // no new window, the same page still shown.
    QCOMPARE(Script("location.href"), before.toString());
    QCOMPARE(site_.requestCount(QStringLiteral("/ostrel/popup.html")), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    QCOMPARE(Page()->url(), before);
}

void TestSubmissionView::refusedConnectionShowsNoErrorPage() {
    const quint16 port = LocalHttpServer::refusingPort();
    QVERIFY(port != 0);
    // From an empty page: a failed load leaves the page shown before it in
    // place, and it must stay empty.
    QSignalSpy blank(Page(), &QWebEnginePage::loadFinished);
    WebView(view())->load(QUrl(QStringLiteral("about:blank")));
    QVERIFY(blank.wait(20000));
    panel().setItemIndexQuietly(ui().modeField, 1);  // no CW advice either
    view().addressField->setText(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kSubmitPath));
    QSignalSpy loaded(Page(), &QWebEnginePage::loadFinished);
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), false);
    view().addressField->setText(site_.url(kSubmitPath).toString());

    // The engine's error page would explain the failure in its body.
    QCOMPARE(Script("document.body ? document.body.innerText.trim() : ''"), QString());
    QVERIFY(!Script("location.href").startsWith(QLatin1String("chrome-error:")));
    QVERIFY(confirmBoxes_.isEmpty());
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSubmissionView::pageOfAnotherSiteIsLeftUntouched() {
    panel().setFieldText(ui().callField, "JA1XYZ");
    ui().passwordField->setText(QStringLiteral("secret"));
    const QString dumpPath = exeFolder_.filePath(QStringLiteral("KorvexDbg.txt"));

    WebView(view())->load(otherSite_.url(kSubmitPath));
    // The dump is written first, then the page would be rewritten: once the
    // dump shows this page, any rewrite has been sent to it already.
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(dumpPath).contains("id=\"elsewhere\""), 20000);
    const QByteArray body = korvex::text::ToCp932(Script("document.body.innerHTML")).c_str();
    QCOMPARE(body, ReadBytes(dumpPath));
    QVERIFY(!body.contains("secret"));
    QVERIFY(!body.contains("JA1XYZ"));
    QVERIFY(!body.contains("background"));
}

void TestSubmissionView::serverErrorPageIsSavedLikeAnyPage() {
    // The site's own page for a failure is a document like any other: saved
    // for diagnosis (and pre-filled, though it has no form).
    LocalHttpServer::Response failure;
    failure.status = 500;
    failure.body = "<p id=\"failure\">Internal error</p>";
    site_.serve(QStringLiteral("/ostrel/failure.asp"), failure);
    WebView(view())->load(site_.url(QStringLiteral("/ostrel/failure.asp")));
    const QString dumpPath = exeFolder_.filePath(QStringLiteral("KorvexDbg.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(dumpPath) == "<p id=\"failure\">Internal error</p>", 20000);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSubmissionView::stoppedPageShowsANoticeUntilThePageIsOpenedAgain() {
    ClickAndWaitForLoad();
    QTRY_VERIFY_WITH_TIMEOUT(!Script("document.querySelector('[name=Call]').style.background").isEmpty(),
                             20000);
    const qint64 renderer = Page()->renderProcessPid();
    QVERIFY(renderer > 0);

    // The notices said meanwhile, as the program keeps them.
    QTemporaryDir noticeFolder;
    QVERIFY(noticeFolder.isValid());
    korvex::platform::KeepNoticesIn(noticeFolder.path().toStdString());
    QSignalSpy terminated(Page(), &QWebEnginePage::renderProcessTerminated);
    QSignalSpy loadStarted(Page(), &QWebEnginePage::loadStarted);
    const int requestsBefore = site_.requestCount(kSubmitPath);
    QCOMPARE(::kill(static_cast<pid_t>(renderer), SIGKILL), 0);
    QVERIFY(terminated.wait(20000));
    korvex::platform::KeepNoticesIn("");

    // The notice in the page's place, one line in the log, and no reload:
    // a reload could send a form twice.
    QVERIFY(view().pageNotice->isVisible());
    QVERIFY(!view().browser->isVisible());
    QCOMPARE(view().pageNotice->text(), QString::fromUtf8(korvex::posting::kPageStoppedNotice));
    QFile log(noticeFolder.filePath(QString::fromLatin1(korvex::platform::kNoticeLogName)));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList ours = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(ours.size(), 1);
    QVERIFY2(ours.first().contains(QLatin1String("render process")), qPrintable(ours.first()));
    QCOMPARE(loadStarted.size(), 0);

    // The next press opens the page afresh, and it is filled again; that
    // press's load is the only one since the renderer died (a reload queued
    // by the death would show as a second).
    ClickAndWaitForLoad();
    QCOMPARE(loadStarted.size(), 1);
    QCOMPARE(site_.requestCount(kSubmitPath), requestsBefore + 1);
    QVERIFY(view().browser->isVisible());
    QVERIFY(!view().pageNotice->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!Script("document.querySelector('[name=Call]').style.background").isEmpty(),
                             20000);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestSubmissionView::cookiesSurviveARestart() {
    // Two runs of the program, one after the other, over one data folder: the
    // first gets the site's cookie, the second sends it back.
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    for (int run = 1; run <= 2; ++run) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QSignalSpy finished(&program, &QProcess::finished);
        program.start(
            QCoreApplication::applicationFilePath(),
            {QString::fromLatin1(kLoadOnce), site_.url(QStringLiteral("/ostrel/cookie.asp")).toString()});
        QVERIFY(finished.wait(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
    QCOMPARE(site_.requestCount(QStringLiteral("/ostrel/cookie.asp")), 2);
    QList<QByteArray> cookies;
    for (const auto& request : site_.requests()) {
        if (request.path == "/ostrel/cookie.asp") cookies.append(request.headers.value("cookie"));
    }
    QCOMPARE(cookies, (QList<QByteArray>{"", "QTH=TOKYO"}));
}

// The program's part of the restart test: a main window loads one address,
// then everything is shut down as at the program's end.
int LoadOnce(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir exeFolder;
    korvex::platform::AppContext context;
    context.executablePath = exeFolder.filePath(QStringLiteral("korvex")).toStdString();
    context.arguments = {context.executablePath};
    korvex::platform::WindowServices services;
    services.showConfirmBox = [](const QString&, QPoint) {};
    services.showErrorBox = [](const QString&) {};
    auto form = std::make_unique<korvex::app::MainWindow>(context, services);
    auto* browser = korvex::testing::FindControl<QWebEngineView>(*form, "browser");
    QSignalSpy loaded(browser->page(), &QWebEnginePage::loadFinished);
    browser->load(QUrl(QString::fromLocal8Bit(argv[2])));
    const bool ok = loaded.wait(30000) && loaded.first().first().toBool();
    form.reset();
    return ok ? 0 : 1;
}

int main(int argc, char** argv) {
    // The browser profile lands in a folder of this run's own.
    if (argc == 3 && qstrcmp(argv[1], kLoadOnce) == 0) return LoadOnce(argc, argv);
    QTemporaryDir dataHome;
    if (!dataHome.isValid()) return 1;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    int result = 0;
    {
        TestSubmissionView test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "TestSubmissionView.moc"
