// The Windows program's Hamlog link, in its own process through the window
// messages: the reference list filled from a Hamlog stand-in
// (korvex-hamlog-peer) running in the same session, and a row taken over
// into the entry.
#include <windows.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "PeerDataFile.h"
#include "PeerProcess.h"
#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/MainWindowFixture.h"
#include "text/QtText.h"

using korvex::text::ToQString;

class TestHamlogInProcessWin : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<korvex::tools::PeerProcess> peer_;
    QStringList confirmBoxes_;

    // Valid only while form_ exists, that is, from initTestCase to cleanupTestCase.
    korvex::hamlog::ReferenceListWindow& list() const { return form_->referenceList(); }
    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < list().RowCount(); ++i) captions << ToQString(list().rowCaption(i));
        return captions;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const std::string scratch = korvex::tools::MakeScratchFolder();
        // No separator is added, so the scratch folder's name has to end with one.
        const std::string data = scratch + "JA1.txt";
        korvex::tools::WritePeerData(data, "JA1", 12, "□13埼玉県-07,ABC 移動");
        // Started and ready before the window is made, so that its Hamlog window is there when the
        // first query looks for it.
        peer_ = std::make_unique<korvex::tools::PeerProcess>(
            korvex::tools::ProgramFolder() + "korvex-hamlog-peer.exe",
            std::vector<std::string>{"--data", data}, scratch);
        QVERIFY2(peer_->ready(), "the Hamlog stand-in did not start");

        const korvex::platform::AppContext program = korvex::testing::ProgramIn(folder_.path());
        CreateMainWindow(program, korvex::testing::RecordingServices(confirmBoxes_),
                         korvex::hamlog::CreatePlatformHamlogTransport(program.executablePath));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void cleanupTestCase() {
        form_.reset();
        peer_.reset();
    }

    void listFillsFromTheRunningHamlog() {
        QTest::mouseClick(ui().hamlogButton, Qt::LeftButton);
        QVERIFY(list().isVisible());
        // The rows arrive some time after the click, so the count is polled for up to 30 seconds.
        // Twelve rows are the input window, the selection and ten records.
        QTRY_COMPARE_WITH_TIMEOUT(list().RowCount(), 12, 30000);
        QStringList expected{QString::fromUtf8("1-入力"), QString::fromUtf8("1-選択")};
        // Counts from 12 down to 3, the newest ten records.
        for (int k = 12; k > 2; --k) expected << QStringLiteral("1-%1").arg(k);
        QCOMPARE(Captions(), expected);
        QCOMPARE(ToQString(list().rowFields(0)[0]), QStringLiteral("JA1IN"));
        QCOMPARE(list().selectedIndex(), 0);
    }

    void chosenRowIsTakenIntoTheEntry() {
        // Fills the list if this test is run by itself.
        if (list().RowCount() != 12) {
            QTest::mouseClick(ui().hamlogButton, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(list().RowCount(), 12, 30000);
        }
        list().SelectRow(1);  // the QSO selected in Hamlog
        auto* rows = korvex::testing::FindControl<QTableWidget>(list(), "qsoList");
        QTest::keyClick(rows, Qt::Key_Return);

        QTRY_VERIFY(!list().isVisible());
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1SEL"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7012.5"));
        QCOMPARE(ui().modeField->currentText(), QStringLiteral("CW"));
        QCOMPARE(ui().qthField->currentText(), QString::fromUtf8("埼玉県-07"));
        QCOMPARE(ui().commentField->currentText(), QString::fromUtf8("移動"));
        QVERIFY(panel().hamlogApplied());
    }
};

int main(int argc, char** argv) {
    // The application object must exist before any widget is created.
    QApplication app(argc, argv);
    TestHamlogInProcessWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestHamlogInProcessWin.moc"
