// The rig button in the real main window with WSJT-X / JTDX as its source:
// Status datagrams of schema 2 and 3, written with Qt's QDataStream and sent
// over UDP on the loopback, are taken into the entry at a click and confirmed
// as Enter would confirm them. The listener's clock is the test's, so that
// "nothing heard for 30 seconds" needs no waiting.
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/MainWindow.h"
#include "entry/EntryPanel.h"
#include "rig/RigButton.h"
#include "rig/WsjtxListener.h"
#include "rig/WsjtxSender.h"
#include "support/RigWindowFixture.h"
#include "support/WindowControls.h"

using korvex::entry::FieldState;
using korvex::rig::WsjtxListener;
using korvex::rig::WsjtxTime;
using korvex::testing::Deliver;
using korvex::testing::WsjtxSender;

namespace {

const QColor kConfirmed(0, 255, 0);
const QColor kNotConfirmed(255, 255, 0);
constexpr int kFixedStation = 6;  // "設・常置場所 (固定局)"
constexpr int kPortable = 5;      // "移動運用"

}  // namespace

class TestWsjtxReading : public korvex::testing::RigWindowFixture {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<WsjtxSender> sender_;
    quint16 port_ = 0;
    // The listener's clocks: the monotonic one for arrivals and freshness,
    // the wall clock for the times shown. They move together unless a test
    // sets the wall clock.
    WsjtxTime now_ = WsjtxTime(std::chrono::hours(5));
    std::chrono::system_clock::time_point wallNow_ =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000));

    WsjtxListener& listener() { return button().wsjtxListener(); }
    QColor Colour(QWidget* field) { return field->palette().color(QPalette::Base); }

    void MakeWindow() {
        CreateRigWindow(folder_.path());
        listener().SetClock([this] { return now_; });
        listener().SetWallClock([this] { return wallNow_; });
    }

    // One datagram to the listener, back once it has been dealt with: true
    // when the listener took it (Taken) or heard and refused it (Refused);
    // a datagram that never arrived is neither.
    bool Taken(const QByteArray& datagram) { return Deliver(listener(), *sender_, datagram) == true; }
    bool Refused(const QByteArray& datagram) { return Deliver(listener(), *sender_, datagram) == false; }

    void Click() { QTest::mouseClick(&button(), Qt::LeftButton); }

    void Advance(std::chrono::seconds seconds) {
        now_ += seconds;
        wallNow_ += seconds;
    }

    // `time` as the message shows it: the wall clock's time of day then.
    QString TimeText(WsjtxTime time) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            (wallNow_ - (now_ - time)).time_since_epoch())
                            .count();
        return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss"));
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
    }

    void init() {
        confirmBoxes_.clear();
        rigMessages_.clear();
        port_ = korvex::testing::FreeUdpPort();
        sender_ = std::make_unique<WsjtxSender>(port_);
        MakeWindow();
        korvex::rig::RigSettings settings;
        settings.configured = true;
        settings.source = korvex::rig::RigSource::Wsjtx;
        settings.udpPort = port_;
        button().SetRigSettings(settings);
        QVERIFY(listener().IsListening());
        QVERIFY(ShowActive());
    }

    void cleanup() {
        QVERIFY(confirmBoxes_.isEmpty());
        form_.reset();
    }

    void statusTakesCallFrequencyAndMode_data() {
        QTest::addColumn<uint>("schema");
        QTest::addColumn<qulonglong>("hz");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("dxCall");
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("callConfirmed");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("modeItem");
        QTest::addColumn<QString>("focus");
        for (uint schema : {2u, 3u}) {
            const QByteArray s = QByteArray::number(schema);
            QTest::newRow("JA1WSJ on FT8, schema " + s)
                << schema << 7074000ULL << "FT8"
                << "JA1WSJ" << 1 << "JA1WSJ" << true << kFixedStation << "7074.0"
                << "WS"
                << "styleField";
            QTest::newRow("portable call in lower case, schema " + s)
                << schema << 14074000ULL << "FT8"
                << "ja1wsj/1" << 0 << "JA1WSJ/1" << true << kPortable << "14074.0"
                << "WS"
                << "styleField";
            QTest::newRow("no DX call on FT4, schema " + s) << schema << 21074000ULL << "FT4"
                                                            << "" << 0 << "JA1ABC" << false << 0 << "21074.0"
                                                            << "WS"
                                                            << "callField";
            QTest::newRow("Echo keeps the mode, schema " + s)
                << schema << 50313000ULL << "Echo"
                << "JA1WSJ" << 3 << "JA1WSJ" << true << kFixedStation << "50313.0"
                << "FM"
                << "styleField";
        }
    }

    void statusTakesCallFrequencyAndMode() {
        QFETCH(uint, schema);
        QFETCH(qulonglong, hz);
        QFETCH(QString, mode);
        QFETCH(QString, dxCall);
        QFETCH(int, modeBefore);
        QFETCH(QString, call);
        QFETCH(bool, callConfirmed);
        QFETCH(int, style);
        QFETCH(QString, frequency);
        QFETCH(QString, modeItem);
        QFETCH(QString, focus);
        panel().setFieldText(ui().callField, "JA1ABC");
        panel().setFieldText(ui().frequencyField, "3535");
        panel().setItemIndexQuietly(ui().modeField, modeBefore);
        panel().setHamlogOrigin({true, "3.5350", "CW"});
        ui().qthField->setFocus();

        QVERIFY(Taken(WsjtxSender::Heartbeat(QStringLiteral("WSJT-X"), schema)));
        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("WSJT-X"), hz, mode, dxCall, schema)));
        Advance(std::chrono::seconds(12));
        Click();

        QVERIFY2(rigMessages_.isEmpty(), qPrintable(rigMessages_.join('\n')));
        QCOMPARE(ui().callField->currentText(), call);
        QCOMPARE(Colour(ui().callField), callConfirmed ? kConfirmed : kNotConfirmed);
        QCOMPARE(ui().styleField->currentIndex(), style);
        QCOMPARE(Colour(ui().styleField), kNotConfirmed);  // as after Enter in the call sign
        QCOMPARE(ui().frequencyField->currentText(), frequency);
        QCOMPARE(Colour(ui().frequencyField), kConfirmed);
        QCOMPARE(ui().modeField->currentText(), modeItem);
        QCOMPARE(Colour(ui().modeField), kConfirmed);
        // The histories took what Enter takes.
        QCOMPARE(ui().frequencyField->itemText(0), frequency);
        QCOMPARE(ui().callField->count(), callConfirmed ? 1 : 0);
        QVERIFY(!panel().hamlogApplied());
        QVERIFY(panel().holdsFocus(form().findChild<QWidget*>(focus)));
    }

    void nothingHeardForThirtySecondsChangesNothing() {
        panel().setFieldText(ui().callField, "JA1ABC");
        panel().setFieldText(ui().frequencyField, "7024.5");
        const WsjtxTime listening = listener().listeningSince();

        // Nothing at all since listening began.
        Click();
        QCOMPARE(rigMessages_.size(), 1);
        QCOMPARE(rigMessages_.at(0), QString::fromUtf8("WSJT-X / JTDX から %1 以降なにも届いていません。\n"
                                                       "受信先: UDP 127.0.0.1:%2\n"
                                                       "WSJT-X / JTDX の Settings > Reporting > UDP Server "
                                                       "をこの受信先に合わせてください。")
                                         .arg(TimeText(listening))
                                         .arg(port_));

        // A Status, then 31 seconds of silence.
        Advance(std::chrono::seconds(100));
        const WsjtxTime heard = now_;
        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("WSJT-X"), 7074000, QStringLiteral("FT8"),
                                          QStringLiteral("JA1WSJ"))));
        Advance(std::chrono::seconds(31));
        Click();
        QCOMPARE(rigMessages_.size(), 2);
        QVERIFY2(rigMessages_.at(1).startsWith(
                     QString::fromUtf8("WSJT-X / JTDX から %1 以降").arg(TimeText(heard))),
                 qPrintable(rigMessages_.at(1)));
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1ABC"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7024.5"));
        QCOMPARE(Colour(ui().callField), kNotConfirmed);
        QCOMPARE(Colour(ui().frequencyField), kNotConfirmed);
        QCOMPARE(ui().modeField->currentIndex(), 0);

        // Its heartbeat makes it heard again.
        QVERIFY(Taken(WsjtxSender::Heartbeat(QStringLiteral("WSJT-X"))));
        Click();
        QCOMPARE(rigMessages_.size(), 2);
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1WSJ"));
        rigMessages_.clear();
    }

    // Freshness runs on the monotonic clock: the wall clock set back or
    // forward between the Status and the click changes nothing of it.
    void theWallClockDoesNotDecideFreshness_data() {
        QTest::addColumn<int>("secondsSinceStatus");
        QTest::addColumn<int>("wallClockJump");
        QTest::addColumn<bool>("taken");
        QTest::newRow("heard 5 s ago, clock set back an hour") << 5 << -3600 << true;
        QTest::newRow("heard 5 s ago, clock set forward an hour") << 5 << 3600 << true;
        QTest::newRow("heard 31 s ago, clock set back 40 s") << 31 << -40 << false;
    }

    void theWallClockDoesNotDecideFreshness() {
        QFETCH(int, secondsSinceStatus);
        QFETCH(int, wallClockJump);
        QFETCH(bool, taken);
        const WsjtxTime heard = now_;
        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("WSJT-X"), 7074000, QStringLiteral("FT8"),
                                          QStringLiteral("JA1WSJ"))));
        Advance(std::chrono::seconds(secondsSinceStatus));
        wallNow_ += std::chrono::seconds(wallClockJump);
        Click();
        QCOMPARE(ui().callField->currentText(), taken ? QStringLiteral("JA1WSJ") : QString());
        QCOMPARE(rigMessages_.size(), taken ? 0 : 1);
        // The time shown is the wall clock's of now, less the time passed.
        if (!taken) QVERIFY2(rigMessages_.at(0).contains(TimeText(heard)), qPrintable(rigMessages_.at(0)));
        rigMessages_.clear();
    }

    void theProgramHeardLastWins() {
        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("WSJT-X"), 7074000, QStringLiteral("FT8"),
                                          QStringLiteral("JA1AAA"))));
        Advance(std::chrono::seconds(1));
        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("JTDX"), 14080000, QStringLiteral("FT4"),
                                          QStringLiteral("JA2BBB"), 2)));
        Click();
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA2BBB"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("14080.0"));

        Advance(std::chrono::seconds(1));
        QVERIFY(Taken(WsjtxSender::Heartbeat(QStringLiteral("WSJT-X"))));
        Click();
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA1AAA"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7074.0"));

        // Closed, it speaks no more.
        QVERIFY(Taken(WsjtxSender::Close(QStringLiteral("WSJT-X"))));
        Click();
        QCOMPARE(ui().callField->currentText(), QStringLiteral("JA2BBB"));
        QVERIFY(rigMessages_.isEmpty());
    }

    void datagramsOfNoProgramAreIgnored() {
        panel().setFieldText(ui().frequencyField, "7024.5");
        QByteArray status = WsjtxSender::Status(QStringLiteral("WSJT-X"), 7074000, QStringLiteral("FT8"),
                                                QStringLiteral("JA1WSJ"));
        QByteArray otherMagic = status;
        otherMagic[0] = '\x00';
        for (const QByteArray& datagram :
             {QByteArray("hello"), QByteArray(), otherMagic, status.left(40),
              WsjtxSender::Status(QStringLiteral("WSJT-X"), 0, QStringLiteral("FT8"),
                                  QStringLiteral("JA1WSJ"))}) {
            QVERIFY(Refused(datagram));
        }
        Click();
        QCOMPARE(rigMessages_.size(), 1);
        QVERIFY(rigMessages_.at(0).contains(QString::fromUtf8("なにも届いていません")));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("7024.5"));
        rigMessages_.clear();
    }

    void listensFromStartUpWithTheStoredSource() {
        form_.reset();
        QFile file(folder_.path() + QStringLiteral("/korvex.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Rig]\r\nModel=2\r\nPort=localhost:4532\r\nSpeed=0\r\nSource=wsjtx\r\n"
                                  "UdpPort=%1\r\nUdpGroup=\r\n")
                       .arg(port_)
                       .toLatin1());
        file.close();
        MakeWindow();
        QVERIFY(QFile::remove(file.fileName()));
        QVERIFY(listener().IsListening());
        QCOMPARE(listener().localPort(), port_);
        QVERIFY(ShowActive());

        QVERIFY(Taken(WsjtxSender::Status(QStringLiteral("WSJT-X"), 10136000, QStringLiteral("FT8"),
                                          QStringLiteral("JA1WSJ"))));
        // The key clicks the button as a click would, a moment later.
        QTest::keyClick(&form(), Qt::Key_R, Qt::AltModifier);
        QTRY_COMPARE(ui().callField->currentText(), QStringLiteral("JA1WSJ"));
        QCOMPARE(ui().frequencyField->currentText(), QStringLiteral("10136.0"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWsjtxReading test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWsjtxReading.moc"
