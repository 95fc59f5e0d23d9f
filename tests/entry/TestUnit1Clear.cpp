// The Clear command in the real main window, with every combination of
// Shift and Ctrl held.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/KeyState.h"
#include "app/Unit1.h"
#include "support/ComboItems.h"
#include "support/HeldKeys.h"

using korvex::entry::FieldState;

namespace {

using korvex::testing::HeldKeys;
using korvex::testing::ItemsOf;

}  // namespace

// Each test, and each data row of clear(), gets a fresh main window from init(), filled so that
// every later check sees a change. keys_ is shared with the window's services, so a test sets the
// held keys after the window exists and before it calls Clear(). The tests then read the result
// from the window's own fields, and cleanup() destroys the window.
class TestUnit1Clear : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<HeldKeys> keys_;
    // Declared last, so it is destroyed before the key state and the folder it was built on.
    std::unique_ptr<TForm1> form_;

    QList<QWidget*> EntryFields() const {
        return {form_->combo_CALL, form_->combo_Freq,     form_->combo_OperationMode, form_->combo_MODE,
                form_->combo_QTH,  form_->combo_Comments, form_->edt_Password};
    }
    // The four fields whose drop-down items Clear may empty. The two mode lists are left out, as
    // their items are fixed choices and Clear only moves them to index 0.
    QList<QComboBox*> Histories() const {
        return {form_->combo_CALL, form_->combo_Freq, form_->combo_QTH, form_->combo_Comments};
    }

    // The command as the operator gives it: a click on the button.
    void Clear() { QTest::mouseClick(form_->Button3, Qt::LeftButton); }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Set before the window is built, so that paths resolved through these variables fall
        // inside the temporary folder and not in the user's own settings.
        qputenv("XDG_DATA_HOME", (folder_->path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_->path() + QStringLiteral("/config")).toLocal8Bit());
        keys_ = std::make_shared<HeldKeys>();
        korvex::platform::AppContext context;
        context.executablePath = (folder_->path() + QStringLiteral("/korvex")).toStdString();
        context.arguments = {context.executablePath};
        TForm1::Services services;
        services.keyState = keys_;
        // Does nothing, so no dialog can wait for an answer during the test.
        services.showConfirmBox = [](const QString&, QPoint) {};
        // An error box counts as a test failure. QFAIL returns only from this lambda, so the
        // window's code goes on running after it.
        services.showErrorBox = [](const QString& message) { QFAIL(qPrintable(message)); };
        form_ = std::make_unique<TForm1>(context, services);
        Form1 = form_.get();
        form_->show();
        QApplication::setActiveWindow(form_.get());
        // QApplication::focusWidget() gives null while no window is active, so the focus check in
        // clear() depends on this wait.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        // A filled, confirmed entry after a logged QSO was applied.
        for (QComboBox* history : Histories())
            history->addItems({QStringLiteral("B1"), QStringLiteral("A1")});
        form_->SetFieldText(form_->combo_CALL, "JA1ABC");
        form_->SetFieldText(form_->combo_Freq, "7024.5");
        // Both indexes differ from 0, so finding 0 after Clear proves a reset.
        form_->SetItemIndexQuietly(form_->combo_OperationMode, 5);
        form_->SetItemIndexQuietly(form_->combo_MODE, 2);
        form_->SetFieldText(form_->combo_QTH, "TOKYO");
        form_->SetFieldText(form_->combo_Comments, "CQ");
        form_->SetFieldText(form_->edt_Password, "pw");
        for (QWidget* field : EntryFields()) form_->SetFieldState(field, FieldState::Confirmed);
        form_->radio_Rmk2->setChecked(true);
        form_->SetButton1Bold(true);
        form_->hamlogApplied = true;
        form_->hamlogFreqText = "7.0245";
        form_->hamlogModeText = "CW";
        // Focus starts away from combo_CALL, so finding it there later shows that it moved.
        form_->Button1->setFocus();
    }

    void cleanup() {
        // The global pointer is cleared first, so it never points to a destroyed window.
        Form1 = nullptr;
        form_.reset();
    }

    void clear_data() {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("historiesEmptied");
        QTest::newRow("no key") << false << false << false;
        QTest::newRow("Shift alone") << true << false << false;
        QTest::newRow("Ctrl alone") << false << true << false;
        // The only row that empties the histories: either key alone must behave like no key.
        QTest::newRow("Shift and Ctrl") << true << true << true;
    }

    void clear() {
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(bool, historiesEmptied);
        keys_->shift = shift;
        keys_->ctrl = ctrl;

        Clear();

        QVERIFY(!form_->hamlogApplied);
        // The typed text goes in every row, even where the items B1 and A1 stay in the list.
        for (QComboBox* text : Histories()) QCOMPARE(text->currentText(), QString());
        QCOMPARE(form_->combo_OperationMode->currentIndex(), 0);
        QCOMPARE(form_->combo_OperationMode->currentText(), QString::fromUtf8("選択なし"));
        QCOMPARE(form_->combo_MODE->currentIndex(), 0);
        QCOMPARE(form_->combo_MODE->currentText(), QString::fromUtf8("選択してください"));
        // Includes the password, which loses its confirmation and turns yellow although its text
        // is kept.
        for (QWidget* field : EntryFields()) {
            QCOMPARE(form_->FieldStateOf(field), FieldState::NotConfirmed);
            QCOMPARE(field->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        QCOMPARE(form_->edt_Password->text(), QStringLiteral("pw"));  // the password stays
        QVERIFY(form_->radio_Rmk2->isChecked());                      // so does the remarks choice
        QVERIFY(!form_->Button1->font().bold());
        QVERIFY(form_->HoldsFocus(form_->combo_CALL));
        QCOMPARE(QApplication::focusWidget(), form_->combo_CALL);
        for (QComboBox* history : Histories()) {
            QCOMPARE(ItemsOf(history), historiesEmptied
                                           ? QStringList()
                                           : QStringList({QStringLiteral("B1"), QStringLiteral("A1")}));
        }
    }

    // The password's Enter confirms it again and makes Button1 bold.
    void thePasswordCanBeConfirmedAgain() {
        Clear();
        // Clear leaves the focus on combo_CALL, so it is moved here before Enter is pressed.
        form_->edt_Password->setFocus();
        QTest::keyClick(form_->edt_Password, Qt::Key_Return);
        QCOMPARE(form_->FieldStateOf(form_->edt_Password), FieldState::Confirmed);
        QVERIFY(form_->Button1->font().bold());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestUnit1Clear test;
    // qExec returns the number of failed tests, so the process exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "TestUnit1Clear.moc"
