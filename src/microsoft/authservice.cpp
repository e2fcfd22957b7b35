/*
 * Supplies what is particular to Microsoft in an OAuth sign-in whose flow runs in the base class
 * OAuthSignIn. oauthClient() puts together the client id and the two endpoints, and the
 * AuthService constructor hands them to the base with the provider from microsoftSignIn(): the
 * fields of the three requests, the reading of errors and of the e-mail, and the messages. The
 * three requests draw on one scope text, so they cannot drift apart.
 */
#include "microsoft/authservice.h"

#include "microsoft/oauthconfig.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace Microsoft {

namespace {

const char publishedAuthority[] = "https://login.microsoftonline.com";

// offline_access is what makes Microsoft issue a refresh token, and openid the id token whose
// claims give the e-mail. Dropping either breaks a later step of the sign-in.
QString scopeText()
{
    return QStringLiteral(
        "openid profile email offline_access User.Read Calendars.ReadWrite Calendars.ReadWrite.Shared");
}

OAuthSignIn::Provider microsoftSignIn()
{
    using Values = OAuthSignIn::Values;
    OAuthSignIn::Provider provider;
    // Only the challenge, a SHA-256 hash of the verifier, goes through the browser. response_mode
    // "query" brings the answer back in the redirect's query string, where deniedDetail looks for
    // errors; "select_account" shows the account picker even when the browser is already signed
    // in.
    provider.authorizationQuery = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId },
            { QStringLiteral("response_type"), QStringLiteral("code") },
            { QStringLiteral("redirect_uri"), v.redirectUri }, { QStringLiteral("scope"), scopeText() },
            { QStringLiteral("code_challenge"), v.codeChallenge },
            { QStringLiteral("code_challenge_method"), QStringLiteral("S256") }, { QStringLiteral("state"), v.state },
            { QStringLiteral("response_mode"), QStringLiteral("query") },
            { QStringLiteral("prompt"), QStringLiteral("select_account") } };
    };
    // The verifier proves that this is the program that began the sign-in, in place of a client
    // secret. The redirect URI has to equal the one in the authorization request, or Microsoft
    // refuses the code.
    provider.exchangeForm = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId }, { QStringLiteral("scope"), scopeText() },
            { QStringLiteral("code"), v.code }, { QStringLiteral("redirect_uri"), v.redirectUri },
            { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
            { QStringLiteral("code_verifier"), v.codeVerifier } };
    };
    // A refresh involves no browser, so it carries neither redirect URI nor verifier.
    provider.refreshForm = [](const Values &v) -> OAuthSignIn::Fields {
        return { { QStringLiteral("client_id"), v.clientId }, { QStringLiteral("scope"), scopeText() },
            { QStringLiteral("refresh_token"), v.refreshToken },
            { QStringLiteral("grant_type"), QStringLiteral("refresh_token") } };
    };
    // Prefers the readable description; an answer with only error=access_denied yields
    // "access_denied".
    provider.deniedDetail = [](const QUrlQuery &query) {
        const QString description = query.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded);
        return description.isEmpty() ? query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded) : description;
    };
    provider.email = [](const QJsonObject &claims) {
        const QString email = claims.value(QLatin1String("email")).toString();
        return email.isEmpty() ? claims.value(QLatin1String("preferred_username")).toString() : email;
    };
    // A free function has no tr(), so the class's translation context is named by hand. The texts
    // are fixed when the provider is built and do not follow a later language change.
    provider.notConfigured = QCoreApplication::translate(
        "Microsoft::AuthService", "Microsoft OAuth credentials are not configured in this build. See .env.example.");
    provider.bindFailed = QCoreApplication::translate(
        "Microsoft::AuthService", "Could not bind a local port for the Microsoft sign-in callback: %1");
    provider.browserFailed = QCoreApplication::translate(
        "Microsoft::AuthService", "Could not launch the system browser for Microsoft sign-in.");
    provider.denied = QCoreApplication::translate("Microsoft::AuthService", "Microsoft denied the sign-in: %1");
    provider.noCode
        = QCoreApplication::translate("Microsoft::AuthService", "Microsoft did not return an authorization code.");
    provider.noAccessToken
        = QCoreApplication::translate("Microsoft::AuthService", "Microsoft did not return an access token.");
    provider.noRefreshToken = QCoreApplication::translate("Microsoft::AuthService",
        "Microsoft did not return a refresh token. Verify offline_access is in "
        "the scopes configured for this app.");
    provider.refreshNotConfigured
        = QCoreApplication::translate("Microsoft::AuthService", "Microsoft OAuth credentials are not configured.");
    provider.refreshNoAccessToken
        = QCoreApplication::translate("Microsoft::AuthService", "Microsoft's response had no access_token.");
    return provider;
}

} // namespace

// Both endpoints hang under the same authority, so the environment variable redirects sign-in and
// token requests together.
OAuthClient oauthClient()
{
    const QUrl authority
        = oauthBaseFromEnvironment("MICROSOFT_LOGIN_URL", QUrl(QString::fromLatin1(publishedAuthority)));
    return OAuthClient { microsoftClientId(), QString(),
        urlUnder(authority, QStringLiteral("/common/oauth2/v2.0/authorize")),
        urlUnder(authority, QStringLiteral("/common/oauth2/v2.0/token")) };
}

bool isConfigured(const OAuthClient &client)
{
    // Only the id is looked at; the endpoints are not judged here.
    return !client.clientId.isEmpty();
}

AuthService::AuthService(const OAuthClient &client, QObject *parent)
    : OAuthSignIn(client, microsoftSignIn(), parent)
{
}

AuthService::~AuthService() = default;

QString AuthService::tokensKey(const QString &accountId)
{
    // Account "a1" gives "microsoft-tokens-a1". With another prefix, tokens stored under the old
    // keys would no longer be found.
    return QStringLiteral("microsoft-tokens-") + accountId;
}

} // namespace Microsoft
