// A small HTTP/1.1 server for window tests, bound to 127.0.0.1 on a free port:
// it serves fixed bytes per path with the Content-Type of your choice, so
// that pages reach the embedded browser the way a web site would send them,
// without the internet.
//
//   LocalHttpServer server;
//   QVERIFY(server.start());
//   server.serve("/ostrel/submit.asp", pageBytes, "text/html; charset=Shift_JIS");
//   view->load(server.url("/ostrel/submit.asp"));
//   QTRY_COMPARE(server.requestCount("/ostrel/submit.asp"), 1);
//
// Requests are matched on their path (the query is ignored for matching but
// kept in the log). An unknown path gets 404. Every answer closes its
// connection. Runs on the thread's event loop: wait with QTRY_* or
// QSignalSpy, never with a blocking sleep.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace korvex::testsupport {

class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    struct Response {
        int status = 200;
        QByteArray contentType = "text/html; charset=Shift_JIS";
        QByteArray body;
        // Further header lines, e.g. {"Set-Cookie", "CALL=JA1ABC; Max-Age=3600"}.
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    struct Request {
        QByteArray method;                     // "GET", "POST", ...
        QByteArray target;                     // path and query as sent
        QByteArray path;                       // without the query
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // Listens on 127.0.0.1 and a port chosen by the system; false on failure.
    bool start();
    quint16 port() const;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString& path) const;

    // Answers GET/HEAD/POST for `path` with `body` (sent as is, no conversion).
    void serve(const QString& path, const QByteArray& body,
               const QByteArray& contentType = "text/html; charset=Shift_JIS");
    void serve(const QString& path, const Response& response);

    // What has been asked so far, in order of arrival.
    const QList<Request>& requests() const { return requests_; }
    int requestCount(const QString& path) const;

    // A port on 127.0.0.1 that refuses connections (nothing listens there
    // once this returns), for failed-navigation tests.
    static quint16 refusingPort();

signals:
    void requestServed(const QByteArray& path);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);

    QTcpServer* server_;
    QMap<QByteArray, Response> responses_;
    QList<Request> requests_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

}  // namespace korvex::testsupport
