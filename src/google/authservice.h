#pragma once

#include "provider/oauthflow.h"

#include <QObject>
#include <QString>

namespace Google {

using SignInResult = OAuthSignInResult;

// The OAuth client of Google sign-in this build carries, with the endpoints under
// GOOGLE_OAUTH_URL (authorization "/o/oauth2/v2/auth", token "/token") when that is set.
OAuthClient oauthClient();
// Whether `client` can sign in: an id and a secret.
bool isConfigured(const OAuthClient &client);

// One Google sign-in through the system browser, or one token refresh (see OAuthSignIn): the
// calendar scopes, offline access and a consent prompt. The client secret of an installed app
// protects nothing; PKCE does.
class AuthService : public OAuthSignIn
{
    Q_OBJECT

public:
    AuthService(const OAuthClient &client, QObject *parent);
    ~AuthService() override;

    // The credential-store key of an account's token set.
    static QString tokensKey(const QString &accountId);
};

} // namespace Google
