#include "google/authservice.h"

#include "google/oauthconfig.h"

#include <QDesktopServices>
#include <QJsonObject>
#include <QTcpSocket>

namespace Google {

namespace {

const char publishedAccountsHost[] = "https://accounts.google.com";
const char publishedTokenHost[] = "https://oauth2.googleapis.com";

} // namespace

OAuthClient oauthClient()
{
    const QUrl configured = oauthBaseFromEnvironment("GOOGLE_OAUTH_URL", QUrl());
    const QUrl accounts = configured.isEmpty() ? QUrl(QString::fromLatin1(publishedAccountsHost)) : configured;
    const QUrl tokens = configured.isEmpty() ? QUrl(QString::fromLatin1(publishedTokenHost)) : configured;
    return OAuthClient{googleClientId(), googleClientSecret(), urlUnder(accounts, QStringLiteral("/o/oauth2/v2/auth")),
                       urlUnder(tokens, QStringLiteral("/token"))};
}

bool isConfigured(const OAuthClient &client)
{
    return !client.clientId.isEmpty() && !client.clientSecret.isEmpty();
}

AuthService::AuthService(const OAuthClient &client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
    qRegisterMetaType<Google::SignInResult>();
}

AuthService::~AuthService() = default;

QString AuthService::tokensKey(const QString &accountId)
{
    return QStringLiteral("google-tokens-") + accountId;
}

void AuthService::startSignIn()
{
    if (!isConfigured(m_client)) {
        fail(tr("Google OAuth credentials are not configured in this build. See .env.example."));
        return;
    }
    m_loopback = new LoopbackRedirect(this);
    if (!m_loopback->listen()) {
        fail(tr("Could not bind a local port for the Google sign-in callback: %1").arg(m_loopback->errorString()));
        return;
    }
    connect(m_loopback, &LoopbackRedirect::redirected, this, &AuthService::handleLoopbackRequest);
    m_redirectUri = QStringLiteral("http://127.0.0.1:%1").arg(m_loopback->port());
    m_codeVerifier = randomUrlSafeToken(64);
    m_state = randomUrlSafeToken(16);

    QUrlQuery query;
    query.setQueryItems({
        {QStringLiteral("client_id"), m_client.clientId},
        {QStringLiteral("redirect_uri"), m_redirectUri},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), QStringLiteral("openid email profile https://www.googleapis.com/auth/calendar "
                                                 "https://www.googleapis.com/auth/calendar.events")},
        {QStringLiteral("code_challenge"), pkceChallenge(m_codeVerifier)},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), m_state},
        {QStringLiteral("access_type"), QStringLiteral("offline")},
        {QStringLiteral("prompt"), QStringLiteral("consent")},
    });
    QUrl url = m_client.authorizationUrl;
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!QDesktopServices::openUrl(url))
        fail(tr("Could not launch the system browser for Google sign-in."));
}

void AuthService::cancelSignIn()
{
    fail(tr("Sign-in cancelled."));
}

void AuthService::fail(const QString &reason)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_loopback)
        m_loopback->close();
    emit signInFailed(reason);
}

void AuthService::handleLoopbackRequest(const QUrlQuery &query, QTcpSocket *socket)
{
    if (m_finished) {
        LoopbackRedirect::answer(socket, false);
        return;
    }
    const QString error = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    QString failure;
    if (!error.isEmpty())
        failure = tr("Google denied the sign-in: %1").arg(error);
    else if (state != m_state)
        failure = tr("Sign-in state mismatch. The redirect didn't match our request; please try again.");
    else if (code.isEmpty())
        failure = tr("Google did not return an authorization code.");
    LoopbackRedirect::answer(socket, failure.isEmpty());
    m_loopback->close();
    if (!failure.isEmpty()) {
        fail(failure);
        return;
    }
    exchangeCode(code);
}

void AuthService::exchangeCode(const QString &code)
{
    postTokenForm(m_client.tokenUrl,
                  {{QStringLiteral("client_id"), m_client.clientId},
                   {QStringLiteral("client_secret"), m_client.clientSecret},
                   {QStringLiteral("code"), code},
                   {QStringLiteral("code_verifier"), m_codeVerifier},
                   {QStringLiteral("redirect_uri"), m_redirectUri},
                   {QStringLiteral("grant_type"), QStringLiteral("authorization_code")}},
                  this, [this](const TokenReply &reply) { onTokenReply(reply); });
}

void AuthService::onTokenReply(const TokenReply &reply)
{
    if (!reply.isSuccess()) {
        fail(tr("Token exchange failed (HTTP %1): %2").arg(reply.status).arg(reply.quotedBody()));
        return;
    }
    if (reply.accessToken.isEmpty()) {
        fail(tr("Google did not return an access token."));
        return;
    }
    if (reply.refreshToken.isEmpty()) {
        fail(tr("Google did not return a refresh token. Try removing the app from your Google Account permissions "
                "and signing in again."));
        return;
    }
    const QJsonObject claims = decodeIdTokenClaims(reply.idToken);
    const SignInResult result{claims.value(QLatin1String("email")).toString(),
                              claims.value(QLatin1String("name")).toString(),
                              reply.accessToken,
                              reply.refreshToken,
                              reply.idToken,
                              reply.expiresAt};
    if (m_finished)
        return;
    m_finished = true;
    if (m_loopback)
        m_loopback->close();
    emit signInSucceeded(result);
}

void AuthService::refresh(const QString &refreshToken)
{
    if (!isConfigured(m_client)) {
        emit refreshFailed(tr("Google OAuth credentials are not configured."), 0);
        return;
    }
    postTokenForm(m_client.tokenUrl,
                  {{QStringLiteral("client_id"), m_client.clientId},
                   {QStringLiteral("client_secret"), m_client.clientSecret},
                   {QStringLiteral("refresh_token"), refreshToken},
                   {QStringLiteral("grant_type"), QStringLiteral("refresh_token")}},
                  this, [this](const TokenReply &reply) { onRefreshReply(reply); });
}

void AuthService::onRefreshReply(const TokenReply &reply)
{
    if (!reply.isSuccess()) {
        emit refreshFailed(tr("Token refresh failed (HTTP %1): %2").arg(reply.status).arg(reply.quotedBody()),
                           reply.status);
        return;
    }
    if (reply.accessToken.isEmpty()) {
        emit refreshFailed(tr("Google's response had no access_token."), reply.status);
        return;
    }
    emit refreshSucceeded(reply.accessToken, reply.expiresAt, reply.refreshToken);
}

} // namespace Google
