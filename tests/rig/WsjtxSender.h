// WSJT-X as the window tests play it: messages written with Qt's own
// QDataStream, as the programs write them (not with the decoder's rules), and
// sent over UDP on the loopback, to 127.0.0.1 or to a multicast group that
// stays on the loopback.
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QString>
#include <QUdpSocket>
#include <functional>
#include <optional>
#include <stdexcept>

#include "rig/WsjtxListener.h"

namespace korvex::testing {

// A UDP port of 127.0.0.1 that nothing uses right now.
inline quint16 FreeUdpPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0)) throw std::runtime_error("no free UDP port");
    return probe.localPort();
}

class WsjtxSender {
public:
    // Schema 2 writes with Qt 5.2's data-stream version, schema 3 with 5.4's.
    static QByteArray Message(quint32 type, const QString& id, quint32 schema,
                              const std::function<void(QDataStream&)>& fields = {}) {
        QByteArray datagram;
        QDataStream out(&datagram, QIODevice::WriteOnly);
        out.setVersion(schema == 2 ? QDataStream::Qt_5_2 : QDataStream::Qt_5_4);
        out << quint32(0xadbccbda) << schema << type << id.toUtf8();
        if (fields) fields(out);
        return datagram;
    }

    // A whole Status of today's WSJT-X.
    static QByteArray Status(const QString& id, quint64 dialHz, const QString& mode, const QString& dxCall,
                             quint32 schema = 3) {
        return Message(1, id, schema, [&](QDataStream& out) {
            out << dialHz << mode.toUtf8() << dxCall.toUtf8() << QByteArray("-15") << mode.toUtf8();
            out << false << false << true << quint32(1520) << quint32(1520);
            out << QByteArray("JA1KVX") << QByteArray("PM95") << QByteArray() << false << QByteArray()
                << false;
            out << quint8(0) << quint32(0xffffffff) << quint32(15) << QByteArray("Default");
        });
    }

    static QByteArray Heartbeat(const QString& id, quint32 schema = 3) {
        return Message(0, id, schema,
                       [](QDataStream& out) { out << quint32(3) << QByteArray("2.6.1") << QByteArray(""); });
    }

    static QByteArray Close(const QString& id) { return Message(6, id, 3); }

    // Sends to 127.0.0.1, or to `group` through the loopback alone.
    explicit WsjtxSender(quint16 port, const QHostAddress& group = {}) : port_(port), to_(group) {
        if (group.isNull()) {
            to_ = QHostAddress(QHostAddress::LocalHost);
            return;
        }
        socket_.bind(QHostAddress(QHostAddress::AnyIPv4), 0);
        for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
            if (interface.flags().testFlag(QNetworkInterface::IsLoopBack))
                socket_.setMulticastInterface(interface);
        }
        socket_.setSocketOption(QAbstractSocket::MulticastTtlOption, 0);
        socket_.setSocketOption(QAbstractSocket::MulticastLoopbackOption, 1);
    }

    bool Send(const QByteArray& datagram) {
        return socket_.writeDatagram(datagram, to_, port_) == datagram.size();
    }

private:
    QUdpSocket socket_;
    quint16 port_;
    QHostAddress to_;
};

// Sends one datagram and waits until the listener has dealt with it; the
// listener's verdict (taken or refused), or nothing when it never arrived.
inline std::optional<bool> Deliver(rig::WsjtxListener& listener, WsjtxSender& sender,
                                   const QByteArray& datagram) {
    QSignalSpy received(&listener, &rig::WsjtxListener::datagramReceived);
    if (!sender.Send(datagram) || !received.wait(5000)) return std::nullopt;
    return received.at(0).at(0).toBool();
}

}  // namespace korvex::testing
