// The entry fields of the main window: their Enter-key flow, checks, colour
// states, histories and upper-casing. The rules themselves live in the plain
// files beside this one (BandPlan, OperatingStyle, FieldChecks, History).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <vector>

#include "text/QtText.h"
#include "app/Unit1.h"
#include "entry/BandPlan.h"
#include "entry/EntryControls.h"
#include "entry/FieldChecks.h"
#include "entry/History.h"
#include "entry/OperatingStyle.h"
#include "text/Cp932.h"

using korvex::text::ToCp932;
using korvex::text::ToQString;
using korvex::entry::FieldState;

namespace {

constexpr char kEnter = 13;

// The CW advice of the frequency field ("in CW mode a frequency written to
// 0.1 kHz is recommended"), ending in two line feeds.
constexpr const char* kCwAdviceText = "ＣＷモードのときは０.１ＫＨｚ単位の記述を推奨します。\n\n";

// Changes a history field's list without touching its edit part: a combo box
// puts an item into its edit part when its list goes from empty to one item
// or loses its current item, and the field's text must not change here.
template <typename Change>
void ChangeListKeepingText(QComboBox* field, Change change) {
    const QSignalBlocker blockField(field);
    QLineEdit* edit = field->lineEdit();
    const QSignalBlocker blockEdit(edit);
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    change();
    if (field->currentIndex() != -1) field->setCurrentIndex(-1);
    if (edit->text() != text) {
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
}

}  // namespace

void TForm1::WireEntry() {
    using korvex::entry::EnterKeyFilter;
    auto* enterKeys = new EnterKeyFilter(this);
    auto watch = [this, enterKeys](QWidget* control, void (TForm1::*handler)(QObject*, char&)) {
        enterKeys->Watch(control, [this, control, handler] {
            Guarded([&] {
                char key = kEnter;
                (this->*handler)(control, key);
            });
        });
    };
    watch(combo_CALL, &TForm1::combo_CALLKeyPress);
    watch(combo_Freq, &TForm1::combo_FreqKeyPress);
    watch(combo_OperationMode, &TForm1::combo_OperationModeKeyPress);
    watch(combo_MODE, &TForm1::combo_MODEKeyPress);
    watch(combo_QTH, &TForm1::combo_QTHKeyPress);
    watch(combo_Comments, &TForm1::combo_CommentsKeyPress);
    watch(edt_Password, &TForm1::edt_PasswordKeyPress);
    // Outside a dialog a push button ignores Enter; the entry's last step is
    // an Enter on the focused button, which works like a click.
    enterKeys->Watch(Button1, [this] {
        if (Button1->isEnabled()) Button1->click();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Guarded([this] { Button1Click(Button1); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { Guarded([this] { Button3Click(Button3); }); });

    // Upper case in the four history fields, whether typed or pasted.
    for (QComboBox* field : HistoryFields()) {
        field->setValidator(new korvex::entry::UpperAsciiValidator(field));
    }

    // The frequency's change: the operator edits the text or picks a history
    // item that changes it. The program sets the text with the signals
    // blocked. Not `activated`: the combo box raises that by itself when its
    // edit part loses the focus (the window deactivated included) while
    // showing a history item's text, and that is no change of the frequency.
    connect(combo_Freq, &QComboBox::editTextChanged, this,
            [this] { Guarded([this] { combo_FreqChange(combo_Freq); }); });
    // The lists' change: the program sets their index through
    // SetItemIndexQuietly, with the signals blocked.
    connect(combo_OperationMode, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { combo_OperationModeChange(combo_OperationMode); }); });
    connect(combo_MODE, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { combo_MODEChange(combo_MODE); }); });
    // The password's change runs on every change, the program's included.
    connect(edt_Password, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edt_PasswordChange(edt_Password); }); });
}

// ---- Key handlers: act on Enter only, never change the key ----

void TForm1::combo_CALLKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    const std::string call = FieldText(combo_CALL);
    if (!korvex::entry::CallSignAccepted(call)) {
        SetFieldState(combo_CALL, FieldState::NotConfirmed);
        return;
    }
    SetItemIndexQuietly(combo_OperationMode, korvex::entry::OperatingStyleFromCallSign(call));
    AddToHistory(combo_CALL);
    combo_Freq->setFocus(Qt::TabFocusReason);
    SetFieldState(combo_CALL, FieldState::Confirmed);
}

void TForm1::combo_FreqKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    if (korvex::entry::FrequencyInBand(FieldText(combo_Freq))) {
        SetFieldState(combo_Freq, FieldState::Confirmed);
        AddToHistory(combo_Freq);
        combo_OperationMode->setFocus(Qt::TabFocusReason);
    } else {
        SetFieldState(combo_Freq, FieldState::NotConfirmed);
    }
    if (!HoldsFocus(combo_Freq)) return;
    hamlogApplied = false;
    if (combo_MODE->currentIndex() == korvex::entry::kModeCw &&
        !korvex::entry::HasCwDecimal(FieldText(combo_Freq))) {
        SetFieldState(combo_Freq, FieldState::NotConfirmed);
        services().showConfirmBox(QString::fromUtf8(kCwAdviceText), QPoint(x() + 200, y() + 200));
    }
}

void TForm1::combo_OperationModeKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    if (korvex::entry::ListChoiceAccepted(combo_OperationMode->currentIndex())) {
        SetFieldState(combo_OperationMode, FieldState::Confirmed);
        combo_MODE->setFocus(Qt::TabFocusReason);
    } else {
        SetFieldState(combo_OperationMode, FieldState::NotConfirmed);
    }
}

void TForm1::combo_MODEKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    if (korvex::entry::ListChoiceAccepted(combo_MODE->currentIndex())) {
        SetFieldState(combo_MODE, FieldState::Confirmed);
        combo_QTH->setFocus(Qt::TabFocusReason);
    } else {
        SetFieldState(combo_MODE, FieldState::NotConfirmed);
    }
    if (HoldsFocus(combo_MODE)) hamlogApplied = false;
}

void TForm1::combo_QTHKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    if (korvex::entry::QthAccepted(FieldText(combo_QTH))) {
        AddToHistory(combo_QTH);
        SetFieldState(combo_QTH, FieldState::Confirmed);
        combo_Comments->setFocus(Qt::TabFocusReason);
    } else {
        SetFieldState(combo_QTH, FieldState::NotConfirmed);
    }
}

void TForm1::combo_CommentsKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    AddToHistory(combo_Comments);
    SetFieldState(combo_Comments, FieldState::Confirmed);
    edt_Password->setFocus(Qt::TabFocusReason);
}

void TForm1::edt_PasswordKeyPress(QObject*, char& Key) {
    if (Key != kEnter) return;
    if (korvex::entry::PasswordAccepted(FieldText(edt_Password))) {
        SetFieldState(edt_Password, FieldState::Confirmed);
        Button1->setFocus(Qt::TabFocusReason);
        SetButton1Bold(true);
    } else {
        SetFieldState(edt_Password, FieldState::NotConfirmed);
    }
}

// ---- Change handlers ----

void TForm1::combo_FreqChange(QObject*) {
    if (HoldsFocus(combo_Freq)) hamlogApplied = false;
}

void TForm1::combo_OperationModeChange(QObject*) {
    SetFieldState(combo_OperationMode, korvex::entry::ListChoiceAccepted(combo_OperationMode->currentIndex())
                                           ? FieldState::Confirmed
                                           : FieldState::NotConfirmed);
}

void TForm1::combo_MODEChange(QObject*) {
    SetFieldState(combo_MODE, korvex::entry::ListChoiceAccepted(combo_MODE->currentIndex())
                                  ? FieldState::Confirmed
                                  : FieldState::NotConfirmed);
    if (HoldsFocus(combo_MODE)) hamlogApplied = false;
}

void TForm1::edt_PasswordChange(QObject*) {
    if (korvex::text::Trim(FieldText(edt_Password)).empty())
        SetFieldState(edt_Password, FieldState::NotConfirmed);
}

// ---- Histories ----

void TForm1::AddToHistory(QComboBox* field) {
    const auto text = korvex::entry::PlanRecord(HistoryItems(field), FieldText(field));
    if (!text) return;
    ChangeListKeepingText(field, [&] {
        field->insertItem(0, ToQString(korvex::text::UpperAscii(*text)));
        while (field->count() > static_cast<int>(korvex::entry::kHistoryLimit))
            field->removeItem(field->count() - 1);
    });
}

std::array<QWidget*, 7> TForm1::EntryFields() const {
    return {combo_CALL, combo_Freq, combo_OperationMode, combo_MODE, combo_QTH, combo_Comments, edt_Password};
}

std::array<QComboBox*, 4> TForm1::HistoryFields() const {
    return {combo_CALL, combo_Freq, combo_QTH, combo_Comments};
}

std::vector<std::string> TForm1::HistoryItems(const QComboBox* field) const {
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(field->count()));
    for (int i = 0; i < field->count(); ++i) items.push_back(ToCp932(field->itemText(i)));
    return items;
}

void TForm1::AppendToHistory(QComboBox* field, const std::string& itemCp932) {
    const std::string item = korvex::text::UpperAscii(itemCp932);
    const auto at = korvex::entry::SortedPosition(HistoryItems(field), item);
    ChangeListKeepingText(field, [&] { field->insertItem(static_cast<int>(at), ToQString(item)); });
}

// ---- Field operations used by every subsystem ----

void TForm1::SetFieldState(QWidget* field, FieldState state) {
    // Base colours an edit part and a line edit, Button a drop-down list's
    // face (the Fusion style draws it like a button).
    const QColor colour = QColor::fromRgb(korvex::entry::ColorOf(state));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    field->setPalette(palette);
}

FieldState TForm1::FieldStateOf(const QWidget* field) const {
    return field->palette().color(QPalette::Base).rgb() == QColor::fromRgb(korvex::entry::clLime).rgb()
               ? FieldState::Confirmed
               : FieldState::NotConfirmed;
}

std::string TForm1::FieldText(const QWidget* field) const {
    if (const auto* combo = qobject_cast<const QComboBox*>(field)) return ToCp932(combo->currentText());
    if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return ToCp932(edit->text());
    return {};
}

void TForm1::SetFieldText(QWidget* field, const std::string& textCp932) {
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->isEditable()) {
        // The history fields hold upper-case text, also when the program sets it.
        const QSignalBlocker blockField(combo);
        const QSignalBlocker blockEdit(combo->lineEdit());
        combo->setEditText(ToQString(korvex::text::UpperAscii(textCp932)));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        // The password's change handler runs for the program's changes too
        // (emptying it turns the field not confirmed).
        edit->setText(ToQString(textCp932));
    }
}

void TForm1::SetItemIndexQuietly(QComboBox* list, int index) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void TForm1::SetButton1Bold(bool bold) {
    QFont font = Button1->font();
    font.setBold(bold);
    Button1->setFont(font);
}

bool TForm1::HoldsFocus(const QWidget* field) const {
    // The window's own focus widget: the one that has the input focus while
    // the window is active, and gets it back when the window is activated.
    const QWidget* focused = window()->focusWidget();
    if (focused == nullptr) return false;
    if (focused == field || field->isAncestorOf(focused)) return true;
    // An open list of a combo box counts as the combo box's focus.
    if (const auto* combo = qobject_cast<const QComboBox*>(field)) {
        const QWidget* popup = combo->view()->window();
        const QWidget* active = QApplication::focusWidget();
        return popup->isVisible() && active != nullptr && (active == popup || popup->isAncestorOf(active));
    }
    return false;
}
