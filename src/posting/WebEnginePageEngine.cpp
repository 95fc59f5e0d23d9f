#include "posting/WebEnginePageEngine.h"

#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "posting/PostingPage.h"
#include "posting/PostingProfile.h"

namespace korvex::posting {

namespace {

// A load that ended with a document from the server, also one with an error
// status. A load that brought none (refused connection, unknown host, a
// stopped load) leaves the page shown before in place, already handled.
bool DocumentArrived(const QWebEngineLoadingInfo& loading) {
    return loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
           (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
}

QString TerminationDetail(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
    const char* how = "ended";
    switch (status) {
        case QWebEnginePage::NormalTerminationStatus:
            how = "ended";
            break;
        case QWebEnginePage::AbnormalTerminationStatus:
            how = "ended abnormally";
            break;
        case QWebEnginePage::CrashedTerminationStatus:
            how = "crashed";
            break;
        case QWebEnginePage::KilledTerminationStatus:
            how = "was killed";
            break;
    }
    return QStringLiteral("the page's render process %1 (exit code %2)")
        .arg(QLatin1String(how))
        .arg(exitCode);
}

}  // namespace

WebEnginePageEngine::WebEnginePageEngine(QWidget* parent)
    : PageEngine(parent), browser_(new QWebEngineView(parent)), profile_(CreatePostingProfile(this)) {
    browser_->setObjectName(QStringLiteral("browser"));
    auto* page = new PostingPage(profile_, browser_);
    browser_->setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (DocumentArrived(loading)) emit documentArrived();
    });
    connect(page, &PostingPage::newWindowRefused, this, &PageEngine::newWindowRefused);
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                emit pageStopped(TerminationDetail(status, exitCode));
            });
}

WebEnginePageEngine::~WebEnginePageEngine() {
    // The view, and with it its page, before the profile (a child of the
    // engine, deleted after this).
    delete browser_;
}

QWidget* WebEnginePageEngine::pageWidget() const { return browser_; }

void WebEnginePageEngine::load(const QUrl& address) {
    browser_->load(address);
    browser_->setFocus();
}

void WebEnginePageEngine::readBody(BodyCallback done) {
    // Both scripts run in the application's own script world, where the
    // page's scripts cannot stand in for the document's getters and setters.
    // The callback always runs, with an invalid value if the page went away.
    browser_->page()->runJavaScript(
        ReadBodyScript(), QWebEngineScript::ApplicationWorld,
        [done = std::move(done)](const QVariant& value) { done(PageBodyFromValue(value)); });
}

void WebEnginePageEngine::writeBody(const PageBody& body) {
    browser_->page()->runJavaScript(WriteBodyScript(body), QWebEngineScript::ApplicationWorld);
}

PageEngine* CreatePageEngine(QWidget* parent) { return new WebEnginePageEngine(parent); }

}  // namespace korvex::posting
