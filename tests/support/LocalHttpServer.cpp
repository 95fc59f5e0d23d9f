#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvex::testsupport {

namespace {

QByteArray ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
}

LocalHttpServer::~LocalHttpServer() = default;

bool LocalHttpServer::start() { return server_->listen(QHostAddress::LocalHost, 0); }

quint16 LocalHttpServer::port() const { return server_->serverPort(); }

QUrl LocalHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

void LocalHttpServer::serve(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    Response response;
    response.body = body;
    response.contentType = contentType;
    serve(path, response);
}

void LocalHttpServer::serve(const QString& path, const Response& response) {
    responses_[path.toUtf8()] = response;
}

int LocalHttpServer::requestCount(const QString& path) const {
    const QByteArray wanted = path.toUtf8();
    int count = 0;
    for (const Request& request : requests_) count += request.path == wanted ? 1 : 0;
    return count;
}

quint16 LocalHttpServer::refusingPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            pending_.remove(socket);
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;

    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    request.path = request.target.left(request.target.indexOf('?') < 0 ? request.target.size()
                                                                       : request.target.indexOf('?'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    if (buffer.size() < headerEnd + 4 + bodyLength) return;  // wait for the rest of the body
    request.body = buffer.mid(headerEnd + 4, bodyLength);
    pending_.remove(socket);

    const auto found = responses_.constFind(request.path);
    Response response;
    if (found != responses_.constEnd()) {
        response = *found;
    } else {
        response.status = 404;
        response.contentType = "text/plain";
        response.body = "not found";
    }

    QByteArray answer =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + ReasonPhrase(response.status) + "\r\n";
    answer += "Content-Type: " + response.contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    answer += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : response.headers) answer += name + ": " + value + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (request.method != "HEAD") answer += response.body;

    requests_.append(request);
    socket->write(answer);
    socket->disconnectFromHost();
    emit requestServed(request.path);
}

}  // namespace korvex::testsupport
