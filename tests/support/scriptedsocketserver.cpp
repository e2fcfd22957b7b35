#include "support/scriptedsocketserver.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

ScriptedSocketServer::ScriptedSocketServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ScriptedSocketServer::~ScriptedSocketServer() = default;

bool ScriptedSocketServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost);
}

quint16 ScriptedSocketServer::port() const
{
    return m_server->serverPort();
}

QUrl ScriptedSocketServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(path);
    return url;
}

void ScriptedSocketServer::answerNever()
{
    m_script = Script::Never;
}

void ScriptedSocketServer::answerRaw(const QByteArray &bytes)
{
    m_script = Script::Raw;
    m_bytes = bytes;
}

void ScriptedSocketServer::answerEndlessly(const QByteArray &head, const QByteArray &chunk)
{
    m_script = Script::Endless;
    m_bytes = head;
    m_chunk = chunk;
}

void ScriptedSocketServer::readRequest(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket) && socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    if (!buffer.contains("\r\n\r\n"))
        return;
    m_buffers.remove(socket);
    socket->setProperty("answered", true);
    ++m_requestCount;
    emit requestReceived();

    switch (m_script) {
    case Script::Never:
        break;
    case Script::Raw:
        socket->write(m_bytes);
        socket->disconnectFromHost();
        break;
    case Script::Endless:
        socket->write(m_bytes);
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { writeMore(socket); });
        writeMore(socket);
        break;
    }
}

void ScriptedSocketServer::writeMore(QTcpSocket *socket)
{
    // Keep a little queued so the client, not this side, sets the pace.
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * m_chunk.size())
        socket->write(m_chunk);
}
