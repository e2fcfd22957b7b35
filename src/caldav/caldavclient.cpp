/*
 * Sends CalDAV reads and writes through Qt's network classes and hands each outcome to the
 * caller's callback as a Response, later, from the event loop. Reads pass through a loop that
 * follows a limited number of redirects itself, while writes are repeated at most once, for a move
 * to https. Both end in one send step that checks the address first and only then builds a request
 * with the login in it, so a redirected request is checked again like a first one. The login, the
 * pinned certificate, the limits and the allowed origins are state of the client, read as each
 * request is sent, so they have to be set beforehand.
 */
#include "caldav/caldavclient.h"

#include "caldav/httpsmove.h"
#include "model/version.h"
#include "network/boundedreply.h"
#include "network/threadnetwork.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>

namespace {


// An exact comparison is enough because QUrl stores schemes in lower case.
bool isHttpScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https";
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// A certificate can lack a common name or have several; with none, the display name stands in.
QString joinedNames(const QStringList &commonNames, const QString &displayName)
{
    return commonNames.isEmpty() ? displayName : commonNames.join(QStringLiteral(", "));
}

} // namespace

// The registration lets UntrustedCertInfo travel through queued signal connections, which need a
// metatype.
CalDavClient::CalDavClient(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<CalDavClient::UntrustedCertInfo>();
}

// Replies still running are aborted as their readers, children of this client, go; none of
// them calls back.
CalDavClient::~CalDavClient() = default;

// Takes effect with the next request sent, a redirect hop of a running read included, since the
// header is built anew for each.
void CalDavClient::setCredentials(const QString &username, const QString &password)
{
    m_username = username;
    m_password = password;
}

// Reduces the fingerprint to the form onSslErrors compares with, upper-case hex without
// separators: "a1:b2" becomes "A1B2". An empty one removes the pin. The certificate noted as
// untrusted is forgotten, as it was judged against the former pin.
void CalDavClient::setPinnedFingerprint(const QString &fingerprint)
{
    QString pin;
    for (const QChar c : fingerprint) {
        if (c.isLetterOrNumber())
            pin += c.toUpper();
    }
    m_pinnedFingerprint = pin;
    m_pendingUntrustedCert.reset();
}

// Follows up to five redirects, so one call can send six requests.
void CalDavClient::propfind(const QUrl &url, const QByteArray &body, int depth, Callback callback)
{
    readWithRedirects("PROPFIND", url, body, depth, std::move(callback), 5);
}

void CalDavClient::report(const QUrl &url, const QByteArray &body, int depth, Callback callback)
{
    readWithRedirects("REPORT", url, body, depth, std::move(callback), 5);
}

// With an ETag the server replaces the resource only if it still has that version; an empty ETag
// sends no If-Match and overwrites whatever is there.
void CalDavClient::put(const QUrl &url, const QByteArray &body, const QString &contentType, Callback callback,
                       const QString &etag)
{
    if (!isUsableEtag(etag)) {
        refuseLater(std::move(callback), tr("The server sent an unusable ETag."));
        return;
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType.toUtf8()});
    const QString ifMatch = ifMatchValue(etag);
    if (!ifMatch.isEmpty())
        headers.append({"If-Match", ifMatch.toUtf8()});
    sendWrite("PUT", url, body, headers, std::move(callback));
}

// "If-None-Match: *" makes the server refuse the write when something already exists at the
// address, so a new event can't overwrite another one.
void CalDavClient::putNew(const QUrl &url, const QByteArray &body, const QString &contentType, Callback callback)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    if (!contentType.isEmpty())
        headers.append({"Content-Type", contentType.toUtf8()});
    headers.append({QByteArray("If-None-Match"), QByteArray("*")});
    sendWrite("PUT", url, body, headers, std::move(callback));
}

// As with put, an empty ETag makes the request unconditional: the resource goes whatever its
// version.
void CalDavClient::deleteResource(const QUrl &url, Callback callback, const QString &etag)
{
    if (!isUsableEtag(etag)) {
        refuseLater(std::move(callback), tr("The server sent an unusable ETag."));
        return;
    }
    QList<QPair<QByteArray, QByteArray>> headers;
    const QString ifMatch = ifMatchValue(etag);
    if (!ifMatch.isEmpty())
        headers.append({"If-Match", ifMatch.toUtf8()});
    sendWrite("DELETE", url, QByteArray(), headers, std::move(callback));
}

void CalDavClient::mkcalendar(const QUrl &url, const QByteArray &body, Callback callback)
{
    sendWrite("MKCALENDAR", url, body, {}, std::move(callback));
}

void CalDavClient::proppatch(const QUrl &url, const QByteArray &body, Callback callback)
{
    sendWrite("PROPPATCH", url, body, {}, std::move(callback));
}

// Puts a colon between pairs of digits: "A1B2C3" becomes "A1:B2:C3". With an odd length the last
// group has one digit.
QString CalDavClient::formatFingerprint(const QString &hex)
{
    QString text;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        if (i > 0)
            text += u':';
        text += hex.mid(i, 2);
    }
    return text;
}

// If-Match needs a quoted tag, so abc is sent as "abc" with its quotes, while an already quoted
// one, the wildcard and an empty string pass unchanged.
QString CalDavClient::ifMatchValue(const QString &etag)
{
    if (etag.isEmpty() || etag == u"*")
        return etag;
    // The size check keeps a lone quote character from counting as both the opening and the
    // closing one.
    if (etag.size() > 1 && etag.startsWith(u'"') && etag.endsWith(u'"'))
        return etag;
    return u'"' + etag + u'"';
}

// Decides whether a request with the login may go on from one address to the other: the host must
// stay the same, and https never falls back to http. isOnOrigins applies the same rule to the
// allowed origins.
bool CalDavClient::isFollowableRedirect(const QUrl &from, const QUrl &to)
{
    if (!to.isValid() || !isHttpScheme(to.scheme()) || to.host().isEmpty() || !to.userInfo().isEmpty())
        return false;
    if (comparableHost(from) != comparableHost(to))
        return false;
    if (from.scheme() == to.scheme()) {
        const int defaultPort = from.scheme() == u"https" ? 443 : 80;
        return from.port(defaultPort) == to.port(defaultPort);
    }
    // On a step from http to https the ports are not compared, since the two schemes are normally
    // served on different ones.
    return from.scheme() == u"http" && to.scheme() == u"https";
}

QString CalDavClient::comparableHost(const QUrl &url)
{
    QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    const QHostAddress address(host);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool mapped = false;
        const quint32 ipv4 = address.toIPv4Address(&mapped);
        if (mapped)
            return QHostAddress(ipv4).toString();
    }
    return host;
}

// An empty result means the address may be used. Plain http passes for loopback hosts even without
// the user's yes, because that traffic doesn't leave the machine.
QString CalDavClient::refusalReason(const QUrl &url, bool allowPlainHttp)
{
    if (!url.isValid() || !isHttpScheme(url.scheme()) || url.host().isEmpty())
        return tr("Only http:// and https:// addresses can be used.");
    if (url.scheme() == u"http" && !allowPlainHttp && !isLoopbackHost(url.host()))
        return tr("Plain http:// would send your password unencrypted. Use an https:// address.");
    return QString();
}

// An http origin also admits the same host over https, but not the reverse. An empty list admits
// nothing.
bool CalDavClient::isOnOrigins(const QList<QUrl> &origins, const QUrl &url)
{
    return std::any_of(origins.cbegin(), origins.cend(),
                       [&url](const QUrl &origin) { return isFollowableRedirect(origin, url); });
}

// Looks at the path only; the caller checks the host. Without a scope every path passes.
bool CalDavClient::isInsideRedirectScope(const QUrl &target) const
{
    if (m_redirectScope.isEmpty())
        return true;
    QString scope = m_redirectScope.path(QUrl::FullyDecoded);
    // The closing slash makes the prefix end at a whole segment: scope /cal admits /cal/work but
    // not /calendar/work.
    if (!scope.endsWith(u'/'))
        scope += u'/';
    // Compared decoded, so an encoded spelling can't differ from the plain one. The search for
    // ".." is needed because /cal/../other begins with the scope and yet leads out of it.
    const QString path = target.path(QUrl::FullyDecoded);
    return (path == scope || path.startsWith(scope)) && !path.split(u'/').contains(QStringLiteral(".."));
}

// Calls itself for each hop with one redirect fewer left, keeping method, body and depth, even on
// a 303. A redirect that may not be followed, or comes when none are left, goes to the callback as
// it is, with its 3xx status.
void CalDavClient::readWithRedirects(const QByteArray &method, const QUrl &url, const QByteArray &body, int depth,
                                     Callback callback, int redirectsLeft)
{
    auto onReply = [this, method, url, body, depth, callback, redirectsLeft](const Response &response) {
        const int status = response.status;
        const bool isRedirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        if (isRedirect && redirectsLeft > 0) {
            const std::optional<QUrl> target = redirectTarget(response, url);
            if (target && isFollowableRedirect(url, *target) && isInsideRedirectScope(*target)) {
                readWithRedirects(method, *target, body, depth, callback, redirectsLeft - 1);
                return;
            }
        }
        callback(response);
    };
    sendRequest(method, url, body, {{"Depth", QByteArray::number(depth)}}, true, std::move(onReply));
}

// Writes follow no redirect other than the move to https. The second request gets the caller's
// callback directly, so a further redirect is reported rather than followed.
void CalDavClient::sendWrite(const QByteArray &method, const QUrl &url, const QByteArray &body,
                             const QList<QPair<QByteArray, QByteArray>> &extraHeaders, Callback callback)
{
    auto onReply = [this, method, url, body, extraHeaders, callback](const Response &response) {
        const int status = response.status;
        // 303 would turn the write into a read; the others keep the method and the body.
        if (status == 301 || status == 302 || status == 307 || status == 308) {
            const std::optional<QUrl> target = redirectTarget(response, url);
            if (target && HttpsMove::isUpgrade(url, *target)) {
                // The same resource on the same host, now over https: sent once more, there.
                sendRequest(method, *target, body, extraHeaders, true, callback);
                return;
            }
        }
        callback(response);
    };
    sendRequest(method, url, body, extraHeaders, true, std::move(onReply));
}

std::optional<QUrl> CalDavClient::redirectTarget(const Response &response, const QUrl &url)
{
    QByteArray location;
    for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it) {
        if (it.key().toLower() == "location")
            location = it.value();
    }
    if (location.isEmpty())
        return std::nullopt;
    return url.resolved(QUrl(QString::fromUtf8(location), QUrl::TolerantMode));
}

// Every request leaves through here. Both checks come before the request is built, so a refused
// address never sees the Authorization header.
void CalDavClient::sendRequest(const QByteArray &method, const QUrl &url, const QByteArray &body,
                               const QList<QPair<QByteArray, QByteArray>> &extraHeaders, bool manualRedirects,
                               Callback callback)
{
    const QString refusal = refusalReason(url, m_allowPlainHttp);
    if (!refusal.isEmpty()) {
        refuseLater(std::move(callback), refusal);
        return;
    }
    // Without a list of origins there is no limit; a list that is set but empty refuses every
    // address.
    if (m_allowedOrigins && !isOnOrigins(*m_allowedOrigins, url)) {
        refuseLater(std::move(callback),
                    tr("Nothing was sent to %1: the account's password goes only to its own server.")
                        .arg(url.host(QUrl::FullyDecoded)));
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("VelmoraCalendar/%1 (Qt)").arg(calendarVersion()));
    // Manual redirects bring the 3xx reply back to readWithRedirects or sendWrite, which check the
    // target before the login is sent there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         manualRedirects ? QNetworkRequest::ManualRedirectPolicy
                                         : QNetworkRequest::SameOriginRedirectPolicy);
    // Limits how long the transfer may stall; the total time is bounded separately by the deadline
    // in connectReply.
    request.setTransferTimeout(m_transferTimeoutMs);
    // XML is the default for a body. The extra headers are set afterwards, so a content type given
    // to put or putNew replaces it.
    if (!body.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    }
    const QByteArray authorization = authorizationHeader();
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    for (const auto &header : extraHeaders)
        request.setRawHeader(header.first, header.second);
    // Listings are large and compress well; the reply is inflated a slice at a time.
    BoundedReply::acceptCompressedBody(request);

    QNetworkReply *reply = threadNetworkManager(m_pinnedFingerprint)->sendCustomRequest(request, method, body);
    connect(reply, &QNetworkReply::sslErrors, this,
            [this, reply](const QList<QSslError> &errors) { onSslErrors(reply, errors); });
    connectReply(reply, std::move(callback));
}

// Reports a refusal from the event loop, so a callback never runs before the call that took it has
// returned. If the client is destroyed first, the callback isn't called.
void CalDavClient::refuseLater(Callback callback, const QString &reason)
{
    QTimer::singleShot(0, this, [callback = std::move(callback), reason] {
        Response response;
        response.error = reason;
        callback(response);
    });
}

// A control character, such as a line break, could split or spoil the If-Match header the tag is
// copied into. An empty tag passes.
bool CalDavClient::isUsableEtag(const QString &etag)
{
    return std::none_of(etag.cbegin(), etag.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Without a user name the request goes out with no login. Otherwise it is Basic authentication:
// user a with password b gives "Basic YTpi".
QByteArray CalDavClient::authorizationHeader() const
{
    if (m_username.isEmpty())
        return QByteArray();
    return "Basic " + (m_username + u':' + m_password).toUtf8().toBase64();
}

// Turns the end of a reply into one Response. The limits are copied here, so changing them later
// affects neither a running request nor its error message.
void CalDavClient::connectReply(QNetworkReply *reply, Callback callback)
{
    const ReplyLimits limits{m_maximumReplySize, m_deadlineMs};
    auto *bounded = new BoundedReply(reply, limits, this);
    const int timeoutMs = m_transferTimeoutMs;
    connect(bounded, &BoundedReply::finished, this, [bounded, callback = std::move(callback), timeoutMs, limits] {
        QNetworkReply *reply = bounded->reply();
        Response response;
        // As redirects are followed by separate requests, this is the address that gave this
        // answer, not necessarily the one first asked.
        response.url = reply->url();
        // The bounds are asked about before the reply's own error, since a reply they stopped can
        // look cancelled as well and would be reported as a timeout.
        if (bounded->stoppedBy() == BoundedReply::Stop::TooLarge) {
            response.error = tr("The server's reply is larger than %1 MB.")
                                 .arg(QString::number(qMax<qint64>(1, limits.maximumBytes / (1024 * 1024))));
        } else if (bounded->stoppedBy() == BoundedReply::Stop::DeadlinePassed) {
            // Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2.
            const int seconds = qMax(1, (limits.deadlineMs + 999) / 1000);
            response.error = tr("The server did not finish its reply within %n seconds.", nullptr, seconds);
        } else if (bounded->stoppedBy() == BoundedReply::Stop::Undecodable) {
            response.error = tr("The server's reply could not be decompressed.");
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // Only the transfer timeout cancels a reply that no bound stopped.
            const int seconds = qMax(1, (timeoutMs + 999) / 1000);
            response.error = tr("The server did not answer within %n seconds.", nullptr, seconds);
        } else {
            // Becomes 0 when no HTTP answer arrived, as the attribute is then missing.
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.body = bounded->takeBody();
            const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
            for (const auto &pair : pairs)
                response.headers.insert(pair.first, pair.second);
            // Qt also reports an error for statuses such as 404 or 412. Those leave the error text
            // empty, so callers must look at the status too; the text is for failures without any
            // HTTP answer.
            if (reply->error() != QNetworkReply::NoError && response.status == 0)
                response.error = reply->errorString();
        }
        // Deleted later because its own signal is still being handled here.
        bounded->deleteLater();
        callback(response);
    });
}

// Runs while the TLS handshake waits. Unless the errors are ignored before it returns, Qt ends the
// connection and the request fails through connectReply.
void CalDavClient::onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    const QList<QSslCertificate> chain = reply->sslConfiguration().peerCertificateChain();
    if (chain.isEmpty())
        return;
    const QSslCertificate &leaf = chain.first();
    const QString sha256 = QString::fromLatin1(leaf.digest(QCryptographicHash::Sha256).toHex().toUpper());
    // A matching pin accepts all the errors reported, an expired date or a wrong host name
    // included: the exact certificate counts, not its issuer.
    if (!m_pinnedFingerprint.isEmpty() && m_pinnedFingerprint == sha256) {
        reply->ignoreSslErrors(errors);
        return;
    }

    const QUrl url = reply->request().url();
    UntrustedCertInfo info;
    info.host = url.host(QUrl::FullyDecoded);
    info.port = quint16(url.port(url.scheme() == u"https" ? 443 : 80));
    info.subject = joinedNames(leaf.subjectInfo(QSslCertificate::CommonName), leaf.subjectDisplayName());
    info.issuer = joinedNames(leaf.issuerInfo(QSslCertificate::CommonName), leaf.issuerDisplayName());
    info.effectiveDate = leaf.effectiveDate();
    info.expiryDate = leaf.expiryDate();
    info.sha256 = sha256;
    for (const QSslError &error : errors)
        info.errors.append(error.errorString());
    // Stored before the signal goes out, so it is already in place when the receivers run. A later
    // untrusted certificate replaces it.
    m_pendingUntrustedCert = info;
    emit untrustedCertEncountered(info);
}
