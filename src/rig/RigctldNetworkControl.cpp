#include "rig/RigctldNetworkControl.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <string>

#include "rig/RigFailureMessage.h"
#include "rig/RigFrequency.h"
#include "rig/RigNetworkAddress.h"
#include "rig/RigctldProtocol.h"
#include "text/Cp932Codec.h"
#include "text/QtText.h"

namespace korvex::rig {

namespace {

// One connection to rigctld, on a socket of the calling thread.
class Conversation {
public:
    Conversation() = default;
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;
    // Ends the connection cleanly (see kRigctldQuitCommand).
    ~Conversation() {
        if (socket_.state() != QAbstractSocket::ConnectedState) return;
        socket_.write(kRigctldQuitCommand.data(), static_cast<qint64>(kRigctldQuitCommand.size()));
        socket_.flush();
        socket_.disconnectFromHost();
    }

    // False when no connection was made; `detail` then says why.
    bool Connect(const NetworkAddress& address, std::string& detail) {
        // The host was parsed from UTF-8.
        socket_.connectToHost(QString::fromStdString(address.host), static_cast<quint16>(address.port));
        if (WaitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState; })) return true;
        detail = timedOut_ ? ConnectionWaitDetail() : RigctldDetail(text::ToCp932(socket_.errorString()));
        return false;
    }

    // Sends `command` and reads its whole answer with `read`. An answer that
    // does not come in time is NoAnswer; a connection that ends first is
    // `whenClosed`.
    RigctldAnswer Ask(std::string_view command, RigctldAnswer (*read)(std::string_view),
                      RigFailure whenClosed) {
        std::string received;
        RigctldAnswer answer;
        socket_.write(command.data(), static_cast<qint64>(command.size()));
        const bool complete = WaitUntil([&] {
            const QByteArray bytes = socket_.readAll();
            received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            answer = read(received);
            return answer.complete;
        });
        if (complete) return answer;
        answer.complete = true;
        if (timedOut_) {
            answer.failure = RigFailure::NoAnswer;
            answer.detail = RigctldDetail("no answer within " + std::to_string(kRigWaitMilliseconds) + " ms");
        } else {
            answer.failure = whenClosed;
            answer.detail = RigctldDetail(text::ToCp932(socket_.errorString()));
        }
        return answer;
    }

private:
    // Runs this thread's events until `done` holds, the socket fails or
    // closes, the wait runs out (timedOut_) or the thread is asked to stop;
    // whether `done` holds.
    bool WaitUntil(const std::function<bool()>& done) {
        timedOut_ = false;
        if (done()) return true;
        QEventLoop loop;
        QTimer wait;
        wait.setSingleShot(true);
        const auto check = [&] {
            if (done()) loop.quit();
        };
        QObject::connect(&socket_, &QAbstractSocket::connected, &loop, check);
        QObject::connect(&socket_, &QIODevice::readyRead, &loop, check);
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
        QObject::connect(&socket_, &QAbstractSocket::disconnected, &loop, &QEventLoop::quit);
        QObject::connect(&wait, &QTimer::timeout, &loop, [&] {
            timedOut_ = true;
            loop.quit();
        });
        wait.start(kRigWaitMilliseconds);
        loop.exec();
        // Bytes that came with the connection's end count too.
        return done();
    }

    QTcpSocket socket_;
    bool timedOut_ = false;
};

}  // namespace

std::vector<RigModelInfo> RigctldNetworkControl::Models() { return {RigctldModelInfo()}; }

RigReadResult RigctldNetworkControl::ReadFrequencyAndMode(const RigSettings& settings) {
    const RigModelInfo model = RigctldModelInfo();
    if (settings.model != model.model) {
        return RigReadResult::Failure(RigFailureMessage(RigFailure::UnknownModel, settings, nullptr));
    }
    const auto fail = [&](RigFailure what, const std::string& detail) {
        return RigReadResult::Failure(RigFailureMessage(what, settings, &model, detail));
    };

    const std::optional<NetworkAddress> address = ParseNetworkAddress(
        settings.port.empty() ? std::string(kRigctldDefaultPort) : text::Cp932ToUtf8(settings.port),
        kRigctldTcpPort);
    if (!address) return fail(RigFailure::CannotConnect, RigctldDetail("no host:port"));

    Conversation rigctld;
    std::string detail;
    if (!rigctld.Connect(*address, detail)) return fail(RigFailure::CannotConnect, detail);
    const RigctldAnswer frequency =
        rigctld.Ask(kRigctldFrequencyCommand, ReadFrequencyAnswer, RigFailure::NoFrequency);
    if (frequency.failure) return fail(*frequency.failure, frequency.detail);
    const RigctldAnswer mode = rigctld.Ask(kRigctldModeCommand, ReadModeAnswer, RigFailure::NoMode);
    if (mode.failure) return fail(*mode.failure, mode.detail);
    return RigReadResult::Success({*RadioFrequencyHz(frequency.frequencyHz), mode.modeName});
}

}  // namespace korvex::rig
