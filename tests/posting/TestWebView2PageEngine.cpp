// The Windows page engine against the tests' stand-in for the WebView2
// runtime and a local web site, under Wine: formSubmitted comes when, and
// only when, the main frame sent the submission form of a watched document
// to the site, with the values that went out, whatever the page's own
// scripts do around it; a read or a fill asked for while a new page is
// coming never lands in that page; a read whose script throws gives no body.
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

#include "posting/PageEngine.h"
#include "support/LocalHttpServer.h"
#include "support/StandInPage.h"
#include "support/SubmitPagePaths.h"
#include "text/Cp932Codec.h"

using korvex::posting::PageBody;
using korvex::posting::PageEngine;
using korvex::posting::SubmittedForm;
using korvex::testing::kPostPath;
using korvex::testing::kSubmitPath;
using korvex::testing::PageFixture;
using korvex::testing::RunPageScript;
using korvex::testing::StandIn;
using korvex::testsupport::LocalHttpServer;

namespace {

// A page whose form is sent to its own address, answered by the same page.
const QString kSelfPath = QStringLiteral("/ostrel/self.asp");
// The submission page with a script of its own that runs as it loads.
const QString kScriptedPath = QStringLiteral("/ostrel/scripted.asp");
// The submission page served in UTF-8: its form goes out in UTF-8.
const QString kUtf8Path = QStringLiteral("/ostrel/utf8.asp");
constexpr int kWait = 20000;

// The operator's click on the page's submit button: whether the form went out.
bool ClickSubmit() {
    const int event = StandIn().submitForm();
    if (event == 0) return false;
    if (!QTest::qWaitFor([event] { return StandIn().outcome(event) >= 0; }, kWait)) return false;
    return StandIn().outcome(event) == 1;
}

// The page's fields set as the operator types them.
QString FillScript(const QString& call) {
    return QStringLiteral(
               "(function () { var f = document.forms[0]; f.Call.value = '%1'; f.Freq.value = '7024.5';"
               " f.Mode.value = 'CW'; f.QTH.value = '\u6771\u4eac\u90fd'; f.Comments.value = 'UP 1';"
               " f.Password.value = 'secret9'; })()")
        .arg(call);
}

}  // namespace

Q_DECLARE_METATYPE(korvex::posting::SubmittedForm)

class TestWebView2PageEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sentFormsAreReportedWhateverThePageDoes_data();
    void sentFormsAreReportedWhateverThePageDoes();
    void readAndFillAskedWhileANewPageComesLandNowhere();
    void readWhoseScriptThrowsGivesNoBody();

private:
    // Opens `path`, reads its body and, when asked, watches it.
    void OpenPage(const QString& path, bool watch);
    std::optional<PageBody> ReadBody();
    // A last form of the site's own, sent and reported: whatever the case
    // before it sent or reported has come by then.
    void SendTheLastForm(QSignalSpy& reported);
    // Clicks the submit button; when the form went out, waits for the answer
    // to be shown, so that the next page opened is not overtaken by it. True
    // when the form went out and its answer came.
    bool SubmitAndWaitForTheAnswer();
    QList<QByteArray> PostBodies() const;

    LocalHttpServer site_;
    QString read_;  // the body OpenPage read
    std::unique_ptr<QWidget> parent_;
    PageEngine* engine_ = nullptr;
};

void TestWebView2PageEngine::initTestCase() {
    qRegisterMetaType<SubmittedForm>();
    const QByteArray page = PageFixture();
    QVERIFY(!page.isEmpty());
    QVERIFY(site_.start());
    site_.serve(kSubmitPath, page);
    site_.serve(kPostPath, "<p>posted</p>");
    site_.serve(kSelfPath, QByteArray(page).replace("/ostrel/post.asp", "/ostrel/self.asp"));
    // Acting before any script of the program's: taking the names the
    // program once used, stopping the submit event at the window first.
    site_.serve(kScriptedPath,
                QByteArray(page).replace("<body>",
                                         "<body><script>window.korvexFormWatched = true;"
                                         " window.korvexSendForm = function () {};"
                                         " window.addEventListener('submit', function (e) {"
                                         " e.stopImmediatePropagation(); }, true);"
                                         " document.body.innerHTML += 'LOADED' + 'BY THE PAGE';</script>"));
    site_.serve(kUtf8Path,
                QByteArray::fromStdString(korvex::text::Cp932ToUtf8(page.toStdString()))
                    .replace("Shift_JIS", "UTF-8"),
                "text/html; charset=UTF-8");
    StandIn().reset();
    parent_ = std::make_unique<QWidget>();
    parent_->resize(800, 600);
    engine_ = korvex::posting::CreatePageEngine(parent_.get());
    engine_->pageWidget()->resize(800, 600);
    parent_->show();
}

void TestWebView2PageEngine::cleanupTestCase() {
    parent_.reset();
    QTRY_COMPARE_WITH_TIMEOUT(StandIn().record().liveObjects, 0L, kWait);
}

std::optional<PageBody> TestWebView2PageEngine::ReadBody() {
    std::optional<PageBody> read;
    bool done = false;
    engine_->readBody([&](const std::optional<PageBody>& body) {
        read = body;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, kWait)) qWarning("the body was never read");
    return read;
}

void TestWebView2PageEngine::OpenPage(const QString& path, bool watch) {
    QSignalSpy arrived(engine_, &PageEngine::documentArrived);
    engine_->load(site_.url(path));
    QVERIFY(arrived.wait(kWait));
    const std::optional<PageBody> body = ReadBody();
    QVERIFY(body.has_value());
    read_ = body->html;
    if (watch) engine_->watchFormSubmission(body->address);
}

QList<QByteArray> TestWebView2PageEngine::PostBodies() const {
    QList<QByteArray> bodies;
    for (const LocalHttpServer::Request& request : site_.requests()) {
        if (request.method == "POST") bodies << request.body;
    }
    return bodies;
}

bool TestWebView2PageEngine::SubmitAndWaitForTheAnswer() {
    QSignalSpy arrived(engine_, &PageEngine::documentArrived);
    if (!ClickSubmit()) return false;
    return !arrived.isEmpty() || arrived.wait(kWait);
}

void TestWebView2PageEngine::SendTheLastForm(QSignalSpy& reported) {
    OpenPage(kSubmitPath, true);
    RunPageScript(FillScript(QStringLiteral("JA2END")), kWait);
    const int before = reported.size();
    const int posts = site_.requestCount(kPostPath);
    QVERIFY(SubmitAndWaitForTheAnswer());
    QTRY_VERIFY_WITH_TIMEOUT(reported.size() > before, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(site_.requestCount(kPostPath), posts + 1, kWait);
    QCOMPARE(reported.last().first().value<SubmittedForm>().callSign, QStringLiteral("JA2END"));
}

void TestWebView2PageEngine::sentFormsAreReportedWhateverThePageDoes_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("watch");           // 0: not watched; 1: watched; 2: watched, then opened again
    QTest::addColumn<QString>("pageScript");  // run in the page before the click
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("sent");            // the site received the form
    QTest::addColumn<QString>("comment");      // the comment reported; none when empty
    QTest::addColumn<QString>("addressTail");  // after the page's address, in the report

    QTest::newRow("a click") << kSubmitPath << 1 << QString() << true << true << "UP 1"
                             << "";
    QTest::newRow("a document not watched") << kSubmitPath << 0 << QString() << true << true << ""
                                            << "";
    QTest::newRow("a later document of the watched page")
        << kSubmitPath << 2 << QString() << true << true << ""
        << "";
    QTest::newRow("a field changed in the page as the operator does")
        << kSubmitPath << 1 << "document.forms[0].Comments.value = 'TYPED IN THE PAGE'" << true << true
        << "TYPED IN THE PAGE"
        << "";
    QTest::newRow("a synthetic submit event")
        << kSubmitPath << 1
        << "document.forms[0].dispatchEvent(new Event('submit', {bubbles: true, cancelable: true}))" << false
        << false << ""
        << "";
    QTest::newRow("stopPropagation on the form")
        << kSubmitPath << 1
        << "document.forms[0].addEventListener('submit', function (e) { e.stopPropagation(); })" << true
        << true << "UP 1"
        << "";
    QTest::newRow("stopImmediatePropagation first at the window")
        << kSubmitPath << 1
        << "window.addEventListener('submit', function (e) { e.stopImmediatePropagation(); }, true)" << true
        << true << "UP 1"
        << "";
    QTest::newRow("preventDefault in a window listener")
        << kSubmitPath << 1 << "window.addEventListener('submit', function (e) { e.preventDefault(); })"
        << true << false << ""
        << "";
    QTest::newRow("preventDefault, then the page sends the form changed")
        << kSubmitPath << 1
        << "document.forms[0].addEventListener('submit', function (e) { e.preventDefault();"
           " e.target.Comments.value = 'SENT BY THE PAGE'; e.target.submit(); })"
        << true << true << "SENT BY THE PAGE"
        << "";
    QTest::newRow("the page's own messages")
        << kSubmitPath << 1
        << "var m = JSON.stringify({address: location.href, call: 'JA9ZZZ', freq: '7010', style: '',"
           " mode: 'CW', qth: '', comment: 'FAKE'}); chrome.webview.postMessage(m);"
           " if (window.korvexSendForm) window.korvexSendForm(m)"
        << false << false << ""
        << "";
    QTest::newRow("the program's names taken at load, the event stopped first")
        << kScriptedPath << 1 << QString() << true << true << "UP 1"
        << "";
    QTest::newRow("a page in UTF-8") << kUtf8Path << 1 << QString() << true << true << "UP 1"
                                     << "";
    QTest::newRow("an address changed by history.pushState")
        << kSubmitPath << 1 << "history.pushState(null, '', 'submit.asp?step=2')" << true << true << "UP 1"
        << "?step=2";
    QTest::newRow("an address with a fragment")
        << kSubmitPath << 1 << "location.hash = 'entry'" << true << true << "UP 1"
        << "#entry";
}

void TestWebView2PageEngine::sentFormsAreReportedWhateverThePageDoes() {
    QFETCH(QString, path);
    QFETCH(int, watch);
    QFETCH(QString, pageScript);
    QFETCH(bool, click);
    QFETCH(bool, sent);
    QFETCH(QString, comment);
    QFETCH(QString, addressTail);
    QSignalSpy reported(engine_, &PageEngine::formSubmitted);
    OpenPage(path, watch != 0);
    if (watch == 2) OpenPage(path, false);
    // The page's own script ran as the page loaded, before the program read it.
    QCOMPARE(read_.contains(QLatin1String("LOADEDBY THE PAGE")), path == kScriptedPath);
    RunPageScript(FillScript(QStringLiteral("JA1ABC")), kWait);
    const int posts = PostBodies().size();
    if (!pageScript.isEmpty()) RunPageScript(pageScript + QStringLiteral("; true"), kWait);
    if (click) QCOMPARE(SubmitAndWaitForTheAnswer(), sent);
    if (sent) QTRY_COMPARE_WITH_TIMEOUT(PostBodies().size(), posts + 1, kWait);

    SendTheLastForm(reported);
    QCOMPARE(PostBodies().size(), posts + (sent ? 2 : 1));
    QCOMPARE(reported.size(), comment.isEmpty() ? 1 : 2);
    if (comment.isEmpty()) return;
    const auto form = reported.first().first().value<SubmittedForm>();
    QCOMPARE(form.address, site_.url(path).toString() + addressTail);
    QCOMPARE(form.callSign, QStringLiteral("JA1ABC"));
    QCOMPARE(form.frequency, QStringLiteral("7024.5"));
    QCOMPARE(form.mode, QStringLiteral("CW"));
    QCOMPARE(form.qth, QString::fromUtf8("東京都"));
    QCOMPARE(form.comment, comment);
    // What the site received is what was reported: 東京都 in the page's
    // encoding.
    const QByteArray body = PostBodies()[posts];
    QVERIFY2(body.contains("Comments=" + QUrl::toPercentEncoding(comment).replace("%20", "+")),
             body.constData());
    QVERIFY2(body.contains(path == kUtf8Path ? "QTH=%E6%9D%B1%E4%BA%AC%E9%83%BD" : "QTH=%93%8C%8B%9E%93s"),
             body.constData());
}

void TestWebView2PageEngine::readAndFillAskedWhileANewPageComesLandNowhere() {
    OpenPage(kSelfPath, false);
    // Asked for once the form is on its way (the site has it), before the
    // answer, the same page at the same address, is shown.
    std::optional<PageBody> read;
    bool readDone = false;
    const QString address = site_.url(kSelfPath).toString();
    auto askNow = [&](const QByteArray& requested) {
        if (requested != kSelfPath.toUtf8() || site_.requests().last().method != "POST") return;
        engine_->readBody([&](const std::optional<PageBody>& body) {
            read = body;
            readDone = true;
        });
        engine_->writeBody({address, QStringLiteral("<p id=\"filled\">FILLED</p>")});
    };
    const auto connection = connect(&site_, &LocalHttpServer::requestServed, this, askNow);
    QSignalSpy arrived(engine_, &PageEngine::documentArrived);
    QVERIFY(ClickSubmit());
    QVERIFY(arrived.wait(kWait));
    disconnect(connection);
    QTRY_VERIFY_WITH_TIMEOUT(readDone, kWait);
    QVERIFY(!read.has_value());
    // Whatever was asked for has run by the time the new page is read.
    const std::optional<PageBody> shown = ReadBody();
    QVERIFY(shown.has_value());
    QCOMPARE(shown->address, address);
    QVERIFY2(!shown->html.contains(QLatin1String("FILLED")), qPrintable(shown->html));
    QVERIFY(shown->html.contains(QLatin1String("name=\"Call\"")));
}

void TestWebView2PageEngine::readWhoseScriptThrowsGivesNoBody() {
    OpenPage(kSubmitPath, false);
    RunPageScript(QStringLiteral("Object.defineProperty(document, 'body', {get: function () { throw new "
                                 "Error('no body'); }}); true"),
                  kWait);
    QVERIFY(!ReadBody().has_value());
}

QTEST_MAIN(TestWebView2PageEngine)
#include "TestWebView2PageEngine.moc"
