// The Clear command in the Windows program with the keyboard's own state:
// the thread's key state (what GetKeyState reads) is set as the keyboard
// would set it, and the window asks the platform, not a test's stand-in.
#include <windows.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "support/ClearKeyRows.h"
#include "support/ComboItems.h"
#include "support/MainWindowFixture.h"

namespace {

// Shift and Ctrl as the thread's keyboard state holds them.
void HoldKeys(bool shift, bool ctrl) {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = keys[VK_LCONTROL] = ctrl ? 0x80 : 0;
    QVERIFY(SetKeyboardState(keys));
}

}  // namespace

class TestEntryClearWin : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        korvex::platform::WindowServices services = korvex::testing::RecordingServices(confirmBoxes_);
        services.keyState.reset();  // the platform's own
        CreateMainWindow(korvex::testing::ProgramIn(folder_.path()), services);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        for (QComboBox* history : {ui().callField, ui().frequencyField, ui().qthField, ui().commentField})
            history->addItems({QStringLiteral("B1"), QStringLiteral("A1")});
        panel().setFieldText(ui().callField, "JA1ABC");
    }

    void cleanup() {
        HoldKeys(false, false);
        form_.reset();
    }

    void clear_data() { korvex::testing::AddClearKeyRows(); }

    void clear() {
        QFETCH(bool, shift);
        QFETCH(bool, ctrl);
        QFETCH(bool, historiesEmptied);
        HoldKeys(shift, ctrl);
        // A click, not a key: the modifiers reach the window only through
        // the keyboard's state.
        ui().clearButton->click();
        QCOMPARE(ui().callField->currentText(), QString());
        for (QComboBox* history : {ui().callField, ui().frequencyField, ui().qthField, ui().commentField}) {
            QCOMPARE(
                korvex::testing::ItemsOf(history),
                historiesEmptied ? QStringList() : QStringList({QStringLiteral("B1"), QStringLiteral("A1")}));
        }
    }

private:
    QTemporaryDir folder_;
    QStringList confirmBoxes_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestEntryClearWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestEntryClearWin.moc"
