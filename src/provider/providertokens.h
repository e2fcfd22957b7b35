#pragma once

#include "account/tokenstore.h"
#include "provider/oauthflow.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class AccountRepository;

// The token set of a Google or Microsoft account. Empty strings and an invalid time: nothing
// stored.
struct OAuthTokens
{
    QString accessToken;
    QString refreshToken;
    QDateTime expiresAt;
};

// The sign-in tokens of Google and Microsoft accounts, one credential-store entry per account
// (compact JSON {"access_token", "expires_at", "refresh_token"}, the time in ISO 8601 with
// milliseconds), and their renewal. An account renews at most once at a time: callers that ask
// while a renewal runs wait for it. The renewed set is saved as one entry before its access token
// is handed out. Removing an account, signing it out and signing it in again raise its generation:
// a renewal that started before is dropped when it ends, and nothing is saved. An account without
// a stored refresh token, or whose renewal Google or Microsoft refuses (400, 401), is marked
// "Sign in required" until the provider accepts one of its tokens again (`noteAccepted`); a store
// that did not answer or stayed locked marks nothing. Tokens never reach a log. GUI thread; every
// write runs off it, and `load` waits for the store, so the GUI reads through `accessToken`.
class ProviderTokens : public QObject
{
    Q_OBJECT

public:
    // A new handle on the credential store (the application's, or a test's).
    using StoreFactory = std::function<std::unique_ptr<VelAccount::TokenStore>()>;

    // What one renewal gave.
    struct Renewal
    {
        bool ok = false;
        QString accessToken;
        QDateTime expiresAt;
        QString rotatedRefreshToken; // empty: keep the old one
        QString failure;             // the provider service's reason when not ok
        int httpStatus = 0;
    };
    // Runs one renewal with `refreshToken` and calls `done` once (unless `context` goes first).
    using Renewer = std::function<void(const QString &refreshToken, QObject *context,
                                       std::function<void(const Renewal &)> done)>;

    // Why no access token could be given.
    // KeyringSilent and KeyringLocked: the store did not answer, or stayed locked, so whether a
    // sign-in is stored is not known; the account is not marked for it.
    enum class Failure { None, AccountMissing, NotSignedIn, RenewalFailed, NotSaved, KeyringSilent, KeyringLocked };
    struct Access
    {
        Failure failure = Failure::None;
        QString accessToken;
        QString reason; // the renewal's reason for RenewalFailed
    };

    // Tokens count as expiring this long before their expiry.
    static constexpr int expiryMarginSeconds = 60;

    ProviderTokens(StoreFactory stores, AccountRepository *accounts, QObject *parent);
    ~ProviderTokens() override;

    // The stored set under `key` ("google-tokens-<account id>" and the like); empty when there
    // is none or it cannot be read.
    OAuthTokens load(const QString &key) const;
    // Stores the set of a new sign-in off the GUI thread and raises the generation; `done` (may
    // be empty) gets whether the store took it, on the GUI thread (not at all once `context` is
    // gone).
    void saveSignIn(const QString &key, const OAuthTokens &tokens, QObject *context,
                    std::function<void(bool stored)> done);
    // Removes the set off the GUI thread (account removed or signed out) and raises the generation.
    void forget(const QString &key);

    // An access token of the account valid for at least expiryMarginSeconds, renewed through
    // `renew` when needed; `done` is called once, later or at once, unless `context` goes first.
    // The stored set is read off the GUI thread: a store that does not answer, or stays locked,
    // is told apart from a set that is missing.
    // `refused` is an access token the provider has just refused: while it is still the stored
    // one, it is renewed whatever its expiry says.
    void accessToken(const QString &accountId, const QString &key, const Renewer &renew, QObject *context,
                     std::function<void(const Access &)> done, const QString &refused = QString());

    // The provider has just accepted an access token of the account: a "Sign in required" mark
    // left by an earlier failure goes.
    void noteAccepted(const QString &accountId);

    static QString toJson(const OAuthTokens &tokens);
    static OAuthTokens fromJson(const QString &text);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void(const Access &)> done;
        Renewer renew;
    };
    struct Running
    {
        int generation = 0;
        QList<Waiter> waiters;
    };

    // The stored set of `key`, read off the GUI thread for the callers waiting in `running`
    // (`found`: what the store said; the set is empty unless it gave a value).
    void tokensRead(const QString &accountId, const QString &key, const std::shared_ptr<Running> &running,
                    const QString &refused, VelAccount::TokenStore::Found found, const OAuthTokens &tokens);
    void renewalEnded(const QString &accountId, const QString &key, const OAuthTokens &before,
                      const Renewal &renewal);
    // Answers the callers whose context is still there.
    static void answer(const Running &running, const Access &access);
    // Asks again for the callers whose context is still there.
    void startOver(const QString &accountId, const QString &key, const Running &running);
    void markSignInRequired(const QString &accountId);

    StoreFactory m_stores;
    AccountRepository *m_accounts;
    QHash<QString, int> m_generations;
    QHash<QString, std::shared_ptr<Running>> m_running;
};

// The renewal through a sign-in service of `Service`'s kind (Google::AuthService,
// Microsoft::AuthService): one service per renewal, released once it has answered.
template<class Service>
ProviderTokens::Renewer renewalThrough(const OAuthClient &client)
{
    return [client](const QString &refreshToken, QObject *context,
                    std::function<void(const ProviderTokens::Renewal &)> done) {
        auto *service = new Service(client, context);
        QObject::connect(service, &Service::refreshSucceeded, context,
                         [service, done](const QString &accessToken, const QDateTime &expiresAt,
                                         const QString &rotated) {
            service->deleteLater();
            done(ProviderTokens::Renewal{true, accessToken, expiresAt, rotated, {}, 0});
        });
        QObject::connect(service, &Service::refreshFailed, context,
                         [service, done](const QString &reason, int httpStatus) {
            service->deleteLater();
            done(ProviderTokens::Renewal{false, {}, {}, {}, reason, httpStatus});
        });
        service->refresh(refreshToken);
    };
}
