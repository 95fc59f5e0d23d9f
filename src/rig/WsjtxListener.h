// Hears WSJT-X and JTDX on their UDP port, on the window's event loop: on
// 127.0.0.1 (unicast), or on a multicast group joined on the loopback and the
// local interfaces. The address is bound shared, so that another program may
// listen on the same port too. Every datagram is decoded as it arrives and
// what it says is kept in a WsjtxPrograms table; a datagram that is no
// message of theirs is dropped without a word (any local program can send to
// the port).
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <string>

#include "rig/WsjtxStation.h"

class QUdpSocket;

namespace korvex::rig {

class WsjtxListener : public QObject {
    Q_OBJECT

public:
    explicit WsjtxListener(QObject* parent = nullptr);
    ~WsjtxListener() override;

    // Listens on `port`, of 127.0.0.1 when `group` is empty, else of the
    // multicast group `group` (IPv4 or IPv6). True when listening; else
    // errorText() says why. Asked again for the port and group it already
    // listens on, it keeps its socket and what it has heard.
    bool Listen(int port, const std::string& group);
    void Stop();
    bool IsListening() const { return socket_ != nullptr; }
    QString errorText() const { return error_; }
    // The port bound (the asked one).
    quint16 localPort() const;

    // The monotonic time used for arrivals and for choosing, and the time of
    // day it is shown in; the system's by default.
    void SetClock(WsjtxClock clock) { clock_ = std::move(clock); }
    void SetWallClock(WsjtxWallClock clock) { wallClock_ = std::move(clock); }
    WsjtxTime Now() const { return clock_(); }
    // The time of day at which `time` was, by the wall clock of now.
    std::chrono::system_clock::time_point WallTimeOf(WsjtxTime time) const;

    const WsjtxPrograms& programs() const { return programs_; }
    // When the current listening began.
    WsjtxTime listeningSince() const { return since_; }

signals:
    // One datagram arrived and was dealt with: `understood` when it was a
    // message of WSJT-X's format and has been taken.
    void datagramReceived(bool understood);

private:
    bool Open(int port, const QString& group);
    void ReadDatagrams();

    QUdpSocket* socket_ = nullptr;
    int port_ = 0;
    std::string group_;
    QHostAddress groupAddress_;  // null for unicast
    QString error_;
    WsjtxClock clock_;
    WsjtxWallClock wallClock_;
    WsjtxPrograms programs_;
    WsjtxTime since_{};
};

}  // namespace korvex::rig
