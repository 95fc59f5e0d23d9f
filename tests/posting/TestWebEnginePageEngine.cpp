// The Linux page engine's report of a sent form against a local web site:
// formSubmitted comes when, and only when, the browser sent the submission
// form of a watched document to the site, with the values that went out,
// whatever the page's own scripts do around it.
#include <QSignalSpy>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>
#include <QtTest>
#include <memory>

#include "posting/PageEngine.h"
#include "support/LocalHttpServer.h"
#include "support/PageScript.h"
#include "support/SubmitPagePaths.h"

using korvex::posting::PageBody;
using korvex::posting::PageEngine;
using korvex::posting::SubmittedForm;
using korvex::testing::kPostPath;
using korvex::testing::kSubmitPath;
using korvex::testsupport::LocalHttpServer;

namespace {

constexpr int kWait = 20000;

// Fills the page's fields as the operator would.
QString FillScript(const QString& call) {
    return QStringLiteral(
               "(function () { var f = document.forms[0];"
               " f.Call.value = '%1'; f.Freq.value = '7024.5'; f.Mode.selectedIndex = 2;"
               " f.QTH.value = '\u6771\u4eac\u90fd'; f.Comments.value = 'UP 1'; f.Password.value = 'secret9';"
               " return true; })()")
        .arg(call);
}

const QString kClick = QStringLiteral("document.querySelector('input[type=submit]').click(); true");

}  // namespace

Q_DECLARE_METATYPE(korvex::posting::SubmittedForm)

class TestWebEnginePageEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void sentFormsAreReportedWhateverThePageDoes_data();
    void sentFormsAreReportedWhateverThePageDoes();

private:
    QWebEnginePage* Page() const { return parent_->findChild<QWebEngineView*>()->page(); }
    QVariant Script(const QString& script) const { return korvex::testing::EvaluateInPage(Page(), script); }
    // Opens the submission page, reads its body and (when asked) watches it.
    void OpenPage(bool watch);
    // A last form of the site's own, sent and reported: whatever the case
    // before it sent or reported has come by then.
    void SendTheLastForm(QSignalSpy& reported);

    LocalHttpServer site_;
    std::unique_ptr<QWidget> parent_;
    PageEngine* engine_ = nullptr;
};

void TestWebEnginePageEngine::initTestCase() {
    qRegisterMetaType<SubmittedForm>();
    QVERIFY(site_.start());
    site_.serve(kSubmitPath, korvex::testing::SubmitPageFixture());
    site_.serve(kPostPath, "<p>posted</p>");
    parent_ = std::make_unique<QWidget>();
    parent_->resize(800, 600);
    engine_ = korvex::posting::CreatePageEngine(parent_.get());
    engine_->pageWidget()->resize(800, 600);
    parent_->show();
}

void TestWebEnginePageEngine::cleanupTestCase() { parent_.reset(); }

void TestWebEnginePageEngine::OpenPage(bool watch) {
    QSignalSpy arrived(engine_, &PageEngine::documentArrived);
    engine_->load(site_.url(kSubmitPath));
    QVERIFY(arrived.wait(kWait));
    std::optional<PageBody> read;
    bool done = false;
    engine_->readBody([&](const std::optional<PageBody>& body) {
        read = body;
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, kWait);
    QVERIFY(read.has_value());
    if (!watch) return;
    engine_->watchFormSubmission(read->address);
    // The mark lives in the program's own script world, out of the page's.
    bool watched = false;
    Page()->runJavaScript(QStringLiteral("window.korvexWatched === true"), QWebEngineScript::ApplicationWorld,
                          [&](const QVariant& value) { watched = value.toBool(); });
    QTRY_VERIFY_WITH_TIMEOUT(watched, kWait);
}

void TestWebEnginePageEngine::SendTheLastForm(QSignalSpy& reported) {
    OpenPage(true);
    QCOMPARE(Script(FillScript(QStringLiteral("JA2END"))).toBool(), true);
    const int before = reported.size();
    const int posts = site_.requestCount(kPostPath);
    Script(kClick);
    QTRY_VERIFY_WITH_TIMEOUT(reported.size() > before, kWait);
    QTRY_COMPARE_WITH_TIMEOUT(site_.requestCount(kPostPath), posts + 1, kWait);
    QCOMPARE(reported.last().first().value<SubmittedForm>().callSign, QStringLiteral("JA2END"));
}

void TestWebEnginePageEngine::sentFormsAreReportedWhateverThePageDoes_data() {
    QTest::addColumn<int>("watch");           // 0: not watched; 1: watched; 2: watched, then opened again
    QTest::addColumn<QString>("pageScript");  // run in the page before the click
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("sent");        // the site received the form
    QTest::addColumn<QString>("comment");  // the comment reported; none when empty

    QTest::newRow("a click") << 1 << QString() << true << true << "UP 1";
    QTest::newRow("a document not watched") << 0 << QString() << true << true << "";
    QTest::newRow("a later document of the watched page") << 2 << QString() << true << true << "";
    QTest::newRow("a synthetic submit event")
        << 1 << "document.forms[0].dispatchEvent(new Event('submit', {bubbles: true, cancelable: true}))"
        << false << false << "";
    QTest::newRow("a synthetic formdata event")
        << 1
        << "document.forms[0].dispatchEvent(new FormDataEvent('formdata',"
           " {bubbles: true, formData: new FormData(document.forms[0])}))"
        << false << false << "";
    QTest::newRow("a synthetic formdata event while the form is sent")
        << 1
        << "document.forms[0].addEventListener('formdata', function (e) { if (!e.isTrusted) return;"
           " var d = new FormData(); d.set('Call', 'JA9ZZZ'); d.set('Comments', 'FAKE');"
           " e.target.dispatchEvent(new FormDataEvent('formdata', {bubbles: true, formData: d})); })"
        << true << true << "UP 1";
    QTest::newRow("the form read into a FormData, never sent")
        << 1 << "new FormData(document.forms[0])" << false << false << "";
    QTest::newRow("stopPropagation on the form")
        << 1
        << "document.forms[0].addEventListener('submit', function (e) { e.stopPropagation(); });"
           "document.forms[0].addEventListener('formdata', function (e) { e.stopPropagation(); })"
        << true << true << "UP 1";
    QTest::newRow("stopImmediatePropagation first at the window")
        << 1
        << "['submit', 'formdata'].forEach(function (t) { window.addEventListener(t,"
           " function (e) { e.stopImmediatePropagation(); }, true); })"
        << true << true << "UP 1";
    QTest::newRow("preventDefault in a window listener after ours")
        << 1 << "window.addEventListener('submit', function (e) { e.preventDefault(); })" << true << false
        << "";
    QTest::newRow("preventDefault, then the page sends the form changed")
        << 1
        << "document.forms[0].addEventListener('submit', function (e) { e.preventDefault();"
           " e.target.Comments.value = 'SENT BY THE PAGE'; e.target.submit(); })"
        << true << true << "SENT BY THE PAGE";
    QTest::newRow("a field changed by the page's submit handler")
        << 1
        << "document.forms[0].addEventListener('submit', function (e) { e.target.Comments.value = 'CHANGED'; "
           "})"
        << true << true << "CHANGED";
    QTest::newRow("the program's names taken by the page")
        << 1
        << "window.korvexWatched = false; window.korvexFormWatched = true;"
           " window.korvexFormReceiver = {formSubmitted: function () {}}; window.korvexSendForm = function "
           "() {}"
        << true << true << "UP 1";
}

void TestWebEnginePageEngine::sentFormsAreReportedWhateverThePageDoes() {
    QFETCH(int, watch);
    QFETCH(QString, pageScript);
    QFETCH(bool, click);
    QFETCH(bool, sent);
    QFETCH(QString, comment);
    QSignalSpy reported(engine_, &PageEngine::formSubmitted);
    OpenPage(watch != 0);
    if (watch == 2) OpenPage(false);
    QCOMPARE(Script(FillScript(QStringLiteral("JA1ABC"))).toBool(), true);
    const int posts = site_.requestCount(kPostPath);
    if (!pageScript.isEmpty()) Script(pageScript + QStringLiteral("; true"));
    if (click) Script(kClick);
    if (sent) QTRY_COMPARE_WITH_TIMEOUT(site_.requestCount(kPostPath), posts + 1, kWait);

    SendTheLastForm(reported);
    QCOMPARE(site_.requestCount(kPostPath), posts + (sent ? 2 : 1));
    QCOMPARE(reported.size(), comment.isEmpty() ? 1 : 2);
    if (comment.isEmpty()) return;
    const auto form = reported.first().first().value<SubmittedForm>();
    QCOMPARE(form.address, site_.url(kSubmitPath).toString());
    QCOMPARE(form.callSign, QStringLiteral("JA1ABC"));
    QCOMPARE(form.frequency, QStringLiteral("7024.5"));
    QCOMPARE(form.mode, QStringLiteral("CW"));
    QCOMPARE(form.qth, QString::fromUtf8("東京都"));
    QCOMPARE(form.comment, comment);
    // What the site received is what was reported.
    QList<QByteArray> bodies;
    for (const LocalHttpServer::Request& request : site_.requests()) {
        if (request.path == kPostPath.toUtf8()) bodies << request.body;
    }
    const QByteArray body = bodies[bodies.size() - 2];
    QVERIFY2(body.contains("Comments=" + QUrl::toPercentEncoding(comment).replace("%20", "+")),
             body.constData());
}

QTEST_MAIN(TestWebEnginePageEngine)
#include "TestWebEnginePageEngine.moc"
