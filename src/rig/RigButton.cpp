#include "rig/RigButton.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeySequence>
#include <QMessageBox>

#include "platform/WindowLook.h"
#include "rig/PlatformRigControl.h"
#include "rig/RigFrequency.h"
#include "rig/RigModeMapping.h"
#include "rig/RigReader.h"
#include "rig/RigSetupDialog.h"
#include "rig/WsjtxListener.h"
#include "rig/WsjtxStation.h"
#include "text/QtText.h"

namespace korvex::rig {

namespace {

constexpr const char* kRigButtonHint =
    "リグ（無線機）から運用周波数と運用モードを取り込みます。 （ Ａｌｔ＋Ｒキーでも取り込めます。"
    "右クリックでリグの機種と接続先を設定します ）";

void ShowWarningBox(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, QStringLiteral("Korvex"), message);
}

// "21:03:15", in the local time.
std::string TimeOfDayText(std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    return text::ToCp932(QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace

RigButton::RigButton(QWidget* parent) : RigButton(CreatePlatformRigControl(), parent) {}

RigButton::RigButton(std::shared_ptr<RigControl> control, QWidget* parent)
    : QPushButton(QString::fromUtf8("リグ"), parent),
      reader_(new RigReader(std::move(control), this)),
      listener_(new WsjtxListener(this)),
      showMessage_(ShowWarningBox) {
    setObjectName(QStringLiteral("rigButton"));
    // A click leaves the focus in the field the operator was typing in; Tab
    // still reaches the button.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QString::fromUtf8(kRigButtonHint));
    setToolTipDuration(platform::look::kHintMilliseconds);
    // The entry fields use Enter and typing keys only; Alt+R is free.
    setShortcut(QKeySequence(Qt::ALT | Qt::Key_R));
    setUp_ = [this](QWidget* dialogParent, RigSettings& settings) {
        // The dialog's test reads through the button's worker thread.
        RigSetupDialog dialog(reader_->worker(), settings, dialogParent);
        if (dialog.exec() != QDialog::Accepted) return false;
        settings = dialog.ChosenSettings();
        return true;
    };

    connect(this, &QPushButton::clicked, this, &RigButton::ReadRig);
    connect(reader_, &RigReader::readingArrived, this, &RigButton::ReadingArrived);
    connect(reader_, &RigReader::readFailed, this,
            [this](const QString& message) { showMessage_(window(), message); });
}

RigButton::~RigButton() = default;

void RigButton::SetMessageHook(MessageHook hook) { showMessage_ = std::move(hook); }
void RigButton::SetSetupHook(SetupHook hook) { setUp_ = std::move(hook); }

bool RigButton::IsReading() const { return reader_->IsReading(); }

void RigButton::SetRigSettings(const RigSettings& settings) {
    settings_ = settings;
    ListenAsChosen();
}

bool RigButton::ListenAsChosen() {
    if (!settings_.configured || settings_.source != RigSource::Wsjtx) {
        listener_->Stop();
        return false;
    }
    return listener_->Listen(settings_.udpPort, settings_.udpGroup);
}

bool RigButton::ChooseRig() {
    RigSettings chosen = settings_;
    if (!setUp_(window(), chosen)) return false;
    chosen.configured = true;
    SetRigSettings(chosen);
    emit rigSettingsChanged();
    return true;
}

void RigButton::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    ChooseRig();
}

void RigButton::ReadRig() {
    if (reader_->IsReading()) return;
    if (!settings_.configured && !ChooseRig()) return;
    if (settings_.source == RigSource::Wsjtx) {
        TakeStation();
        return;
    }
    reader_->Start(settings_);
}

void RigButton::TakeStation() {
    // A port that was taken at start-up may be free by now.
    if (!ListenAsChosen()) {
        showMessage_(window(), text::ToQString(WsjtxCannotListenMessage(
                                   settings_, text::ToCp932(listener_->errorText()))));
        return;
    }
    const WsjtxPrograms& programs = listener_->programs();
    const WsjtxTime now = listener_->Now();
    const auto status = programs.Choose(now);
    if (!status) {
        showMessage_(window(), text::ToQString(programs.HeardWithin(now)
                                                   ? WsjtxNoStatusYetMessage(settings_)
                                                   : WsjtxNothingHeardMessage(
                                                         settings_, TimeOfDayText(listener_->WallTimeOf(
                                                                        programs.LastHeard().value_or(
                                                                            listener_->listeningSince()))))));
        return;
    }
    const WsjtxStation station = StationFromStatus(*status);
    emit stationRead(text::ToQString(station.callSign), text::ToQString(station.frequencyKhz),
                     text::ToQString(station.modeItem));
}

void RigButton::ReadingArrived(const RigReading& reading) {
    const auto item = ModeItemOfReading(reading);
    emit frequencyAndModeRead(
        QString::fromLatin1(KilohertzText(reading.frequencyHz).c_str()),
        item ? QString::fromLatin1(item->data(), static_cast<qsizetype>(item->size())) : QString());
}

}  // namespace korvex::rig
