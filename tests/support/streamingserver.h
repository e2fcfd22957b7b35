#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <thread>

// An HTTP server on 127.0.0.1 that sends from a thread of its own, so it keeps its pace whatever
// the test's thread is doing. After the headers of each request it writes `head`, then `chunk`
// again and again, waiting `pauseMs` between two chunks (0: at full speed), until the client goes
// away or `maximumBytes` of chunks have been sent; then it closes the connection.
class StreamingServer
{
public:
    StreamingServer(const QByteArray &head, const QByteArray &chunk, int pauseMs = 0,
                    qint64 maximumBytes = qint64(1) << 40);
    ~StreamingServer();

    // Waits this long after the head before the first chunk; call before listen().
    void holdAfterHead(int milliseconds) { m_holdMs = milliseconds; }

    bool listen();
    QUrl url(const QString &path = QStringLiteral("/")) const;

    // Bytes of chunks the connections took in so far.
    qint64 bytesSent() const { return m_bytesSent.load(); }
    int requestCount() const { return m_requestCount.load(); }

private:
    void serve();
    void answer(int connection);

    QByteArray m_head;
    QByteArray m_chunk;
    int m_pauseMs = 0;
    int m_holdMs = 0;
    qint64 m_maximumBytes = 0;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_bytesSent{0};
    std::atomic<int> m_requestCount{0};
    std::thread m_thread;
};
