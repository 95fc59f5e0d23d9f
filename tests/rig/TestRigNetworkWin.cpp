// The Windows program's radio: the rig button of the real main window reads
// the radio through rigctld's network protocol (the program's own client, no
// Hamlib), from a rigctld with Hamlib's dummy rig that the test script runs
// on the Linux side (KORVEX_TEST_RIGCTLD, host:port). The test tunes the
// dummy rig through the same protocol.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/RigButton.h"
#include "rig/RigSetupDialog.h"
#include "rig/RigctldNetworkControl.h"
#include "support/RigWindowFixture.h"
#include "support/WindowControls.h"

namespace {

korvex::rig::RigSettings RigctldAt(const std::string& port) {
    korvex::rig::RigSettings settings;
    settings.configured = true;
    settings.port = port;
    return settings;
}

// Sets the dummy rig's frequency and mode ("F <Hz>", "M <mode> <passband>")
// and leaves ("q").
bool Tune(const QString& address, qint64 hz, const QByteArray& mode) {
    QTcpSocket socket;
    socket.connectToHost(address.section(QLatin1Char(':'), 0, 0),
                         address.section(QLatin1Char(':'), 1).toUShort());
    if (!socket.waitForConnected(5000)) return false;
    socket.write("F " + QByteArray::number(hz) + "\nM " + mode + " 0\nq\n");
    // "RPRT 0" for each of the three commands, the leave included.
    QByteArray answers;
    while (answers.count("RPRT 0") < 3 && socket.waitForReadyRead(5000)) answers += socket.readAll();
    return answers.startsWith("RPRT 0\nRPRT 0\n");
}

}  // namespace

class TestRigNetworkWin : public korvex::testing::RigWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString rigctld_;

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        rigctld_ = qEnvironmentVariable("KORVEX_TEST_RIGCTLD");
        QVERIFY2(!rigctld_.isEmpty(),
                 "KORVEX_TEST_RIGCTLD names no rigctld (run through scripts/run-wine-tests.sh)");
    }

    void init() {
        rigMessages_.clear();
        CreateRigWindow(folder_.path());
        QVERIFY(ShowExposed());
    }

    void cleanup() { form_.reset(); }

    void frequencyAndModeComeFromRigctld() {
        QVERIFY(Tune(rigctld_, 7024500, "CW"));
        button().SetRigSettings(RigctldAt(rigctld_.toStdString()));
        ClickAndExpectConfirmed(QStringLiteral("7024.5"), QStringLiteral("CW"), 5000);
        QVERIFY(rigMessages_.isEmpty());
    }

    void nothingListeningIsSaid() {
        QTcpServer closed;  // a port that was free a moment ago
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString port = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        button().SetRigSettings(RigctldAt(port.toStdString()));
        QTest::mouseClick(&button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rigMessages_.size(), 1, 5000);
        const QString message = rigMessages_.first();
        QVERIFY2(message.startsWith(QString::fromUtf8("リグに接続できません。")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8("ポート: ") + port), qPrintable(message));
        QCOMPARE(ui().frequencyField->currentText(), QString());
    }

    // The rig dialog of the Windows program asks for rigctld's host and port.
    void theDialogAsksForHostAndPort() {
        korvex::rig::RigSetupDialog dialog(std::make_shared<korvex::rig::RigctldNetworkControl>(),
                                           RigctldAt(rigctld_.toStdString()));
        auto* host = dialog.findChild<QLineEdit*>(QStringLiteral("hostEdit"));
        QVERIFY(host != nullptr && host->isVisibleTo(&dialog));
        QCOMPARE(host->text(), QStringLiteral("127.0.0.1"));
        QVERIFY(!dialog.findChild<QWidget*>(QStringLiteral("modelList"))->isVisibleTo(&dialog));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestRigNetworkWin test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestRigNetworkWin.moc"
