// Korvex's main window: the entry panel on top, the submission view below,
// and the Hamlog reference list as a window of its own. The main window only
// places them and connects them: the post button opens the submission page
// with the entry of the moment, the Hamlog button shows the reference list,
// and a QSO chosen there is taken over into the entry. It also owns the
// window's placement and the settings file's load at start and save at close.
#pragma once

#include <QWidget>

class QTimer;
#include <memory>
#include <optional>

#include "hamlog/HamlogTransport.h"
#include "hamlog/QsoRowMapping.h"
#include "hamlog/RefListColumns.h"
#include "platform/AppContext.h"
#include "platform/WindowServices.h"
#include "posting/PageScripts.h"
#include "settings/SettingsValues.h"
#include "spotlog/SpotLogSettings.h"
#include "spotlog/SpotRecord.h"
#include "spotlog/SpotTime.h"

namespace korvex::entry {
class EntryPanel;
}
namespace korvex::posting {
class SubmissionView;
}
namespace korvex::hamlog {
class ReferenceListWindow;
}
namespace korvex::rig {
class RigButton;
}
namespace korvex::spotlog {
class SpotListWindow;
class SpotLog;
class SpotsWaitingLine;
}  // namespace korvex::spotlog

namespace korvex::app {

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Loads the settings. Services left empty get the platform's own; an
    // empty transport means no Hamlog can be reached.
    MainWindow(platform::AppContext context, platform::WindowServices services,
               std::shared_ptr<hamlog::HamlogTransport> hamlogTransport = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    const platform::WindowServices& services() const { return services_; }
    entry::EntryPanel& entryPanel() const { return *entryPanel_; }
    posting::SubmissionView& submissionView() const { return *submissionView_; }
    // The reference list's window, made on first use (the Hamlog button,
    // the link's warm-up); until then the window keeps its column widths and
    // its transport for it.
    hamlog::ReferenceListWindow& referenceList();
    rig::RigButton& rigButton() const { return *rigButton_; }
    // The spot list's window, made on first use: nothing of it is needed
    // before the operator opens it, and making it costs the start a frame.
    spotlog::SpotListWindow& spotList();

    // The spot log's database (empty without a data folder), and the clock
    // its spots and the post button's guard read; tests hand in a fixed one.
    const std::string& spotLogPath() const { return spotLogPath_; }
    spotlog::SpotLog& spotLog() const { return *spotLog_; }
    spotlog::SpotsWaitingLine& spotsWaitingLine() const { return *waitingLine_; }
    // How often waiting spots are tried again; tests make it short.
    void setSpotRetryInterval(int milliseconds);
    void setSpotClock(spotlog::SpotClock clock);
    // [SpotLog] DupeMinutes as the window holds it.
    int dupeMinutes() const { return spotLogSettings_.dupeMinutes; }
    void setDupeMinutes(int minutes) { spotLogSettings_.dupeMinutes = minutes; }

    // Saves the settings; an error from the save propagates (the window then
    // stays open).
    void saveSettings();

    // Whether the Hamlog link warms up once the window is shown and idle:
    // by default where the platform's link has something to start; tests
    // of that behaviour turn it on over a fake transport. Set it before the
    // window is shown.
    void setHamlogWarmUpWanted(bool wanted) { hamlogWarmUpWanted_ = wanted; }

public slots:
    // The post button: the CW advice where it applies, then the submission
    // page, which fills itself with the entry once it has loaded.
    void post();
    // The Hamlog button: the reference list in front, filled anew (with
    // Shift and Ctrl held, its column widths back at their defaults first).
    void showReferenceList();
    // A row chosen in the reference list goes into the entry, which is then
    // confirmed field by field; with a password the page opens at once.
    void takeOverQso(const std::optional<korvex::hamlog::QsoRow>& fields);
    // The list of the spots submitted, read anew, in front (Alt+L).
    void showSpotList();
    // A spot chosen in that list goes into the entry as a logged QSO does:
    // confirmed field by field, its comment left for review.
    void takeOverSpot(const korvex::spotlog::SpotRecord& spot);
    // The guard's setting in its dialog.
    void editSpotLogSettings();

signals:
    // Once, after the window was first shown and the events then pending
    // were handled; the Hamlog link's warm-up, when it is wanted, has been
    // asked for by then.
    void shownAndIdle();
    // A form sent from the submission page was logged, or waits to be
    // (the waiting line says so).
    void spotLogged(bool written);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadSettings();
    // The browser sent the submission page's form: its spot is logged.
    void logSentForm(const posting::SubmittedForm& form);
    // The waiting spots tried again, and the line and the timer set to what
    // still waits.
    void retryWaitingSpots();
    void showWaitingSpots();
    // At close with spots still waiting: whether to close all the same.
    bool closeWithSpotsWaiting();
    // The spots that still wait, into the notice log, once the window does
    // close: a close that fails after all leaves them waiting, and they may
    // yet be written.
    void noteSpotsNeverLogged();
    // The guard: true when the post may go on (no spot of the same station
    // on the same band within the window, or the operator said to post
    // again).
    bool confirmNotPostedJustNow();
    // The window's state as the settings file sees it.
    settings::SettingsValues currentValues() const;
    // The reference list's columns: the window's once it is made.
    hamlog::RefListColumns& referenceColumns();
    const hamlog::RefListColumns& referenceColumns() const;

    platform::AppContext context_;
    platform::WindowServices services_;
    entry::EntryPanel* entryPanel_ = nullptr;
    posting::SubmissionView* submissionView_ = nullptr;
    rig::RigButton* rigButton_ = nullptr;
    std::shared_ptr<hamlog::HamlogTransport> hamlogTransport_;
    hamlog::RefListColumns referenceColumns_;
    std::unique_ptr<hamlog::ReferenceListWindow> referenceList_;
    std::unique_ptr<spotlog::SpotListWindow> spotList_;
    std::string spotLogPath_;
    std::unique_ptr<spotlog::SpotLog> spotLog_;
    spotlog::SpotsWaitingLine* waitingLine_ = nullptr;
    QTimer* spotRetryTimer_ = nullptr;
    spotlog::SpotClock spotClock_ = spotlog::SystemNow;
    spotlog::SpotLogSettings spotLogSettings_;
    // The day of the link's last use ([Hamlog] LinkUsedOn as read), or today
    // once a Hamlog answered through it.
    std::optional<int> hamlogLinkLastUse_;
    bool hamlogWarmUpWanted_;
    bool shownBefore_ = false;
};

}  // namespace korvex::app
