#pragma once

#include "account/accountrecords.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUrl;

namespace VelAccount {

class ApiClient;
class TokenManager;
class WebAuthHandler;

// The sign-in state: `Unknown` until the start-up decision.
enum class AuthState {
    Unknown = 0,
    SignedOut = 1,
    SignedIn = 3,
};

// Owns the user's sign-in to the maker's account service: the start-up decision from the
// stored tokens, the sign-in through the system browser and a loopback listener, the token
// refresh request, sign-out, and the user's own record, password and sessions. GUI thread only.
class AuthClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(VelAccount::AuthState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY stateChanged)

public:
    static constexpr int defaultLoginTimeout = 10 * 60 * 1000;
    // Asks the user whether to sign in as `email` and calls `answer` once with the reply.
    using SignInQuestion = std::function<void(const QString &email, std::function<void(bool yes)> answer)>;

    // Installs the refresh request in the token manager; emits nothing.
    AuthClient(const QString &authBaseUrl, const QString &realmSlug, const QString &clientId, ApiClient *authApi,
               TokenManager *tokenManager, QObject *parent);

    AuthState state() const { return m_state; }
    bool isAuthenticated() const { return m_state == AuthState::SignedIn; }
    // The last user record fetched with the pair held; empty after sign-out or a new sign-in.
    User currentUser() const { return m_currentUser; }

    // Reads the stored tokens off the GUI thread and decides the state from them once they
    // arrive; until then the state stays `Unknown`. A sign-in or sign-out made meanwhile has
    // decided already. Tokens that cannot be read (no keyring, or one that does not answer)
    // decide as absent ones do.
    void initialize();
    // Opens the sign-in page in the browser with a fresh loopback listener (an earlier one is
    // closed). The outcome arrives as `loginSucceeded` or `loginFailed`.
    void login();
    // Takes the tokens of a sign-in redirect (fragment first, then query). One that carries the
    // open sign-in's state signs in at once; one without a state only once the user, asked with
    // the account's e-mail, has said yes (while a sign-in is open, its failure or a no leaves
    // that sign-in waiting for its own redirect); any other state is refused.
    void handleCallback(const QUrl &url);
    // Replaces the question of a redirect without a state (tests); by default a message box.
    void setSignInQuestion(SignInQuestion question) { m_signInQuestion = std::move(question); }
    // How long a sign-in waits for the browser (tests shorten it).
    void setLoginTimeout(int milliseconds) { m_loginTimeout = milliseconds; }

    // Refreshes the token pair (joining a refresh under way); a rejection signs out. The
    // callback gets whether the refresh succeeded.
    void refreshToken(std::function<void(bool)> callback);
    // Signs out at once; the service is told in the background.
    void logout();
    // Reads the signed-in user's record; a failure passes the last record fetched with the pair
    // now held, and an answer to a pair no longer held (sign-out, another sign-in) passes an
    // empty record and is not kept.
    void fetchCurrentUser(std::function<void(User)> callback);
    // An empty record (empty id) tells that the name was not stored.
    void updateProfile(const QString &displayName, std::function<void(User)> callback);
    void changePassword(const QString &currentPassword, const QString &newPassword, std::function<void(bool)> callback);
    // `ok` tells a failed load apart from an empty list.
    void listSessions(std::function<void(bool ok, QList<Session>)> callback);
    void revokeSession(const QString &sessionId, std::function<void(bool ok)> callback = {});

signals:
    void stateChanged(VelAccount::AuthState state);
    void loginSucceeded();
    void loginFailed(const QString &error);
    void logoutCompleted();

private:
    void decideFromStoredTokens();

    void setupRefreshCallback();
    void setState(AuthState state);
    void confirmCallback(const QString &accessToken, const QString &refreshToken);
    // Whether the browser sign-in this client opened still waits for its redirect.
    bool isSignInOpen() const;
    // Ends the open sign-in, if any: its listener and time-out go.
    void closeSignIn();
    void takeTokens(const QString &accessToken, const QString &refreshToken);
    void askWithMessageBox(const QString &email, std::function<void(bool)> answer);
    void signOutLocally();
    void tellServiceOfLogout(const QString &accessToken, const QString &refreshToken);

    QString m_authBaseUrl;
    QString m_realmSlug;
    QString m_clientId;
    ApiClient *m_authApi = nullptr;
    TokenManager *m_tokenManager = nullptr;
    AuthState m_state = AuthState::Unknown;
    User m_currentUser;
    QPointer<WebAuthHandler> m_webAuth; // the open sign-in, if any
    int m_loginTimeout = defaultLoginTimeout;
    QString m_loginState;      // the state of the open sign-in
    quint64 m_callbackSerial = 0; // a new sign-in or callback drops an older pending question
    SignInQuestion m_signInQuestion;
};

} // namespace VelAccount
