// The radio through rigctld's protocol spoken over Qt's TCP socket (the
// Windows program's radio), against a real rigctld with Hamlib's dummy rig,
// against peers that are no rig, and against a rigctld that answers garbage.
#include <QElapsedTimer>
#include <QTest>
#include <map>
#include <memory>

#include "rig/LocalRigctld.h"
#include "rig/RigFailureMessage.h"
#include "rig/RigctldNetworkControl.h"
#include "text/QtText.h"

using korvex::rig::RigReadResult;
using korvex::rig::RigSettings;
using korvex::testing::FreeLocalPort;
using korvex::testing::LocalRigctld;
using korvex::testing::ScriptedRigctld;
using korvex::testing::SilentListener;
using korvex::testing::UnansweredListener;

namespace {

// Fills RigSettings by position, so a change in the order of its first members changes what is
// passed here. The host:port address goes where a serial radio would have its device path.
RigSettings RigctldAt(const std::string& address) { return {true, korvex::rig::kRigctldModel, address, 0}; }

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// What a ScriptedRigctld answers to each command.
using Script = std::map<std::string, std::string>;
// QTest keeps the columns of a data table as QVariant, so the type must be declared before
// addColumn and QFETCH use it. The alias is needed as well: the comma in the map type would split
// the macro's argument in two.
Q_DECLARE_METATYPE(Script)

class TestRigctldNetworkControl : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalRigctld> rigctld_;
    // One control serves all the test functions, so a read that follows a failed one goes through
    // the same object and must not be disturbed by it.
    korvex::rig::RigctldNetworkControl control_;

private slots:
    // QTest calls this once before the first test function, so the tests share one rigctld. A test
    // that reads from it tunes it first and does not rely on what an earlier test left there.
    void initTestCase() { rigctld_ = std::make_unique<LocalRigctld>(); }
    void cleanupTestCase() { rigctld_.reset(); }

    // The size is compared first because a failed QCOMPARE leaves the function, so front() is not
    // reached on an empty list.
    void knowsRigctldsModelOnly() {
        const auto models = control_.Models();
        QCOMPARE(models.size(), std::size_t{1});
        QCOMPARE(models.front().model, korvex::rig::kRigctldModel);
        QCOMPARE(models.front().name, std::string("NET rigctl"));
        QVERIFY(!models.front().serialPort);
    }

    // The LL suffix makes each number the qlonglong that its column declares; QTest stops on a row
    // whose type differs. 21080123 is not a round number, so a frequency rounded to 10 Hz or to
    // kHz on the way would fail.
    void readsTheRigsFrequencyAndMode_data() {
        QTest::addColumn<qlonglong>("hz");
        QTest::addColumn<QString>("mode");
        QTest::newRow("CW") << 7024500LL << "CW";
        QTest::newRow("USB") << 14200000LL << "USB";
        QTest::newRow("LSB") << 3535000LL << "LSB";
        QTest::newRow("FM") << 430050000LL << "FM";
        QTest::newRow("PKTUSB") << 7074000LL << "PKTUSB";
        QTest::newRow("RTTYR") << 21080123LL << "RTTYR";
    }
    void readsTheRigsFrequencyAndMode() {
        QFETCH(qlonglong, hz);
        QFETCH(QString, mode);
        rigctld_->Tune(hz, mode.toStdString());
        const RigReadResult result = control_.ReadFrequencyAndMode(RigctldAt(rigctld_->address()));
        // A failed read carries no reading, so this check has to come before the dereferences
        // below. It prints the failure message, which tells why the read failed.
        QVERIFY2(result.reading.has_value(), qPrintable(korvex::text::ToQString(result.failureMessage)));
        QCOMPARE(result.reading->frequencyHz, hz);
        QCOMPARE(QString::fromStdString(result.reading->modeName), mode);
    }

    // Repeats the read with one control and one address while the rig moves. A frequency kept from
    // the round before would show: the second round must give 10116000, not 7024500.
    void readsOneAfterAnother() {
        for (long long hz : {7024500LL, 10116000LL, 18080000LL}) {
            rigctld_->Tune(hz, "CW");
            const RigReadResult result = control_.ReadFrequencyAndMode(RigctldAt(rigctld_->address()));
            QVERIFY(result.reading.has_value());
            QCOMPARE(result.reading->frequencyHz, hz);
        }
    }

    // A refusal of "m" with -11 still counts as a successful read with an empty mode name. Compare
    // the row "mode refused" below, where -1 for the same command fails the whole read and gives
    // no frequency either.
    void aRigThatCannotTellItsModeGivesTheFrequency() {
        ScriptedRigctld peer({{"f", "7024500\n"}, {"m", "RPRT -11\n"}});
        const RigReadResult result = control_.ReadFrequencyAndMode(RigctldAt(peer.address()));
        QVERIFY(result.reading.has_value());
        QCOMPARE(result.reading->frequencyHz, 7024500LL);
        QVERIFY(result.reading->modeName.empty());
    }

    // The same first line as the Hamlib path gives for the same peer, the
    // model and the port, and what rigctld or the connection said.
    void failureIsAMessageNamingThePortAndWhatFailed_data() {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("whatFailed");
        QTest::addColumn<QString>("detail");
        const Script none;
        // "none" names no peer, so the test keeps a free port where nobody listens. The part after
        // "rigctld: " is Qt's own text for the socket error.
        QTest::newRow("nothing listening")
            << "none" << none << U("リグに接続できません。") << "rigctld: Connection refused";
        QTest::newRow("listener that never answers")
            << "silent" << none << U("リグから応答がありません。") << "rigctld: no answer within 500 ms";
        // The detail starts with "TCP:" here because the wait ran out before there was a
        // connection. In the row above the connection stands and the answer is what is missing, so
        // the first line differs too.
        QTest::newRow("host that takes no connection")
            << "unanswered" << none << U("リグに接続できません。") << "TCP: no connection within 500 ms";
        QTest::newRow("frequency refused") << "script" << Script{{"f", "RPRT -11\n"}}
                                           << U("リグから周波数を読めません。") << "rigctld: RPRT -11";
        // -5 is told as a missing answer, unlike the -11 above, although both arrive as an error
        // line in reply to "f".
        QTest::newRow("rig behind rigctld timed out")
            << "script" << Script{{"f", "RPRT -5\n"}} << U("リグから応答がありません。")
            << "rigctld: RPRT -5";
        QTest::newRow("frequency no number") << "script" << Script{{"f", "seven MHz\n"}}
                                             << U("リグから周波数を読めません。") << "rigctld: \"seven MHz\"";
        // The text parses as a number, so it is shown with its unit and without quotes. Text that
        // is no number, as in the row above, is quoted instead.
        QTest::newRow("frequency no radio frequency")
            << "script" << Script{{"f", "-7024500\n"}} << U("リグの答えが周波数ではありません。")
            << "rigctld: -7024500 Hz";
        // The digits come without a line end. They are not taken as 70245 Hz, because more digits
        // could follow, so the wait runs out.
        QTest::newRow("frequency never ends")
            << "script" << Script{{"f", "70245"}} << U("リグから応答がありません。")
            << "rigctld: no answer within 500 ms";
        QTest::newRow("mode refused") << "script" << Script{{"f", "7024500\n"}, {"m", "RPRT -1\n"}}
                                      << U("リグからモードを読めません。") << "rigctld: RPRT -1";
        QTest::newRow("mode garbled") << "script" << Script{{"f", "7024500\n"}, {"m", "<html>\n</html>\n"}}
                                      << U("リグからモードを読めません。") << "rigctld: \"<html>\"";
        // The second line of the answer is checked too: "CW" is a good mode name, yet the read
        // fails and quotes the line that was wrong.
        QTest::newRow("passband garbled") << "script" << Script{{"f", "7024500\n"}, {"m", "CW\nwide\n"}}
                                          << U("リグからモードを読めません。") << "rigctld: \"wide\"";
        // This script has an entry for "m" and the wait runs out. The next row has no entry for
        // it, and there the connection closes, which is reported at once as a mode that cannot be
        // read.
        QTest::newRow("mode never comes")
            << "script" << Script{{"f", "7024500\n"}, {"m", ""}} << U("リグから応答がありません。")
            << "rigctld: no answer within 500 ms";
        QTest::newRow("connection ends before the mode")
            << "script" << Script{{"f", "7024500\n"}} << U("リグからモードを読めません。")
            << "rigctld: The remote host closed the connection";
    }
    void failureIsAMessageNamingThePortAndWhatFailed() {
        QFETCH(QString, peer);
        QFETCH(Script, script);
        QFETCH(QString, whatFailed);
        QFETCH(QString, detail);
        // All three peers exist in each row, whichever one the row names, and they live until the
        // function returns, so the chosen one outlasts the read.
        SilentListener silent;
        UnansweredListener unanswered;
        ScriptedRigctld scripted(script);
        std::string port = "127.0.0.1:" + std::to_string(FreeLocalPort());
        if (peer == QStringLiteral("silent")) port = silent.address();
        if (peer == QStringLiteral("unanswered")) port = unanswered.address();
        if (peer == QStringLiteral("script")) port = scripted.address();
        // Started after the peers are set up, so that their start does not count as time spent
        // reading.
        QElapsedTimer clock;
        clock.start();

        const RigReadResult result = control_.ReadFrequencyAndMode(RigctldAt(port));
        const qint64 took = clock.elapsed();
        QVERIFY(!result.reading.has_value());
        // Splitting the message and comparing whole lists fixes the number and order of its lines:
        // what failed, the model, the port, the detail. An extra line would fail as surely as a
        // wrong one.
        const QStringList lines = korvex::text::ToQString(result.failureMessage).split(QLatin1Char('\n'));
        QCOMPARE(lines, (QStringList{whatFailed, U("機種: 2 Hamlib NET rigctl"),
                                     U("ポート: ") + QString::fromStdString(port), detail}));
        // Each wait is bounded: the read ends well within the window's bound.
        QVERIFY2(took < korvex::rig::kRigReadBoundSeconds * 1000, qPrintable(QString::number(took)));
    }

    // Both rows give a device path, which is no host:port, but the first is told that its model is
    // unknown. The model is therefore judged before the port, and that message has no detail line.
    void aSettingThatIsNoRigctldFailsAtOnce_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("another model") << 1035 << "/dev/ttyUSB0"
                                       << U("リグの機種が Hamlib にありません。\n機種: 1035 (Hamlib "
                                            "の一覧にない番号)\nポート: /dev/ttyUSB0");
        QTest::newRow("a device for a port") << 2 << "/dev/ttyUSB0"
                                             << U("リグに接続できません。\n機種: 2 Hamlib NET rigctl\n"
                                                  "ポート: /dev/ttyUSB0\nrigctld: no host:port");
    }
    void aSettingThatIsNoRigctldFailsAtOnce() {
        QFETCH(int, model);
        QFETCH(QString, port);
        QFETCH(QString, message);
        // The settings are written out because RigctldAt would put in rigctld's own model number.
        const RigReadResult result = control_.ReadFrequencyAndMode({true, model, port.toStdString(), 0});
        QVERIFY(!result.reading.has_value());
        QCOMPARE(korvex::text::ToQString(result.failureMessage), message);
    }
};

// No widget is used here, so a QCoreApplication without a display is enough for the sockets. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRigctldNetworkControl)
#include "TestRigctldNetworkControl.moc"
