/*
 * Runs a small HTTP endpoint on the loopback addresses that takes a sign-in redirect. start()
 * opens the listeners, acceptConnections() wires up the sockets, readRequest() gathers a request
 * head piece by piece and handleRequest() answers it and, for an accepted callback, emits a signal
 * with the URL. How far a connection has come is kept in properties on its socket, so several can
 * be open at once. Taking a callback with the expected state closes the listeners, and requests
 * still under way then get a 404.
 */
#include "account/webauthhandler.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace VelAccount {

namespace {

constexpr qsizetype maximumRequestHead = 8 * 1024;
constexpr int requestHeadTimeoutMs = 5000;
const char bufferProperty[] = "velmoraRequestHead";
const char answeredProperty[] = "velmoraAnswered";

QByteArray page(const QString &title, const QString &text)
{
    return "<html><head><meta charset='utf-8'></head>"
           "<body style='font-family: sans-serif; text-align: center; padding: 40px;'><h2>"
        + title.toHtmlEscaped().toUtf8() + "</h2><p>" + text.toHtmlEscaped().toUtf8() + "</p></body></html>";
}

void answer(QTcpSocket *socket, const QByteArray &statusLine, const QByteArray &html)
{
    // html.size() counts UTF-8 bytes, not characters, which is what Content-Length needs.
    // disconnectFromHost() lets pending data go out before it closes.
    socket->write("HTTP/1.1 " + statusLine + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(html.size()) + "\r\nConnection: close\r\n\r\n" + html);
    socket->flush();
    socket->disconnectFromHost();
}

} // namespace

CallbackTokens callbackTokens(const QUrl &url)
{
    // Splits the still encoded text and decodes the values afterwards, so access_token=a%26b
    // yields "a&b" rather than being cut at the ampersand.
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    CallbackTokens tokens{fragment.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded),
                          fragment.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded)};
    // The pair is replaced as a whole: a refresh token from the fragment is not combined with an
    // access token from the query.
    if (tokens.accessToken.isEmpty()) {
        const QUrlQuery query(url);
        tokens = {query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded),
                  query.queryItemValue(QStringLiteral("refresh_token"), QUrl::FullyDecoded)};
    }
    return tokens;
}

WebAuthHandler::WebAuthHandler(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_server6(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] { acceptConnections(m_server); });
    connect(m_server6, &QTcpServer::newConnection, this, [this] { acceptConnections(m_server6); });
}

WebAuthHandler::~WebAuthHandler()
{
    stop();
}

void WebAuthHandler::setExpectedState(const QString &state)
{
    m_expectedState = state;
}

quint16 WebAuthHandler::portToTry()
{
    bool ok = false;
    const uint port = qEnvironmentVariable("CALENDAR_AUTH_CALLBACK_PORT").toUInt(&ok);
    // Unset, non-numeric or too large values such as 70000 fall back to 19876.
    return ok && port <= 65535 ? quint16(port) : preferredPort;
}

QString WebAuthHandler::start()
{
    if (!m_server->isListening()) {
        // The redirect names localhost, which a browser may resolve to either loopback address:
        // the listener holds the port on both, or takes another one. A port whose ::1 side
        // another program holds would hand that program the browser's request.
        constexpr int attempts = 20;
        bool listening = listenOnBoth(portToTry());
        for (int attempt = 0; !listening && attempt < attempts; ++attempt)
            listening = listenOnBoth(0);
        if (!listening)
            return {};
        // Read back from the server, as the retries ask for port 0 and the system chooses the
        // number.
        m_port = m_server->serverPort();
    }
    return redirectUri();
}

bool WebAuthHandler::listenOnBoth(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Uses the port the first listener really got, which differs from the argument when that is 0.
    if (m_server6->listen(QHostAddress::LocalHostIPv6, m_server->serverPort()))
        return true;
    // Without IPv6 on this host nobody can hold ::1 either; the IPv4 listener serves alone.
    const auto error = m_server6->serverError();
    if (error == QAbstractSocket::SocketAddressNotAvailableError
        || error == QAbstractSocket::UnsupportedSocketOperationError)
        return true;
    // Frees the IPv4 side again; a server that is still listening would refuse the next attempt's
    // listen().
    m_server->close();
    return false;
}

QString WebAuthHandler::redirectUri() const
{
    return QStringLiteral("http://localhost:%1/callback").arg(m_port);
}

bool WebAuthHandler::isListening() const
{
    return m_server->isListening();
}

void WebAuthHandler::stop()
{
    m_server->close();
    m_server6->close();
}

void WebAuthHandler::acceptConnections(QTcpServer *server)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        socket->setParent(this);
        socket->setReadBufferSize(maximumRequestHead + 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Counts from acceptance and is not restarted by arriving data, so a slow trickle ends
        // after 5 s as well. With the socket as context, the timer lapses if the socket is deleted
        // sooner.
        QTimer::singleShot(requestHeadTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        // Data that arrived before readyRead was connected may bring no further signal.
        if (socket->bytesAvailable() > 0)
            readRequest(socket);
    }
}

void WebAuthHandler::readRequest(QTcpSocket *socket)
{
    if (socket->property(answeredProperty).toBool()) {
        socket->readAll(); // later data on an answered connection is ignored
        return;
    }
    QByteArray head = socket->property(bufferProperty).toByteArray();
    // Reads at most one byte past the limit, enough to tell too long from just full: with 8000
    // bytes gathered it takes up to 193 more. Exactly 8192 bytes without a blank line still wait;
    // 8193 get the 431.
    head += socket->read(maximumRequestHead + 1 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 && head.size() <= maximumRequestHead) {
        socket->setProperty(bufferProperty, head);
        return;
    }
    socket->setProperty(answeredProperty, true);
    socket->setProperty(bufferProperty, QVariant());
    if (end < 0) {
        answer(socket, "431 Request Header Fields Too Large", {});
        return;
    }
    handleRequest(socket, head.left(end));
}

void WebAuthHandler::handleRequest(QTcpSocket *socket, const QByteArray &head)
{
    const qsizetype lineEnd = head.indexOf("\r\n");
    const QList<QByteArray> requestLine = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
    const QByteArray target = requestLine.value(1);
    const QUrl url(QStringLiteral("http://localhost:%1").arg(m_port) + QString::fromLatin1(target),
                   QUrl::TolerantMode);
    // The leading slash matters because the target is appended right after the port: "0/callback"
    // would otherwise extend the number. isListening() turns away connections accepted before
    // another callback was taken.
    if (requestLine.size() != 3 || requestLine.at(0) != "GET" || !target.startsWith('/') || !url.isValid()
        || url.path() != u"/callback" || !isListening()) {
        answer(socket, "404 Not Found", page(tr("Not found"), tr("This address is not part of the sign-in.")));
        return;
    }
    const QUrlQuery query(url);
    const bool hasState = query.hasQueryItem(QStringLiteral("state"));
    const bool complete = callbackTokens(url).isComplete();
    // Without the state only a callback with tokens is taken (for the user to confirm): any page
    // could send the browser here, and one without tokens would only end the user's sign-in.
    if ((hasState && query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_expectedState)
        || (!hasState && !complete)) {
        answer(socket, "400 Bad Request",
               page(tr("Sign-in not accepted"), tr("This sign-in was not started by the application.")));
        return;
    }

    if (!hasState) {
        // Not known to come from the sign-in this program opened: the user confirms it there,
        // and the listener waits on for the redirect that carries the state.
        answer(socket, "200 OK",
               page(tr("Almost done"), tr("Return to the application to finish signing in.")));
        emit unconfirmedCallbackReceived(url);
        return;
    }
    // Closed before the answer and the signal, so a receiver may call start() again at once.
    stop();
    if (!complete) {
        answer(socket, "200 OK", page(tr("Sign-in failed"), tr("No tokens were received. Please try again.")));
    } else {
        answer(socket, "200 OK",
               page(tr("Authentication complete!"), tr("You can close this tab and return to the application.")));
    }
    // Sent without tokens too, so the receiver learns that the sign-in ended.
    emit callbackReceived(url);
}

} // namespace VelAccount
