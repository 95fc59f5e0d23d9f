// Button3Click, the Clear command: readies the entry for the next spot. The
// password stays (only its state changes), and so does the remarks choice.
// With Shift and Ctrl held, the four drop-down histories are emptied too.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/KeyState.h"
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
    for (QWidget* field : {static_cast<QWidget*>(combo_CALL), static_cast<QWidget*>(combo_Freq),
                           static_cast<QWidget*>(combo_OperationMode), static_cast<QWidget*>(combo_MODE),
                           static_cast<QWidget*>(combo_QTH), static_cast<QWidget*>(combo_Comments),
                           static_cast<QWidget*>(edt_Password)}) {
        SetFieldState(field, FieldState::NotConfirmed);
    }
    SetButton1Bold(false);
    if (services().keyState->ShiftAndCtrlDown()) {
        for (QComboBox* history : {combo_CALL, combo_Freq, combo_QTH, combo_Comments}) {
            const QSignalBlocker blockField(history);
            const QSignalBlocker blockEdit(history->lineEdit());
            history->clear();
        }
    }
    combo_CALL->setFocus();
}
