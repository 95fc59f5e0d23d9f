// Applying a logged QSO: the selected row of the reference list goes into
// the main window's entry, and the entry is confirmed field by field through
// the fields' own Enter handlers, as the operator would.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <vector>

#include "platform/KeyState.h"
#include "text/QtText.h"
#include "app/Unit1.h"
#include "hamlog/QsoRowMapping.h"
#include "hamlog/Unit2.h"
#include "text/Cp932.h"

using korvex::entry::FieldState;
using korvex::hamlog::RemarksChoice;

namespace {

constexpr char kEnter = 13;

RemarksChoice RemarksChoiceOf(const TForm1& main) {
    if (main.radio_Rmk1->isChecked()) return RemarksChoice::Remarks1;
    if (main.radio_Rmk2->isChecked()) return RemarksChoice::Remarks2;
    return RemarksChoice::None;
}

std::vector<std::string> ItemsOf(const QComboBox* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(korvex::text::ToCp932(list->itemText(i)));
    return items;
}

// A comment that still names an RS reference or a roadside station wants the
// operator's look.
bool CommentWantsReview(std::string_view comment) {
    return korvex::text::Contains(comment, "RS") || korvex::text::Contains(comment, "rs") ||
           korvex::text::Contains(comment, korvex::hamlog::kRoadsideStation);
}

}  // namespace

void TForm2::ApplySelectedQso() {
    TForm1& main = *Form1;
    bool derived = false;

    const int index = SelectedIndex();
    if (index >= 0) {
        const auto values = korvex::hamlog::MapQsoRowToEntry(RowFields(index), RemarksChoiceOf(main),
                                                             ItemsOf(main.combo_MODE));
        // Written as the program's own changes: no change handler runs, so
        // the Hamlog texts below are not cleared by them.
        main.SetFieldText(main.combo_CALL, values.callText);
        main.SetFieldText(main.combo_Freq, values.freqText);
        main.SetItemIndexQuietly(main.combo_MODE, values.modeIndex);
        main.hamlogApplied = true;
        main.hamlogFreqText = values.hamlogFreqText;
        main.hamlogModeText = values.hamlogModeText;
        // The operating style is left to the call sign's Enter handler.
        main.SetFieldText(main.combo_QTH, values.qthText);
        main.SetFieldText(main.combo_Comments, values.commentText);
        derived = values.derived;
    }

    const auto& keys = main.services().keyState;
    if (!(keys && keys->ShiftAndCtrlDown())) hide();

    char key = kEnter;
    main.combo_CALLKeyPress(main.combo_CALL, key);
    main.combo_FreqKeyPress(main.combo_Freq, key);
    main.combo_OperationModeKeyPress(main.combo_OperationMode, key);
    main.combo_MODEKeyPress(main.combo_MODE, key);
    main.combo_QTHKeyPress(main.combo_QTH, key);
    main.combo_CommentsKeyPress(main.combo_Comments, key);

    // A derived QTH, an empty comment or one that still holds a notation is
    // left for the operator to look at.
    const std::string comment = main.FieldText(main.combo_Comments);
    if (comment.empty()) main.SetFieldState(main.combo_Comments, FieldState::NotConfirmed);
    if (derived || CommentWantsReview(comment)) {
        main.SetFieldState(main.combo_Comments, FieldState::NotConfirmed);
        main.SetFieldState(main.combo_QTH, FieldState::NotConfirmed);
    }

    if (!korvex::text::Trim(main.FieldText(main.edt_Password)).empty()) {
        main.edt_PasswordKeyPress(main.edt_Password, key);
        main.Button1Click(nullptr);
    }
}
