#pragma once

#include "account/apiclient.h"
#include "account/authclient.h"
#include "account/client.h"
#include "account/inmemorytokenstore.h"
#include "account/secretwrites.h"
#include "account/tokenmanager.h"
#include "support/confirmedsignin.h"
#include "support/fakeaccountservice.h"

#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include <memory>

// The outcome of one request, and how often its callback ran.
struct Outcome
{
    int calls = 0;
    bool ok = false;
    int status = -1;
    QJsonObject body;

    VelAccount::ApiClient::ResponseCallback callback()
    {
        return [this](bool o, int s, const QJsonObject &b) {
            ++calls;
            ok = o;
            status = s;
            body = b;
        };
    }
};

// The account-service parts over the fake service: a token manager over an in-memory store,
// the authentication and account API clients and the sign-in client that installs the
// refresh request.
struct AccountStack
{
    explicit AccountStack(FakeAccountService &service,
                          std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = nullptr)
        : vault(vault ? vault : std::make_shared<VelAccount::InMemoryTokenStore::Vault>())
        , tokens(std::make_unique<VelAccount::InMemoryTokenStore>("app.velmora.test", this->vault), nullptr)
        , authApi(&tokens, nullptr)
        , accountApi(&tokens, nullptr)
        , auth(service.authBaseUrl(), FakeAccountService::realm, FakeAccountService::clientId, &authApi, &tokens,
               nullptr)
    {
        authApi.setBaseUrl(QUrl(service.authBaseUrl() + FakeAccountService::authApiPath));
        accountApi.setBaseUrl(QUrl(service.accountApiUrl()));
    }

    // What the store holds once the writes asked for so far have ended.
    QString stored(const QString &key) const
    {
        (void)QTest::qWaitFor([] { return !VelAccount::secretWritesRunning(); }, 10000);
        return vault->value(VelAccount::credentialTarget("app.velmora.test", key), QStringLiteral("<none>"));
    }

    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault;
    VelAccount::TokenManager tokens;
    VelAccount::ApiClient authApi;
    VelAccount::ApiClient accountApi;
    VelAccount::AuthClient auth;
};

// A client of the whole account service over the fake, signed in as `userId` through the
// sign-in redirect. The credential store must be an in-memory one (`setFactoryForTesting`).
inline std::unique_ptr<VelAccount::Client> signedInClient(FakeAccountService &service, const QString &userId)
{
    auto client = std::make_unique<VelAccount::Client>(service.config(), nullptr);
    client->syncApi()->setBaseUrl(service.syncApiUrl());
    confirmedSignIn(client->authClient(), service.issuePair(userId));
    return client;
}
