#pragma once

#include "provider/oauthflow.h"

#include <QObject>
#include <QString>

namespace Microsoft {

using SignInResult = OAuthSignInResult;

// The public OAuth client of Microsoft sign-in this build carries (no secret), on the tenant
// "common" of MICROSOFT_LOGIN_URL when that is set, else of Microsoft's published login host.
OAuthClient oauthClient();
// Whether `client` can sign in: it has an id.
bool isConfigured(const OAuthClient &client);

// One Microsoft sign-in through the system browser, or one token refresh (see OAuthSignIn), as a
// public client: no secret is sent anywhere. The e-mail is the id token's "email", else its
// "preferred_username".
class AuthService : public OAuthSignIn
{
    Q_OBJECT

public:
    AuthService(const OAuthClient &client, QObject *parent);
    ~AuthService() override;

    // The credential-store key of an account's token set.
    static QString tokensKey(const QString &accountId);
};

} // namespace Microsoft
