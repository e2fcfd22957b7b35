#include "support/stallingproxy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

StallingProxy::StallingProxy(quint16 targetPort, QObject *parent)
    : QObject(parent)
    , m_targetPort(targetPort)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &StallingProxy::accept);
}

StallingProxy::~StallingProxy()
{
    qDeleteAll(m_links);
}

bool StallingProxy::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 StallingProxy::port() const
{
    return m_server->serverPort();
}

QUrl StallingProxy::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(path);
    return url;
}

void StallingProxy::stallAt(int requestNumber, Stall how)
{
    m_stallAt = requestNumber;
    m_how = how;
}

void StallingProxy::refuse(const QByteArray &method, const QByteArray &target, int status)
{
    m_refusals.append(Refusal{method + ' ' + target, status});
}

QString StallingProxy::killChildWhenStalled(const QProcessEnvironment &environment)
{
    bool stalled = false;
    const QMetaObject::Connection noticed = connect(this, &StallingProxy::stalled, this, [&stalled] { stalled = true; });
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.start();
    QString failure;
    if (!child.waitForStarted())
        failure = QStringLiteral("the child did not start");
    else if (!QTest::qWaitFor([&] { return stalled || child.state() == QProcess::NotRunning; }, 30000))
        failure = QStringLiteral("the child neither stalled nor ended");
    else if (!stalled)
        failure = QStringLiteral("the child ended first: ") + QString::fromLocal8Bit(child.readAllStandardError().right(2000));
    disconnect(noticed);
    child.kill();
    child.waitForFinished(10000);
    return failure;
}

void StallingProxy::accept()
{
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        auto *link = new Link;
        link->client = client;
        link->server = new QTcpSocket(this);
        client->setParent(this);
        m_links.append(link);
        connect(client, &QTcpSocket::readyRead, this, [this, link] {
            link->buffer += link->client->readAll();
            forwardRequests(link);
        });
        connect(client, &QTcpSocket::disconnected, this, [link] {
            if (!link->holdsReplies)
                link->server->disconnectFromHost();
        });
        connect(link->server, &QTcpSocket::readyRead, this, [this, link] {
            const QByteArray bytes = link->server->readAll();
            if (!link->holdsReplies) {
                link->client->write(bytes);
                return;
            }
            if (!link->reported) {
                link->reported = true;
                emit stalled();
            }
        });
        connect(link->server, &QTcpSocket::disconnected, this, [link] {
            if (!link->holdsReplies)
                link->client->disconnectFromHost();
        });
        link->server->connectToHost(QHostAddress::LocalHost, m_targetPort);
    }
}

void StallingProxy::forwardRequests(Link *link)
{
    while (!link->holdsRequests) {
        const qsizetype headEnd = link->buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QByteArray head = link->buffer.left(headEnd);
        qsizetype length = 0;
        const QList<QByteArray> lines = head.split('\n');
        for (const QByteArray &line : lines) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        const qsizetype total = headEnd + 4 + length;
        if (link->buffer.size() < total)
            return;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        m_requests.append(requestLine.value(0) + ' ' + requestLine.value(1));
        const auto refusal = std::find_if(m_refusals.cbegin(), m_refusals.cend(),
                                          [this](const Refusal &each) { return each.request == m_requests.last(); });
        if (refusal != m_refusals.cend()) {
            link->client->write("HTTP/1.1 " + QByteArray::number(refusal->status) + " Refused\r\nContent-Length: 0\r\n\r\n");
            link->buffer.remove(0, total);
            continue;
        }
        const bool chosen = m_requests.size() == m_stallAt;
        if (chosen && m_how == Stall::HoldRequest) {
            link->holdsRequests = true;
            emit stalled();
            return;
        }
        link->server->write(link->buffer.left(total));
        link->buffer.remove(0, total);
        if (chosen)
            link->holdsReplies = true;
    }
}
