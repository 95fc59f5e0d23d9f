// The base of the window tests of the rig button: the real main window, its
// rig button's messages kept in rigMessages_ instead of shown in a box.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>

#include "entry/EntryPanel.h"
#include "rig/RigButton.h"
#include "support/MainWindowFixture.h"

namespace korvex::testing {

class RigWindowFixture : public MainWindowFixture {
protected:
    // The window of the program started from `folder`; the lists are left as
    // they are, for the test to clear where it starts.
    void CreateRigWindow(const QString& folder) {
        CreateMainWindow(ProgramIn(folder), RecordingServices(confirmBoxes_));
        button().SetMessageHook([this](QWidget*, const QString& message) { rigMessages_ << message; });
    }

    // The window shown: true once it is on the screen.
    bool ShowExposed() {
        form().show();
        return QTest::qWaitForWindowExposed(&form());
    }

    // The window shown and made the active one (for tests that type into it):
    // true once it is.
    bool ShowActive() {
        form().show();
        QApplication::setActiveWindow(&form());
        return QTest::qWaitForWindowActive(&form());
    }

    rig::RigButton& button() const { return form().rigButton(); }

    // A click on the rig button, then the entry: `frequency` and `mode` taken
    // within `timeoutMs`, both confirmed as Enter would confirm them.
    void ClickAndExpectConfirmed(const QString& frequency, const QString& mode, int timeoutMs) {
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ui().frequencyField->currentText(), frequency, timeoutMs);
        QCOMPARE(ui().modeField->currentText(), mode);
        QCOMPARE(panel().fieldStateOf(ui().frequencyField), entry::FieldState::Confirmed);
        QCOMPARE(panel().fieldStateOf(ui().modeField), entry::FieldState::Confirmed);
    }

    QStringList confirmBoxes_;
    QStringList rigMessages_;
};

}  // namespace korvex::testing
