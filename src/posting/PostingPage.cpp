#include "posting/PostingPage.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>

namespace korvex::posting {

PostingPage::PostingPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Leaving the request unhandled refuses it; the engine then asks
    // createWindow, which refuses it too.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { emit newWindowRefused(request.requestedUrl()); });
}

QWebEnginePage* PostingPage::createWindow(WebWindowType) { return nullptr; }

bool PostingPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (isMainFrame && type == NavigationTypeFormSubmitted) emit formSent(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

}  // namespace korvex::posting
