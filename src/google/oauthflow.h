#pragma once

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

// One OAuth client of a provider. Handed to the sign-in service, so tests point it at a local
// server; an empty secret is a public client, which sends none.
struct OAuthClient
{
    QString clientId;
    QString clientSecret;
    QUrl authorizationUrl;
    QUrl tokenUrl;
};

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

// The listener on 127.0.0.1 (a free port) that the browser is redirected to. Each connection
// must deliver its request head within 8 KB and 5 s; a head that cannot be read (too large, too
// slow, no request target) gets the failure page and is not reported. Pages are answered
// through answer(). The listener keeps listening until close().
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

signals:
    // One readable request: its query, fully decoded, and the connection to answer.
    void redirected(const QUrlQuery &query, QTcpSocket *socket);

private:
    void accept();
    void read(QTcpSocket *socket);

    QTcpServer *m_server;
};
