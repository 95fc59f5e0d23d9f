// The UDP listener and the button with WSJT-X / JTDX as its source: real
// datagrams on the loopback, a port shared with another listener or held by
// one, a multicast group, and the source switched in the rig dialog.
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "rig/FakeRigControl.h"
#include "rig/RigButton.h"
#include "rig/WsjtxListener.h"
#include "rig/WsjtxSender.h"

using korvex::rig::RigButton;
using korvex::rig::RigReadResult;
using korvex::rig::RigSettings;
using korvex::rig::RigSource;
using korvex::rig::WsjtxListener;
using korvex::testing::Deliver;
using korvex::testing::FreeUdpPort;
using korvex::testing::WsjtxSender;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Marks the settings as configured, so that a click on a button that has them reads the source and
// does not ask for a setup first.
RigSettings WsjtxAt(quint16 port, const std::string& group = {}) {
    RigSettings settings;
    settings.configured = true;
    settings.source = RigSource::Wsjtx;
    settings.udpPort = port;
    settings.udpGroup = group;
    return settings;
}

// Only the id varies, so a test can act as a second program. The frequency is in Hz; the click
// test below expects it back in kHz, 7074000 as "7074.0".
QByteArray AStatus(const QString& id = QStringLiteral("WSJT-X")) {
    return WsjtxSender::Status(id, 7074000, QStringLiteral("FT8"), QStringLiteral("JA1WSJ"));
}

}  // namespace

class TestWsjtxListener : public QObject {
    Q_OBJECT

private:
    // Owns the button and the layout as their Qt parent, so resetting it deletes them both.
    std::unique_ptr<QWidget> window_;
    // Not owned here: valid from MakeButton until window_ is reset.
    RigButton* button_ = nullptr;
    // Shared with the button, so a test can count the reads that the button asked of the radio.
    std::shared_ptr<korvex::testing::FakeRigControl> rig_;
    QStringList messages_;
    // What the setup dialog would return: true with changed settings, or false as if cancelled.
    // While it is empty, the hook answers false.
    std::function<bool(RigSettings&)> setupAnswer_;

    void MakeButton() {
        // The fake radio's 7024500 Hz in CW differs from what AStatus sends, so the two sources
        // cannot be mistaken for each other.
        rig_ = std::make_shared<korvex::testing::FakeRigControl>(RigReadResult::Success({7024500, "CW"}));
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        button_ = new RigButton(rig_, window_.get());
        layout->addWidget(button_);
        button_->SetMessageHook([this](QWidget*, const QString& message) { messages_ << message; });
        // setupAnswer_ is looked up at each call, not copied into the hook, so a test can set or
        // change it after the button is made.
        button_->SetSetupHook([this](QWidget*, RigSettings& settings) {
            return setupAnswer_ ? setupAnswer_(settings) : false;
        });
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    void init() {
        messages_.clear();
        setupAnswer_ = nullptr;
    }
    // QTest runs this after each test function, also after a failed one. The pointer is cleared
    // because the button went with its window.
    void cleanup() {
        window_.reset();
        button_ = nullptr;
    }

    void listensBesideAnotherListenerOfThePort() {
        const quint16 port = FreeUdpPort();
        QUdpSocket other;
        // Sharing has to be allowed by the first socket as well. One bound with DontShareAddress,
        // as in the test of a held port below, keeps the listener out.
        QVERIFY(other.bind(QHostAddress(QHostAddress::LocalHost), port,
                           QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        WsjtxListener listener;
        QVERIFY2(listener.Listen(port, {}), qPrintable(listener.errorText()));
        QCOMPARE(listener.localPort(), port);
    }

    // A second Listen on the same port must not lose the programs already heard. On a new port the
    // list starts empty, since what the old port heard says nothing about the new one.
    void listeningAgainKeepsWhatWasHeardAndAnotherPortStartsAfresh() {
        const quint16 port = FreeUdpPort();
        WsjtxListener listener;
        QVERIFY(listener.Listen(port, {}));
        WsjtxSender sender(port);
        // An empty optional would fail this comparison just as false would, so the datagram must
        // really have been taken.
        QCOMPARE(Deliver(listener, sender, AStatus()), std::optional<bool>(true));
        QCOMPARE(listener.programs().size(), std::size_t{1});
        QVERIFY(listener.Listen(port, {}));
        QCOMPARE(listener.programs().size(), std::size_t{1});
        QVERIFY(listener.Listen(FreeUdpPort(), {}));
        QCOMPARE(listener.programs().size(), std::size_t{0});
        listener.Stop();
        QVERIFY(!listener.IsListening());
    }

    void hearsAMulticastGroupOnTheLoopback() {
        const quint16 port = FreeUdpPort();
        const QHostAddress group(QStringLiteral("239.255.0.1"));
        WsjtxListener listener;
        QVERIFY2(listener.Listen(port, "239.255.0.1"), qPrintable(listener.errorText()));
        WsjtxSender toGroup(port, group);
        QCOMPARE(Deliver(listener, toGroup, AStatus()), std::optional<bool>(true));
        QVERIFY(listener.programs().Choose(listener.Now()).has_value());
        // What reaches the port but was not sent to the group is dropped.
        WsjtxSender unicast(port);
        // The second sender uses another id on purpose. With the same id the count would stay at 1
        // even if the datagram were accepted.
        QCOMPARE(Deliver(listener, unicast, AStatus(QStringLiteral("JTDX"))), std::optional<bool>(false));
        QCOMPARE(listener.programs().size(), std::size_t{1});
    }

    // Covers an ordinary host address, the loopback address and text that is no address. Each is
    // refused with a message about multicast, and the listener stays off.
    void aGroupThatIsNoMulticastGroupIsRefused() {
        WsjtxListener listener;
        for (const char* group : {"192.168.1.5", "127.0.0.1", "not an address"}) {
            QVERIFY(!listener.Listen(FreeUdpPort(), group));
            QVERIFY(!listener.IsListening());
            QVERIFY2(listener.errorText().contains(U("マルチキャスト")), qPrintable(listener.errorText()));
        }
    }

    void aPortHeldByAnotherProgramIsToldAndTriedAgainAtTheNextClick() {
        const quint16 port = FreeUdpPort();
        auto holder = std::make_unique<QUdpSocket>();
        QVERIFY(holder->bind(QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::DontShareAddress));
        MakeButton();
        // The settings make the button try to listen at once. That fails without a message: the
        // first one is counted after the click below.
        button_->SetRigSettings(WsjtxAt(port));
        QVERIFY(!button_->wsjtxListener().IsListening());
        QSignalSpy read(button_, &RigButton::stationRead);

        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(messages_.size(), 1);
        // Only the start is compared; what follows the address in the message is left open.
        QVERIFY2(messages_.at(0).startsWith(
                     U("WSJT-X / JTDX の受信を始められません。\n受信先: UDP 127.0.0.1:%1\n").arg(port)),
                 qPrintable(messages_.at(0)));

        holder.reset();
        // With the port free again, this click starts the listener. Nothing has been sent yet, so
        // it still ends in a message, now that nothing has arrived.
        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(messages_.size(), 2);
        QVERIFY2(messages_.at(1).contains(U("なにも届いていません")), qPrintable(messages_.at(1)));
        QVERIFY(button_->wsjtxListener().IsListening());

        WsjtxSender sender(port);
        QCOMPARE(Deliver(button_->wsjtxListener(), sender, AStatus()), std::optional<bool>(true));
        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(read.count(), 1);
        QCOMPARE(read.at(0),
                 (QVariantList{QStringLiteral("JA1WSJ"), QStringLiteral("7074.0"), QStringLiteral("WS")}));
        QCOMPARE(messages_.size(), 2);
        // None of the three clicks may fall back to the radio while the other program is the
        // source.
        QCOMPARE(rig_->reads(), 0);
    }

    // Follows one button through both changes of source. Setting the source must open the port,
    // and leaving it must close the port again without a restart.
    void theSourceChosenInTheDialogStartsAndStopsListening() {
        const quint16 port = FreeUdpPort();
        MakeButton();
        QSignalSpy hamlibRead(button_, &RigButton::frequencyAndModeRead);
        QSignalSpy changed(button_, &RigButton::rigSettingsChanged);

        // The first click asks; WSJT-X / JTDX is chosen and heard at once.
        setupAnswer_ = [port](RigSettings& settings) {
            settings = WsjtxAt(port);
            return true;
        };
        // This one click asks for the setup, stores it, starts listening and then reports that
        // nothing was heard, which is the single message counted below.
        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QVERIFY(button_->wsjtxListener().IsListening());
        QCOMPARE(button_->wsjtxListener().localPort(), port);
        QCOMPARE(messages_.size(), 1);  // nothing heard yet

        // Back to the radio: the port is let go and a click reads the rig.
        setupAnswer_ = [](RigSettings& settings) {
            settings.source = RigSource::Hamlib;
            return true;
        };
        // Called directly because the button is configured by now, so a click would read and not
        // ask. The answer changes the source alone and leaves the UDP port in the settings.
        QVERIFY(button_->ChooseRig());
        QVERIFY(!button_->wsjtxListener().IsListening());
        QUdpSocket exclusive;
        // An exclusive bind succeeds only when no other socket holds the port, so this proves that
        // the socket was closed, which IsListening alone would not.
        QVERIFY(
            exclusive.bind(QHostAddress(QHostAddress::LocalHost), port, QAbstractSocket::DontShareAddress));
        QTest::mouseClick(button_, Qt::LeftButton);
        // The radio's answer does not come within the click, so the event loop has to run until
        // the signal arrives, for 5 seconds at most.
        QTRY_COMPARE_WITH_TIMEOUT(hamlibRead.count(), 1, 5000);
        QCOMPARE(rig_->reads(), 1);
        QCOMPARE(messages_.size(), 1);
    }
};

// The button is a widget and needs a QApplication, which the variant without a GUI would not
// create.
QTEST_MAIN(TestWsjtxListener)
#include "TestWsjtxListener.moc"
