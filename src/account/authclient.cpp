#include "account/authclient.h"

#include "account/accountlogging.h"
#include "account/apiclient.h"
#include "account/tokenmanager.h"
#include "account/webauthhandler.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonArray>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace VelAccount {

namespace {

const char refreshPath[] = "/auth/token/refresh";

// A refresh answer that does not count as a rejection of the refresh token keeps the pair:
// rate limits, time-outs, server errors, redirects and captive portals are passing troubles.
bool isRejection(int status)
{
    return status == 400 || status == 401 || status == 403;
}

QString nonEmptyString(const QJsonObject &json, const char *member)
{
    const QJsonValue value = json.value(QLatin1String(member));
    return value.isString() ? value.toString() : QString();
}

// 128 random bits as hexadecimal text.
QString randomState()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

} // namespace

AuthClient::AuthClient(const QString &authBaseUrl, const QString &realmSlug, const QString &clientId,
                       ApiClient *authApi, TokenManager *tokenManager, QObject *parent)
    : QObject(parent)
    , m_authBaseUrl(authBaseUrl)
    , m_realmSlug(realmSlug)
    , m_clientId(clientId)
    , m_authApi(authApi)
    , m_tokenManager(tokenManager)
{
    m_signInQuestion = [this](const QString &email, std::function<void(bool)> answer) {
        askWithMessageBox(email, std::move(answer));
    };
    setupRefreshCallback();
}

void AuthClient::setupRefreshCallback()
{
    QPointer<ApiClient> authApi(m_authApi);
    m_tokenManager->setRefreshFunction([authApi](const QString &refreshToken, auto onSuccess, auto onFailure) {
        if (!authApi) {
            onFailure(false);
            return;
        }
        authApi->postPublic(QLatin1String(refreshPath), QJsonObject{{QStringLiteral("refresh_token"), refreshToken}},
                            [refreshToken, onSuccess, onFailure](bool ok, int status, const QJsonObject &body) {
                                const QString access = nonEmptyString(body, "access_token");
                                if (ok && !access.isEmpty()) {
                                    const QString rotated = nonEmptyString(body, "refresh_token");
                                    onSuccess(access, rotated.isEmpty() ? refreshToken : rotated);
                                    return;
                                }
                                onFailure(!ok && isRejection(status));
                            });
    });
}

void AuthClient::setState(AuthState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void AuthClient::initialize()
{
    const quint64 generation = m_tokenManager->generation();
    QPointer<AuthClient> self(this);
    m_tokenManager->load([self, generation] {
        if (self && self->m_tokenManager->generation() == generation)
            self->decideFromStoredTokens();
    });
}

void AuthClient::decideFromStoredTokens()
{
    if (!m_tokenManager->accessToken().isEmpty()) {
        setState(AuthState::SignedIn);
        return;
    }
    if (m_tokenManager->refreshToken().isEmpty()) {
        setState(AuthState::SignedOut);
        return;
    }
    const quint64 generation = m_tokenManager->generation();
    QPointer<AuthClient> self(this);
    m_tokenManager->refresh([self, generation](RefreshResult result) {
        // A sign-in or sign-out made meanwhile has decided already.
        if (!self || self->m_tokenManager->generation() != generation)
            return;
        if (result == RefreshResult::Rejected) {
            self->m_tokenManager->clear();
            self->setState(AuthState::SignedOut);
        } else {
            // A service that cannot be reached does not sign the user out.
            self->setState(AuthState::SignedIn);
        }
    });
}

void AuthClient::login()
{
    delete m_webAuth; // a new sign-in replaces one still open
    auto *handler = new WebAuthHandler(this);
    const QString state = randomState();
    handler->setExpectedState(state);
    m_loginState = state;
    ++m_callbackSerial;
    const QString redirectUri = handler->start();
    if (redirectUri.isEmpty()) {
        handler->deleteLater();
        emit loginFailed(tr("Failed to start local auth server"));
        return;
    }
    m_webAuth = handler;
    connect(handler, &WebAuthHandler::callbackReceived, this, [this, handler](const QUrl &url) {
        handler->deleteLater();
        handleCallback(url);
    });
    // Any page may send one of these; the sign-in stays open for its own redirect meanwhile.
    connect(handler, &WebAuthHandler::unconfirmedCallbackReceived, this, [this](const QUrl &url) { handleCallback(url); });
    auto *timeout = new QTimer(handler);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this, handler] {
        handler->stop();
        handler->deleteLater();
        m_webAuth = nullptr;
        emit loginFailed(tr("Sign-in timed out."));
    });
    timeout->start(m_loginTimeout);

    const QString page = QStringLiteral("%1/%2/account/login?client_id=%3&redirect_uri=%4&state=%5")
                             .arg(m_authBaseUrl, m_realmSlug, QString::fromLatin1(QUrl::toPercentEncoding(m_clientId)),
                                  QString::fromLatin1(QUrl::toPercentEncoding(redirectUri)), state);
    QDesktopServices::openUrl(QUrl(page, QUrl::TolerantMode));
}

void AuthClient::handleCallback(const QUrl &url)
{
    const CallbackTokens tokens = callbackTokens(url);
    if (!tokens.isComplete()) {
        emit loginFailed(tr("No tokens received"));
        return;
    }
    ++m_callbackSerial;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("state"))) {
        // Any page may send the browser to the listener: the user confirms whose sign-in it is.
        confirmCallback(tokens.accessToken, tokens.refreshToken);
        return;
    }
    if (m_loginState.isEmpty() || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_loginState) {
        emit loginFailed(tr("This sign-in was not started by the application."));
        return;
    }
    m_loginState.clear();
    takeTokens(tokens.accessToken, tokens.refreshToken);
}

bool AuthClient::isSignInOpen() const
{
    return m_webAuth && m_webAuth->isListening() && !m_loginState.isEmpty();
}

void AuthClient::closeSignIn()
{
    if (m_webAuth) {
        m_webAuth->stop();
        m_webAuth->deleteLater();
        m_webAuth = nullptr;
    }
    m_loginState.clear();
}

void AuthClient::confirmCallback(const QString &accessToken, const QString &refreshToken)
{
    const quint64 serial = m_callbackSerial;
    QPointer<AuthClient> self(this);
    // What comes of a redirect nobody vouches for never ends the sign-in the user opened: it
    // fails or is declined quietly, and the sign-in's own redirect is still taken.
    const auto fail = [self](const QString &reason) {
        if (self->isSignInOpen())
            qCInfo(lcAccount).noquote() << "AuthClient: a redirect without the sign-in's state was not taken:" << reason;
        else
            emit self->loginFailed(reason);
    };
    // Only the account's own record is read with the new tokens; nothing is stored before the yes.
    m_authApi->getWithToken(
        QStringLiteral("/users/me"), accessToken,
        [self, serial, accessToken, refreshToken, fail](bool ok, int, const QJsonObject &body) {
            if (!self || self->m_callbackSerial != serial)
                return;
            const QString email = userFromJson(body).email;
            if (!ok || email.isEmpty()) {
                fail(tr("The account of this sign-in could not be read."));
                return;
            }
            self->m_signInQuestion(email, [self, serial, accessToken, refreshToken, fail](bool yes) {
                if (!self || self->m_callbackSerial != serial)
                    return;
                ++self->m_callbackSerial;
                if (!yes) {
                    fail(tr("Sign-in cancelled."));
                    return;
                }
                self->closeSignIn();
                self->takeTokens(accessToken, refreshToken);
            });
        });
}

void AuthClient::askWithMessageBox(const QString &email, std::function<void(bool)> answer)
{
    auto *box = new QMessageBox(QMessageBox::Question, tr("Sign In"), tr("Sign in to Velmora as %1?").arg(email),
                                QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [answer = std::move(answer)](int result) {
        answer(result == QMessageBox::Yes);
    });
    box->open();
}

void AuthClient::takeTokens(const QString &accessToken, const QString &refreshToken)
{
    m_tokenManager->setTokens(accessToken, refreshToken);
    // Whose pair this is is learnt anew; the record of an earlier sign-in is not this user's.
    m_currentUser = User();
    setState(AuthState::SignedIn);
    emit loginSucceeded();
}

void AuthClient::refreshToken(std::function<void(bool)> callback)
{
    const quint64 generation = m_tokenManager->generation();
    QPointer<AuthClient> self(this);
    m_tokenManager->refresh([self, generation, callback = std::move(callback)](RefreshResult result) {
        if (self && result == RefreshResult::Rejected && self->m_tokenManager->generation() == generation)
            self->signOutLocally();
        if (callback)
            callback(result == RefreshResult::Success);
    });
}

void AuthClient::signOutLocally()
{
    m_tokenManager->clear();
    m_currentUser = User();
    setState(AuthState::SignedOut);
}

void AuthClient::logout()
{
    const QString accessToken = m_tokenManager->accessToken();
    const QString refreshToken = m_tokenManager->refreshToken();
    signOutLocally();
    emit logoutCompleted();

    if (!accessToken.isEmpty()) {
        tellServiceOfLogout(accessToken, refreshToken);
        return;
    }
    if (refreshToken.isEmpty())
        return;
    // The held access token has expired: get one for the sign-out request without storing it.
    QPointer<AuthClient> self(this);
    m_authApi->postPublic(QLatin1String(refreshPath), QJsonObject{{QStringLiteral("refresh_token"), refreshToken}},
                          [self, refreshToken](bool ok, int, const QJsonObject &body) {
                              const QString access = nonEmptyString(body, "access_token");
                              if (!self || !ok || access.isEmpty())
                                  return;
                              const QString rotated = nonEmptyString(body, "refresh_token");
                              self->tellServiceOfLogout(access, rotated.isEmpty() ? refreshToken : rotated);
                          });
}

void AuthClient::tellServiceOfLogout(const QString &accessToken, const QString &refreshToken)
{
    QJsonObject body;
    if (!refreshToken.isEmpty())
        body.insert(QStringLiteral("refresh_token"), refreshToken);
    m_authApi->postWithToken(QStringLiteral("/auth/logout"), body, accessToken, {});
}

void AuthClient::fetchCurrentUser(std::function<void(User)> callback)
{
    QPointer<AuthClient> self(this);
    const quint64 generation = m_tokenManager->generation();
    m_authApi->get(QStringLiteral("/users/me"), [self, generation, callback = std::move(callback)](
                                                    bool ok, int, const QJsonObject &body) {
        if (!self)
            return;
        // Asked with a pair no longer held: the record is someone else's, or nobody's now.
        if (self->m_tokenManager->generation() != generation) {
            if (callback)
                callback(User());
            return;
        }
        if (ok)
            self->m_currentUser = userFromJson(body);
        if (callback)
            callback(self->m_currentUser);
    });
}

void AuthClient::updateProfile(const QString &displayName, std::function<void(User)> callback)
{
    QPointer<AuthClient> self(this);
    m_authApi->patch(QStringLiteral("/users/me"), QJsonObject{{QStringLiteral("display_name"), displayName}},
                     [self, callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
                         if (!self)
                             return;
                         if (ok)
                             self->m_currentUser = userFromJson(body);
                         if (callback)
                             callback(ok ? self->m_currentUser : User());
                     });
}

void AuthClient::changePassword(const QString &currentPassword, const QString &newPassword,
                                std::function<void(bool)> callback)
{
    m_authApi->post(QStringLiteral("/users/me/password"),
                    QJsonObject{{QStringLiteral("current_password"), currentPassword},
                                {QStringLiteral("new_password"), newPassword}},
                    [callback = std::move(callback)](bool ok, int, const QJsonObject &) {
                        if (callback)
                            callback(ok);
                    });
}

void AuthClient::listSessions(std::function<void(bool ok, QList<Session>)> callback)
{
    m_authApi->get(QStringLiteral("/users/me/sessions"),
                   [callback = std::move(callback)](bool ok, int, const QJsonObject &body) {
                       QList<Session> sessions;
                       if (ok) {
                           for (const QJsonValue &element : body.value(QLatin1String("sessions")).toArray())
                               sessions.append(sessionFromJson(element.toObject()));
                       }
                       if (callback)
                           callback(ok, sessions);
                   });
}

void AuthClient::revokeSession(const QString &sessionId, std::function<void(bool ok)> callback)
{
    m_authApi->del(QStringLiteral("/users/me/sessions/") + pathSegment(sessionId), okOnly(std::move(callback)));
}

} // namespace VelAccount
