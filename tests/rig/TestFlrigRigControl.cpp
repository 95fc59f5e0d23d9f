// FLRig's XML-RPC read by the program's own client: against the real FLRig
// serving a simulated TS-2000, and against a peer of the test's own that
// answers as the table says (a fault, a wrong type, a cut or endless answer,
// silence), each ending the reading with its own message within the bound.
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <memory>

#include "rig/FlrigRigControl.h"
#include "rig/LocalFlrig.h"
#include "rig/LocalRigctld.h"
#include "rig/RigFailureMessage.h"
#include "text/QtText.h"

using korvex::rig::RigFailure;
using korvex::rig::RigReadResult;
using korvex::rig::RigSettings;

namespace {

RigSettings FlrigAt(const std::string& address) {
    RigSettings settings;
    settings.configured = true;
    settings.source = korvex::rig::RigSource::Flrig;
    settings.flrigAddress = address;
    return settings;
}

QByteArray Http(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nServer: XMLRPC++ 0.8\r\nContent-Type: text/xml\r\nContent-length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray Answer(const QByteArray& value) {
    return Http("<?xml version=\"1.0\"?>\r\n<methodResponse><params><param>\r\n\t" + value +
                "\r\n</param></params></methodResponse>\r\n");
}

// The multicall's answer, each call's value in an array of its own, as
// FLRig writes it.
QByteArray Results(const QByteArray& transceiver, const QByteArray& vfo, const QByteArray& mode) {
    QByteArray results;
    for (const QByteArray& value : {transceiver, vfo, mode})
        results += "<value><array><data>" + value + "</data></array></value>";
    return Answer("<value><array><data>" + results + "</data></array></value>");
}

QByteArray Fault(int code, const QByteArray& text) {
    return "<value><struct><member><name>faultCode</name><value><i4>" + QByteArray::number(code) +
           "</i4></value></member><member><name>faultString</name><value>" + text +
           "</value></member></struct></value>";
}

// How the test's peer answers one request.
struct PeerScript {
    QByteArray answer;  // written once the whole request came
    // AsAsked: closes when the request says "Connection: close" (as FLRig
    // does), else keeps the connection for the next request.
    enum End { Close, StayOpen, Endless, AsAsked } end = Close;
};

// A peer on 127.0.0.1 that reads each request to the end of its
// Content-Length and answers with its script. It runs on the test's thread,
// whose events the client's local event loop runs.
class ScriptedXmlRpcPeer : public QObject {
public:
    explicit ScriptedXmlRpcPeer(PeerScript script) : script_(std::move(script)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            }
        });
        connect(&flood_, &QTimer::timeout, this, [this] {
            if (flooded_ != nullptr) flooded_->write(QByteArray(4096, ' '));
        });
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }
    const QByteArray& request() const { return request_; }
    int connections() const { return connections_; }

private:
    void Read(QTcpSocket* socket) {
        received_ += socket->readAll();
        const qsizetype headerEnd = received_.indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        const qsizetype field = received_.toLower().indexOf("content-length:");
        const qsizetype length =
            received_.mid(field + 15, received_.indexOf('\r', field) - field - 15).trimmed().toLongLong();
        if (received_.size() < headerEnd + 4 + length) return;
        request_ = received_.mid(headerEnd + 4, length);
        const bool closeAsked = received_.left(headerEnd).toLower().contains("\r\nconnection: close");
        received_.clear();
        socket->write(script_.answer);
        if (script_.end == PeerScript::Close || (script_.end == PeerScript::AsAsked && closeAsked))
            socket->disconnectFromHost();
        if (script_.end == PeerScript::Endless) {
            flooded_ = socket;
            flood_.start(1);
        }
    }

    PeerScript script_;
    QTcpServer server_;
    QByteArray received_;
    QByteArray request_;
    QTimer flood_;
    QTcpSocket* flooded_ = nullptr;
    int connections_ = 0;
};

QString FirstLine(RigFailure what) {
    return korvex::text::ToQString(korvex::rig::RigFailureMessage(what, FlrigAt("x"), nullptr))
        .section('\n', 0, 0);
}

}  // namespace

Q_DECLARE_METATYPE(PeerScript)
Q_DECLARE_METATYPE(RigFailure)

class TestFlrigRigControl : public QObject {
    Q_OBJECT

    std::unique_ptr<korvex::testing::LocalFlrig> flrig_;
    korvex::rig::FlrigRigControl control_;

    // One reading, which must end within the reading's bound.
    RigReadResult Read(const std::string& address) {
        QElapsedTimer clock;
        clock.start();
        RigReadResult result = control_.ReadFrequencyAndMode(FlrigAt(address));
        const qint64 took = clock.elapsed();
        if (took >= korvex::rig::kRigReadBoundSeconds * 1000) qWarning("the reading took %lld ms", took);
        [&] { QVERIFY2(took < korvex::rig::kRigReadBoundSeconds * 1000, "past the reading's bound"); }();
        return result;
    }

private slots:
    void initTestCase() { flrig_ = std::make_unique<korvex::testing::LocalFlrig>(); }
    void cleanupTestCase() { flrig_.reset(); }

    void readsTheRealFlrig_data() {
        QTest::addColumn<qlonglong>("hz");
        QTest::addColumn<char>("rigMode");  // the TS-2000's MD
        QTest::addColumn<QString>("flrigMode");
        QTest::addColumn<QString>("hamlibMode");
        QTest::newRow("CW-R") << 7024500LL << '7' << "CW-R"
                              << "CWR";
        QTest::newRow("USB") << 14200000LL << '2' << "USB"
                             << "USB";
        QTest::newRow("FSK") << 3535120LL << '6' << "FSK"
                             << "RTTY";
        QTest::newRow("FM") << 430050000LL << '4' << "FM"
                            << "FM";
    }
    void readsTheRealFlrig() {
        QFETCH(qlonglong, hz);
        QFETCH(char, rigMode);
        QFETCH(QString, flrigMode);
        QFETCH(QString, hamlibMode);
        flrig_->Tune(hz, rigMode, flrigMode.toStdString());
        const RigReadResult result = Read(flrig_->address());
        QVERIFY2(result.reading, result.failureMessage.c_str());
        QCOMPARE(result.reading->frequencyHz, hz);
        QCOMPARE(QString::fromStdString(result.reading->modeName), hamlibMode);
    }

    void answersEndTheReadingWithTheirOwnMessage_data() {
        QTest::addColumn<PeerScript>("script");
        QTest::addColumn<RigFailure>("failure");
        QTest::addColumn<QString>("detail");
        const QByteArray ts2000 = "<value>TS-2000</value>";
        QTest::newRow("no radio in FLRig")
            << PeerScript{Results("<value></value>", "<value>14070000</value>", "<value>USB</value>")}
            << RigFailure::NoRadioBehind << "XML-RPC: rig.get_xcvr gave \"\"";
        QTest::newRow("a fault") << PeerScript{Http("<?xml version=\"1.0\"?><methodResponse><fault>" +
                                                    Fault(-1, "system.multicall: unknown method name") +
                                                    "</fault></methodResponse>")}
                                 << RigFailure::PeerFault
                                 << "FLRig: fault -1: \"system.multicall: unknown method name\"";
        QTest::newRow("a call's fault")
            << PeerScript{Answer("<value><array><data><value><array><data>" + ts2000 +
                                 "</data></array></value>" + Fault(-1, "type error") +
                                 "<value><array><data><value>USB</value></data></array></value>"
                                 "</data></array></value>")}
            << RigFailure::PeerFault << "FLRig: fault -1: \"type error\"";
        QTest::newRow("an int for the VFO")
            << PeerScript{Results(ts2000, "<value><i4>7024500</i4></value>", "<value>CW</value>")}
            << RigFailure::WrongType << "XML-RPC: rig.get_vfo gave int, not a string";
        QTest::newRow("two results for three calls")
            << PeerScript{Answer(
                   "<value><array><data><value>a</value><value>b</value></data></array></value>")}
            << RigFailure::WrongType << "XML-RPC: system.multicall gave array, not an array of 3 results";
        QTest::newRow("no frequency")
            << PeerScript{Results(ts2000, "<value>abc</value>", "<value>CW</value>")}
            << RigFailure::NotAFrequency << "XML-RPC: rig.get_vfo gave \"abc\"";
        QByteArray cut = Results(ts2000, "<value>7024500</value>", "<value>CW</value>");
        cut.chop(40);
        QTest::newRow("cut short of its length") << PeerScript{cut} << RigFailure::AnswerCut << "XML-RPC: ";
        const QByteArray body = "<?xml version=\"1.0\"?><methodResponse><params><param><value><array><data>";
        QTest::newRow("a document cut short") << PeerScript{Http(body)} << RigFailure::AnswerCut
                                              << "XML-RPC: the answer ends inside its document";
        QTest::newRow("endless") << PeerScript{"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n\r\n" + body,
                                               PeerScript::Endless}
                                 << RigFailure::AnswerEndless << "XML-RPC: more than 65536 bytes";
        QTest::newRow("no end") << PeerScript{"HTTP/1.1 200 OK\r\nContent-length: 900\r\n\r\n" + body,
                                              PeerScript::StayOpen}
                                << RigFailure::AnswerEndless << "XML-RPC: no end within 500 ms";
        QTest::newRow("silent") << PeerScript{{}, PeerScript::StayOpen} << RigFailure::NoAnswer
                                << "XML-RPC: no answer within 500 ms";
        QTest::newRow("hangs up") << PeerScript{{}, PeerScript::Close} << RigFailure::NoAnswer
                                  << "XML-RPC: the connection ended without an answer";
        QTest::newRow("a web page") << PeerScript{Http("<html><body>FLRig</body></html>")}
                                    << RigFailure::NotXmlRpc << "XML-RPC: no <methodResponse>";
        QTest::newRow("not found") << PeerScript{"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"}
                                   << RigFailure::NotXmlRpc << "HTTP 404 Not Found";
    }
    void answersEndTheReadingWithTheirOwnMessage() {
        QFETCH(PeerScript, script);
        QFETCH(RigFailure, failure);
        QFETCH(QString, detail);
        ScriptedXmlRpcPeer peer(script);
        const RigReadResult result = Read(peer.address());
        QVERIFY(!result.reading);
        const QStringList lines = korvex::text::ToQString(result.failureMessage).split('\n');
        QCOMPARE(lines.value(0), FirstLine(failure));
        QCOMPARE(lines.value(1), QString::fromStdString("FLRig: " + peer.address()));
        QVERIFY2(lines.value(2).startsWith(detail), qPrintable(lines.value(2)));
        // One request for the three calls, in FLRig's order.
        const QByteArray request = peer.request();
        QVERIFY2(request.indexOf("system.multicall") > 0 &&
                     request.indexOf("rig.get_xcvr") < request.indexOf("rig.get_vfo") &&
                     request.indexOf("rig.get_vfo") < request.indexOf("rig.get_mode"),
                 request.constData());
    }

    // The client is kept from reading to reading, but each reading comes on
    // a connection of its own, which FLRig closes after its answer.
    void eachReadingHasAConnectionOfItsOwn() {
        ScriptedXmlRpcPeer peer(
            {Results("<value>TS-2000</value>", "<value>7024500</value>", "<value>CW</value>"),
             PeerScript::AsAsked});
        for (int reading = 1; reading <= 3; ++reading) {
            const RigReadResult result = Read(peer.address());
            QVERIFY2(result.reading, result.failureMessage.c_str());
            QCOMPARE(result.reading->frequencyHz, 7024500LL);
            QCOMPARE(peer.connections(), reading);
        }
    }

    void nothingListeningIsSaid() {
        const std::string address = "127.0.0.1:" + std::to_string(korvex::testing::FreeLocalPort());
        const RigReadResult result = Read(address);
        QVERIFY(!result.reading);
        const QStringList lines = korvex::text::ToQString(result.failureMessage).split('\n');
        QCOMPARE(lines.value(0), FirstLine(RigFailure::CannotConnect));
        QCOMPARE(lines.value(1), QString::fromStdString("FLRig: " + address));
        QVERIFY2(lines.value(2).startsWith("TCP: "), qPrintable(lines.value(2)));
    }

    void anAddressThatIsNoneIsSaid() {
        const RigReadResult result = Read("/dev/ttyUSB0");
        QVERIFY(!result.reading);
        QVERIFY(korvex::text::ToQString(result.failureMessage).endsWith("XML-RPC: no host:port"));
    }
};

QTEST_GUILESS_MAIN(TestFlrigRigControl)
#include "TestFlrigRigControl.moc"
