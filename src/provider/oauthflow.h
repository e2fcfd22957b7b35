#pragma once

#include "provider/oauthclient.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

// The pieces that the Google and Microsoft browser sign-ins share: the OAuth client a build
// supplies, PKCE values, the loopback listener the browser is sent back to and the token
// request. GUI thread.

// The base under which a provider's OAuth endpoints lie: the variable's value when it is https,
// or http to a loopback host (anything else is ignored with a warning), else `published`.
QUrl oauthBaseFromEnvironment(const char *variable, const QUrl &published);
// `base` with `path` appended to its own path.
QUrl urlUnder(const QUrl &base, const QString &path);

// `byteCount` bytes (a multiple of 4) from the system's secure random source, as Base64url
// without padding.
QString randomUrlSafeToken(int byteCount);
// The payload of a JSON Web Token, unverified (display values only); empty when unreadable.
QJsonObject decodeIdTokenClaims(const QString &idToken);
// The PKCE challenge of a verifier: Base64url (no padding) of its SHA-256 digest.
QString pkceChallenge(const QString &codeVerifier);

// The fields of a provider's token reply that the sign-in and the refresh use.
struct TokenReply
{
    int status = 0; // the HTTP status; 0 when no answer came in time
    QByteArray body;
    QString accessToken;
    QString refreshToken;
    QString idToken;
    QDateTime expiresAt; // now plus "expires_in" (3600 s when missing)

    bool isSuccess() const { return status >= 200 && status <= 299; }
    // The body as a failure text quotes it: at most 500 characters.
    QString quotedBody() const;
};

// POSTs the form (each value fully percent-encoded) to a token endpoint and calls `done` once,
// unless `context` goes first. The reply is read within 1 MB and 30 s; no redirect is followed,
// so the form (a code, a secret) goes only to the endpoint given.
void postTokenForm(const QUrl &url, const QList<QPair<QString, QString>> &fields, QObject *context,
                   std::function<void(const TokenReply &)> done);

// What a completed sign-in gives: the user's address and name (from the id token, for display)
// and the token set.
struct OAuthSignInResult
{
    QString email;
    QString name;
    QString accessToken;
    QString refreshToken;
    QString idToken;
    QDateTime expiresAt;
};

// The listener on 127.0.0.1 (a free port) that the browser is redirected to. Each connection
// must deliver its request head within 8 KB and 5 s; a head that cannot be read (too large, too
// slow, no request target) gets the failure page and is not reported. Pages are answered
// through answer() or answerNotFound(). The listener keeps listening until close().
class LoopbackRedirect : public QObject
{
    Q_OBJECT

public:
    explicit LoopbackRedirect(QObject *parent);
    ~LoopbackRedirect() override;

    bool listen();
    QString errorString() const;
    quint16 port() const;
    void close();

    // Writes the success or failure page and closes the connection.
    static void answer(QTcpSocket *socket, bool success);
    // A 404 for a request that is not the sign-in's redirect.
    static void answerNotFound(QTcpSocket *socket);

signals:
    // One readable request: its method, its target (as "http://127.0.0.1<target>") and the
    // connection to answer.
    void redirected(const QByteArray &method, const QUrl &url, QTcpSocket *socket);

private:
    void accept();
    void read(QTcpSocket *socket);

    QTcpServer *m_server;
};

// One browser sign-in (authorization code with PKCE, redirect to the loopback listener) or one
// token refresh with a provider's OAuth client; Google::AuthService and Microsoft::AuthService
// give it their requests and texts. A sign-in ends in exactly one of signInSucceeded and
// signInFailed; once it has ended, nothing more is reported. One object per sign-in or refresh.
// Tokens and codes never reach a log or a reason text. GUI thread.
class OAuthSignIn : public QObject
{
    Q_OBJECT

public:
    // The values the requests are made of.
    struct Values
    {
        QString clientId;
        QString clientSecret;
        QString redirectUri;
        QString codeChallenge;
        QString codeVerifier;
        QString state;
        QString code;
        QString refreshToken;
    };
    using Fields = QList<QPair<QString, QString>>;
    // What differs between the providers.
    struct Provider
    {
        bool needsSecret = false;
        std::function<Fields(const Values &)> authorizationQuery;
        std::function<Fields(const Values &)> exchangeForm;
        std::function<Fields(const Values &)> refreshForm;
        // The text of a redirect's "error" (and whatever else it carries).
        std::function<QString(const QUrlQuery &)> deniedDetail;
        // The user's address among the id token's claims.
        std::function<QString(const QJsonObject &)> email;
        QString notConfigured;        // sign-in without a client
        QString bindFailed;           // %1: why the listener could not listen
        QString browserFailed;
        QString denied;               // %1: deniedDetail
        QString noCode;
        QString noAccessToken;
        QString noRefreshToken;
        QString refreshNotConfigured;
        QString refreshNoAccessToken;
    };

    OAuthSignIn(const OAuthClient &client, Provider provider, QObject *parent);
    ~OAuthSignIn() override;

    void startSignIn();
    // Ends a sign-in that has not ended with "Sign-in cancelled.".
    void cancelSignIn();
    void refresh(const QString &refreshToken);

    // Whether the client can sign in: an id, and a secret where the provider needs one.
    bool isConfigured() const;

signals:
    void signInSucceeded(const OAuthSignInResult &result);
    void signInFailed(const QString &reason);
    // `maybeRotatedRefreshToken` is empty when the provider sent no new refresh token.
    void refreshSucceeded(const QString &accessToken, const QDateTime &expiresAt,
                          const QString &maybeRotatedRefreshToken);
    // `httpStatus` is 0 when no answer came.
    void refreshFailed(const QString &reason, int httpStatus);

private:
    void handleLoopbackRequest(const QByteArray &method, const QUrl &url, QTcpSocket *socket);
    void exchangeCode(const QString &code);
    void onTokenReply(const TokenReply &reply);
    void onRefreshReply(const TokenReply &reply);
    void fail(const QString &reason);
    Values values() const;

    OAuthClient m_client;
    Provider m_provider;
    LoopbackRedirect *m_loopback = nullptr;
    QString m_codeVerifier;
    QString m_state;
    QString m_redirectUri;
    bool m_finished = false;
    bool m_exchanging = false; // the redirect was taken; its code exchange decides
};

Q_DECLARE_METATYPE(OAuthSignInResult)
