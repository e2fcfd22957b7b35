#include "support/streamingserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// Waits up to 50 ms for `events` on `fd`; true when they came.
bool waitFor(int fd, short events)
{
    pollfd entry{fd, events, 0};
    return poll(&entry, 1, 50) > 0 && (entry.revents & events) != 0;
}

} // namespace

StreamingServer::StreamingServer(const QByteArray &head, const QByteArray &chunk, int pauseMs, qint64 maximumBytes)
    : m_head(head)
    , m_chunk(chunk)
    , m_pauseMs(pauseMs)
    , m_maximumBytes(maximumBytes)
{
}

StreamingServer::~StreamingServer()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        close(m_listener);
}

bool StreamingServer::listen()
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 16) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
    return true;
}

QUrl StreamingServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

void StreamingServer::serve()
{
    while (!m_stopping) {
        if (!waitFor(m_listener, POLLIN))
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        answer(connection);
        close(connection);
    }
}

void StreamingServer::answer(int connection)
{
    QByteArray request;
    char buffer[4096];
    while (!m_stopping && !request.contains("\r\n\r\n")) {
        if (!waitFor(connection, POLLIN))
            continue;
        const ssize_t received = recv(connection, buffer, sizeof(buffer), 0);
        if (received <= 0)
            return;
        request.append(buffer, received);
    }
    ++m_requestCount;
    if (send(connection, m_head.constData(), size_t(m_head.size()), MSG_NOSIGNAL) != m_head.size())
        return;
    if (m_holdMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_holdMs));
    qint64 sent = 0;
    qsizetype offset = 0;
    while (!m_stopping && sent < m_maximumBytes) {
        if (!waitFor(connection, POLLOUT))
            continue;
        const ssize_t written =
            send(connection, m_chunk.constData() + offset, size_t(m_chunk.size() - offset), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (written < 0)
            return;
        sent += written;
        m_bytesSent += written;
        offset += written;
        if (offset == m_chunk.size()) {
            offset = 0;
            if (m_pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(m_pauseMs));
        }
    }
}
