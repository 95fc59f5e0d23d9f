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
#include "spotlog/SpotTime.h"

class QFrame;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace korvex::posting {

class PageEngine;

// The submission page. Nothing in the program changes it.
inline constexpr const char* kSubmitPageUrl = "http://ostrel.example.jp/ostrel/submit.asp";

// Shown in the page's place when the page's process has ended.
// Shown in the error box when a submitted spot could not be logged; %1 is
// the log's path.
inline constexpr const char* kSpotNotLoggedMessage =
    "投稿したスポットを記録できませんでした。記録のファイル %1 に書き込めません。";

inline constexpr const char* kPageStoppedNotice =
    "ページの表示が止まりました。もう一度「Ostrel」を押すと開き直します。";

class SubmissionView : public QWidget {
    Q_OBJECT

public:
    SubmissionView(platform::AppContext context, platform::WindowServices services,
                   QWidget* parent = nullptr);

    // Where the entry of the moment comes from when a page has loaded.
    void setEntrySource(std::function<entry::EntrySnapshot()> source) { entrySource_ = std::move(source); }
    // Where each spot submitted from the submission page is logged (no log
    // when empty), and the clock that stamps it.
    void setSpotLog(std::string path, spotlog::SpotClock clock);
    // The view's controls in tab order (the hidden address bar is passed over).
    std::vector<QWidget*> tabOrder() const;

public slots:
    // Loads the submission page; the pre-fill follows when it has loaded.
    // Where no page can be shown, the error box says why instead.
    void openSubmissionPage();

signals:
    // A spot submitted from the submission page was written to the log, or
    // could not be (the error box has said so).
    void spotLogged(bool written);

private:
    // A page has loaded: read its body, then fill it.
    void prefillLoadedPage();
    void prefillBody(const std::optional<PageBody>& body, const entry::EntrySnapshot& entry);
    void showNotice(const QString& text);
    // The submission page's form was submitted: one line in the spot log.
    void logSubmittedSpot(const SubmittedForm& form);

    platform::AppContext context_;
    platform::WindowServices services_;
    std::function<entry::EntrySnapshot()> entrySource_;
    std::string spotLogPath_;
    spotlog::SpotClock spotClock_;

    QFrame* addressBar_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QLineEdit* addressField_ = nullptr;
    QStackedWidget* pageArea_ = nullptr;
    QLabel* notice_ = nullptr;
    PageEngine* engine_ = nullptr;
};

}  // namespace korvex::posting
