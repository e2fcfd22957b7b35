#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

// A plain TCP server on 127.0.0.1 for the replies an HTTP server should never give: it reads
// each request up to the end of its headers, then, by the script set last, says nothing at all,
// writes canned bytes and closes (a reply without a length, a body cut off), or writes a head
// and then the same chunk for as long as the client keeps reading.
class ScriptedSocketServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedSocketServer(QObject *parent = nullptr);
    ~ScriptedSocketServer() override;

    bool listen();
    quint16 port() const;
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // Accept the request and never answer; the connection stays open.
    void answerNever();
    // Write exactly these bytes (status line, headers and body as given), then close.
    void answerRaw(const QByteArray &bytes);
    // Write `head`, then `chunk` again and again until the client goes away.
    void answerEndlessly(const QByteArray &head, const QByteArray &chunk);

    int requestCount() const { return m_requestCount; }

signals:
    void requestReceived();

private:
    enum class Script { Never, Raw, Endless };

    void readRequest(QTcpSocket *socket);
    void writeMore(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    Script m_script = Script::Never;
    QByteArray m_bytes;
    QByteArray m_chunk;
    int m_requestCount = 0;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
