// The Windows page area with its real engine against the tests' stand-in for
// the WebView2 runtime (support/WebView2StandIn.h), under Wine: the post
// button opens the submission page of a local web site and the page comes
// back filled with the entry; pages of other sites, new windows, downloads,
// ended browser processes, failed creation, the user data folder, the host
// window's part (in the page area's real window, at 100 % and 150 %), and
// every object of the runtime and every handler handed to it released with
// the window.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>
#include <string>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "platform/Notice.h"
#include "posting/HtmlTagReader.h"
#include "posting/PageEngine.h"
#include "posting/SubmissionView.h"
#include "rig/RigButton.h"
#include "support/FileBytes.h"
#include "support/KeptNotices.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowFixture.h"
#include "support/ScopedLocalAppData.h"
#include "support/StandInPage.h"
#include "support/SubmitPagePaths.h"
#include "support/TypeInto.h"
#include "text/QtText.h"

using korvex::entry::FieldState;
using korvex::testing::KeptNotices;
using korvex::testing::kNavigations;
using korvex::testing::kSubmitPath;
using korvex::testing::kUserDataFolders;
using korvex::testing::PageFixture;
using korvex::testing::ReadBytes;
using korvex::testing::ShownAddress;
using korvex::testing::ShownBody;
using korvex::testing::StandIn;
using korvex::testing::TypeInto;
using korvex::testing::WebView2StandIn;
using korvex::testsupport::LocalHttpServer;

namespace {

const QString kPopupPath = QStringLiteral("/ostrel/popup.html");
const QString kGreen = QStringLiteral("background:#3fff3f");
const QString kYellow = QStringLiteral("background:yellow");
constexpr int kWait = 20000;

QStringList Listed(korvex::testing::StandInList list) {
    QStringList texts;
    for (const std::wstring& text : StandIn().list(list)) texts << QString::fromStdWString(text);
    return texts;
}

// A row that asks for another display scale than this copy of the program
// has runs in a copy started at that scale; the copy is told so by this
// variable, and fails where the scale is still not the row's.
constexpr char kCopyAtScale[] = "KORVEX_TEST_COPY_AT_SCALE";

// The display scale in dots per inch that Qt uses (96 is 100 %).
int ProgramDpi() { return qRound(qApp->devicePixelRatio() * 96); }

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The display scale of the programs Wine starts from now until the end of
// the scope: the user's LogPixels, which Wine reads at a program's start
// (before the machine's). The value as it was is put back.
class WineProgramScale {
public:
    explicit WineProgramScale(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
        DWORD size = sizeof(previous_);
        hadValue_ = RegQueryValueExW(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_),
                                     &size) == ERROR_SUCCESS;
        set_ = RegSetValueExW(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi)) ==
               ERROR_SUCCESS;
    }
    ~WineProgramScale() {
        if (hadValue_)
            RegSetValueExW(key_, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_),
                           sizeof(previous_));
        else
            RegDeleteValueW(key_, kValue);
        RegCloseKey(key_);
    }
    WineProgramScale(const WineProgramScale&) = delete;
    WineProgramScale& operator=(const WineProgramScale&) = delete;

    bool set() const { return set_; }

private:
    static constexpr const wchar_t* kValue = L"LogPixels";
    HKEY key_ = nullptr;
    DWORD previous_ = 0;
    bool hadValue_ = false;
    bool set_ = false;
};

QRect AsQRect(const RECT& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// A widget's client rectangle, as its window has it now.
QRect ClientRectOf(const QWidget* widget) {
    RECT client{};
    GetClientRect(reinterpret_cast<HWND>(widget->winId()), &client);
    return AsQRect(client);
}

QString DecodedAttribute(std::string_view value) {
    QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// A form field of the shown body as a browser has it: the attributes of its
// start tag and, for an option, the text that follows the tag.
struct Field {
    QMap<QString, QString> attributes;
    QString text;
};

// The input named `name`, or the selected option of the list named `name`.
std::optional<Field> FieldOf(const QString& body, const QString& name) {
    const std::string page = body.toStdString();
    std::optional<Field> found;
    QString list;  // the list the options seen belong to
    korvex::posting::ForEachStartTag(page, [&](const korvex::posting::HtmlStartTag& tag) {
        const QString tagName =
            QString::fromUtf8(tag.name.data(), static_cast<qsizetype>(tag.name.size())).toLower();
        Field field;
        std::size_t tagEnd = static_cast<std::size_t>(tag.name.data() + tag.name.size() - page.data());
        for (const auto& attribute : tag.attributes) {
            const QString attributeName =
                QString::fromUtf8(attribute.name.data(), static_cast<qsizetype>(attribute.name.size()))
                    .toLower();
            field.attributes.insert(attributeName, DecodedAttribute(attribute.value));
            const std::string_view last = attribute.value.empty() ? attribute.name : attribute.value;
            tagEnd = std::max(tagEnd, static_cast<std::size_t>(last.data() + last.size() - page.data()));
        }
        if (tagName == QLatin1String("select")) list = field.attributes.value(QStringLiteral("name"));
        const bool input =
            tagName == QLatin1String("input") && field.attributes.value(QStringLiteral("name")) == name;
        const bool option = tagName == QLatin1String("option") && list == name &&
                            field.attributes.contains(QStringLiteral("selected"));
        if (!input && !option) return;
        const std::size_t textStart = page.find('>', tagEnd) + 1;
        const std::size_t textEnd = page.find('<', textStart);
        field.text = QString::fromStdString(page.substr(textStart, textEnd - textStart));
        if (!found) found = field;
    });
    return found;
}

}  // namespace

class TestWebView2Page : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedSpotFillsTheSubmissionPage();
    void pageOfAnotherSiteIsLeftUntouched();
    void loadThatBringsNoDocumentIsNotRead_data();
    void loadThatBringsNoDocumentIsNotRead();
    void newWindowIsRefused();
    void downloadIsCancelled();
    void stoppedRendererShowsANoticeUntilThePageIsOpenedAgain();
    void exitedBrowserIsMadeAnewOnTheNextPress();
    void failedCreationNamesItsError_data();
    void failedCreationNamesItsError();
    void userDataFolderIsTheOneMade_data();
    void userDataFolderIsTheOneMade();
    void browserSettingsTurnTheBrowsersOwnPartsOff_data();
    void browserSettingsTurnTheBrowsersOwnPartsOff();
    void pageSitsInThePageAreaAndFollowsIt_data();
    void pageSitsInThePageAreaAndFollowsIt();
    void hostWindowMovesAndMinimisesAreHandedOn();
    void tabOutOfThePageGoesOnInTheWindow_data();
    void tabOutOfThePageGoesOnInTheWindow();
    void windowShortcutsComeThroughFromThePage_data();
    void windowShortcutsComeThroughFromThePage();
    void addressGoesOutFullyEncoded();
    void everyObjectIsReleasedWithTheWindow();

private:
    void OpenWindow();
    korvex::posting::PageEngine* Engine() const { return form_->findChild<korvex::posting::PageEngine*>(); }
    // The call sign and a mode without the CW advice; then the post button
    // and the page back filled.
    void PostAndWaitForTheFill();
    QString DumpPath() const { return exeFolder_.filePath(QStringLiteral("KorvexDbg.txt")); }
    // The current row in a copy of this program started at `dpi`.
    void RunRowInACopyAt(int dpi);

    QTemporaryDir exeFolder_;
    LocalHttpServer site_;
    LocalHttpServer otherSite_;
    QStringList confirmBoxes_;
    QStringList errorBoxes_;
};

void TestWebView2Page::initTestCase() {
    QVERIFY(exeFolder_.isValid());
    const QByteArray page = PageFixture();
    QVERIFY(!page.isEmpty());
    QVERIFY(site_.start());
    QVERIFY(otherSite_.start());
    site_.serve(kSubmitPath, page);
    site_.serve(kPopupPath, "<p>popup</p>");
    // The same form on another site, told apart by one paragraph.
    QByteArray elsewhere = page;
    elsewhere.replace("<body>", "<body><p id=\"elsewhere\">x</p>");
    otherSite_.serve(kSubmitPath, elsewhere);
    LocalHttpServer::Response failure;
    failure.status = 500;
    failure.body = "<p id=\"failure\">Internal error</p>";
    site_.serve(QStringLiteral("/ostrel/failure.asp"), failure);
}

void TestWebView2Page::init() {
    StandIn().reset();
    confirmBoxes_.clear();
    errorBoxes_.clear();
    QFile::remove(DumpPath());
}

void TestWebView2Page::OpenWindow() {
    korvex::platform::AppContext context = korvex::testing::ProgramIn(exeFolder_.path());
    // The switch that saves every page, so that a page left alone shows.
    context.arguments.push_back("/TEXTOUT");
    korvex::platform::WindowServices services = korvex::testing::RecordingServices(confirmBoxes_);
    services.showErrorBox = [this](const QString& message) { errorBoxes_ << message; };
    CreateMainWindow(context, services);
    view().addressField->setText(site_.url(kSubmitPath).toString());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestWebView2Page::cleanup() {
    // Whatever the test did, the runtime's objects go with the window, and
    // so does every handler the engine handed to it.
    form_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().liveObjects, 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().handlersHeld, 0L, kWait);
}

void TestWebView2Page::RunRowInACopyAt(int dpi) {
    if (qEnvironmentVariableIsSet(kCopyAtScale))
        QFAIL(
            qPrintable(QStringLiteral("the copy started for %1 dpi runs at %2").arg(dpi).arg(ProgramDpi())));
    if (!UnderWine())
        QSKIP("Windows takes a new display scale at the next sign-in only: this row needs Wine");
    QTemporaryDir reportFolder;
    QVERIFY(reportFolder.isValid());
    const QString report = reportFolder.filePath(QStringLiteral("report.txt"));
    const QString function = QLatin1String(QTest::currentTestFunction());
    const QString tag = QLatin1String(QTest::currentDataTag());
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCopyAtScale), QString::number(dpi));
    copy.setProcessEnvironment(environment);
    {
        const WineProgramScale scale(static_cast<DWORD>(dpi));
        QVERIFY(scale.set());
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("-o"), QDir::toNativeSeparators(report) + QStringLiteral(",txt"),
                    function + QLatin1Char(':') + tag});
        QVERIFY2(copy.waitForFinished(4 * kWait), qPrintable(copy.errorString()));
    }
    const QString output = QString::fromUtf8(ReadBytes(report));
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, qPrintable(output));
    // The row ran there, and passed (not skipped).
    QVERIFY2(output.contains(QStringLiteral("PASS   : TestWebView2Page::%1(%2)").arg(function, tag)),
             qPrintable(output));
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("QDEBUG")) || line.startsWith(QLatin1String("QINFO")))
            qInfo("in the copy: %s", qPrintable(line.section(QStringLiteral(") "), 1, -1).trimmed()));
}

void TestWebView2Page::PostAndWaitForTheFill() {
    panel().setFieldText(ui().callField, "JA1ABC");
    panel().setFieldState(ui().callField, FieldState::Confirmed);
    panel().setItemIndexQuietly(ui().modeField, 1);  // SSB: no CW advice
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(ShownBody().contains(QLatin1String("value=\"JA1ABC\"")), kWait);
    QVERIFY(view().browser->isVisible());
    QVERIFY(!view().pageNotice->isVisible());
}

void TestWebView2Page::typedSpotFillsTheSubmissionPage() {
    OpenWindow();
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

    const int requests = site_.requestCount(kSubmitPath);
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QCOMPARE(confirmBoxes_.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ShownBody().contains(QLatin1String("value=\"JA1ABC\"")), kWait);
    QCOMPARE(Listed(kNavigations), QStringList{site_.url(kSubmitPath).toString()});
    QCOMPARE(site_.requestCount(kSubmitPath), requests + 1);

    struct Expected {
        const char* name;
        QString value;  // an option's text for a list
        QString style;
    };
    const Expected fields[] = {
        {"Call", QStringLiteral("JA1ABC"), kGreen},
        {"Freq", QStringLiteral("7024"), kYellow},
        {"Style", QString::fromUtf8("設・常置場所 (固定局)"), kGreen},
        {"Mode", QStringLiteral("CW"), kGreen},
        {"QTH", QString::fromUtf8("東京都"), kGreen},
        {"Comments", QString::fromUtf8("UP 1 \"QSX\" <5>"), kGreen},
        {"Password", QStringLiteral("pw"), kGreen},
    };
    const QString body = ShownBody();
    for (const Expected& expected : fields) {
        const std::optional<Field> field = FieldOf(body, QLatin1String(expected.name));
        QVERIFY2(field.has_value(), expected.name);
        const bool list = field->attributes.contains(QStringLiteral("selected"));
        QCOMPARE(list ? field->text : field->attributes.value(QStringLiteral("value")), expected.value);
        QCOMPARE(field->attributes.value(QStringLiteral("style")), expected.style);
    }
    // QTHFrom is the site's own field: exactly as served.
    QVERIFY2(body.contains(QLatin1String(R"(<input name="QTHFrom" size="20" value="JCC100101">)")),
             qPrintable(body));

    // The dump holds the body as it came, before the pre-fill.
    const QByteArray dump = ReadBytes(DumpPath());
    QVERIFY(dump.contains("<input name=\"Call\" size=\"10\">"));
    QVERIFY(!dump.contains("value=\"JA1ABC\""));
    QVERIFY(!dump.contains("pw\""));
    QVERIFY(errorBoxes_.isEmpty());
}

void TestWebView2Page::pageOfAnotherSiteIsLeftUntouched() {
    OpenWindow();
    panel().setFieldText(ui().callField, "JA1XYZ");
    ui().passwordField->setText(QStringLiteral("secret"));
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    const int scriptsBefore = StandIn().record().scriptCalls;

    Engine()->load(otherSite_.url(kSubmitPath));
    // The dump is written once the body is read, then the page would be
    // rewritten at once: once the dump shows this page, any rewrite has
    // been asked for already.
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(DumpPath()).contains("id=\"elsewhere\""), kWait);
    const KorvexStandInRecord record = StandIn().record();
    QCOMPARE(record.scriptCalls, scriptsBefore + 1);  // the read alone
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().scriptsRun, StandIn().record().scriptCalls, kWait);
    const QByteArray body = korvex::text::ToCp932(ShownBody()).c_str();
    QCOMPARE(body, ReadBytes(DumpPath()));
    QVERIFY(!body.contains("secret"));
    QVERIFY(!body.contains("JA1XYZ"));
    QVERIFY(!body.contains("background"));
}

void TestWebView2Page::loadThatBringsNoDocumentIsNotRead_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<bool>("read");
    // The first two show that the check sees a read where there is one.
    QTest::newRow("complete") << kSubmitPath << false << false << true;
    QTest::newRow("the server's error page")
        << QStringLiteral("/ostrel/failure.asp") << false << false << true;
    QTest::newRow("refused connection") << kSubmitPath << true << false << false;
    // Stopped part way (window.stop(), or superseded): IsSuccess FALSE with
    // the status of the answer that had begun to come.
    QTest::newRow("stopped part way") << kSubmitPath << false << true << false;
}

void TestWebView2Page::loadThatBringsNoDocumentIsNotRead() {
    QFETCH(QString, path);
    QFETCH(bool, refused);
    QFETCH(bool, scripted);
    QFETCH(bool, read);
    OpenWindow();
    panel().setItemIndexQuietly(ui().modeField, 1);  // no CW advice
    if (refused) {
        const quint16 port = LocalHttpServer::refusingPort();
        QVERIFY(port != 0);
        view().addressField->setText(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
    } else {
        view().addressField->setText(site_.url(path).toString());
    }
    if (scripted)
        StandIn().scriptNextNavigation(FALSE, 200, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    const KorvexStandInRecord before = StandIn().record();

    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().navigationsCompleted, before.navigationsCompleted + 1,
                              kWait);
    // The engine hands a document on through the event loop, and the view
    // asks for the body at once: two rounds of posted events bring any read.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(StandIn().record().scriptCalls > before.scriptCalls, read);
    QVERIFY(confirmBoxes_.isEmpty());
    QVERIFY(errorBoxes_.isEmpty());
}

void TestWebView2Page::newWindowIsRefused() {
    OpenWindow();
    PostAndWaitForTheFill();
    const QString address = ShownAddress();
    const int navigations = Listed(kNavigations).size();
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QSignalSpy refused(Engine(), &korvex::posting::PageEngine::newWindowRefused);

    const int event =
        StandIn().raiseNewWindowRequested(site_.url(kPopupPath).toString().toStdWString().c_str());
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, kWait);
    // Handled without a new window: WebView2 opens nothing, neither a window
    // nor the target in place.
    QCOMPARE(StandIn().outcome(event), 1);
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().first().toUrl(), site_.url(kPopupPath));
    QCOMPARE(Listed(kNavigations).size(), navigations);
    QCOMPARE(site_.requestCount(kPopupPath), 0);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    QCOMPARE(ShownAddress(), address);
}

void TestWebView2Page::downloadIsCancelled() {
    OpenWindow();
    PostAndWaitForTheFill();
    const int event = StandIn().raiseDownloadStarting(
        site_.url(QStringLiteral("/ostrel/log.zip")).toString().toStdWString().c_str());
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, kWait);
    QCOMPARE(StandIn().outcome(event), 1);
}

void TestWebView2Page::stoppedRendererShowsANoticeUntilThePageIsOpenedAgain() {
    OpenWindow();
    PostAndWaitForTheFill();
    const int navigations = Listed(kNavigations).size();
    const int requests = site_.requestCount(kSubmitPath);

    {
        KeptNotices notices;
        const int event =
            StandIn().raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
        QVERIFY(event != 0);
        QTRY_VERIFY_WITH_TIMEOUT(view().pageNotice->isVisible(), kWait);
        // The notice in the page's place, one line in the log, and no reload:
        // a reload could send a form twice.
        QVERIFY(!view().browser->isVisible());
        QCOMPARE(view().pageNotice->text(), QString::fromUtf8(korvex::posting::kPageStoppedNotice));
        QCOMPARE(notices.lines().size(), 1);
        QVERIFY2(notices.lines().first().contains(QLatin1String("render process")),
                 qPrintable(notices.lines().first()));
        QCOMPARE(Listed(kNavigations).size(), navigations);
    }

    // The next press opens the page afresh in the same browser, and it is
    // filled again; that press's load is the only one since.
    PostAndWaitForTheFill();
    QCOMPARE(Listed(kNavigations).size(), navigations + 1);
    QCOMPARE(site_.requestCount(kSubmitPath), requests + 1);
    QCOMPARE(StandIn().record().controllersMade, 1);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestWebView2Page::exitedBrowserIsMadeAnewOnTheNextPress() {
    OpenWindow();
    PostAndWaitForTheFill();
    const int navigations = Listed(kNavigations).size();

    {
        KeptNotices notices;
        const int event =
            StandIn().raiseProcessFailed(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED);
        QVERIFY(event != 0);
        QTRY_VERIFY_WITH_TIMEOUT(view().pageNotice->isVisible(), kWait);
        QCOMPARE(view().pageNotice->text(), QString::fromUtf8(korvex::posting::kPageStoppedNotice));
        QCOMPARE(notices.lines().size(), 1);
        QVERIFY2(notices.lines().first().contains(QLatin1String("browser process")),
                 qPrintable(notices.lines().first()));
    }
    QCOMPARE(Listed(kNavigations).size(), navigations);
    QCOMPARE(StandIn().record().environmentsMade, 1);

    // A new environment and controller, and the page in them.
    PostAndWaitForTheFill();
    const KorvexStandInRecord record = StandIn().record();
    QCOMPARE(record.environmentsMade, 2);
    QCOMPARE(record.controllersMade, 2);
    QCOMPARE(Listed(kNavigations).size(), navigations + 1);
    const QStringList folders = Listed(kUserDataFolders);
    QCOMPARE(folders.size(), 2);
    QCOMPARE(folders[1], folders[0]);
    QVERIFY(errorBoxes_.isEmpty());
}

void TestWebView2Page::failedCreationNamesItsError_data() {
    QTest::addColumn<bool>("environment");
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<qint64>("result");
    const qint64 accessDenied = static_cast<quint32>(E_ACCESSDENIED);
    const qint64 inUse = static_cast<quint32>(HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
    QTest::newRow("environment, at once") << true << true << accessDenied;
    QTest::newRow("environment, through its handler") << true << false << inUse;
    QTest::newRow("controller, at once") << false << true << inUse;
    QTest::newRow("controller, through its handler") << false << false << accessDenied;
}

void TestWebView2Page::failedCreationNamesItsError() {
    QFETCH(bool, environment);
    QFETCH(bool, atOnce);
    QFETCH(qint64, result);
    const auto failure = static_cast<HRESULT>(static_cast<quint32>(result));
    (environment ? StandIn().failNextEnvironment : StandIn().failNextController)(failure,
                                                                                 atOnce ? TRUE : FALSE);
    KeptNotices notices;
    OpenWindow();

    // The page area says the page cannot be shown, with the runtime's
    // error, and so does the post button; nothing is loaded.
    const QString code = QString::number(static_cast<quint32>(result), 16);
    QTRY_VERIFY_WITH_TIMEOUT(view().pageNotice->isVisible(), kWait);
    QTRY_VERIFY2_WITH_TIMEOUT(view().pageNotice->text().contains(code, Qt::CaseInsensitive),
                              qPrintable(view().pageNotice->text()), kWait);
    // One line with the HRESULT in the notice log, where a Windows operator
    // can read it.
    QCOMPARE(notices.lines().size(), 1);
    QVERIFY2(notices.lines().first().contains(code, Qt::CaseInsensitive),
             qPrintable(notices.lines().first()));
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QCOMPARE(errorBoxes_, QStringList{view().pageNotice->text()});
    QVERIFY(Listed(kNavigations).isEmpty());
    QCOMPARE(StandIn().record().controllersMade, 0);
}

void TestWebView2Page::userDataFolderIsTheOneMade_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("plain") << QStringLiteral("plain");
    QTest::newRow("Japanese") << QString::fromUtf8("試験局");
    // A name that code page 932 cannot write.
    QTest::newRow("outside code page 932") << QString::fromUtf8("José");
}

void TestWebView2Page::userDataFolderIsTheOneMade() {
    QFETCH(QString, user);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Made folder by folder, with the error if one fails. (Wine makes a
    // name that is not ASCII only where the Unix side's locale can write
    // it: with LC_ALL=ja_JP.UTF-8 not generated on the machine, it fails
    // with error 2.)
    QString localAppData = QDir::toNativeSeparators(home.path());
    for (const QString& part : {user, QStringLiteral("AppData"), QStringLiteral("Local")}) {
        localAppData += QLatin1Char('\\') + part;
        const BOOL made = CreateDirectoryW(localAppData.toStdWString().c_str(), nullptr);
        const DWORD error = GetLastError();
        QVERIFY2(made, qPrintable(localAppData + QStringLiteral(": error %1").arg(error)));
    }
    const korvex::testing::ScopedLocalAppData moved(localAppData.toStdWString());
    OpenWindow();

    QTRY_COMPARE_WITH_TIMEOUT(Listed(kUserDataFolders).size(), 1, kWait);
    const QString folder = Listed(kUserDataFolders).first();
    QCOMPARE(folder, localAppData + QStringLiteral("\\Korvex\\WebView2"));
    // Made before it is handed on (WebView2 makes only the last part).
    QVERIFY(QDir(localAppData + QStringLiteral("\\Korvex")).exists());
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    form_.reset();
}

namespace {

// The settings the page must have off, as rows of the test below.
constexpr BOOL KorvexStandInRecord::*kOffSettings[] = {
    &KorvexStandInRecord::builtInErrorPageEnabled,
    &KorvexStandInRecord::devToolsEnabled,
    &KorvexStandInRecord::browserAcceleratorKeysEnabled,
};

}  // namespace

void TestWebView2Page::browserSettingsTurnTheBrowsersOwnPartsOff_data() {
    QTest::addColumn<int>("setting");  // in kOffSettings
    // A failed load shows nothing of the engine's own.
    QTest::newRow("built-in error page") << 0;
    QTest::newRow("developer tools") << 1;
    // F5, Ctrl+R, Alt+Left...: a reload could send a form twice.
    QTest::newRow("browser accelerator keys") << 2;
}

void TestWebView2Page::browserSettingsTurnTheBrowsersOwnPartsOff() {
    QFETCH(int, setting);
    const auto value = [setting] { return StandIn().record().*kOffSettings[setting]; };
    QCOMPARE(value(), TRUE);  // WebView2's default
    OpenWindow();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(value(), FALSE, kWait);
}

void TestWebView2Page::pageSitsInThePageAreaAndFollowsIt_data() {
    QTest::addColumn<int>("dpi");
    QTest::newRow("100 %") << 96;
    // An odd size in Qt's units is a size in device pixels with half a
    // pixel: the bounds must still be the whole client rectangle.
    QTest::newRow("150 %") << 144;
    // (A scale that changes while the window is shown cannot be had here:
    // Wine keeps a program's display scale from its start to its end.)
}

void TestWebView2Page::pageSitsInThePageAreaAndFollowsIt() {
    QFETCH(int, dpi);
    if (ProgramDpi() != dpi) {
        RunRowInACopyAt(dpi);
        return;
    }
    OpenWindow();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    QWidget* page = view().browser;
    // The controller's parent is the page area's own window.
    const auto window = reinterpret_cast<HWND>(page->winId());
    QCOMPARE(StandIn().record().parentWindow, window);
    QVERIFY(IsWindow(window));
    QCOMPARE(StandIn().record().visible, TRUE);
    const qreal scale = page->devicePixelRatioF();
    QCOMPARE(scale, dpi / 96.0);

    // The bounds are the page area's client rectangle, exactly, as it was
    // when they were put and as it is now; also after resizes.
    const auto fits = [page] {
        const KorvexStandInRecord record = StandIn().record();
        const QRect client = ClientRectOf(page);
        return !client.isEmpty() && AsQRect(record.bounds) == client &&
               AsQRect(record.parentClientRect) == client;
    };
    const auto told = [page] {
        const KorvexStandInRecord record = StandIn().record();
        const QRect bounds = AsQRect(record.bounds);
        const QRect then = AsQRect(record.parentClientRect);
        const QRect now = ClientRectOf(page);
        return QStringLiteral(
                   "page area %1 x %2 at %3: bounds %4 x %5, client rectangle %6 x %7 (now %8 x %9)")
            .arg(page->width())
            .arg(page->height())
            .arg(page->devicePixelRatioF())
            .arg(bounds.width())
            .arg(bounds.height())
            .arg(then.width())
            .arg(then.height())
            .arg(now.width())
            .arg(now.height());
    };
    bool halfPixel = false;  // a size met that the scale leaves half a pixel of
    for (const QSize step : {QSize(0, 0), QSize(41, 31), QSize(-20, -13)}) {
        const QSize before = page->size();
        if (!step.isNull()) {
            form_->resize(form_->size() + step);
            QTRY_VERIFY_WITH_TIMEOUT(page->size() != before, kWait);
        }
        const QSizeF exact = QSizeF(page->size()) * scale;
        halfPixel = halfPixel || exact.width() != std::floor(exact.width()) ||
                    exact.height() != std::floor(exact.height());
        QTRY_VERIFY2_WITH_TIMEOUT(fits(), qPrintable(told()), kWait);
        qInfo("%s", qPrintable(told()));
    }
    if (dpi % 96 != 0) QVERIFY(halfPixel);
}

void TestWebView2Page::hostWindowMovesAndMinimisesAreHandedOn() {
    OpenWindow();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().visible, TRUE, kWait);
    const int notifications = StandIn().record().parentPositionNotifications;
    // Drop-down lists and pop-ups of the page open where the window is.
    form_->move(form_->pos() + QPoint(25, 15));
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().record().parentPositionNotifications > notifications, kWait);

    form_->showMinimized();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().visible, FALSE, kWait);
    form_->showNormal();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().visible, TRUE, kWait);
}

void TestWebView2Page::tabOutOfThePageGoesOnInTheWindow_data() {
    QTest::addColumn<int>("reason");
    QTest::newRow("Tab after the page's last field") << static_cast<int>(COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT);
    QTest::newRow("Shift+Tab before its first") << static_cast<int>(COREWEBVIEW2_MOVE_FOCUS_REASON_PREVIOUS);
}

void TestWebView2Page::tabOutOfThePageGoesOnInTheWindow() {
    QFETCH(int, reason);
    const bool next = reason == COREWEBVIEW2_MOVE_FOCUS_REASON_NEXT;
    OpenWindow();
    PostAndWaitForTheFill();
    QWidget* page = view().browser;
    page->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), page, kWait);
    // Where Tab (or Shift+Tab) goes from the page area in the window's own
    // focus chain.
    QWidget* expected = page;
    do {
        expected = next ? expected->nextInFocusChain() : expected->previousInFocusChain();
    } while (expected != page &&
             !((expected->focusPolicy() & Qt::TabFocus) && expected->isVisible() && expected->isEnabled()));
    QVERIFY(expected != page);

    const int event = StandIn().raiseMoveFocusRequested(static_cast<COREWEBVIEW2_MOVE_FOCUS_REASON>(reason));
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, kWait);
    QCOMPARE(StandIn().outcome(event), 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), expected, kWait);
}

void TestWebView2Page::windowShortcutsComeThroughFromThePage_data() {
    QTest::addColumn<uint>("virtualKey");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("toTheWindow");
    // Alt+R reads the rig, also while a field of the page has the focus.
    QTest::newRow("Alt+R") << uint('R') << true << true;
    // Keys without Alt belong to the page's fields (Ctrl+C and the rest);
    // F5 and the other browser keys are off in the browser itself.
    QTest::newRow("R") << uint('R') << false << false;
    QTest::newRow("F5") << uint(VK_F5) << false << false;
}

void TestWebView2Page::windowShortcutsComeThroughFromThePage() {
    QFETCH(uint, virtualKey);
    QFETCH(bool, alt);
    QFETCH(bool, toTheWindow);
    OpenWindow();
    // A rig source that answers at once, in a message of its own (a port it
    // cannot listen on), so the button's click opens no dialog.
    QStringList rigMessages;
    form_->rigButton().SetMessageHook([&rigMessages](QWidget*, const QString& text) { rigMessages << text; });
    korvex::rig::RigSettings rig;
    rig.configured = true;
    rig.source = korvex::rig::RigSource::Wsjtx;
    rig.udpPort = 0;
    form_->rigButton().SetRigSettings(rig);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().controllersMade, 1, kWait);
    // A shortcut presses its button at once (the click follows 100 ms later).
    QSignalSpy pressed(&form_->rigButton(), &QAbstractButton::pressed);
    QSignalSpy clicked(&form_->rigButton(), &QAbstractButton::clicked);

    const int event = StandIn().raiseAcceleratorKeyPressed(
        virtualKey, alt ? COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN : COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN);
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, kWait);
    QCOMPARE(StandIn().outcome(event), toTheWindow ? 1 : 0);
    if (toTheWindow) {
        // The shortcut runs once the handler has returned (its button
        // clicks as a click would, a moment later).
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(clicked.size(), 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(rigMessages.size(), 1, kWait);
    } else {
        // A key the handler left to the page queued nothing for the window:
        // the events pending now are all there is, and a shortcut among them
        // would have pressed the button.
        QCoreApplication::processEvents();
        QCOMPARE(pressed.size(), 0);
        QCOMPARE(rigMessages.size(), 0);
    }
}

// An address with characters beyond ASCII goes to WebView2 percent-encoded,
// as a URI must be.
void TestWebView2Page::addressGoesOutFullyEncoded() {
    OpenWindow();
    const QString path = QString::fromUtf8("/ostrel/投稿 ページ.asp");
    view().addressField->setText(site_.url(path).toString());
    QTest::mouseClick(ui().postButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Listed(kNavigations).isEmpty(), kWait);
    const QString sent = Listed(kNavigations).last();
    QCOMPARE(sent, QString::fromLatin1(site_.url(path).toEncoded()));
    QVERIFY2(sent.endsWith(QLatin1String("/ostrel/%E6%8A%95%E7%A8%BF%20%E3%83%9A%E3%83%BC%E3%82%B8.asp")),
             qPrintable(sent));
}

void TestWebView2Page::everyObjectIsReleasedWithTheWindow() {
    OpenWindow();
    PostAndWaitForTheFill();
    QVERIFY(StandIn().record().liveObjects > 0);
    // The engine's handlers: the environment's and the controller's, the
    // events', the document script's and the scripts' results.
    const KorvexStandInRecord record = StandIn().record();
    QVERIFY2(record.handlersHanded >= 10, qPrintable(QString::number(record.handlersHanded)));
    QVERIFY(record.handlersHeld > 0);
    form_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().liveObjects, 0L, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().handlersHeld, 0L, kWait);
}

int main(int argc, char** argv) {
    // Under Wine a function whose rows wait for what does not come took Qt
    // Test's five minutes in one run: ten are allowed.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "600000");
    QApplication app(argc, argv);
    TestWebView2Page test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWebView2Page.moc"
