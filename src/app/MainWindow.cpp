#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/SentSpot.h"
#include "app/WindowPlacement.h"
#include "entry/BandPlan.h"
#include "entry/EntryPanel.h"
#include "hamlog/HamlogLinkUse.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"
#include "platform/Notice.h"
#include "platform/WindowLook.h"
#include "posting/CwAdvice.h"
#include "posting/SubmissionView.h"
#include "rig/RigButton.h"
#include "rig/RigSettings.h"
#include "settings/SecretProtector.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsFileSystem.h"
#include "spotlog/DuplicateSpot.h"
#include "spotlog/SpotCsv.h"
#include "spotlog/SpotListButton.h"
#include "spotlog/SpotListWindow.h"
#include "spotlog/SpotLog.h"
#include "spotlog/SpotLogPath.h"
#include "spotlog/SpotLogSettingsDialog.h"
#include "spotlog/SpotsWaitingLine.h"
#include "text/Cp932.h"
#include "text/QtText.h"

namespace korvex::app {

namespace {

using namespace korvex::platform::look;

// "Korvex v1.2", 69 spaces, then our notice.
constexpr const char* kMainCaption =
    "Korvex v1.2"
    "                                                                     "
    "Spot entry for the Ostrel cluster";

// The CW advice before the submission page opens. Before the last line feed
// stand five ordinary spaces.
constexpr const char* kCwAdviceText =
    "ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n"
    "変更が必要なときはOstrel投稿画面で０.１ＫＨｚ単位を追記して下さい。     \n";

// How often spots that wait are tried again.
constexpr int kSpotRetryMilliseconds = 5000;

// Asked at close while spots still wait; %1 how many, %2 the database.
constexpr const char* kSpotsWaitAtCloseQuestion =
    "投稿したスポットのうち %1 件を記録できていません。記録のデータベース %2 に書き込めません。\n\n"
    "ほかのプログラムがこのファイルを開いていないか、フォルダーに書き込めるか、ディスクに空きがあるかを"
    "確かめてください。「いいえ」で Korvex は開いたままになり、書き込めるようになりしだい記録します。\n"
    "「はい」で終了すると、これらのスポットは korvex.log に書き残されるだけで、記録には入りません。\n\n"
    "終了しますか？";

// Translates the settings' enum into the mapping's enum of the same name. The switch has no
// default, so a compiler can warn when an enumerator is added; a value outside the enum ends at
// None.
hamlog::RemarksChoice RemarksForMapping(settings::RemarksChoice choice) {
    switch (choice) {
        case settings::RemarksChoice::Rmk1:
            return hamlog::RemarksChoice::Remarks1;
        case settings::RemarksChoice::Rmk2:
            return hamlog::RemarksChoice::Remarks2;
        case settings::RemarksChoice::None:
            break;
    }
    return hamlog::RemarksChoice::None;
}

}  // namespace

MainWindow::MainWindow(platform::AppContext context, platform::WindowServices services,
                       std::shared_ptr<hamlog::HamlogTransport> hamlogTransport, QWidget* parent)
    : QWidget(parent),
      context_(std::move(context)),
      services_(platform::WithPlatformDefaults(std::move(services))),
      hamlogTransport_(std::move(hamlogTransport)),
      hamlogWarmUpWanted_(hamlog::PlatformHamlogLinkWarmsUp()) {
    setObjectName(QStringLiteral("mainWindow"));
    setFont(WindowFont());
    SetBackground(this, kClBtnFace);
    // Laid out at 833 x 939 outer size. The frame is unknown until the window
    // is shown; loadSettings applies this placement (or the stored one) as
    // the outer edges and size.
    move(173, 65);
    resize(833, 939);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    entryPanel_ = new entry::EntryPanel(services_, this);
    layout->addWidget(entryPanel_);
    waitingLine_ = new spotlog::SpotsWaitingLine(this);
    layout->addWidget(waitingLine_);
    submissionView_ = new posting::SubmissionView(context_, services_, this);
    layout->addWidget(submissionView_, 1);
    rigButton_ = new rig::RigButton(this);
    auto* spotListButton = new spotlog::SpotListButton(this);
    entryPanel_->placeSideButtons({rigButton_, spotListButton});

    // Tab order: the panel's controls, then the view's.
    std::vector<QWidget*> tabOrder = entryPanel_->tabOrder();
    for (QWidget* control : submissionView_->tabOrder()) tabOrder.push_back(control);
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    submissionView_->setEntrySource([panel = entryPanel_] { return panel->snapshot(); });
    connect(entryPanel_, &entry::EntryPanel::postRequested, this,
            [this] { services_.runGuarded([this] { post(); }); });
    connect(entryPanel_, &entry::EntryPanel::hamlogRequested, this,
            [this] { services_.runGuarded([this] { showReferenceList(); }); });
    auto takeReading = [this](const QString& callSign, const QString& frequencyKhz, const QString& modeItem) {
        services_.runGuarded([&] {
            entryPanel_->takeRadioReading(
                {text::ToCp932(callSign), text::ToCp932(frequencyKhz), text::ToCp932(modeItem)});
        });
    };
    connect(rigButton_, &rig::RigButton::frequencyAndModeRead, this,
            [takeReading](const QString& frequencyKhz, const QString& modeItem) {
                takeReading(QString(), frequencyKhz, modeItem);
            });
    connect(rigButton_, &rig::RigButton::stationRead, this, takeReading);

    spotLogPath_ = spotlog::SpotLogPathFor(context_.executablePath);
    spotLog_ = std::make_unique<spotlog::SpotLog>(spotLogPath_);
    connect(submissionView_, &posting::SubmissionView::formSent, this,
            [this](const posting::SubmittedForm& form) { services_.runGuarded([&] { logSentForm(form); }); });
    spotRetryTimer_ = new QTimer(this);
    spotRetryTimer_->setInterval(kSpotRetryMilliseconds);
    connect(spotRetryTimer_, &QTimer::timeout, this,
            [this] { services_.runGuarded([this] { retryWaitingSpots(); }); });
    connect(spotListButton, &QPushButton::clicked, this,
            [this] { services_.runGuarded([this] { showSpotList(); }); });

    setWindowTitle(QString::fromUtf8(kMainCaption));
    loadSettings();
}

// Defined here, where the list windows' types are complete; the header only declares them, and
// their unique_ptrs need the full type to delete.
MainWindow::~MainWindow() = default;

hamlog::ReferenceListWindow& MainWindow::referenceList() {
    if (referenceList_) return *referenceList_;
    referenceList_ =
        std::make_unique<hamlog::ReferenceListWindow>(services_, std::move(hamlogTransport_), this);
    referenceList_->columns() = referenceColumns_;
    // Closing the main window ends the program even while the reference list
    // is open.
    referenceList_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(referenceList_.get(), &hamlog::ReferenceListWindow::qsoChosen, this, &MainWindow::takeOverQso);
    connect(referenceList_.get(), &hamlog::ReferenceListWindow::hamlogAnswered, entryPanel_,
            &entry::EntryPanel::keepHamlogAnswer);
    connect(referenceList_.get(), &hamlog::ReferenceListWindow::linkUsed, this,
            [this] { hamlogLinkLastUse_ = hamlog::LocalDayToday(); });
    return *referenceList_;
}

hamlog::RefListColumns& MainWindow::referenceColumns() {
    return referenceList_ ? referenceList_->columns() : referenceColumns_;
}

const hamlog::RefListColumns& MainWindow::referenceColumns() const {
    return referenceList_ ? referenceList_->columns() : referenceColumns_;
}

spotlog::SpotListWindow& MainWindow::spotList() {
    if (spotList_) return *spotList_;
    spotList_ = std::make_unique<spotlog::SpotListWindow>(services_, this);
    spotList_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(spotList_.get(), &spotlog::SpotListWindow::spotChosen, this,
            [this](const spotlog::SpotRecord& spot) { services_.runGuarded([&] { takeOverSpot(spot); }); });
    connect(spotList_.get(), &spotlog::SpotListWindow::settingsRequested, this,
            [this] { services_.runGuarded([this] { editSpotLogSettings(); }); });
    return *spotList_;
}

void MainWindow::setSpotClock(spotlog::SpotClock clock) { spotClock_ = std::move(clock); }

void MainWindow::setSpotRetryInterval(int milliseconds) { spotRetryTimer_->setInterval(milliseconds); }

void MainWindow::logSentForm(const posting::SubmittedForm& form) {
    const bool written = spotLog_->log(SpotOfSentForm(form, spotClock_()));
    showWaitingSpots();
    emit spotLogged(written);
}

void MainWindow::retryWaitingSpots() {
    spotLog_->retry();
    showWaitingSpots();
}

void MainWindow::showWaitingSpots() {
    const std::size_t waiting = spotLog_->waiting().size();
    waitingLine_->showWaiting(waiting);
    if (waiting == 0) {
        spotRetryTimer_->stop();
    } else if (!spotRetryTimer_->isActive()) {
        spotRetryTimer_->start();
    }
}

bool MainWindow::closeWithSpotsWaiting() {
    retryWaitingSpots();
    const std::vector<spotlog::SpotRecord>& waiting = spotLog_->waiting();
    if (waiting.empty()) return true;
    const QString question = QString::fromUtf8(kSpotsWaitAtCloseQuestion)
                                 .arg(waiting.size())
                                 .arg(text::ToQString(settings::PathForMessage(spotLogPath_)));
    return services_.askYesNo(question);
}

void MainWindow::noteSpotsNeverLogged() {
    // Their lines in the notice log, as the exported file would hold them,
    // so that they can be told to the site or typed in again.
    for (const spotlog::SpotRecord& spot : spotLog_->waiting()) {
        std::string line = spotlog::SpotCsvLine(spot);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        platform::Notice("a submitted spot that was never logged: " + line);
    }
}

bool MainWindow::confirmNotPostedJustNow() {
    const int minutes = spotLogSettings_.dupeMinutes;
    if (minutes <= 0 || spotLogPath_.empty()) return true;
    const entry::EntrySnapshot entry = entryPanel_->snapshot();
    const std::string band(entry::BandNameOf(entry.frequency.text));
    const std::int64_t now = spotClock_().utcSeconds;
    const auto duplicate = spotLog_->findDuplicate(entry.call.text, band, now, minutes);
    return !duplicate || services_.askYesNo(text::ToQString(spotlog::DuplicateSpotQuestion(*duplicate)));
}

void MainWindow::post() {
    // "No" leaves the entry and the page as they are.
    if (!confirmNotPostedJustNow()) return;
    // Taken before the frequency is marked for review below, so the advice is judged on the entry
    // as the operator left it.
    const entry::EntrySnapshot entry = entryPanel_->snapshot();
    posting::CwAdviceInput advice;
    advice.hamlogApplied = entry.hamlog.applied;
    advice.hamlogModeText = entry.hamlog.modeText;
    advice.hamlogFreqText = entry.hamlog.freqText;
    advice.modeIndex = entry.modeIndex;
    advice.frequencyText = entry.frequency.text;
    if (posting::NeedsCwAdvice(advice)) {
        // The page is to show the frequency as not confirmed.
        entryPanel_->leaveFrequencyForReview();
        // Placed 200 pixels right of and below the window's frame corner: with the window at 173,
        // 65 the box opens at 373, 265.
        services_.showConfirmBox(QString::fromUtf8(kCwAdviceText), QPoint(x() + 200, y() + 200));
    }
    // The two panel calls bracket the opening. If opening throws, postOpened() is not reached.
    entryPanel_->postStarting();
    submissionView_->openSubmissionPage();
    entryPanel_->postOpened();
}

void MainWindow::showReferenceList() {
    if (services_.shiftAndCtrlDown()) referenceColumns().ResetToDefaults();
    referenceList().showAndQuery();
}

void MainWindow::takeOverQso(const std::optional<hamlog::QsoRow>& fields) {
    bool derived = false;
    if (fields) {
        const hamlog::QsoEntryValues values = hamlog::MapQsoRowToEntry(
            *fields, RemarksForMapping(entryPanel_->remarksChoice()), entryPanel_->modeItems());
        entryPanel_->fillFromLoggedQso(values);
        derived = values.derived;
    }
    if (referenceList_ && !services_.shiftAndCtrlDown()) referenceList_->hide();

    entryPanel_->confirmTakenOverEntry();
    // A derived QTH, or a comment that still holds a notation, is left for
    // the operator to look at.
    if (derived || hamlog::CommentWantsReview(entryPanel_->snapshot().comments.text))
        entryPanel_->leaveQthAndCommentForReview();

    if (entryPanel_->hasPassword()) {
        entryPanel_->confirmPassword();
        post();
    }
}

void MainWindow::showSpotList() { spotList().showLog(spotLogPath_); }

void MainWindow::takeOverSpot(const spotlog::SpotRecord& spot) {
    entry::AppliedQso values;
    values.callText = spot.callSign;
    values.freqText = spot.frequencyKhz;
    const std::vector<std::string> modes = entryPanel_->modeItems();
    const auto mode = std::find(modes.begin(), modes.end(), spot.mode);
    // A mode the list does not hold stays unconfirmed (index 0, none).
    values.modeIndex = mode == modes.end() ? 0 : static_cast<int>(mode - modes.begin());
    values.qthText = spot.qth;
    values.commentText = spot.comment;
    entryPanel_->fillFromLoggedQso(values);
    // The spot came from the program's own log, not from Hamlog.
    entryPanel_->setHamlogOrigin({});
    if (spotList_) spotList_->hide();
    entryPanel_->confirmTakenOverEntry();
    entryPanel_->leaveCommentForReview();
}

void MainWindow::editSpotLogSettings() {
    QWidget* const owner =
        spotList_ && spotList_->isVisible() ? static_cast<QWidget*>(spotList_.get()) : this;
    spotlog::SpotLogSettingsDialog dialog(spotLogSettings_.dupeMinutes, owner);
    if (dialog.exec() == QDialog::Accepted) spotLogSettings_.dupeMinutes = dialog.dupeMinutes();
}

// ---- Settings ----

settings::SettingsValues MainWindow::currentValues() const {
    settings::SettingsValues values;
    values.placement = OuterPlacementOf(*this);
    entryPanel_->storeInto(values);
    for (const auto& column : referenceColumns()) values.listWidths.push_back({column.caption, column.width});
    return values;
}

void MainWindow::loadSettings() {
    const settings::IniDocument document =
        settings::LoadSettingsDocument(settings::SettingsPathFor(context_.executablePath));
    // Shift and Ctrl held at start ignore the saved placement (to get back a
    // window that was saved off the screen).
    const bool readPlacement = !services_.shiftAndCtrlDown();
    const auto protector = settings::CreatePlatformSecretProtector();
    const settings::SettingsValues values =
        settings::ReadSettingsValues(document, currentValues(), readPlacement, *protector);

    // Without the stored placement this is the laid-out one; applied either
    // way, so that the laid-out size too is the outer size.
    ApplyOuterPlacement(*this, values.placement);
    entryPanel_->restoreFrom(values);
    if (values.passwordUnreadable) {
        platform::Notice(
            "the stored posting password does not unprotect for this user (its key is gone, or it is another "
            "user's); it stays in the settings file until another password is saved");
    }
    rigButton_->SetRigSettings(rig::ReadRigSettings(document));
    hamlogLinkLastUse_ = hamlog::ReadHamlogLinkLastUse(document, hamlog::LocalDayToday());
    spotLogSettings_ = spotlog::ReadSpotLogSettings(document);
    int column = 0;
    for (const settings::ListWidth& stored : values.listWidths)
        referenceColumns()[column++].width = stored.width;
}

void MainWindow::saveSettings() {
    const std::string path = settings::SettingsPathFor(context_.executablePath);
    const settings::SettingsValues values = currentValues();
    const rig::RigSettings rigSettings = rigButton_->rigSettings();
    const spotlog::SpotLogSettings spotLogSettings = spotLogSettings_;
    const auto protector = settings::CreatePlatformSecretProtector();
    settings::SaveSettingsDocument(path, [&](settings::IniDocument& document) {
        settings::WriteSettingsValues(document, values, *protector);
        rig::WriteRigSettings(document, rigSettings);
        spotlog::WriteSpotLogSettings(document, spotLogSettings);
        if (hamlogWarmUpWanted_) hamlog::WriteHamlogLinkLastUse(document, hamlogLinkLastUse_);
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shownBefore_) return;
    shownBefore_ = true;
    // A zero timer fires once the events the first show queued (layout,
    // paint) are handled: the window is up and idle. The earlier versions'
    // spot log is taken in then (the database opened, a long file read once),
    // before anything can be posted. The warm-up then runs on the Hamlog
    // thread, Wine at Korvex's own priority (its server, once started,
    // serves the operator's Hamlog too).
    QTimer::singleShot(0, this, [this] {
        spotLog_->takeInEarlierLog();
        if (hamlogWarmUpWanted_ && hamlog::HamlogLinkWarmsUp(hamlogLinkLastUse_, hamlog::LocalDayToday()))
            referenceList().warmUpLink();
        emit shownAndIdle();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A failed save is shown in the error box and keeps the window open; the
    // next close saves again.
    bool closing = true;
    services_.runGuarded([&] { closing = closeWithSpotsWaiting(); });
    if (!closing) {
        event->ignore();
        return;
    }
    bool saved = false;
    services_.runGuarded([&] {
        saveSettings();
        saved = true;
    });
    if (saved) {
        services_.runGuarded([this] { noteSpotsNeverLogged(); });
        // Told as never logged: not written behind that line's back.
        spotRetryTimer_->stop();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace korvex::app
