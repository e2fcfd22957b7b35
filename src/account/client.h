#pragma once

#include "account/accountrecords.h"
#include "account/authclient.h"
#include "account/clientconfig.h"

#include <QObject>

namespace VelAccount {

class AccountClient;
class ApiClient;
class TokenManager;

// The front of the account-service client: built once from the configuration, it owns the
// token manager with its credential store, the request clients of the authentication,
// account and sync APIs (sharing that one token manager, so one refresh serves them all),
// the sign-in client and the account client. GUI thread only.
class Client : public QObject
{
    Q_OBJECT

public:
    // Builds the parts; the sync API's base is left to the creator (`syncApi()->setBaseUrl`).
    Client(const ClientConfig &config, QObject *parent);

    // The start-up decision of the sign-in client; may emit `authStateChanged` before it returns.
    void initialize();
    bool isAuthenticated() const;
    // Claims of the access token while one may be sent; otherwise empty.
    VlmClaims claims() const;

    const ClientConfig &config() const { return m_config; }
    TokenManager *tokenManager() const { return m_tokenManager; }
    ApiClient *authApi() const { return m_authApi; }
    ApiClient *accountApi() const { return m_accountApi; }
    ApiClient *syncApi() const { return m_syncApi; }
    AuthClient *authClient() const { return m_authClient; }
    AccountClient *accountClient() const { return m_accountClient; }

signals:
    // Every change of the sign-in state, once.
    void authStateChanged(VelAccount::AuthState state);
    // Follows a change to signed in.
    void claimsUpdated(const VelAccount::VlmClaims &claims);

private:
    ClientConfig m_config;
    TokenManager *m_tokenManager = nullptr;
    ApiClient *m_authApi = nullptr;
    ApiClient *m_accountApi = nullptr;
    ApiClient *m_syncApi = nullptr;
    AuthClient *m_authClient = nullptr;
    AccountClient *m_accountClient = nullptr;
};

// The "X-Platform" value: the override when given, else the kernel's name ("linux", "macos",
// "windows", or the kernel type in lower case).
QString platformName(const QString &override);

} // namespace VelAccount
