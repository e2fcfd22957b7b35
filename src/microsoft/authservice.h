#pragma once

#include "google/oauthflow.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace Microsoft {

// What a completed Microsoft sign-in gives: the user's address and name (from the id token, for
// display) and the token set.
struct SignInResult
{
    QString email;
    QString name;
    QString accessToken;
    QString refreshToken;
    QString idToken;
    QDateTime expiresAt;
};

// The public OAuth client of Microsoft sign-in this build carries (no secret), on the tenant
// "common" of MICROSOFT_LOGIN_URL when that is set, else of Microsoft's published login host.
OAuthClient oauthClient();
// Whether `client` can sign in: it has an id.
bool isConfigured(const OAuthClient &client);

// One Microsoft sign-in through the system browser (authorization code with PKCE, redirect to a
// loopback listener), or one token refresh; built like Google::AuthService. A sign-in ends in
// exactly one of signInSucceeded and signInFailed. Tokens and codes never reach a log or a
// reason text. GUI thread.
class AuthService : public QObject
{
    Q_OBJECT

public:
    AuthService(const OAuthClient &client, QObject *parent);
    ~AuthService() override;

    void startSignIn();
    // Ends a sign-in that has not ended with "Sign-in cancelled.".
    void cancelSignIn();
    void refresh(const QString &refreshToken);

    // The credential-store key of an account's token set.
    static QString tokensKey(const QString &accountId);

signals:
    void signInSucceeded(const Microsoft::SignInResult &result);
    void signInFailed(const QString &reason);
    // `maybeRotatedRefreshToken` is empty when Microsoft sent no new refresh token.
    void refreshSucceeded(const QString &accessToken, const QDateTime &expiresAt,
                          const QString &maybeRotatedRefreshToken);
    // `httpStatus` is 0 when no answer came.
    void refreshFailed(const QString &reason, int httpStatus);

private:
    void handleLoopbackRequest(const QUrlQuery &query, QTcpSocket *socket);
    void exchangeCode(const QString &code);
    void onTokenReply(const TokenReply &reply);
    void onRefreshReply(const TokenReply &reply);
    void fail(const QString &reason);

    OAuthClient m_client;
    LoopbackRedirect *m_loopback = nullptr;
    QString m_codeVerifier;
    QString m_state;
    QString m_redirectUri;
    bool m_finished = false;
};

} // namespace Microsoft

Q_DECLARE_METATYPE(Microsoft::SignInResult)
