#pragma once

#include "google/oauthflow.h"

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>

class QTcpSocket;

namespace Google {

// What a completed Google sign-in gives: the user's address and name (from the id token, for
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

// The OAuth client of Google sign-in this build carries, with the endpoints under
// GOOGLE_OAUTH_URL (authorization "/o/oauth2/v2/auth", token "/token") when that is set.
OAuthClient oauthClient();
// Whether `client` can sign in: an id and a secret.
bool isConfigured(const OAuthClient &client);

// One Google sign-in through the system browser (authorization code with PKCE, redirect to a
// loopback listener), or one token refresh. A sign-in ends in exactly one of signInSucceeded
// and signInFailed; once it has ended, nothing more is reported. One object per sign-in or
// refresh. Tokens and codes never reach a log or a reason text. GUI thread.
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
    void signInSucceeded(const Google::SignInResult &result);
    void signInFailed(const QString &reason);
    // `maybeRotatedRefreshToken` is empty when Google sent no new refresh token.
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

} // namespace Google

Q_DECLARE_METATYPE(Google::SignInResult)
