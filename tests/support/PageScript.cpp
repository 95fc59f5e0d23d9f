#include "support/PageScript.h"

#include <QFile>
#include <QTest>
#include <QWebEnginePage>

namespace korvex::testing {

QVariant EvaluateInPage(QWebEnginePage* page, const QString& script) {
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("script did not answer: %s", qPrintable(script));
    return result;
}

QByteArray SubmitPageFixture() {
    QFile file(QStringLiteral(KORVEX_SOURCE_DIR "/tests/posting/fixtures/submit_cp932.html"));
    if (!file.open(QIODevice::ReadOnly)) qFatal("the submission page fixture is missing");
    return file.readAll();
}

}  // namespace korvex::testing
