// The reference list with Korvex's own Linux transport where the link to
// Hamlog under Wine cannot run at all, as a new user meets it: no bridge
// beside the program, a Wine prefix in the settings file that is gone, no
// Wine installed (a PATH without wine). The status line says what to install
// or set; the rows stay as with no Hamlog running.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "hamlog/PlatformHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/HeldKeys.h"
#include "support/WindowControls.h"

class TestHamlogUnreachable : public QObject {
    Q_OBJECT

private slots:
    void statusLineSaysWhatToInstallOrSet_data();
    void statusLineSaysWhatToInstallOrSet();
};

void TestHamlogUnreachable::statusLineSaysWhatToInstallOrSet_data() {
    QTest::addColumn<bool>("bridge");         // a bridge beside the program
    QTest::addColumn<QString>("winePrefix");  // [Hamlog] WinePrefix, "" for none
    QTest::addColumn<bool>("wineInPath");
    QTest::addColumn<QString>("expected");  // the start of the status line
    QTest::newRow("no bridge") << false << QString() << true
                               << QString::fromUtf8(
                                      "Hamlog につなぐプログラム korvex-hamlog-bridge.exe がありません（");
    QTest::newRow("prefix gone") << true << QStringLiteral("/nonexistent/wine-hamlog") << true
                                 << QString::fromUtf8("設定ファイル ");
    QTest::newRow("no wine") << true << QString() << false << QString::fromUtf8("Wine が入っていません。");
}

void TestHamlogUnreachable::statusLineSaysWhatToInstallOrSet() {
    QFETCH(bool, bridge);
    QFETCH(QString, winePrefix);
    QFETCH(bool, wineInPath);
    QFETCH(QString, expected);

    QTemporaryDir exeFolder;
    QVERIFY(exeFolder.isValid());
    const QString executable = exeFolder.filePath(QStringLiteral("korvex"));
    const QString bridgePath = exeFolder.filePath(QString::fromLatin1(korvex::hamlog::kBridgeProgramName));
    if (bridge) {
        QFile file(bridgePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MZ");
    }
    if (!winePrefix.isEmpty()) {
        std::ofstream(executable.toStdString() + ".ini", std::ios::binary)
            << "[Hamlog]\r\nWinePrefix=" << winePrefix.toStdString() << "\r\n";
    }
    // The PATH of a machine without Wine: an empty folder.
    QTemporaryDir emptyFolder;
    const QByteArray path = qgetenv("PATH");
    if (!wineInPath) qputenv("PATH", emptyFolder.path().toLocal8Bit());

    korvex::platform::WindowServices services;
    services.keyState = std::make_shared<korvex::testing::HeldKeys>();
    QStringList errorBoxes;
    services.showErrorBox = [&](const QString& message) { errorBoxes << message; };
    korvex::hamlog::ReferenceListWindow list(
        services, korvex::hamlog::CreatePlatformHamlogTransport(executable.toStdString()));
    list.AddRow("1-old", {"JA9OLD"});
    QSignalSpy ended(&list, &korvex::hamlog::ReferenceListWindow::queryEnded);
    list.showAndQuery();
    const bool answered = ended.wait(60000);
    qputenv("PATH", path);
    QVERIFY(answered);

    auto* status = korvex::testing::FindControl<QLabel>(list, "queryStatus");
    QVERIFY2(status->text().startsWith(expected), qPrintable(status->text()));
    QVERIFY(status->isVisible());
    if (!bridge) QVERIFY(status->text().contains(bridgePath));
    if (!winePrefix.isEmpty()) {
        QVERIFY(status->text().contains(QStringLiteral("[Hamlog] WinePrefix=") + winePrefix));
        QVERIFY(status->text().contains(exeFolder.filePath(QStringLiteral("korvex.ini"))));
    }
    QCOMPARE(list.RowCount(), 1);
    QVERIFY(errorBoxes.isEmpty());
}

QTEST_MAIN(TestHamlogUnreachable)
#include "TestHamlogUnreachable.moc"
