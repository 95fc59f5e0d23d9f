#include "posting/SubmissionView.h"

#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "platform/WindowLook.h"
#include "posting/DumpPage.h"
#include "posting/PostingPage.h"
#include "posting/PostingProfile.h"
#include "posting/PrefillPage.h"
#include "text/QtText.h"

namespace korvex::posting {

namespace {

using korvex::text::ToCp932;
using korvex::text::ToQString;

// Both scripts run in the application's own script world, where the page's
// scripts cannot stand in for the document's getters and setters. Page and
// entry text reach a script only as a JSON literal.
const QString kReadBody = QStringLiteral("document.body ? [location.href, document.body.innerHTML] : null");
// Written only if the body read is still the one shown.
const QString kWriteBodyHead = QStringLiteral(
    "(function (a) { if (location.href === a[0] && document.body) document.body.innerHTML = a[1]; })(");

int DefaultPort(const QUrl& url) {
    if (url.scheme() == QLatin1String("http")) return 80;
    if (url.scheme() == QLatin1String("https")) return 443;
    return -1;
}

// Scheme, host and port: the submission page's site, and no other, receives
// the entry (its password among it).
bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.isValid() && b.isValid() && !a.host().isEmpty() && a.scheme() == b.scheme() &&
           a.host() == b.host() && a.port(DefaultPort(a)) == b.port(DefaultPort(b));
}

// A load that ended with a document from the server, also one with an error
// status. A load that brought none (refused connection, unknown host, a
// stopped load) leaves the page shown before in place, already handled.
bool DocumentArrived(const QWebEngineLoadingInfo& loading) {
    return loading.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
           (loading.status() == QWebEngineLoadingInfo::LoadFailedStatus &&
            loading.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain);
}

}  // namespace

SubmissionView::SubmissionView(platform::AppContext context, platform::WindowServices services,
                               QWidget* parent)
    : QWidget(parent),
      context_(std::move(context)),
      services_(platform::WithPlatformDefaults(std::move(services))) {
    setObjectName(QStringLiteral("submissionView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The address the post button opens; kept, never shown.
    addressBar_ = new QFrame(this);
    addressBar_->setObjectName(QStringLiteral("addressBar"));
    addressBar_->setFixedHeight(31);
    platform::look::SetBackground(addressBar_, platform::look::kCl3DLight);
    addressBar_->hide();
    layout->addWidget(addressBar_);

    addressLabel_ = new QLabel(QStringLiteral("URL"), addressBar_);
    addressLabel_->setObjectName(QStringLiteral("addressLabel"));
    addressLabel_->move(456, 9);
    addressLabel_->adjustSize();
    addressField_ = new QLineEdit(QString::fromLatin1(kSubmitPageUrl), addressBar_);
    addressField_->setObjectName(QStringLiteral("addressField"));
    addressField_->setGeometry(485, 5, 212, 20);

    browser_ = new QWebEngineView(this);
    browser_->setObjectName(QStringLiteral("browser"));
    layout->addWidget(browser_, 1);

    // Created after the browser view, so that the view and its page are
    // deleted before the profile.
    QWebEngineProfile* profile = CreatePostingProfile(this);
    auto* page = new PostingPage(profile, browser_);
    browser_->setPage(page);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (DocumentArrived(loading)) services_.runGuarded([this] { prefillLoadedPage(); });
    });
}

std::vector<QWidget*> SubmissionView::tabOrder() const { return {addressField_, browser_}; }

void SubmissionView::openSubmissionPage() {
    // The address as it stands; the load goes on after this returns and ends
    // in prefillLoadedPage.
    browser_->load(QUrl(addressField_->text()));
    browser_->setFocus();
}

void SubmissionView::prefillLoadedPage() {
    // The entry as it stands now; the body arrives a moment later.
    const entry::EntrySnapshot entry = entrySource_ ? entrySource_() : entry::EntrySnapshot{};
    QPointer<SubmissionView> view(this);
    browser_->page()->runJavaScript(
        kReadBody, QWebEngineScript::ApplicationWorld, [view, entry](const QVariant& body) {
            if (view) view->services_.runGuarded([&] { view->prefillBody(body, entry); });
        });
}

void SubmissionView::prefillBody(const QVariant& body, const entry::EntrySnapshot& entry) {
    const QVariantList parts = body.toList();
    if (parts.size() != 2 || parts[1].typeId() != QMetaType::QString) return;
    const QString address = parts[0].toString();
    const std::string pageText = ToCp932(parts[1].toString());

    // Every page is saved, before any change, when the switch asks for it.
    DumpPage(pageText, entry.password.text, context_);

    // A page of another site, reached by a link, is left as it is.
    if (!SameOrigin(QUrl(address), QUrl(addressField_->text()))) return;

    const QString filled = ToQString(PrefillPage(pageText, entry));
    const QByteArray arguments = QJsonDocument(QJsonArray{address, filled}).toJson(QJsonDocument::Compact);
    browser_->page()->runJavaScript(kWriteBodyHead + QString::fromUtf8(arguments) + QLatin1Char(')'),
                                    QWebEngineScript::ApplicationWorld);
}

}  // namespace korvex::posting
