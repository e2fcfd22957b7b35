#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for tests. It answers each request with the canned
// response registered for its path (query ignored), or 404 when none is, and records every
// request it received. Every answer closes its connection. With useTls() it serves HTTPS with
// a self-signed certificate for 127.0.0.1 that trustTestCertificate() makes the process trust.
//
// Scripted replies (addResponse) take precedence: per method and path, a queue of replies
// served in order, the last one repeating. A scripted reply may wait before answering or never
// answer at all (the connection stays open until the server is destroyed).
class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int delayMs = 0;          // scripted replies: wait this long before answering
        bool neverAnswer = false; // scripted replies: read the request, send nothing

        static Response redirect(int status, const QByteArray &location)
        {
            return Response{status, QByteArray(), {{"Location", location}}};
        }
    };

    struct Request
    {
        QByteArray method;
        QString path;  // decoded path without the query
        QString query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headerList; // every header line in order, names as sent
        QByteArray target; // the request target as sent (percent-encoded)

        // How often a header (name compared case-insensitively) was sent.
        int headerCount(const QByteArray &name) const;
    };

    explicit LocalHttpServer(QObject *parent = nullptr);
    ~LocalHttpServer() override;

    // Serves HTTPS instead of HTTP; call before listen().
    void useTls();
    // Adds the test certificate to the default TLS configuration's CA list, so that
    // QNetworkAccessManager accepts https://127.0.0.1 from a TLS server of this class.
    static void trustTestCertificate();

    bool listen();
    quint16 port() const;
    // The server's base address plus the given path, e.g. url("/feed/latest.json").
    QUrl url(const QString &path = QStringLiteral("/")) const;

    void setResponse(const QString &path, int status, const QByteArray &body,
                     const QList<QPair<QByteArray, QByteArray>> &headers = {});
    void clearResponses();
    // A handler that answers requests scripted replies leave (no value: fall through to the
    // canned responses). Lets a test server keep state between requests.
    using RequestHandler = std::function<std::optional<Response>(const Request &request)>;
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }
    // Queues a scripted reply for `method` (e.g. "PROPFIND") and `path`.
    void addResponse(const QByteArray &method, const QString &path, const Response &response);

    QList<Request> requests() const { return m_requests; }
    QStringList requestedPaths() const;
    int requestCount(const QString &path) const;

signals:
    void requestReceived(const QString &path);

private:
    void handleConnection(QTcpSocket *socket);
    void readRequest(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    bool m_tls = false;
    void sendResponse(QTcpSocket *socket, const Request &request, const Response &response);

    RequestHandler m_handler;
    QHash<QString, Response> m_responses;
    QHash<QPair<QByteArray, QString>, QList<Response>> m_scripted;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
