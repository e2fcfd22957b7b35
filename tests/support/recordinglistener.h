#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A listener on another loopback address (127.0.0.2 unless told) that answers nothing and keeps
// every byte it receives: a host no request of the test may reach.
class RecordingListener
{
public:
    explicit RecordingListener(const QHostAddress &address = QHostAddress(QStringLiteral("127.0.0.2")))
        : m_address(address)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { m_received += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return m_server.listen(m_address, 0); }
    // "http://<address>:<port><path>".
    QUrl url(const QString &path) const
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(m_address.toString());
        url.setPort(m_server.serverPort());
        url.setPath(path);
        return url;
    }
    int connections() const { return m_connections; }
    QByteArray received() const { return m_received; }

private:
    QHostAddress m_address;
    QTcpServer m_server;
    int m_connections = 0;
    QByteArray m_received;
};
