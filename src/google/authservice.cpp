/*
 * Supplies the Google-specific half of an OAuth sign-in: endpoints, request fields, response
 * details and user messages. oauthClient() joins the app's credentials with the two endpoint URLs,
 * and AuthService hands that client and the provider description from googleSignIn() to its base
 * class OAuthSignIn.
 */
#include "google/authservice.h"

#include "google/oauthconfig.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace Google {

namespace {

// The consent page and the token endpoint live on different hosts, hence two constants.
const char publishedAccountsHost[] = "https://accounts.google.com";
const char publishedTokenHost[] = "https://oauth2.googleapis.com";

// The functions capture nothing and take each request's values as an argument. The messages are
// translated here, in the language active when the AuthService is constructed.
OAuthSignIn::Provider googleSignIn()
{
    using Values = OAuthSignIn::Values;
    OAuthSignIn::Provider provider;
    provider.needsSecret = true;
    // Only the hashed code challenge goes through the browser; the verifier follows in the
    // exchange. Offline access asks for a refresh token, and forcing the consent prompt makes
    // Google issue one again for an account that already agreed.
    provider.authorizationQuery = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId }, { QStringLiteral("redirect_uri"), v.redirectUri },
            { QStringLiteral("response_type"), QStringLiteral("code") },
            { QStringLiteral("scope"),
                QStringLiteral("openid email profile https://www.googleapis.com/auth/calendar "
                               "https://www.googleapis.com/auth/calendar.events") },
            { QStringLiteral("code_challenge"), v.codeChallenge },
            { QStringLiteral("code_challenge_method"), QStringLiteral("S256") }, { QStringLiteral("state"), v.state },
            { QStringLiteral("access_type"), QStringLiteral("offline") },
            { QStringLiteral("prompt"), QStringLiteral("consent") } };
    };
    // The redirect URI must equal the one in the authorization query, and Google checks the
    // verifier against the challenge sent there.
    provider.exchangeForm = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId }, { QStringLiteral("client_secret"), v.clientSecret },
            { QStringLiteral("code"), v.code }, { QStringLiteral("code_verifier"), v.codeVerifier },
            { QStringLiteral("redirect_uri"), v.redirectUri },
            { QStringLiteral("grant_type"), QStringLiteral("authorization_code") } };
    };
    provider.refreshForm = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId }, { QStringLiteral("client_secret"), v.clientSecret },
            { QStringLiteral("refresh_token"), v.refreshToken },
            { QStringLiteral("grant_type"), QStringLiteral("refresh_token") } };
    };
    provider.deniedDetail
        = [](const QUrlQuery &query) { return query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded); };
    // Gives an empty string when the claim is absent; the "email" scope requested above is what
    // makes Google include it.
    provider.email = [](const QJsonObject &claims) { return claims.value(QLatin1String("email")).toString(); };
    // A free function has no tr(), so the context is spelled out and must match the one in the
    // translation files.
    provider.notConfigured = QCoreApplication::translate(
        "Google::AuthService", "Google OAuth credentials are not configured in this build. See .env.example.");
    provider.bindFailed = QCoreApplication::translate(
        "Google::AuthService", "Could not bind a local port for the Google sign-in callback: %1");
    provider.browserFailed
        = QCoreApplication::translate("Google::AuthService", "Could not launch the system browser for Google sign-in.");
    provider.denied = QCoreApplication::translate("Google::AuthService", "Google denied the sign-in: %1");
    provider.noCode
        = QCoreApplication::translate("Google::AuthService", "Google did not return an authorization code.");
    provider.noAccessToken
        = QCoreApplication::translate("Google::AuthService", "Google did not return an access token.");
    provider.noRefreshToken = QCoreApplication::translate("Google::AuthService",
        "Google did not return a refresh token. Try removing the app from your "
        "Google Account permissions and signing in again.");
    provider.refreshNotConfigured
        = QCoreApplication::translate("Google::AuthService", "Google OAuth credentials are not configured.");
    provider.refreshNoAccessToken
        = QCoreApplication::translate("Google::AuthService", "Google's response had no access_token.");
    return provider;
}

} // namespace

// A base URL set in the environment replaces both published hosts at once; the paths stay the
// same.
OAuthClient oauthClient()
{
    const QUrl configured = oauthBaseFromEnvironment("GOOGLE_OAUTH_URL", QUrl());
    const QUrl accounts = configured.isEmpty() ? QUrl(QString::fromLatin1(publishedAccountsHost)) : configured;
    const QUrl tokens = configured.isEmpty() ? QUrl(QString::fromLatin1(publishedTokenHost)) : configured;
    return OAuthClient { googleClientId(), googleClientSecret(),
        urlUnder(accounts, QStringLiteral("/o/oauth2/v2/auth")), urlUnder(tokens, QStringLiteral("/token")) };
}

// Both parts are required, in line with needsSecret in the provider.
bool isConfigured(const OAuthClient &client)
{
    return !client.clientId.isEmpty() && !client.clientSecret.isEmpty();
}

AuthService::AuthService(const OAuthClient &client, QObject *parent)
    : OAuthSignIn(client, googleSignIn(), parent)
{
}

AuthService::~AuthService() = default;

// One key per account: id "abc" gives "google-tokens-abc". Tokens stored under a different prefix
// would not be found with this key.
QString AuthService::tokensKey(const QString &accountId)
{
    return QStringLiteral("google-tokens-") + accountId;
}

} // namespace Google
