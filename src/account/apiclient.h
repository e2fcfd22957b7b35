#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QNetworkAccessManager;

namespace VelAccount {

class TokenManager;

// The one way the program talks to the maker's services: one instance per base URL. Turns a
// method, a path and an optional JSON object and query into a request with the common headers
// and the bearer token, refreshes the token first when it is about to expire, refreshes and
// resends once after a 401, and hands every outcome to one callback.
//
// Every request ends: no byte for `transferTimeout` ms, a whole request longer than
// `requestDeadline` ms, or a body over `maximumReplySize` bytes ends it with status 0. The
// token stays with its host: redirects are followed only within the base URL's scheme, host
// and port, any other one reaches the callback as a failure. A reply belongs to the sign-in
// that asked: the answer to a request made with the user's token that arrives after a
// sign-out or another sign-in reaches the callback as no answer (status 0, no body), so one
// user's data never lands in another's session. GUI thread only.
class ApiClient : public QObject
{
    Q_OBJECT

public:
    // ok exactly when status is in 200..299; status 0 means no HTTP answer; body is the answer
    // when it is a JSON object, otherwise empty. Called once, from the event loop (a large body
    // is read on a pool thread first).
    using ResponseCallback = std::function<void(bool ok, int status, const QJsonObject &body)>;

    static constexpr int defaultTransferTimeout = 30 * 1000;
    static constexpr int defaultRequestDeadline = 10 * 60 * 1000;
    static constexpr qint64 defaultMaximumReplySize = 64 * 1024 * 1024;

    ApiClient(TokenManager *tokenManager, QObject *parent);

    // Paths are encoded text appended to the base URL's path; put identifiers in with
    // `pathSegment`. A path with an empty, "." or ".." segment is not sent: (false, 0, {}).
    void get(const QString &path, ResponseCallback callback, const QUrlQuery &query = {});
    void post(const QString &path, const QJsonObject &body, ResponseCallback callback);
    void put(const QString &path, const QJsonObject &body, ResponseCallback callback);
    void patch(const QString &path, const QJsonObject &body, ResponseCallback callback);
    void del(const QString &path, ResponseCallback callback, const QUrlQuery &query = {});
    // Without the bearer token, no refresh and no resend after 401.
    void postPublic(const QString &path, const QJsonObject &body, ResponseCallback callback);
    // With the given access token instead of the manager's; no refresh and no resend after 401.
    // For requests about a pair the manager no longer holds (sign-out).
    void postWithToken(const QString &path, const QJsonObject &body, const QString &accessToken,
                       ResponseCallback callback);
    // A GET with the given access token, as postWithToken: for a pair not (yet) stored.
    void getWithToken(const QString &path, const QString &accessToken, ResponseCallback callback);

    // The sign-in that requests made now belong to; it changes with every sign-in and sign-out
    // (not with a token refresh).
    quint64 session() const;

    void setBaseUrl(const QUrl &url);
    QUrl baseUrl() const { return m_baseUrl; }
    void setAppInfo(const QString &appId, const QString &appVersion, const QString &platform);

    // Limits of requests started afterwards (tests shorten them).
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    void setRequestDeadline(int milliseconds) { m_requestDeadline = milliseconds; }
    void setMaximumReplySize(qint64 bytes) { m_maximumReplySize = bytes; }

signals:
    // A refresh that a request needed was rejected.
    void authenticationRequired();
    // A request got no HTTP answer; the text is the network layer's.
    void networkError(const QString &message);

private:
    void sendRequest(const QString &method, const QString &path, const QJsonObject &body,
                     ResponseCallback callback, const QUrlQuery &query, bool authenticated);
    void executeRequest(const QString &method, const QUrl &url, const QByteArray &body, const QString &token,
                        ResponseCallback callback, bool retryOn401);
    void refreshThenExecute(const QString &method, const QUrl &url, const QByteArray &body,
                            ResponseCallback callback, bool retryOn401);
    void sendWithToken(const QString &method, const QString &path, const QJsonObject &body,
                       const QString &accessToken, ResponseCallback callback);
    void callLater(ResponseCallback callback, bool ok, int status);
    // Passes a reply on only while the sign-in that asked is still the one held.
    ResponseCallback boundToSession(ResponseCallback callback) const;
    QUrl requestUrl(const QString &path, const QUrlQuery &query) const;

    QNetworkAccessManager *m_network = nullptr;
    TokenManager *m_tokenManager = nullptr;
    QUrl m_baseUrl;
    QString m_appId;
    QString m_appVersion;
    QString m_platform;
    int m_transferTimeout = defaultTransferTimeout;
    int m_requestDeadline = defaultRequestDeadline;
    qint64 m_maximumReplySize = defaultMaximumReplySize;
};

// An identifier (id, code, user id) as one path segment: percent-encoded once, unreserved
// characters kept, so "/", "?", "#" and "%" can never change the path. An empty, "." or ".."
// identifier gives a segment that `ApiClient` refuses to send.
QString pathSegment(const QString &identifier);

// A response callback that passes only whether the request succeeded; an empty `callback`
// gives an empty response callback.
ApiClient::ResponseCallback okOnly(std::function<void(bool ok)> callback);

} // namespace VelAccount
