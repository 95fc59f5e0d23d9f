#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "app/QtText.h"
#include "app/Unit1.h"

// Placeholder until the entry handlers land.
void TForm1::WireEntry() {}
void TForm1::combo_CALLKeyPress(QObject*, char&) {}
void TForm1::combo_FreqKeyPress(QObject*, char&) {}
void TForm1::combo_OperationModeKeyPress(QObject*, char&) {}
void TForm1::combo_MODEKeyPress(QObject*, char&) {}
void TForm1::combo_QTHKeyPress(QObject*, char&) {}
void TForm1::combo_CommentsKeyPress(QObject*, char&) {}
void TForm1::edt_PasswordKeyPress(QObject*, char&) {}
void TForm1::combo_FreqChange(QObject*) {}
void TForm1::combo_OperationModeChange(QObject*) {}
void TForm1::combo_MODEChange(QObject*) {}
void TForm1::edt_PasswordChange(QObject*) {}
void TForm1::AddToHistory(QComboBox*) {}
void TForm1::AppendToHistory(QComboBox*, const std::string&) {}
void TForm1::SetFieldState(QWidget* field, korvex::entry::FieldState state) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(korvex::entry::ColorOf(state)));
    field->setPalette(palette);
}
korvex::entry::FieldState TForm1::FieldStateOf(const QWidget* field) const {
    return field->palette().color(QPalette::Base).rgb() == QColor::fromRgb(korvex::entry::clLime).rgb()
               ? korvex::entry::FieldState::Confirmed
               : korvex::entry::FieldState::NotConfirmed;
}
std::string TForm1::FieldText(const QWidget*) const { return {}; }
void TForm1::SetFieldText(QWidget*, const std::string&) {}
void TForm1::SetItemIndexQuietly(QComboBox*, int) {}
void TForm1::SetButton1Bold(bool) {}
bool TForm1::HoldsFocus(const QWidget*) const { return false; }
