// The page that the tests' stand-in WebView2 shows, for the window tests of
// the Windows program: its address and body, scripts of the page's own run
// in it, and the submission page fixture (a resource of each of these tests)
// to serve.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include "support/FileBytes.h"
#include "support/WebView2StandIn.h"

namespace korvex::testing {

inline const WebView2StandIn& StandIn() { return WebView2StandIn::Instance(); }

inline QString ShownAddress() { return QString::fromStdWString(StandIn().shownAddress()); }
inline QString ShownBody() { return QString::fromStdWString(StandIn().shownBody()); }

// Runs a script of the page's own in the shown document, to its end (at most
// `waitMs` for it).
inline void RunPageScript(const QString& script, int waitMs) {
    const int event = StandIn().runPageScript(script.toStdWString().c_str());
    QVERIFY(event != 0);
    QTRY_VERIFY_WITH_TIMEOUT(StandIn().outcome(event) >= 0, waitMs);
    QCOMPARE(StandIn().outcome(event), 1);
}

// The code page 932 submission page, from the test's resources.
inline QByteArray PageFixture() { return ReadBytes(QStringLiteral(":/fixtures/submit_cp932.html")); }

}  // namespace korvex::testing
