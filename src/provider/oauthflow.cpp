/*
 * Runs an OAuth authorization-code sign-in through the system browser, and token refreshes, on
 * Qt's event loop. A sign-in opens a local listener, sends the browser to the provider with that
 * listener's port as redirect target, and accepts the redirect that carries its own state value.
 * The code from that redirect is posted to the token endpoint, and the parsed reply ends in a
 * success or failure signal. The finished and exchanging flags keep late requests, cancellation
 * and late replies from producing a second outcome. A refresh uses the same form posting and reply
 * parsing but neither the listener nor those flags.
 */
#include "provider/oauthflow.h"

#include "model/serviceendpoint.h"
#include "network/boundedreply.h"
#include "network/threadnetwork.h"
#include "provider/providerlogging.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype maximumRequestHead = 8 * 1024;
constexpr int requestHeadTimeoutMs = 5000;
constexpr qint64 maximumTokenReplyBytes = 1024 * 1024;
constexpr int tokenRequestDeadlineMs = 30 * 1000;
constexpr int defaultExpiresInSeconds = 3600;
// Both names are dynamic properties on the socket, so each connection carries its own partial head
// and answered flag and the listener needs no table of connections.
const char headProperty[] = "velmoraRedirectHead";
const char answeredProperty[] = "velmoraRedirectAnswered";

const char successPage[] =
    "<!DOCTYPE html><html><head><title>Velmora Calendar</title><style>body{font-family:-apple-system,system-ui,"
    "sans-serif;background:#1a1a1a;color:#eee;display:flex;align-items:center;justify-content:center;height:100vh;"
    "margin:0;}div{text-align:center;}h1{font-weight:500;}p{opacity:0.7;}</style></head><body><div><h1>Sign-in "
    "complete</h1><p>You can close this tab and return to Velmora Calendar.</p></div><script>setTimeout(function(){"
    "window.close();},800);</script></body></html>";
const char failurePage[] =
    "<!DOCTYPE html><html><head><title>Sign-in failed</title><style>body{font-family:sans-serif;text-align:center;"
    "padding:40px;}</style></head><body><h1>Sign-in failed</h1><p>Return to Velmora Calendar for details.</p>"
    "</body></html>";

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace

QUrl oauthBaseFromEnvironment(const char *variable, const QUrl &published)
{
    const QString value = QString::fromUtf8(qgetenv(variable));
    if (value.isEmpty())
        return published;
    const QUrl url(value, QUrl::StrictMode);
    if (isAcceptedServiceEndpoint(url))
        return url;
    // The warning names the variable but leaves out its value.
    qCWarning(lcProvider).noquote() << "[OAuth] ignoring" << variable
                                  << "- only https, or http to a loopback host, is accepted";
    return published;
}

// `path` has to bring its own leading slash, because trailing slashes of the base are removed
// first: "/v2/" with "/token" gives "/v2/token", while "token" would give "/v2token".
QUrl urlUnder(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

QString randomUrlSafeToken(int byteCount)
{
    // The generator fills whole 32-bit words, so the count is rounded down to a multiple of 4: 10
    // would give 8 bytes. The buffer starts uninitialized because every byte of it is then
    // overwritten.
    QByteArray bytes(byteCount / 4 * 4, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return QString::fromLatin1(base64Url(bytes));
}

QJsonObject decodeIdTokenClaims(const QString &idToken)
{
    const QStringList parts = idToken.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return {};
    // Tokens carry Base64url without padding, so it is put back up to a multiple of 4: a payload
    // of 10 characters gets two "=".
    QByteArray payload = parts.at(1).toLatin1();
    while (payload.size() % 4 != 0)
        payload.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::Base64UrlEncoding
                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    // A payload that decodes but is not a JSON object also gives an empty object, so callers see
    // one kind of failure.
    return QJsonDocument::fromJson(*decoded).object();
}

QString pkceChallenge(const QString &codeVerifier)
{
    return QString::fromLatin1(base64Url(QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256)));
}

QString TokenReply::quotedBody() const
{
    // The byte cut bounds the decoding work and the second cut sets the final length. UTF-8 needs
    // at most 3 bytes per UTF-16 unit, so 2000 bytes yield more than 500 units, and a character
    // split at the byte cut falls outside the quoted text.
    return QString::fromUtf8(body.left(2000)).left(500);
}

void postTokenForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, QObject *context,
                   std::function<void(const TokenReply &)> done)
{
    // Names and values are encoded separately before "=" and "&" are added, so such characters
    // inside a value cannot split a field.
    QByteArray form;
    for (const auto &[name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        form += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
    // With redirects left unfollowed, a 3xx answer arrives as an ordinary status outside 200 to
    // 299 and counts as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    auto *reply = new BoundedReply(threadNetworkManager()->post(request, form),
                                   ReplyLimits{maximumTokenReplyBytes, tokenRequestDeadlineMs}, context);
    // `context` is the receiver, so destroying it drops the connection and `done` is not called on
    // a dead object.
    QObject::connect(reply, &BoundedReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        TokenReply result;
        // The status is copied only when the reply was not stopped by a limit; otherwise it stays
        // 0 and the reply counts as failed, even if a 200 header had already come in.
        if (reply->stoppedBy() == BoundedReply::Stop::None)
            result.status = reply->reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->takeBody();
        if (result.isSuccess()) {
            const QJsonObject json = QJsonDocument::fromJson(result.body).object();
            result.accessToken = json.value(QLatin1String("access_token")).toString();
            result.refreshToken = json.value(QLatin1String("refresh_token")).toString();
            result.idToken = json.value(QLatin1String("id_token")).toString();
            const QJsonValue expiresIn = json.value(QLatin1String("expires_in"));
            // A value sent as a string, or a number that is not a whole int, falls back to 3600
            // seconds just like a missing one.
            const int seconds = expiresIn.isDouble() ? expiresIn.toInt(defaultExpiresInSeconds) : defaultExpiresInSeconds;
            result.expiresAt = QDateTime::currentDateTimeUtc().addSecs(seconds);
        }
        done(result);
    });
}

LoopbackRedirect::LoopbackRedirect(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &LoopbackRedirect::accept);
}

LoopbackRedirect::~LoopbackRedirect() = default;

// Port 0 lets the system choose a free port, so port() is meaningful only after this has returned
// true.
bool LoopbackRedirect::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString LoopbackRedirect::errorString() const
{
    return m_server->errorString();
}

quint16 LoopbackRedirect::port() const
{
    return m_server->serverPort();
}

void LoopbackRedirect::close()
{
    m_server->close();
}

void LoopbackRedirect::answer(QTcpSocket *socket, bool success)
{
    // Set before writing, so that the head timeout and later incoming data leave this connection
    // alone.
    socket->setProperty(answeredProperty, true);
    const QByteArray head = success ? QByteArray("HTTP/1.1 200 OK\r\n") : QByteArray("HTTP/1.1 400 Bad Request\r\n");
    // No Content-Length is sent; the closing of the connection marks the end of the page.
    // disconnectFromHost() still lets pending bytes go out first.
    socket->write(head + "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n"
                  + (success ? QByteArray(successPage) : QByteArray(failurePage)));
    socket->flush();
    socket->disconnectFromHost();
}

void LoopbackRedirect::answerNotFound(QTcpSocket *socket)
{
    socket->setProperty(answeredProperty, true);
    // The length 10 counts "Not found" and its newline, and must change together with that text.
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 10\r\n"
                  "Connection: close\r\n\r\nNot found\n");
    socket->flush();
    socket->disconnectFromHost();
}

void LoopbackRedirect::accept()
{
    // One signal can stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        // One byte above the limit lets read() tell a head that is too large from one that just
        // fits.
        socket->setReadBufferSize(maximumRequestHead + 1);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the timeout is dropped when the socket is deleted
        // earlier.
        QTimer::singleShot(requestHeadTimeoutMs, socket, [socket] {
            if (!socket->property(answeredProperty).toBool())
                answer(socket, false);
        });
        // Data may have arrived before readyRead was connected, and no further signal is certain
        // to announce it.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

// May run several times per connection, as a head can arrive in pieces. The pieces gather in the
// socket's property until the blank line is found or 8193 bytes have been read without it.
void LoopbackRedirect::read(QTcpSocket *socket)
{
    if (socket->property(answeredProperty).toBool()) {
        socket->readAll();
        return;
    }
    QByteArray head = socket->property(headProperty).toByteArray();
    head += socket->read(maximumRequestHead + 1 - head.size());
    const qsizetype end = head.indexOf("\r\n\r\n");
    if (end < 0 && head.size() <= maximumRequestHead) {
        socket->setProperty(headProperty, head);
        return;
    }
    socket->setProperty(headProperty, QVariant());
    const QByteArray requestLine = head.left(head.indexOf("\r\n"));
    // The target lies between the first two spaces: in "GET /?code=a&state=b HTTP/1.1" they are at
    // 3 and 20, so 16 characters are taken from position 4.
    const qsizetype first = requestLine.indexOf(' ');
    const qsizetype second = first < 0 ? -1 : requestLine.indexOf(' ', first + 1);
    if (end < 0 || second < 0) {
        answer(socket, false);
        return;
    }
    const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine.mid(first + 1, second - first - 1)));
    emit redirected(requestLine.left(first), url, socket);
}

OAuthSignIn::OAuthSignIn(const OAuthClient &client, Provider provider, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_provider(std::move(provider))
{
    // Registers the result type so that it can travel through queued signal connections.
    qRegisterMetaType<OAuthSignInResult>();
}

OAuthSignIn::~OAuthSignIn() = default;

bool OAuthSignIn::isConfigured() const
{
    return !m_client.clientId.isEmpty() && (!m_provider.needsSecret || !m_client.clientSecret.isEmpty());
}

OAuthSignIn::Values OAuthSignIn::values() const
{
    Values values;
    values.clientId = m_client.clientId;
    values.clientSecret = m_client.clientSecret;
    values.redirectUri = m_redirectUri;
    values.codeVerifier = m_codeVerifier;
    values.codeChallenge = m_codeVerifier.isEmpty() ? QString() : pkceChallenge(m_codeVerifier);
    values.state = m_state;
    return values;
}

// Failures here are signalled before the call returns, so receivers must be connected beforehand.
void OAuthSignIn::startSignIn()
{
    if (!isConfigured()) {
        fail(m_provider.notConfigured);
        return;
    }
    m_loopback = new LoopbackRedirect(this);
    if (!m_loopback->listen()) {
        fail(m_provider.bindFailed.arg(m_loopback->errorString()));
        return;
    }
    connect(m_loopback, &LoopbackRedirect::redirected, this, &OAuthSignIn::handleLoopbackRequest);
    // The listener must already be bound, because the redirect URI contains its port. URI,
    // verifier and state are all set before values() is read for the query.
    m_redirectUri = QStringLiteral("http://127.0.0.1:%1").arg(m_loopback->port());
    // 64 bytes become 86 characters, within the 43 to 128 that PKCE allows for a verifier; the
    // state's 16 bytes become 22.
    m_codeVerifier = randomUrlSafeToken(64);
    m_state = randomUrlSafeToken(16);
    QUrlQuery query;
    query.setQueryItems(m_provider.authorizationQuery(values()));
    QUrl url = m_client.authorizationUrl;
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!QDesktopServices::openUrl(url))
        fail(m_provider.browserFailed);
}

void OAuthSignIn::cancelSignIn()
{
    fail(tr("Sign-in cancelled."));
}

void OAuthSignIn::fail(const QString &reason)
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls cancelSignIn() in response causes no second
    // report.
    m_finished = true;
    if (m_loopback)
        m_loopback->close();
    emit signInFailed(reason);
}

void OAuthSignIn::handleLoopbackRequest(const QByteArray &method, const QUrl &url, QTcpSocket *socket)
{
    // Only the browser's GET of the redirect URI with this sign-in's state decides it. Anything
    // else (a favicon the browser asks for on a preconnected socket, another page's request to
    // this port) is not the provider's answer: it gets a 404 and the sign-in waits on. Once a
    // redirect was taken, its code exchange is the outcome.
    const QUrlQuery query(url);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    // The empty-state test matters because a request without a state parameter also yields an
    // empty string and would otherwise match before a sign-in has started.
    if (m_finished || m_exchanging || method != "GET" || url.path() != QLatin1String("/") || m_state.isEmpty()
        || state != m_state) {
        LoopbackRedirect::answerNotFound(socket);
        return;
    }
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    QString failure;
    // An error takes precedence: a redirect with both an error and a code is treated as denied,
    // and the code is not used.
    if (!error.isEmpty())
        failure = m_provider.denied.arg(m_provider.deniedDetail(query));
    else if (code.isEmpty())
        failure = m_provider.noCode;
    // The page reflects the redirect alone; a failure in the later exchange is reported through
    // signInFailed.
    LoopbackRedirect::answer(socket, failure.isEmpty());
    m_loopback->close();
    if (!failure.isEmpty()) {
        fail(failure);
        return;
    }
    m_exchanging = true;
    exchangeCode(code);
}

void OAuthSignIn::exchangeCode(const QString &code)
{
    // The redirect URI and verifier are the ones stored when the browser was opened, which the
    // provider checks against the authorization request.
    Values form = values();
    form.code = code;
    postTokenForm(m_client.tokenUrl, m_provider.exchangeForm(form), this,
                  [this](const TokenReply &reply) { onTokenReply(reply); });
}

void OAuthSignIn::onTokenReply(const TokenReply &reply)
{
    if (!reply.isSuccess()) {
        fail(tr("Token exchange failed (HTTP %1): %2").arg(reply.status).arg(reply.quotedBody()));
        return;
    }
    if (reply.accessToken.isEmpty()) {
        fail(m_provider.noAccessToken);
        return;
    }
    // A refresh token is required here, whereas onRefreshReply() accepts a reply without one.
    if (reply.refreshToken.isEmpty()) {
        fail(m_provider.noRefreshToken);
        return;
    }
    const QJsonObject claims = decodeIdTokenClaims(reply.idToken);
    const OAuthSignInResult result{m_provider.email(claims), claims.value(QLatin1String("name")).toString(),
                                   reply.accessToken, reply.refreshToken, reply.idToken, reply.expiresAt};
    // The sign-in may have been cancelled while the exchange was running; its tokens are then
    // dropped without a signal.
    if (m_finished)
        return;
    m_finished = true;
    if (m_loopback)
        m_loopback->close();
    emit signInSucceeded(result);
}

void OAuthSignIn::refresh(const QString &refreshToken)
{
    if (!isConfigured()) {
        emit refreshFailed(m_provider.refreshNotConfigured, 0);
        return;
    }
    // Verifier and state are still empty on an object used only for refreshing, so just the
    // client's values and the refresh token are filled in.
    Values form = values();
    form.refreshToken = refreshToken;
    postTokenForm(m_client.tokenUrl, m_provider.refreshForm(form), this,
                  [this](const TokenReply &reply) { onRefreshReply(reply); });
}

void OAuthSignIn::onRefreshReply(const TokenReply &reply)
{
    if (!reply.isSuccess()) {
        emit refreshFailed(tr("Token refresh failed (HTTP %1): %2").arg(reply.status).arg(reply.quotedBody()),
                           reply.status);
        return;
    }
    if (reply.accessToken.isEmpty()) {
        // The status passed on is a success code such as 200, so receivers cannot take a 2xx
        // status here as a sign of success.
        emit refreshFailed(m_provider.refreshNoAccessToken, reply.status);
        return;
    }
    emit refreshSucceeded(reply.accessToken, reply.expiresAt, reply.refreshToken);
}
