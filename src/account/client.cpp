#include "account/client.h"

#include "account/accountclient.h"
#include "account/apiclient.h"
#include "account/credentialmanagertokenstore.h"
#include "account/tokenmanager.h"

#include <QSysInfo>

namespace VelAccount {

QString platformName(const QString &override)
{
    if (!override.isEmpty())
        return override;
    const QString kernel = QSysInfo::kernelType().toLower();
    if (kernel == u"darwin")
        return QStringLiteral("macos");
    if (kernel == u"winnt")
        return QStringLiteral("windows");
    return kernel;
}

Client::Client(const ClientConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
    const QString platform = platformName(m_config.platform);
    m_tokenManager = new TokenManager(CredentialManagerTokenStore::make(m_config.applicationId), this);

    const auto makeApi = [this, &platform](const QUrl &base) {
        auto *api = new ApiClient(m_tokenManager, this);
        api->setBaseUrl(base);
        api->setAppInfo(m_config.applicationId, m_config.appVersion, platform);
        return api;
    };
    m_authApi = makeApi(QUrl(QStringLiteral("%1/api/v1/realms/%2").arg(m_config.authBaseUrl, m_config.realmSlug)));
    m_accountApi = makeApi(QUrl(m_config.accountApiUrl));
    m_syncApi = makeApi(QUrl());

    m_authClient = new AuthClient(m_config.authBaseUrl, m_config.realmSlug, m_config.clientId, m_authApi,
                                  m_tokenManager, this);
    connect(m_authClient, &AuthClient::stateChanged, this, [this](AuthState state) {
        emit authStateChanged(state);
        if (state == AuthState::SignedIn)
            emit claimsUpdated(claims());
    });
    m_accountClient = new AccountClient(m_accountApi, m_authClient, this);
}

void Client::initialize()
{
    m_authClient->initialize();
}

bool Client::isAuthenticated() const
{
    return m_authClient->state() == AuthState::SignedIn;
}

VlmClaims Client::claims() const
{
    const QString token = m_tokenManager->accessToken();
    return token.isEmpty() ? VlmClaims() : claimsFromToken(token);
}

} // namespace VelAccount
