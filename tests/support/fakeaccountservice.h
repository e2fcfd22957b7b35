#pragma once

#include "support/fakesyncservice.h"
#include "support/localhttpserver.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

struct ClientConfig;

// A stateful stand-in for the maker's account services on 127.0.0.1: the sign-in page, the
// authentication API (token refresh with rotation, logout, the user, password and sessions)
// and the account API (profile, devices, group). Tokens are unsigned JWT-form texts with a
// chosen "exp"; every request is recorded by the underlying server as sent. Tests queue
// one-shot answers (`answerNext`) for failures such as 429, 503, silence or an HTML page.
class FakeAccountService : public QObject
{
    Q_OBJECT

public:
    struct User
    {
        QString id;
        QString email;
        QString displayName;
    };
    struct TokenPair
    {
        QString accessToken;
        QString refreshToken;
    };

    static constexpr const char *realm = "velmora";
    static constexpr const char *clientId = "0123456789abcdef0123456789abcdef";
    static constexpr const char *authApiPath = "/api/v1/realms/velmora";
    static constexpr const char *accountApiPath = "/account/v1";

    explicit FakeAccountService(QObject *parent = nullptr);

    bool listen();
    LocalHttpServer &server() { return m_server; }
    QString authBaseUrl() const;   // "http://127.0.0.1:<port>"
    QString accountApiUrl() const; // authBaseUrl + accountApiPath
    QUrl syncApiUrl() const;
    // A configuration pointing every endpoint here.
    ClientConfig config(const QString &applicationId = QStringLiteral("app.velmora.test")) const;

    // Known users; the first one added signs in on the page until `setSignInUser`.
    void addUser(const User &user);
    void setSignInUser(const QString &userId);
    // The group role in access tokens issued from now on ("owner" unless set).
    QString tokenRole = QStringLiteral("owner");
    // Lifetime of access tokens issued from now on (seconds; negative: already expired).
    void setAccessLifetime(qint64 seconds) { m_accessLifetime = seconds; }

    // A fresh live pair for the user, as the sign-in page or a refresh would issue it.
    TokenPair issuePair(const QString &userId);
    // A JWT-form token (unsigned) with the payload.
    static QString makeToken(const QJsonObject &payload);
    // A token whose only claim of note is "exp" (seconds since the epoch).
    static QString tokenExpiringAt(qint64 exp, const QJsonObject &more = {});

    // What the sign-in page does for `pageUrl` (its client id, redirect URI and state): the
    // redirect to the URI with both tokens of the sign-in user and the state, or an invalid
    // URL when the page would refuse (unknown client, no redirect URI).
    QUrl signInRedirect(const QUrl &pageUrl);

    // The next request of this method and path (relative to the server) gets this answer,
    // before any state is looked at.
    void answerNext(const QByteArray &method, const QString &path, const LocalHttpServer::Response &response);

    // Requests as received, with path relative to the server; a helper for the two APIs.
    QList<LocalHttpServer::Request> requests() const { return m_server.requests(); }
    QList<LocalHttpServer::Request> requestsTo(const QString &path) const;
    bool isRefreshTokenLive(const QString &refreshToken) const { return m_refreshTokens.contains(refreshToken); }
    bool isAccessTokenLive(const QString &accessToken) const { return m_accessTokens.contains(accessToken); }

    // The account API's state, per user.
    QJsonArray devices;       // of the signed-in user (one user's devices are enough here)
    QJsonObject group;        // {} when the user has none
    QJsonArray sessions;
    QString joinCode = QStringLiteral("JOIN-CODE");
    // The sync API under syncApiUrl().
    FakeSyncService sync;

private:
    std::optional<LocalHttpServer::Response> handle(const LocalHttpServer::Request &request);
    std::optional<LocalHttpServer::Response> handleAuthApi(const LocalHttpServer::Request &request,
                                                           const QStringList &segments, const QString &userId);
    std::optional<LocalHttpServer::Response> handleAccountApi(const LocalHttpServer::Request &request,
                                                              const QStringList &segments, const QString &userId);
    QString userOf(const LocalHttpServer::Request &request) const;
    QJsonObject userJson(const QString &userId) const;

    LocalHttpServer m_server;
    QHash<QString, User> m_users;
    QString m_signInUser;
    qint64 m_accessLifetime = 3600;
    int m_serial = 0;
    QHash<QString, QString> m_accessTokens;  // live access token -> user id
    QHash<QString, QString> m_refreshTokens; // live refresh token -> user id
    QHash<QPair<QByteArray, QString>, QList<LocalHttpServer::Response>> m_next;
};

// Stands in for the system browser (`QDesktopServices::setUrlHandler("http", browser, "open")`):
// records each page it is asked to open and plays the service's sign-in redirect to the
// listener in one write; with `dropTokens` the redirect carries only the state.
class SignInBrowser : public QObject
{
    Q_OBJECT

public:
    FakeAccountService *service = nullptr;
    QList<QUrl> opened;
    bool dropTokens = false;

public slots:
    void open(const QUrl &page);
};

// A JSON answer of the fake.
LocalHttpServer::Response jsonResponse(int status, const QJsonObject &body);
