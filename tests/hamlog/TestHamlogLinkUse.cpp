// The main window and the Hamlog link's use: the warm-up once the window is
// shown and idle comes only where the settings file says a Hamlog answered
// through the link in the last 30 days (an earlier Korvex's flag counting as
// a use on the day it is first read), and the file keeps the day a Hamlog
// answered, not a query that found none.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FakeHamlogTransport.h"
#include "hamlog/HamlogLinkUse.h"
#include "hamlog/ReferenceListWindow.h"
#include "support/MainWindowFixture.h"

using korvex::hamlog::FormatDay;
using korvex::hamlog::LocalDayToday;
using korvex::hamlog::ReferenceListWindow;
using korvex::hamlog::testing::FakeHamlogTransport;
using korvex::hamlog::testing::FakeReply;

namespace {

// "[Hamlog]\r\nLinkUsedOn=<the day `daysAgo` days before today>\r\n"
QByteArray UsedDaysAgo(int daysAgo) {
    return QByteArray("[Hamlog]\r\nLinkUsedOn=") + FormatDay(LocalDayToday() - daysAgo).c_str() + "\r\n";
}

QByteArray UsedOnLine(int daysAgo) {
    return QByteArray("LinkUsedOn=") + FormatDay(LocalDayToday() - daysAgo).c_str() + "\r\n";
}

}  // namespace

class TestHamlogLinkUse : public korvex::testing::MainWindowFixture {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        transport_ = std::make_shared<FakeHamlogTransport>();
    }

    void cleanup() { form_.reset(); }

    void daysReadAsTheyAreWritten_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a day") << QStringLiteral("2026-12-17") << true;
        QTest::newRow("leap day") << QStringLiteral("2028-02-29") << true;
        QTest::newRow("no such day") << QStringLiteral("2027-02-29") << false;
        QTest::newRow("month 13") << QStringLiteral("2026-13-01") << false;
        QTest::newRow("short") << QStringLiteral("2026-1-17") << false;
        QTest::newRow("a flag") << QStringLiteral("1") << false;
        QTest::newRow("sign") << QStringLiteral("+026-12-17") << false;
    }

    void daysReadAsTheyAreWritten() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<int> day = korvex::hamlog::ParseDay(text.toStdString());
        QCOMPARE(day.has_value(), valid);
        if (valid) QCOMPARE(QString::fromStdString(FormatDay(*day)), text);
    }

    void warmsUpOnlyWhereTheLinkWasUsedLately_data() {
        QTest::addColumn<QByteArray>("settings");  // the settings file before the start
        QTest::addColumn<int>("warmUps");
        QTest::newRow("used today") << UsedDaysAgo(0) << 1;
        QTest::newRow("used 29 days ago") << UsedDaysAgo(29) << 1;
        QTest::newRow("used 30 days ago") << UsedDaysAgo(30) << 0;
        QTest::newRow("a day to come (clock set back)") << UsedDaysAgo(-3) << 1;
        QTest::newRow("an earlier Korvex's flag") << QByteArray("[Hamlog]\r\nLinkUsed=1\r\n") << 1;
        QTest::newRow("the flag beside an old day")
            << QByteArray("[Hamlog]\r\nLinkUsed=1\r\n" + UsedOnLine(45)) << 0;
        QTest::newRow("a day that does not read") << QByteArray("[Hamlog]\r\nLinkUsedOn=yesterday\r\n") << 0;
        QTest::newRow("never used") << QByteArray("[Main]\r\nCall=JA1ZZZ\r\n") << 0;
        QTest::newRow("no settings file") << QByteArray() << 0;
        QTest::newRow("flag off") << QByteArray("[Hamlog]\r\nLinkUsed=0\r\n") << 0;
    }

    void warmsUpOnlyWhereTheLinkWasUsedLately() {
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

    void keepsTheDayAHamlogAnswered_data() {
        QTest::addColumn<QString>("farEnd");  // what the query meets
        QTest::addColumn<bool>("written");
        QTest::newRow("a Hamlog that answers") << QStringLiteral("hamlog") << true;
        QTest::newRow("a Hamlog that answers nothing") << QStringLiteral("silent hamlog") << false;
        QTest::newRow("only other windows") << QStringLiteral("other") << false;
        QTest::newRow("no window (the bridge alone)") << QStringLiteral("none") << false;
        QTest::newRow("no Wine") << QStringLiteral("no wine") << false;
        QTest::newRow("no query") << QString() << false;
    }

    void keepsTheDayAHamlogAnswered() {
        QFETCH(QString, farEnd);
        QFETCH(bool, written);
        if (farEnd == "hamlog")
            transport_->AddWindow(std::string(korvex::hamlog::kHamlogWindowClass),
                                  [](std::uint32_t, std::string_view) { return FakeReply{}; });
        if (farEnd == "silent hamlog") transport_->AddWindow(std::string(korvex::hamlog::kHamlogWindowClass));
        if (farEnd == "other")
            transport_->AddWindow("Notepad", [](std::uint32_t, std::string_view) { return FakeReply{}; });
        if (farEnd == "no wine") transport_->SetWhyUnreachable("no Wine");
        CreateWindow();
        if (!farEnd.isEmpty()) RunQuery();
        form().saveSettings();
        const QByteArray saved = ReadSettings();
        QCOMPARE(saved.contains("[Hamlog]\r\n" + UsedOnLine(0)), written);
        QCOMPARE(saved.contains("LinkUsed"), written);
    }

    // A day read is kept with no query in this run; an earlier Korvex's flag
    // becomes today and stays in the file beside it.
    void keepsTheDayOfAnEarlierRun_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("a day") << QByteArray("[Hamlog]\r\nWinePrefix=/opt/wine\r\n" + UsedOnLine(12))
                               << QByteArray("[Hamlog]\r\nWinePrefix=/opt/wine\r\n" + UsedOnLine(12));
        QTest::newRow("the flag") << QByteArray("[Hamlog]\r\nWinePrefix=/opt/wine\r\nLinkUsed=1\r\n")
                                  << QByteArray("[Hamlog]\r\nWinePrefix=/opt/wine\r\nLinkUsed=1\r\n" +
                                                UsedOnLine(0));
        QTest::newRow("an old day") << QByteArray("[Hamlog]\r\n" + UsedOnLine(400))
                                    << QByteArray("[Hamlog]\r\n" + UsedOnLine(400));
    }

    void keepsTheDayOfAnEarlierRun() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        WriteSettings(before);
        CreateWindow();
        form().saveSettings();
        QVERIFY2(ReadSettings().contains(after), ReadSettings().constData());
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
