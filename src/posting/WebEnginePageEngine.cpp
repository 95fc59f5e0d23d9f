#include "posting/WebEnginePageEngine.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

#include "platform/Notice.h"
#include "posting/FormSubmissionReceiver.h"
#include "posting/PostingPage.h"
#include "posting/PostingProfile.h"
#include "posting/SameOrigin.h"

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

// The name the receiver has on the channel, and where the channel's client
// leaves it in the program's script world.
constexpr const char* kReceiverName = "korvexFormSubmission";
constexpr const char* kReceiverInPage = "window.korvexFormReceiver";

// The channel's client (Qt WebChannel's own script), its start and the
// form listener, put into every document's main frame in the program's
// script world as the document is made, before any script of the page: the
// page's scripts neither see nor replace them, and the listener comes
// first at the window.
QWebEngineScript ListenerScript() {
    QFile client(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    QString source;
    if (client.open(QIODevice::ReadOnly)) {
        source = QString::fromUtf8(client.readAll());
    } else {
        platform::NoticeOnce("the web channel's client script is missing; submitted spots are not logged");
    }
    source +=
        QStringLiteral(
            "\nif (typeof QWebChannel !== 'undefined' && window.qt && qt.webChannelTransport)"
            " new QWebChannel(qt.webChannelTransport, function (channel) { %1 = channel.objects.%2; });")
            .arg(QLatin1String(kReceiverInPage), QLatin1String(kReceiverName));
    source += QLatin1Char('\n') +
              FormListenerScript(QStringLiteral("function (m) { if (%1) %1.formSubmitted(m); }")
                                     .arg(QLatin1String(kReceiverInPage))) +
              QLatin1Char(';');
    QWebEngineScript script;
    script.setName(QStringLiteral("korvex-web-channel"));
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

}  // namespace

WebEnginePageEngine::WebEnginePageEngine(QWidget* parent)
    : PageEngine(parent), browser_(new QWebEngineView(parent)), profile_(CreatePostingProfile(this)) {
    browser_->setObjectName(QStringLiteral("browser"));
    auto* page = new PostingPage(profile_, browser_);
    browser_->setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (!DocumentArrived(loading)) return;
        // What the page before read or sent is not this document's.
        listened_.reset();
        sent_.reset();
        emit documentArrived();
    });
    connect(page, &PostingPage::formSent, this, &WebEnginePageEngine::formSent);
    connect(page, &PostingPage::newWindowRefused, this, &PageEngine::newWindowRefused);
    // What the listener reads comes over a web channel that only the
    // program's script world is given.
    auto* channel = new QWebChannel(page);
    auto* receiver = new FormSubmissionReceiver(channel);
    channel->registerObject(QLatin1String(kReceiverName), receiver);
    page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    page->scripts().insert(ListenerScript());
    connect(receiver, &FormSubmissionReceiver::messageArrived, this, [this](const QString& message) {
        // Anything that is not the listener's message is dropped unread.
        if (const auto form = ListenedFormFromJson(message.toUtf8())) formListened(*form);
    });
    // The page's web contents made now, before the window is first shown (a
    // script run asks for them; it loads nothing): made later, they bring the
    // view a child that draws with OpenGL, and a window already shown with
    // another surface type is then made anew, unmapped and mapped again.
    page->runJavaScript(QStringLiteral("void 0"), QWebEngineScript::ApplicationWorld);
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

void WebEnginePageEngine::watchFormSubmission(const QString& address) {
    // The document read, while it is still the one shown; the mark lives in
    // the program's script world of that document and goes with it.
    browser_->page()->runJavaScript(WatchDocumentScript(address), QWebEngineScript::ApplicationWorld);
}

void WebEnginePageEngine::formListened(const ListenedForm& form) {
    // The newest reading: a form read into a FormData by the page's own
    // script and never sent is replaced by the one the browser sends.
    listened_ = form;
    pairSentForm();
}

void WebEnginePageEngine::formSent(const QUrl& target) {
    sent_ = target;
    pairSentForm();
}

void WebEnginePageEngine::pairSentForm() {
    if (!listened_ || !sent_) return;
    // The form the listener read is the one sent when it goes where that
    // form's action points (a GET adds the values as the query); it is a
    // spot's only when sent to the site of the document it was on.
    const auto plain = QUrl::RemoveQuery | QUrl::RemoveFragment;
    const QUrl target = *sent_;
    if (target.adjusted(plain) != QUrl(listened_->action).adjusted(plain)) {
        // A reading of another form: the sent one is still to come, or was
        // sent without a listener reading (a document not watched).
        listened_.reset();
        return;
    }
    const SubmittedForm form = std::exchange(listened_, std::nullopt)->form;
    sent_.reset();
    // Once the browser's report has returned: the view may open a box.
    if (SameOrigin(target, QUrl(form.address)))
        QMetaObject::invokeMethod(
            this, [this, form] { emit formSubmitted(form); }, Qt::QueuedConnection);
}

PageEngine* CreatePageEngine(QWidget* parent) { return new WebEnginePageEngine(parent); }

}  // namespace korvex::posting
