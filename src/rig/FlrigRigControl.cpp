#include "rig/FlrigRigControl.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <string>

#include "rig/FlrigProtocol.h"
#include "rig/RigNetworkAddress.h"
#include "rig/XmlRpcRequest.h"
#include "rig/XmlRpcResponseReader.h"
#include "text/Cp932Codec.h"
#include "text/QtText.h"

namespace korvex::rig {

namespace {

std::string WaitText() { return std::to_string(kRigWaitMilliseconds) + " ms"; }

// One POST and its answer, bounded in time and length.
struct Exchange {
    QByteArray body;
    bool sent = false;      // the request went out on a connection
    bool timedOut = false;  // a wait ran out
    bool endless = false;   // more than kFlrigAnswerByteLimit bytes came
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    int status = 0;  // HTTP status
    QString statusText;
};

Exchange Post(QNetworkAccessManager& manager, const NetworkAddress& address, const QByteArray& request) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromStdString(address.host));  // parsed from UTF-8
    url.setPort(address.port);
    url.setPath(QStringLiteral("/RPC2"));
    QNetworkRequest post(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    // FLRig answers where it is asked; an answer that sends Korvex elsewhere is none.
    post.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    post.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    post.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Each reading on a connection of its own: FLRig may have been
    // restarted, or moved to another radio, since the last press.
    post.setRawHeader("Connection", "close");

    std::unique_ptr<QNetworkReply> reply(manager.post(post, request));
    Exchange exchange;
    QEventLoop loop;
    QTimer wait;
    wait.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, [&] {
        exchange.sent = true;
        wait.start(kRigWaitMilliseconds);  // now for the answer
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64 total) {
                         if (received > kFlrigAnswerByteLimit || total > kFlrigAnswerByteLimit) {
                             exchange.endless = true;
                             reply->abort();
                         }
                     });
    QObject::connect(&wait, &QTimer::timeout, &loop, [&] {
        exchange.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    wait.start(kRigWaitMilliseconds);
    if (!reply->isFinished()) loop.exec();
    if (reply->isOpen()) exchange.body = reply->readAll();
    exchange.error = reply->error();
    exchange.errorText = reply->errorString();
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    exchange.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return exchange;
}

}  // namespace

FlrigRigControl::FlrigRigControl() : request_(XmlRpcMulticallRequest(FlrigReadingCalls())) {}
FlrigRigControl::~FlrigRigControl() = default;

QNetworkAccessManager& FlrigRigControl::Manager() {
    // A manager belongs to the thread it was made on (the rig worker's).
    if (!manager_ || manager_->thread() != QThread::currentThread()) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        manager_->setProxy(QNetworkProxy::NoProxy);  // the radio is never reached through a proxy
    }
    return *manager_;
}

RigReadResult FlrigRigControl::ReadFrequencyAndMode(const RigSettings& settings) {
    const auto fail = [&](RigFailure what, const std::string& detail) {
        return RigReadResult::Failure(RigFailureMessage(what, settings, nullptr, detail));
    };
    const std::optional<NetworkAddress> address =
        ParseNetworkAddress(settings.flrigAddress.empty() ? std::string(kFlrigDefaultAddress)
                                                          : text::Cp932ToUtf8(settings.flrigAddress),
                            kFlrigDefaultTcpPort);
    if (!address) return fail(RigFailure::CannotConnect, XmlRpcDetail("no host:port"));

    const Exchange exchange = Post(Manager(), *address, request_);
    if (exchange.endless) {
        return fail(RigFailure::AnswerEndless,
                    XmlRpcDetail("more than " + std::to_string(kFlrigAnswerByteLimit) + " bytes"));
    }
    if (exchange.timedOut && !exchange.sent) return fail(RigFailure::CannotConnect, ConnectionWaitDetail());
    if (exchange.timedOut && exchange.status == 0 && exchange.body.isEmpty()) {
        return fail(RigFailure::NoAnswer, XmlRpcDetail("no answer within " + WaitText()));
    }
    if (exchange.timedOut)
        return fail(RigFailure::AnswerEndless, XmlRpcDetail("no end within " + WaitText()));
    if (exchange.status != 0 && exchange.status != 200) {
        return fail(RigFailure::NotXmlRpc,
                    "HTTP " + std::to_string(exchange.status) + " " + text::ToCp932(exchange.statusText));
    }
    if (exchange.error != QNetworkReply::NoError) {
        if (!exchange.sent) {
            return fail(RigFailure::CannotConnect, "TCP: " + text::ToCp932(exchange.errorText));
        }
        if (exchange.status == 0 && exchange.body.isEmpty()) {
            return fail(RigFailure::NoAnswer, XmlRpcDetail("the connection ended without an answer"));
        }
        return fail(RigFailure::AnswerCut, XmlRpcDetail(text::ToCp932(exchange.errorText)));
    }
    const FlrigAnswer answer = ReadFlrigAnswer(ReadXmlRpcResponse(exchange.body));
    if (answer.failure) return fail(*answer.failure, answer.detail);
    return RigReadResult::Success(answer.reading);
}

}  // namespace korvex::rig
