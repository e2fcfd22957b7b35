#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A loopback HTTP/1.1 server for benchmarks that answers every request on its kept-alive
// connection with 200 and the JSON body `answer` gives for the request's head and body.
class KeepAliveServer : public QObject
{
public:
    using Answer = std::function<QByteArray(const QByteArray &head, const QByteArray &body)>;

    explicit KeepAliveServer(Answer answer);

    // "http://127.0.0.1:<port>" followed by the path.
    QUrl url(const QString &path) const;

private:
    void serve(QTcpSocket *socket);

    Answer m_answer;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
