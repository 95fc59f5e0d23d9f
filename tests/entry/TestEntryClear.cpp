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

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "platform/KeyState.h"
#include "support/ClearKeyRows.h"
#include "support/ComboItems.h"
#include "support/HeldKeys.h"
#include "support/MainWindowFixture.h"

using korvex::entry::FieldState;

namespace {

using korvex::testing::HeldKeys;
using korvex::testing::ItemsOf;

}  // namespace

// Every test function, and every data row of clear(), gets a new main window from init() with a
// filled and confirmed entry, and cleanup() destroys it again. The tests then press the Clear
// button and look at the fields, the panel's state and the focus.
class TestEntryClear : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private:
    // Replaced in each init(), which also deletes the folder of the test before. By then cleanup()
    // has destroyed the window that used it.
    std::unique_ptr<QTemporaryDir> folder_;
    // Shared with the window's services, so a test can change the held keys after the window has
    // been built.
    std::shared_ptr<HeldKeys> keys_;

    // Typed as QWidget because the password is a line edit while the others are combo boxes.
    QList<QWidget*> EntryFields() {
        return {ui().callField, ui().frequencyField, ui().styleField,   ui().modeField,
                ui().qthField,  ui().commentField,   ui().passwordField};
    }
    // The combo boxes whose items are earlier entries. Style and mode are left out: their items
    // are fixed choices, and clearing puts them back to index 0 instead of emptying them.
    QList<QComboBox*> Histories() {
        return {ui().callField, ui().frequencyField, ui().qthField, ui().commentField};
    }

    // The command as the operator gives it: a click on the button.
    void Clear() { QTest::mouseClick(ui().clearButton, Qt::LeftButton); }

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Set before the window is created, so that lookups of these folders end up in the
        // temporary folder and not in the user's own.
        qputenv("XDG_DATA_HOME", (folder_->path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_->path() + QStringLiteral("/config")).toLocal8Bit());
        keys_ = std::make_shared<HeldKeys>();
        korvex::platform::AppContext context;
        context.executablePath = (folder_->path() + QStringLiteral("/korvex")).toStdString();
        context.arguments = {context.executablePath};
        korvex::platform::WindowServices services;
        services.keyState = keys_;
        services.showConfirmBox = [](const QString&, QPoint) {};
        // QFAIL marks the running test as failed but returns from this lambda alone, so the test
        // goes on after it.
        services.showErrorBox = [](const QString& message) { QFAIL(qPrintable(message)); };
        CreateMainWindow(context, services);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        // Qt reports a focus widget only while one of the program's windows is active, so the
        // focus checks depend on this wait.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        // A filled, confirmed entry after a logged QSO was applied.
        for (QComboBox* history : Histories())
            history->addItems({QStringLiteral("B1"), QStringLiteral("A1")});
        panel().setFieldText(ui().callField, "JA1ABC");
        panel().setFieldText(ui().frequencyField, "7024.5");
        // Style and mode get indexes other than 0, because 0 is what clear() expects afterwards
        // and an untouched field must not pass.
        panel().setItemIndexQuietly(ui().styleField, 5);
        panel().setItemIndexQuietly(ui().modeField, 2);
        panel().setFieldText(ui().qthField, "TOKYO");
        panel().setFieldText(ui().commentField, "CQ");
        panel().setFieldText(ui().passwordField, "pw");
        for (QWidget* field : EntryFields()) panel().setFieldState(field, FieldState::Confirmed);
        ui().remarks2Choice->setChecked(true);
        panel().setPostButtonBold(true);
        panel().setHamlogOrigin({true, "7.0245", "CW"});
        // Puts the focus away from the call field, so that finding it there later shows that Clear
        // moved it.
        ui().postButton->setFocus();
    }

    void cleanup() { form_.reset(); }

    void clear_data() { korvex::testing::AddClearKeyRows(); }

    void clear() {
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(bool, historiesEmptied);
        // The simulated click carries no modifiers of its own. Shift and Ctrl reach the command
        // through this shared object, which must be set before the click.
        keys_->shift = shift;
        keys_->ctrl = ctrl;

        Clear();

        QVERIFY(!panel().hamlogApplied());
        for (QComboBox* text : Histories()) QCOMPARE(text->currentText(), QString());
        QCOMPARE(ui().styleField->currentIndex(), 0);
        QCOMPARE(ui().styleField->currentText(), QString::fromUtf8("選択なし"));
        QCOMPARE(ui().modeField->currentIndex(), 0);
        QCOMPARE(ui().modeField->currentText(), QString::fromUtf8("選択してください"));
        // The password is among these fields: it loses its confirmation and turns yellow like the
        // rest, although its text is kept.
        for (QWidget* field : EntryFields()) {
            QCOMPARE(panel().fieldStateOf(field), FieldState::NotConfirmed);
            QCOMPARE(field->palette().color(QPalette::Base), QColor(255, 255, 0));
        }
        QCOMPARE(ui().passwordField->text(), QStringLiteral("pw"));  // the password stays
        QVERIFY(ui().remarks2Choice->isChecked());                   // so does the remarks choice
        QVERIFY(!ui().postButton->font().bold());
        QVERIFY(panel().holdsFocus(ui().callField));
        QCOMPARE(QApplication::focusWidget(), ui().callField);
        // The items are checked apart from the current text: when the histories are kept, the text
        // is empty while B1 and A1 remain in the list, in that order.
        for (QComboBox* history : Histories()) {
            QCOMPARE(ItemsOf(history), historiesEmptied
                                           ? QStringList()
                                           : QStringList({QStringLiteral("B1"), QStringLiteral("A1")}));
        }
    }

    // The password's Enter confirms it again and makes the post button bold.
    void thePasswordCanBeConfirmedAgain() {
        // Clear leaves the text "pw" in place, so Enter confirms it without any new typing. The
        // post button was made bold in init() and lost that through Clear, so bold here comes from
        // the Enter key.
        Clear();
        ui().passwordField->setFocus();
        QTest::keyClick(ui().passwordField, Qt::Key_Return);
        QCOMPARE(panel().fieldStateOf(ui().passwordField), FieldState::Confirmed);
        QVERIFY(ui().postButton->font().bold());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestEntryClear test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestEntryClear.moc"
