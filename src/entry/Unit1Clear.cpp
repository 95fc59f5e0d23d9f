// Button3Click, the Clear command: readies the entry for the next spot. The
// password stays (only its state changes), and so does the remarks choice.
// With Shift and Ctrl held, the four drop-down histories are emptied too.
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/KeyState.h"
#include "app/Unit1.h"

void TForm1::Button3Click(QObject* /*Sender*/) {
    using korvex::entry::FieldState;

    hamlogApplied = false;
    // Changes made by the program: no change handler runs, the states come
    // from the step after.
    SetFieldText(combo_CALL, "");
    SetFieldText(combo_Freq, "");
    SetItemIndexQuietly(combo_OperationMode, 0);
    SetItemIndexQuietly(combo_MODE, 0);
    SetFieldText(combo_QTH, "");
    SetFieldText(combo_Comments, "");
    for (QWidget* field : EntryFields()) {
        SetFieldState(field, FieldState::NotConfirmed);
    }
    SetButton1Bold(false);
    if (services().keyState->ShiftAndCtrlDown()) {
        for (QComboBox* history : HistoryFields()) {
            const QSignalBlocker blockField(history);
            const QSignalBlocker blockEdit(history->lineEdit());
            history->clear();
        }
    }
    combo_CALL->setFocus();
}
