// The rig button in the real main window against a real rigctld with
// Hamlib's dummy rig: a click takes the radio's frequency and mode into the
// entry and confirms them as Enter would.
#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/LocalRigctld.h"
#include "rig/RigButton.h"
#include "support/ComboItems.h"
#include "support/RigWindowFixture.h"
#include "support/WindowControls.h"

using korvex::entry::FieldState;

class TestRadioReading : public korvex::testing::RigWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<korvex::testing::LocalRigctld> rigctld_;
    QColor Colour(QWidget* field) { return field->palette().color(QPalette::Base); }

    // A real click, then the event loop until the reading has been taken.
    void ClickRigButton() {
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!button().IsReading(), 5000);
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
        rigctld_ = std::make_unique<korvex::testing::LocalRigctld>();
    }

    void init() {
        confirmBoxes_.clear();
        rigMessages_.clear();
        CreateRigWindow(folder_.path());
        button().SetRigSettings({true, 2, rigctld_->address(), 0});
        QVERIFY(ShowActive());
    }

    void cleanup() {
        QVERIFY(rigMessages_.isEmpty());
        form_.reset();
    }

    void buttonInPlaceAfterTheModeField() {
        QCOMPARE(button().parentWidget(), ui().entryPanel);
        QCOMPARE(button().geometry(), QRect(441, 50, 33, 20));
        QCOMPARE(button().text(), QString::fromUtf8("リグ"));
        QVERIFY(button().isVisible());
        QVERIFY(!ui().hamlogAnswerMemo->isVisible());
        ui().modeField->setFocus();
        QTest::keyClick(ui().modeField, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &button());
        // The spot list's button beside it, then the QTH field.
        QTest::keyClick(&button(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("spotListButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui().qthField);
    }

    void readingFillsAndConfirmsFrequencyAndMode_data() {
        QTest::addColumn<qlonglong>("hz");
        QTest::addColumn<QString>("rigMode");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("mode");
        QTest::newRow("USB on 20 m") << 14200000LL << "USB" << 0 << "14200.0"
                                     << "SSB";
        QTest::newRow("CW to 0.1 kHz: no CW advice") << 7024500LL << "CW" << 0 << "7024.5"
                                                     << "CW";
        QTest::newRow("data mode keeps the mode") << 7041000LL << "PKTUSB" << 3 << "7041.0"
                                                  << "FM";
        QTest::newRow("FM on 70 cm") << 430050000LL << "FM" << 2 << "430050.0"
                                     << "FM";
    }

    void readingFillsAndConfirmsFrequencyAndMode() {
        QFETCH(qlonglong, hz);
        QFETCH(QString, rigMode);
        QFETCH(int, modeBefore);
        QFETCH(QString, frequency);
        QFETCH(QString, mode);
        rigctld_->Tune(hz, rigMode.toStdString());
        panel().setItemIndexQuietly(ui().modeField, modeBefore);
        panel().setHamlogOrigin({true, "7.0000", "SSB"});
        // The call sign is already confirmed; the operator is in the QTH.
        panel().setFieldText(ui().callField, "JA1ABC");
        panel().setFieldState(ui().callField, FieldState::Confirmed);
        ui().qthField->setFocus();

        ClickRigButton();

        QCOMPARE(ui().frequencyField->currentText(), frequency);
        QCOMPARE(ui().modeField->currentText(), mode);
        QCOMPARE(Colour(ui().frequencyField), QColor(0, 255, 0));
        QCOMPARE(Colour(ui().modeField), QColor(0, 255, 0));
        QCOMPARE(korvex::testing::ItemsOf(ui().frequencyField), QStringList{frequency});
        QVERIFY(confirmBoxes_.isEmpty());
        QVERIFY(!panel().hamlogApplied());
        // The operating style is the first field left to confirm.
        QCOMPARE(QApplication::focusWidget(), ui().styleField);
    }

    void focusStaysWhenEverythingIsConfirmed() {
        rigctld_->Tune(21025000, "CW");
        for (QWidget* field : panel().entryFields()) panel().setFieldState(field, FieldState::Confirmed);
        ui().commentField->setFocus();
        ClickRigButton();
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("21025.0"));
        QCOMPARE(QApplication::focusWidget(), ui().commentField);
    }

    void aFailedReadChangesNothing() {
        button().SetRigSettings(
            {true, 2, "127.0.0.1:" + std::to_string(korvex::testing::FreeLocalPort()), 0});
        panel().setFieldText(ui().frequencyField, "7024.5");
        ClickRigButton();
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7024.5"));
        QCOMPARE(Colour(ui().frequencyField), QColor(255, 255, 0));
        QCOMPARE(rigMessages_.size(), 1);
        rigMessages_.clear();
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestRadioReading test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestRadioReading.moc"
