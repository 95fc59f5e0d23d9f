// TForm1's web posting: Button1 opens the submission page; when a page has
// loaded, its body is read, dumped on request, pre-filled with the entry and
// written back.
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

#include "text/QtText.h"
#include "app/Unit1.h"
#include "posting/CwAdvice.h"
#include "posting/DumpPage.h"
#include "posting/EntrySnapshot.h"
#include "posting/PostingPage.h"
#include "posting/PostingProfile.h"
#include "posting/PrefillPage.h"

namespace {

using korvex::text::ToCp932;
using korvex::text::ToQString;
using korvex::posting::EntrySnapshot;
using korvex::posting::EntryValue;

// Before the last line feed stand five ordinary spaces.
constexpr const char* kCwAdviceText =
    "ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"
    "変更が必要なときはOstrel投稿画面で０.１ＫＨｚ単位を追記して下さい。     \n";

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

std::string SelectedItemText(const QComboBox* list) {
    return list->currentIndex() >= 0 ? ToCp932(list->currentText()) : std::string();
}

EntrySnapshot TakeEntrySnapshot(const TForm1& form) {
    auto field = [&form](const QWidget* control, std::string text) {
        return EntryValue{std::move(text), form.FieldStateOf(control)};
    };
    EntrySnapshot entry;
    entry.call = field(form.combo_CALL, form.FieldText(form.combo_CALL));
    entry.frequency = field(form.combo_Freq, form.FieldText(form.combo_Freq));
    entry.operationMode = field(form.combo_OperationMode, SelectedItemText(form.combo_OperationMode));
    entry.mode = field(form.combo_MODE, SelectedItemText(form.combo_MODE));
    entry.qth = field(form.combo_QTH, form.FieldText(form.combo_QTH));
    entry.comments = field(form.combo_Comments, form.FieldText(form.combo_Comments));
    entry.password = field(form.edt_Password, form.FieldText(form.edt_Password));
    return entry;
}

// `body` is what kReadBody gave: the document's address and its body HTML,
// or nothing when there is no body.
void PrefillBody(TForm1& form, const QVariant& body, const EntrySnapshot& entry) {
    const QVariantList parts = body.toList();
    if (parts.size() != 2 || parts[1].typeId() != QMetaType::QString) return;
    const QString address = parts[0].toString();
    const std::string pageText = ToCp932(parts[1].toString());

    // Every page is saved, before any change, when the switch asks for it.
    korvex::posting::DumpPage(pageText, form.context());

    // A page of another site, reached by a link, is left as it is.
    if (!SameOrigin(QUrl(address), QUrl(form.edt_URL->text()))) return;

    const QString filled = ToQString(korvex::posting::PrefillPage(pageText, entry));
    const QByteArray arguments = QJsonDocument(QJsonArray{address, filled}).toJson(QJsonDocument::Compact);
    form.CppWebBrowser1->page()->runJavaScript(
        kWriteBodyHead + QString::fromUtf8(arguments) + QLatin1Char(')'), QWebEngineScript::ApplicationWorld);
}

}  // namespace

void TForm1::WirePosting() {
    // Created after the browser view, so that the view and its page are
    // deleted before the profile.
    QWebEngineProfile* profile = korvex::posting::CreatePostingProfile(this);
    auto* page = new korvex::posting::PostingPage(profile, CppWebBrowser1);
    CppWebBrowser1->setPage(page);

    // Button1's click and Enter reach Button1Click through WireEntry.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
        if (DocumentArrived(loading)) Guarded([this] { CppWebBrowser1DocumentComplete(); });
    });
}

void TForm1::Button1Click(QObject*) {
    const std::string frequency = FieldText(combo_Freq);
    korvex::posting::CwAdviceInput advice;
    advice.hamlogApplied = hamlogApplied;
    advice.hamlogModeText = hamlogModeText;
    advice.hamlogFreqText = hamlogFreqText;
    advice.modeIndex = combo_MODE->currentIndex();
    advice.frequencyText = frequency;
    if (korvex::posting::NeedsCwAdvice(advice)) {
        // The page is to show the frequency as not confirmed.
        SetFieldState(combo_Freq, korvex::entry::FieldState::NotConfirmed);
        services().showConfirmBox(QString::fromUtf8(kCwAdviceText), QPoint(x() + 200, y() + 200));
    }

    hamlogApplied = false;

    Button1->setEnabled(false);
    SetButton1Bold(false);
    // The address as it stands; the load goes on after this returns and ends
    // in CppWebBrowser1DocumentComplete.
    CppWebBrowser1->load(QUrl(edt_URL->text()));
    CppWebBrowser1->setFocus();
    Button1->setEnabled(true);
}

void TForm1::CppWebBrowser1DocumentComplete() {
    // The entry as it stands now; the body arrives a moment later.
    const EntrySnapshot entry = TakeEntrySnapshot(*this);
    QPointer<TForm1> form(this);
    CppWebBrowser1->page()->runJavaScript(kReadBody, QWebEngineScript::ApplicationWorld,
                                          [form, entry](const QVariant& body) {
                                              if (form)
                                                  form->Guarded([&] { PrefillBody(*form, body, entry); });
                                          });
}
