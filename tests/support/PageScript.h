// Reading a live page in window tests, and the submission page fixture that
// the local test server serves.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <QWebEngineView>

#include "support/WindowControls.h"

class QWebEnginePage;

namespace korvex::testing {

// The submission view's browser as the Qt WebEngine view it is on Linux.
inline QWebEngineView* WebView(const SubmissionControls& view) {
    return qobject_cast<QWebEngineView*>(view.browser);
}

// Runs a script in the page and waits (at most 20 s) for its result; an
// invalid value when the page gave none.
QVariant EvaluateInPage(QWebEnginePage* page, const QString& script);

// The code page 932 submission page with every marker the pre-fill uses.
QByteArray SubmitPageFixture();

}  // namespace korvex::testing
