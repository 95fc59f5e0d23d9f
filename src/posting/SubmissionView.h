// The submission view: the embedded browser that shows the Ostrel cluster's
// submission page, and the page's hidden address bar. It opens the page on
// request; when a page of the submission site has loaded, it fills the
// page's form with the entry of the moment (dumping the page first when the
// switch asks for it). Where the browser cannot show pages, or its page
// process has ended, a notice takes the page's place.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "entry/EntrySnapshot.h"
#include "platform/AppContext.h"
#include "platform/WindowServices.h"
#include "posting/PageScripts.h"

class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace korvex::posting {

class PageEngine;

// The submission page. Nothing in the program changes it.
inline constexpr const char* kSubmitPageUrl = "http://ostrel.example.jp/ostrel/submit.asp";

// Shown in the page's place when the page's process has ended.
inline constexpr const char* kPageStoppedNotice =
    "ページの表示が止まりました。もう一度「Ostrel」を押すと開き直します。";

class SubmissionView : public QWidget {
    Q_OBJECT

public:
    SubmissionView(platform::AppContext context, platform::WindowServices services,
                   QWidget* parent = nullptr);

    // Where the entry of the moment comes from when a page has loaded.
    void setEntrySource(std::function<entry::EntrySnapshot()> source) { entrySource_ = std::move(source); }
    // The view's controls in tab order (the hidden address bar is passed over).
    std::vector<QWidget*> tabOrder() const;

public slots:
    // Loads the submission page; the pre-fill follows when it has loaded.
    // Where no page can be shown, the error box says why instead.
    void openSubmissionPage();

signals:
    // The browser sent the submission page's form, carrying these values,
    // to the submission site (a form of any other site the operator reached
    // by a link is not reported).
    void formSent(const korvex::posting::SubmittedForm& form);

private:
    // A page has loaded: read its body, then fill it.
    void prefillLoadedPage();
    void prefillBody(const std::optional<PageBody>& body, const entry::EntrySnapshot& entry);
    void showNotice(const QString& text);
    // The engine reports a sent form: handed on when it went to the
    // submission site.
    void reportSentForm(const SubmittedForm& form);

    platform::AppContext context_;
    platform::WindowServices services_;
    std::function<entry::EntrySnapshot()> entrySource_;

    QFrame* addressBar_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLineEdit* addressField_ = nullptr;
    QStackedWidget* pageArea_ = nullptr;
    QLabel* notice_ = nullptr;
    PageEngine* engine_ = nullptr;
};

}  // namespace korvex::posting
