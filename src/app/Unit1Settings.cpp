// LoadSettings and SaveSettings: the main window's side of the settings
// file. The file's layout and rules live in SettingsValues and SettingsFile;
// this file only copies between them and the controls.
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/KeyState.h"
#include "settings/SecretProtector.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "app/Unit1.h"

using korvex::settings::RemarksChoice;
using korvex::settings::SettingsValues;

namespace {

// The four history fields and where their items go.
struct HistoryField {
    QComboBox* TForm1::*field;
    std::vector<std::string> SettingsValues::*items;
};
constexpr HistoryField kHistoryFields[] = {
    {&TForm1::combo_CALL, &SettingsValues::callHistory},
    {&TForm1::combo_Freq, &SettingsValues::freqHistory},
    {&TForm1::combo_QTH, &SettingsValues::qthHistory},
    {&TForm1::combo_Comments, &SettingsValues::commentsHistory},
};

// The stored size is the window's outer size, frame included. The frame is
// known only once the window system has shown the window; until then the
// outer size is applied as soon as the frame appears, so that a decorated
// window does not grow by its frame from one run to the next.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == window_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            const QSize frame = window_->frameGeometry().size() - window_->size();
            if (!frame.isNull()) {
                window_->removeEventFilter(this);
                window_->resize(outer_ - frame);
                deleteLater();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QSize outer_;
};

void ApplyPlacement(TForm1& window, const korvex::settings::WindowPlacement& placement) {
    // For a window, move() places the outer frame's corner.
    window.move(placement.left, placement.top);
    const QSize outer(placement.width, placement.height);
    const QSize frame = window.frameGeometry().size() - window.size();
    window.resize(outer - frame);
    if (frame.isNull()) new OuterSizeKeeper(&window, outer);
}

// The window's state as the settings file sees it.
SettingsValues CurrentValues(const TForm1& window) {
    SettingsValues values;
    const QRect outer = window.frameGeometry();
    values.placement = {outer.top(), outer.left(), outer.height(), outer.width()};
    for (const HistoryField& entry : kHistoryFields)
        values.*entry.items = window.HistoryItems(window.*entry.field);
    values.call = window.FieldText(window.combo_CALL);
    values.freq = window.FieldText(window.combo_Freq);
    values.style = window.combo_OperationMode->currentIndex();
    values.mode = window.combo_MODE->currentIndex();
    values.qth = window.FieldText(window.combo_QTH);
    values.comments = window.FieldText(window.combo_Comments);
    values.password = window.FieldText(window.edt_Password);
    values.remarks = window.radio_Rmk1->isChecked()   ? RemarksChoice::Rmk1
                     : window.radio_Rmk2->isChecked() ? RemarksChoice::Rmk2
                                                      : RemarksChoice::None;
    for (const auto& column : window.refListColumns)
        values.listWidths.push_back({column.caption, column.width});
    return values;
}

}  // namespace

void TForm1::LoadSettings() {
    const korvex::settings::IniDocument document =
        korvex::settings::LoadSettingsDocument(korvex::settings::SettingsPathFor(context().executablePath));
    // Shift and Ctrl held at start ignore the saved placement (to get back a
    // window that was saved off the screen).
    const bool readPlacement = !services().keyState->ShiftAndCtrlDown();
    const auto protector = korvex::settings::CreatePlatformSecretProtector();
    const SettingsValues values =
        korvex::settings::ReadSettingsValues(document, CurrentValues(*this), readPlacement, *protector);

    // Without the stored placement this is the laid-out one; applied either
    // way, so that the laid-out size too is the outer size.
    ApplyPlacement(*this, values.placement);
    for (const HistoryField& entry : kHistoryFields) {
        for (const std::string& item : values.*entry.items) AppendToHistory(this->*entry.field, item);
    }
    SetFieldText(combo_CALL, values.call);
    SetFieldText(combo_Freq, values.freq);
    SetItemIndexQuietly(combo_OperationMode, values.style);
    SetItemIndexQuietly(combo_MODE, values.mode);
    SetFieldText(combo_QTH, values.qth);
    SetFieldText(combo_Comments, values.comments);
    SetFieldText(edt_Password, values.password);
    switch (values.remarks) {
        case RemarksChoice::Rmk1:
            radio_Rmk1->setChecked(true);
            break;
        case RemarksChoice::Rmk2:
            radio_Rmk2->setChecked(true);
            break;
        case RemarksChoice::None:
            radio_RmkNone->setChecked(true);
            break;
    }
    int column = 0;
    for (const korvex::settings::ListWidth& stored : values.listWidths)
        refListColumns[column++].width = stored.width;
}

void TForm1::SaveSettings() {
    const std::string path = korvex::settings::SettingsPathFor(context().executablePath);
    const SettingsValues values = CurrentValues(*this);
    const auto protector = korvex::settings::CreatePlatformSecretProtector();
    korvex::settings::SaveSettingsDocument(path, [&](korvex::settings::IniDocument& document) {
        korvex::settings::WriteSettingsValues(document, values, *protector);
    });
}
