#include "network/boundedreply.h"

#include <QNetworkReply>
#include <QTimer>

BoundedReply::BoundedReply(QNetworkReply *reply, const ReplyLimits &limits, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_limits(limits)
{
    m_reply->setParent(this);
    // The connection takes the window only once it holds the request, so it is set again then:
    // set earlier alone, it may be lost and the reply would buffer without bound.
    m_reply->setReadBufferSize(ReadWindowBytes);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_reply->setReadBufferSize(ReadWindowBytes); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_reply->setReadBufferSize(ReadWindowBytes);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (m_limits.maximumBytes > 0 && length.isValid() && length.toLongLong() > m_limits.maximumBytes)
            stopFor(Stop::TooLarge);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedReply::readAvailable);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (m_stop == Stop::None)
            readAvailable();
        if (m_deadline)
            m_deadline->stop();
        emit finished();
    });
    if (m_limits.deadlineMs > 0) {
        m_deadline = new QTimer(this);
        m_deadline->setSingleShot(true);
        connect(m_deadline, &QTimer::timeout, this, [this] { stopFor(Stop::DeadlinePassed); });
        m_deadline->start(m_limits.deadlineMs);
    }
}

BoundedReply::~BoundedReply()
{
    if (m_reply->isRunning()) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QByteArray BoundedReply::takeBody()
{
    return std::exchange(m_body, QByteArray());
}

void BoundedReply::readAvailable()
{
    if (m_stop != Stop::None)
        return;
    // Reading empties the reply's window, which lets the connection take in the next part.
    m_body += m_reply->readAll();
    if (m_limits.maximumBytes > 0 && m_body.size() > m_limits.maximumBytes)
        stopFor(Stop::TooLarge);
}

void BoundedReply::stopFor(Stop reason)
{
    if (m_stop != Stop::None || m_reply->isFinished())
        return;
    m_stop = reason;
    m_body = QByteArray();
    m_reply->abort();
}
