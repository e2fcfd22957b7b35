#include "account/apiclient.h"

#include "account/accountlogging.h"
#include "account/tokenmanager.h"
#include "model/offthread.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace VelAccount {

namespace {

// True when every segment after the leading "/" names something: not empty, ".", or "..",
// also once percent-decoded.
bool hasOnlyNamedSegments(const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const QString decoded = QUrl::fromPercentEncoding(segments.at(i).toUtf8());
        if (decoded.isEmpty() || decoded == u"." || decoded == u"..")
            return false;
    }
    return true;
}

QJsonObject jsonObject(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Answers from this size on are read off the GUI thread, in bytes.
constexpr qsizetype offThreadParseSize = 256 * 1024;

} // namespace

QString pathSegment(const QString &identifier)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

ApiClient::ResponseCallback okOnly(std::function<void(bool ok)> callback)
{
    if (!callback)
        return {};
    return [callback = std::move(callback)](bool ok, int, const QJsonObject &) { callback(ok); };
}

ApiClient::ApiClient(TokenManager *tokenManager, QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_tokenManager(tokenManager)
{
}

void ApiClient::get(const QString &path, ResponseCallback callback, const QUrlQuery &query)
{
    sendRequest(QStringLiteral("GET"), path, {}, std::move(callback), query, true);
}

void ApiClient::post(const QString &path, const QJsonObject &body, ResponseCallback callback)
{
    sendRequest(QStringLiteral("POST"), path, body, std::move(callback), {}, true);
}

void ApiClient::put(const QString &path, const QJsonObject &body, ResponseCallback callback)
{
    sendRequest(QStringLiteral("PUT"), path, body, std::move(callback), {}, true);
}

void ApiClient::patch(const QString &path, const QJsonObject &body, ResponseCallback callback)
{
    sendRequest(QStringLiteral("PATCH"), path, body, std::move(callback), {}, true);
}

void ApiClient::del(const QString &path, ResponseCallback callback, const QUrlQuery &query)
{
    sendRequest(QStringLiteral("DELETE"), path, {}, std::move(callback), query, true);
}

void ApiClient::postPublic(const QString &path, const QJsonObject &body, ResponseCallback callback)
{
    sendRequest(QStringLiteral("POST"), path, body, std::move(callback), {}, false);
}

void ApiClient::postWithToken(const QString &path, const QJsonObject &body, const QString &accessToken,
                              ResponseCallback callback)
{
    sendWithToken(QStringLiteral("POST"), path, body, accessToken, std::move(callback));
}

void ApiClient::getWithToken(const QString &path, const QString &accessToken, ResponseCallback callback)
{
    sendWithToken(QStringLiteral("GET"), path, {}, accessToken, std::move(callback));
}

void ApiClient::sendWithToken(const QString &method, const QString &path, const QJsonObject &body,
                              const QString &accessToken, ResponseCallback callback)
{
    if (!hasOnlyNamedSegments(path) || accessToken.isEmpty()) {
        callLater(std::move(callback), false, accessToken.isEmpty() ? 401 : 0);
        return;
    }
    const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    executeRequest(method, requestUrl(path, {}), bytes, accessToken, std::move(callback), false);
}

quint64 ApiClient::session() const
{
    return m_tokenManager ? m_tokenManager->generation() : 0;
}

ApiClient::ResponseCallback ApiClient::boundToSession(ResponseCallback callback) const
{
    if (!callback)
        return {};
    QPointer<TokenManager> tokens(m_tokenManager);
    const quint64 asked = session();
    return [tokens, asked, callback = std::move(callback)](bool ok, int status, const QJsonObject &body) {
        if (!tokens || tokens->generation() != asked) {
            qCInfo(lcAccount).noquote() << "ApiClient: dropped a reply to a request of an earlier sign-in";
            callback(false, 0, {});
            return;
        }
        callback(ok, status, body);
    };
}

void ApiClient::setBaseUrl(const QUrl &url)
{
    m_baseUrl = url;
}

void ApiClient::setAppInfo(const QString &appId, const QString &appVersion, const QString &platform)
{
    m_appId = appId;
    m_appVersion = appVersion;
    m_platform = platform;
}

QUrl ApiClient::requestUrl(const QString &path, const QUrlQuery &query) const
{
    QUrl url = m_baseUrl;
    // The path is encoded text: escapes in it stay as they are, and whatever a path cannot
    // hold as it is gets encoded by QUrl.
    url.setPath(m_baseUrl.path(QUrl::FullyEncoded) + path, QUrl::TolerantMode);
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

void ApiClient::callLater(ResponseCallback callback, bool ok, int status)
{
    if (!callback)
        return;
    QTimer::singleShot(0, this, [callback = std::move(callback), ok, status] { callback(ok, status, {}); });
}

void ApiClient::sendRequest(const QString &method, const QString &path, const QJsonObject &body,
                            ResponseCallback callback, const QUrlQuery &query, bool authenticated)
{
    if (!hasOnlyNamedSegments(path)) {
        qCWarning(lcAccount).noquote() << "ApiClient: refusing a path with an empty or dot segment for" << method;
        callLater(std::move(callback), false, 0);
        return;
    }
    const QUrl url = requestUrl(path, query);
    const QByteArray bytes = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);

    if (!authenticated) {
        executeRequest(method, url, bytes, QString(), std::move(callback), false);
        return;
    }
    callback = boundToSession(std::move(callback));
    if (m_tokenManager->needsRefresh()) {
        qCDebug(lcAccount).noquote() << "ApiClient: token needs refresh before" << method << url.path();
        refreshThenExecute(method, url, bytes, std::move(callback), true);
        return;
    }
    const QString token = m_tokenManager->accessToken();
    if (token.isEmpty()) {
        // Signed out: a request that needs the user's token is not sent without one.
        callLater(std::move(callback), false, 401);
        return;
    }
    executeRequest(method, url, bytes, token, std::move(callback), true);
}

void ApiClient::refreshThenExecute(const QString &method, const QUrl &url, const QByteArray &body,
                                   ResponseCallback callback, bool retryOn401)
{
    QPointer<ApiClient> self(this);
    m_tokenManager->refresh([self, method, url, body, callback = std::move(callback), retryOn401](RefreshResult result) {
        if (!self)
            return;
        if (result == RefreshResult::Success) {
            const QString token = self->m_tokenManager->accessToken();
            if (!token.isEmpty()) {
                self->executeRequest(method, url, body, token, callback, retryOn401);
                return;
            }
            // A new pair whose access token is already expired is as good as none.
            result = RefreshResult::TransientFailure;
        }
        const bool rejected = result == RefreshResult::Rejected;
        if (retryOn401) {
            qCWarning(lcAccount).noquote() << "ApiClient: token refresh"
                                           << (rejected ? "rejected" : "failed (transient)") << "for" << method
                                           << url.path();
        }
        if (rejected)
            emit self->authenticationRequired();
        // The refresh may have answered inside this call; the callback still comes from the
        // event loop.
        self->callLater(callback, false, rejected ? 401 : 0);
    });
}

void ApiClient::executeRequest(const QString &method, const QUrl &url, const QByteArray &body, const QString &token,
                               ResponseCallback callback, bool retryOn401)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    if (!m_appId.isEmpty())
        request.setRawHeader("X-App-Id", m_appId.toUtf8());
    if (!m_appVersion.isEmpty())
        request.setRawHeader("X-App-Version", m_appVersion.toUtf8());
    if (!m_platform.isEmpty())
        request.setRawHeader("X-Platform", m_platform.toUtf8());
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(m_transferTimeout);

    QNetworkReply *reply = nullptr;
    if (method == u"GET")
        reply = m_network->get(request);
    else if (method == u"POST")
        reply = m_network->post(request, body);
    else if (method == u"PUT")
        reply = m_network->put(request, body);
    else if (method == u"DELETE")
        reply = m_network->deleteResource(request);
    else
        reply = m_network->sendCustomRequest(request, method.toLatin1(), body);

    // Set when this client ends the request itself (too large, too long): whatever status has
    // arrived, the request counts as unanswered.
    auto cutOff = std::make_shared<bool>(false);
    const qint64 maximumSize = m_maximumReplySize;
    const auto checkSize = [reply, cutOff, maximumSize](qint64 received) {
        if (received > maximumSize && !*cutOff) {
            *cutOff = true;
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, checkSize] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            checkSize(length.toLongLong());
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [checkSize](qint64 received, qint64) { checkSize(received); });
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, cutOff] {
        *cutOff = true;
        reply->abort();
    });
    deadline->start(m_requestDeadline);

    connect(reply, &QNetworkReply::finished, this,
            [this, reply, cutOff, method, url, body, callback = std::move(callback), retryOn401] {
                reply->deleteLater();
                // A reply that broke off (closed, timed out, cut off here) is no answer, even
                // after its status line; a refused redirect keeps its 3xx status.
                const QNetworkReply::NetworkError error = reply->error();
                const bool brokeOff = error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied
                    && error != QNetworkReply::TooManyRedirectsError
                    && error != QNetworkReply::InsecureRedirectError;
                const bool answered = !*cutOff && !brokeOff;
                const int status = answered ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
                const QByteArray bytes = status != 0 ? reply->readAll() : QByteArray();

                if (status == 401 && retryOn401) {
                    refreshThenExecute(method, url, body, callback, false);
                    return;
                }
                if (status == 0) {
                    emit networkError(reply->errorString());
                    if (callback)
                        callback(false, 0, {});
                    return;
                }
                if (!callback)
                    return;
                const bool ok = status >= 200 && status <= 299;
                if (bytes.size() < offThreadParseSize) {
                    callback(ok, status, jsonObject(bytes));
                    return;
                }
                // A large answer (a whole calendar's events) is read on a pool thread, so that
                // the window stays responsive meanwhile.
                runOffThread(this, [bytes] { return jsonObject(bytes); },
                             [callback, ok, status](const QJsonObject &body) { callback(ok, status, body); });
            });
}

} // namespace VelAccount
