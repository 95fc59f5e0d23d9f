// The radio through FLRig in the real main window: the operator chooses
// FLRig in the rig dialog, gives its address, tests it there, and a click on
// "リグ" takes the frequency and mode into the entry, confirmed as Enter
// would. The FLRig is the real one serving a simulated TS-2000 tuned to
// 7024.5 kHz CW-R: on Linux the test starts it itself; the Windows program's
// test (under Wine) reads the one that scripts/run-wine-tests.sh started on
// the Linux side (KORVEX_TEST_FLRIG, host:port), over the loopback.
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/RigButton.h"
#include "rig/RigSetupDialog.h"
#include "support/RigWindowFixture.h"
#include "support/WindowControls.h"
#ifndef _WIN32
#include "rig/LocalFlrig.h"
#endif

class TestFlrigReading : public korvex::testing::RigWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
#ifndef _WIN32
    std::unique_ptr<korvex::testing::LocalFlrig> flrig_;
#endif
    QString address_;

    // Right-click on "リグ", and in the dialog: FLRig at `address`, the test,
    // OK. Gives what the test showed.
    QString ChooseFlrig(const QString& address) {
        QString shown;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<korvex::rig::RigSetupDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            const auto close = qScopeGuard([dialog] {
                if (dialog->isVisible()) dialog->reject();
            });
            auto* flrig = dialog->findChild<QRadioButton*>(QStringLiteral("flrigSource"));
            QVERIFY(flrig != nullptr && flrig->isVisibleTo(dialog));
            QTest::mouseClick(flrig, Qt::LeftButton);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("flrigAddressEdit"));
            QVERIFY(edit->isEnabled());
            edit->setText(address);
            auto* test = dialog->findChild<QPushButton*>(QStringLiteral("testButton"));
            QVERIFY(test->isEnabled());
            QTest::mouseClick(test, Qt::LeftButton);
            auto* result = dialog->findChild<QLabel*>(QStringLiteral("testResult"));
            QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), 5000);
            shown = result->text();
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2));
        QApplication::sendEvent(&button(), &menu);
        return shown;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
#ifdef _WIN32
        address_ = qEnvironmentVariable("KORVEX_TEST_FLRIG");
        QVERIFY2(!address_.isEmpty(),
                 "KORVEX_TEST_FLRIG names no FLRig (run through scripts/run-wine-tests.sh)");
#else
        qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
        flrig_ = std::make_unique<korvex::testing::LocalFlrig>();
        flrig_->Tune(7024500, '7', "CW-R");
        address_ = QString::fromStdString(flrig_->address());
#endif
    }

    void init() {
        rigMessages_.clear();
        CreateRigWindow(folder_.path());
        QVERIFY(ShowExposed());
    }

    void cleanup() { form_.reset(); }

    void theDialogsFlrigChoiceReadsTheRadio() {
        QCOMPARE(ChooseFlrig(address_), QString::fromUtf8("7024.5 kHz / CW (CWR)"));
        QCOMPARE(button().rigSettings().source, korvex::rig::RigSource::Flrig);
        QCOMPARE(QString::fromStdString(button().rigSettings().flrigAddress), address_);

        ClickAndExpectConfirmed(QStringLiteral("7024.5"), QStringLiteral("CW"), 5000);
        QVERIFY(rigMessages_.isEmpty());
    }

    void aFlrigThatIsNotThereIsSaid() {
        QTcpServer closed;  // a port that was free a moment ago
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        korvex::rig::RigSettings settings;
        settings.configured = true;
        settings.source = korvex::rig::RigSource::Flrig;
        settings.flrigAddress = address.toStdString();
        button().SetRigSettings(settings);
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rigMessages_.size(), 1, 5000);
        QVERIFY2(
            rigMessages_.first().startsWith(QString::fromUtf8("リグに接続できません。\nFLRig: ") + address),
            qPrintable(rigMessages_.first()));
        QCOMPARE(ui().frequencyField->currentText(), QString());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestFlrigReading test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestFlrigReading.moc"
