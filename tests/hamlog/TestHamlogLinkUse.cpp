// The main window and the Hamlog link's use: the warm-up once the window is
// shown and idle comes only where the settings file says the link was used
// before, and the file says so once a query ran through the link.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FakeHamlogTransport.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/MainWindowFixture.h"

using korvex::hamlog::ReferenceListWindow;
using korvex::hamlog::testing::FakeHamlogTransport;

class TestHamlogLinkUse : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        transport_ = std::make_shared<FakeHamlogTransport>();
    }

    void cleanup() { form_.reset(); }

    void warmsUpOnlyWhereTheLinkWasUsedBefore_data() {
        QTest::addColumn<QByteArray>("settings");  // the settings file before the start
        QTest::addColumn<int>("warmUps");
        QTest::newRow("used before") << QByteArray("[Hamlog]\r\nLinkUsed=1\r\n") << 1;
        QTest::newRow("never used") << QByteArray("[Main]\r\nCall=JA1ZZZ\r\n") << 0;
        QTest::newRow("no settings file") << QByteArray() << 0;
        QTest::newRow("flag off") << QByteArray("[Hamlog]\r\nLinkUsed=0\r\n") << 0;
    }

    void warmsUpOnlyWhereTheLinkWasUsedBefore() {
        QFETCH(QByteArray, settings);
        QFETCH(int, warmUps);
        if (!settings.isEmpty()) WriteSettings(settings);
        CreateWindow();
        QSignalSpy idle(&form(), &korvex::app::MainWindow::shownAndIdle);
        QSignalSpy warmed(&form().referenceList(), &ReferenceListWindow::linkWarmedUp);
        form().show();
        QVERIFY(idle.wait(10000));
        // The Hamlog thread takes work in order: once a query asked now has
        // ended, a warm-up asked at the idle point has ended too.
        RunQuery();
        QCOMPARE(warmed.count(), warmUps);
        QCOMPARE(transport_->warmUps(), warmUps);
    }

    void keepsThatAQueryRanThroughTheLink_data() {
        QTest::addColumn<bool>("query");
        QTest::addColumn<QString>("whyUnreachable");
        QTest::addColumn<bool>("written");
        QTest::newRow("query ran") << true << QString() << true;
        QTest::newRow("no Wine") << true << QStringLiteral("no Wine") << false;
        QTest::newRow("no query") << false << QString() << false;
    }

    void keepsThatAQueryRanThroughTheLink() {
        QFETCH(bool, query);
        QFETCH(QString, whyUnreachable);
        QFETCH(bool, written);
        transport_->SetWhyUnreachable(whyUnreachable.toStdString());
        CreateWindow();
        if (query) RunQuery();
        form().saveSettings();
        const QByteArray saved = ReadSettings();
        QCOMPARE(saved.contains("[Hamlog]\r\nLinkUsed=1\r\n"), written);
        QCOMPARE(saved.contains("LinkUsed"), written);
    }

    // A file that says so keeps saying so, with no query in this run.
    void keepsTheFlagOfAnEarlierRun() {
        WriteSettings("[Hamlog]\r\nWinePrefix=/opt/wine\r\nLinkUsed=1\r\n");
        CreateWindow();
        form().saveSettings();
        QVERIFY(ReadSettings().contains("[Hamlog]\r\nWinePrefix=/opt/wine\r\nLinkUsed=1\r\n"));
    }

private:
    QString SettingsPath() const { return folder_->filePath(QStringLiteral("korvex.ini")); }

    void WriteSettings(const QByteArray& content) const {
        QFile file(SettingsPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray ReadSettings() const {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void CreateWindow() {
        CreateMainWindow(korvex::testing::ProgramIn(folder_->path()),
                         korvex::testing::RecordingServices(boxes_), transport_);
        // Over the fake, as where the platform's link has something to start.
        form().setHamlogWarmUpWanted(true);
    }

    void RunQuery() {
        QSignalSpy ended(&form().referenceList(), &ReferenceListWindow::queryEnded);
        form().referenceList().queryHamlog();
        QVERIFY(ended.wait(10000));
    }

    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<FakeHamlogTransport> transport_;
    QStringList boxes_;
};

QTEST_MAIN(TestHamlogLinkUse)
#include "TestHamlogLinkUse.moc"
