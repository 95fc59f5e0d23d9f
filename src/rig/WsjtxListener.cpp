#include "rig/WsjtxListener.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <string_view>

#include "text/QtText.h"

namespace korvex::rig {

namespace {

constexpr QAbstractSocket::BindMode kSharedBinding =
    QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;

// The interfaces a group is joined on: the loopback, where both programs
// send by default, and every local one that is up and can carry multicast.
bool JoinsGroupOn(const QNetworkInterface& interface) {
    const auto flags = interface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) &&
           (flags.testFlag(QNetworkInterface::IsLoopBack) || flags.testFlag(QNetworkInterface::CanMulticast));
}

}  // namespace

WsjtxListener::WsjtxListener(QObject* parent)
    : QObject(parent),
      clock_([] { return std::chrono::steady_clock::now(); }),
      wallClock_([] { return std::chrono::system_clock::now(); }) {}

WsjtxListener::~WsjtxListener() = default;

std::chrono::system_clock::time_point WsjtxListener::WallTimeOf(WsjtxTime time) const {
    return wallClock_() - std::chrono::duration_cast<std::chrono::system_clock::duration>(clock_() - time);
}

bool WsjtxListener::Listen(int port, const std::string& group) {
    if (IsListening() && port == port_ && group == group_) return true;
    Stop();
    programs_ = WsjtxPrograms();
    error_.clear();
    if (!Open(port, text::ToQString(group))) {
        Stop();
        return false;
    }
    port_ = port;
    group_ = group;
    since_ = clock_();
    connect(socket_, &QUdpSocket::readyRead, this, &WsjtxListener::ReadDatagrams);
    return true;
}

bool WsjtxListener::Open(int port, const QString& group) {
    socket_ = new QUdpSocket(this);
    if (port <= 0 || port > 65535) {
        error_ = QString::fromUtf8("ポート番号 %1 は使えません (1 ～ 65535)。").arg(port);
        return false;
    }
    const auto udpPort = static_cast<quint16>(port);
    if (group.isEmpty()) {
        groupAddress_ = QHostAddress();
        if (socket_->bind(QHostAddress(QHostAddress::LocalHost), udpPort, kSharedBinding)) return true;
        error_ = socket_->errorString();
        return false;
    }
    groupAddress_ = QHostAddress(group);
    if (groupAddress_.isNull() || !groupAddress_.isMulticast()) {
        error_ = QString::fromUtf8("%1 はマルチキャストのグループアドレスではありません。").arg(group);
        return false;
    }
    const bool v6 = groupAddress_.protocol() == QAbstractSocket::IPv6Protocol;
    if (!socket_->bind(QHostAddress(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4), udpPort,
                       kSharedBinding)) {
        error_ = socket_->errorString();
        return false;
    }
    bool joined = false;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (JoinsGroupOn(interface) && socket_->joinMulticastGroup(groupAddress_, interface)) joined = true;
    }
    if (!joined && !socket_->joinMulticastGroup(groupAddress_)) {
        error_ = socket_->errorString();
        return false;
    }
    return true;
}

void WsjtxListener::Stop() {
    if (socket_ == nullptr) return;
    // Later: Stop may be called from a slot of datagramReceived, inside the
    // socket's own signal.
    socket_->disconnect(this);
    socket_->close();
    socket_->deleteLater();
    socket_ = nullptr;
    port_ = 0;
    group_.clear();
}

quint16 WsjtxListener::localPort() const { return socket_ != nullptr ? socket_->localPort() : 0; }

void WsjtxListener::ReadDatagrams() {
    while (socket_ != nullptr && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram();
        if (!datagram.isValid()) break;
        // Listening on a group, the socket is bound to every address of the
        // port: what was not sent to the group is not for us.
        const QHostAddress to = datagram.destinationAddress();
        bool understood = false;
        if (groupAddress_.isNull() || to.isNull() || to.isEqual(groupAddress_)) {
            const QByteArray bytes = datagram.data();
            if (const auto message = DecodeWsjtxMessage(
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
                programs_.Take(*message, clock_());
                understood = true;
            }
        }
        emit datagramReceived(understood);
    }
}

}  // namespace korvex::rig
