#include "posting/SubmissionView.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QtGlobal>

#include "platform/Notice.h"
#include "platform/WindowLook.h"
#include "posting/DumpPage.h"
#include "posting/PageEngine.h"
#include "posting/PrefillPage.h"
#include "posting/SameOrigin.h"
#include "text/QtText.h"

namespace korvex::posting {

namespace {

using korvex::text::ToCp932;
using korvex::text::ToQString;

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

    pageArea_ = new QStackedWidget(this);
    pageArea_->setObjectName(QStringLiteral("pageArea"));
    layout->addWidget(pageArea_, 1);

    engine_ = CreatePageEngine(pageArea_);
    pageArea_->addWidget(engine_->pageWidget());
    notice_ = new QLabel(pageArea_);
    notice_->setObjectName(QStringLiteral("pageNotice"));
    notice_->setAlignment(Qt::AlignCenter);
    notice_->setWordWrap(true);
    notice_->setMargin(24);
    pageArea_->addWidget(notice_);

    connect(engine_, &PageEngine::documentArrived, this,
            [this] { services_.runGuarded([this] { prefillLoadedPage(); }); });
    connect(engine_, &PageEngine::pageStopped, this, [this](const QString& detail) {
        platform::Notice(detail.toStdString() +
                         "; the page area shows a notice until the page is opened again");
        showNotice(QString::fromUtf8(kPageStoppedNotice));
    });
    connect(engine_, &PageEngine::formSubmitted, this,
            [this](const SubmittedForm& form) { services_.runGuarded([&] { reportSentForm(form); }); });
    connect(engine_, &PageEngine::becameUnavailable, this,
            [this] { showNotice(engine_->unavailableNotice()); });
    if (const QString unavailable = engine_->unavailableNotice(); !unavailable.isEmpty())
        showNotice(unavailable);
}

std::vector<QWidget*> SubmissionView::tabOrder() const { return {addressField_, engine_->pageWidget()}; }

void SubmissionView::showNotice(const QString& text) {
    notice_->setText(text);
    pageArea_->setCurrentWidget(notice_);
}

void SubmissionView::openSubmissionPage() {
    if (const QString unavailable = engine_->unavailableNotice(); !unavailable.isEmpty()) {
        services_.showErrorBox(unavailable);
        return;
    }
    // A page that stopped is opened afresh, never reloaded by itself: a
    // reload could send a form twice.
    pageArea_->setCurrentWidget(engine_->pageWidget());
    // The address as it stands; the load goes on after this returns and ends
    // in prefillLoadedPage.
    engine_->load(QUrl(addressField_->text()));
}

void SubmissionView::prefillLoadedPage() {
    // The entry as it stands now; the body arrives a moment later.
    const entry::EntrySnapshot entry = entrySource_ ? entrySource_() : entry::EntrySnapshot{};
    QPointer<SubmissionView> view(this);
    engine_->readBody([view, entry](const std::optional<PageBody>& body) {
        if (view) view->services_.runGuarded([&] { view->prefillBody(body, entry); });
    });
}

void SubmissionView::prefillBody(const std::optional<PageBody>& body, const entry::EntrySnapshot& entry) {
    if (!body) return;
    const std::string pageText = ToCp932(body->html);

    // Every page is saved, before any change, when the switch asks for it.
    DumpPage(pageText, entry.password.text, context_);

    // A page of another site, reached by a link, is left as it is.
    if (!SameOrigin(QUrl(body->address), QUrl(addressField_->text()))) return;

    engine_->watchFormSubmission(body->address);
    engine_->writeBody({body->address, ToQString(PrefillPage(pageText, entry))});
}

void SubmissionView::reportSentForm(const SubmittedForm& form) {
    if (SameOrigin(QUrl(form.address), QUrl(addressField_->text()))) emit formSent(form);
}

}  // namespace korvex::posting
