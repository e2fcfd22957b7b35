/*
 * Hands out access tokens by key from a stored token set, renewing the set when its access token
 * is near expiry or was refused. A request passes from accessToken to tokensRead and, if a renewal
 * is needed, on to renewalEnded, which stores the new set before answering. Requests for the same
 * key meanwhile join the entry in m_running and share its outcome. A sign-in or a removal raises
 * the key's count in m_generations; a run that began under an older count drops its result and its
 * waiters ask again.
 */
#include "provider/providertokens.h"

#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "account/tokenstore.h"
#include "provider/providerlogging.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

// `stores` is called anew for each store operation and may return null where a token set is read
// or removed. `accounts` is used without a null check, so it must be set and outlive this object.
ProviderTokens::ProviderTokens(StoreFactory stores, AccountRepository *accounts, QObject *parent)
    : QObject(parent)
    , m_stores(std::move(stores))
    , m_accounts(accounts)
{
}

ProviderTokens::~ProviderTokens() = default;

// The keys and the date format must match fromJson, or stored sign-ins no longer read back. An
// invalid expiry is written as an empty string, reads back as invalid and so leads to a renewal.
QString ProviderTokens::toJson(const OAuthTokens &tokens)
{
    const QJsonObject json { { QStringLiteral("access_token"), tokens.accessToken },
        { QStringLiteral("refresh_token"), tokens.refreshToken },
        { QStringLiteral("expires_at"), tokens.expiresAt.toString(Qt::ISODateWithMs) } };
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives empty tokens and an invalid expiry rather than an error;
// tokensRead takes the empty refresh token as not signed in.
OAuthTokens ProviderTokens::fromJson(const QString &text)
{
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    return OAuthTokens { json.value(QLatin1String("access_token")).toString(),
        json.value(QLatin1String("refresh_token")).toString(),
        QDateTime::fromString(json.value(QLatin1String("expires_at")).toString(), Qt::ISODateWithMs) };
}

// Reads on the calling thread, unlike accessToken, and neither checks expiry nor renews. Without a
// store or a stored value the result is an empty set.
OAuthTokens ProviderTokens::load(const QString &key) const
{
    const std::unique_ptr<VelAccount::TokenStore> store = m_stores();
    const QString text = store ? store->load(key).value_or(QString()) : QString();
    return text.isEmpty() ? OAuthTokens() : fromJson(text);
}

void ProviderTokens::saveSignIn(const QString &key, const OAuthTokens &tokens, QObject *context,
                                std::function<void(bool stored)> done)
{
    // Raised before the write starts, so that a read or renewal already under way cannot pass off
    // the previous sign-in's tokens as current. It stays raised even if the write fails.
    ++m_generations[key];
    VelAccount::writeSecretOffThread(context, m_stores(), key, toJson(tokens),
                                     [done = std::move(done)](VelAccount::TokenStore::SaveFailure failure) {
        if (done)
            done(failure == VelAccount::TokenStore::SaveFailure::None);
    });
}

void ProviderTokens::forget(const QString &key)
{
    // Counts even when there is no store: runs in flight must still notice that their sign-in is
    // gone.
    ++m_generations[key];
    if (std::shared_ptr<VelAccount::TokenStore> store = m_stores())
        VelAccount::removeSecretOffThread(this, std::move(store), key, {});
}

void ProviderTokens::markSignInRequired(const QString &accountId)
{
    std::optional<Account> account = m_accounts->getById(accountId);
    // An account already marked is not written again, so repeated failures leave its updatedAt
    // alone.
    if (!account || account->state == AccountState::SignInRequired)
        return;
    account->state = AccountState::SignInRequired;
    account->updatedAt = QDateTime::currentDateTimeUtc();
    m_accounts->update(*account);
}

void ProviderTokens::noteAccepted(const QString &accountId)
{
    std::optional<Account> account = m_accounts->getById(accountId);
    // Only a sign-in-required mark is lifted; an account in any other state keeps that state and
    // its last sync error.
    if (!account || account->state != AccountState::SignInRequired)
        return;
    account->state = AccountState::None;
    account->lastSyncError.clear();
    m_accounts->update(*account, ChangeTime::Recorded);
}

void ProviderTokens::accessToken(const QString &accountId, const QString &key, const Renewer &renew, QObject *context,
    std::function<void(const Access &)> done, const QString &refused)
{
    // Here `done` runs before accessToken returns, so a caller must be ready for an answer within
    // its own call.
    if (!m_accounts->getById(accountId)) {
        done(Access { Failure::AccountMissing, {}, {} });
        return;
    }
    if (const auto running = m_running.value(key)) {
        running->waiters.append(Waiter { context, std::move(done), renew });
        return;
    }
    auto running = std::make_shared<Running>();
    running->generation = m_generations.value(key);
    running->waiters.append(Waiter { context, std::move(done), renew });
    // Entered before the store is asked: later callers find it and wait, and tokensRead ignores a
    // run that is not the current entry, which would leave the direct call below unanswered.
    m_running.insert(key, running);
    // The stored set is read off the GUI thread; whoever asks meanwhile waits for this answer.
    std::shared_ptr<VelAccount::TokenStore> store = m_stores();
    if (!store) {
        tokensRead(accountId, key, running, refused, VelAccount::TokenStore::Found::Nothing, OAuthTokens());
        return;
    }
    VelAccount::lookUpSecretsOffThread(this, std::move(store), { key },
        [this, accountId, key, running, refused](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            const VelAccount::TokenStore::Lookup found = lookups.value(key);
            const QString text = found.found == VelAccount::TokenStore::Found::Value ? found.value : QString();
            tokensRead(accountId, key, running, refused, found.found, text.isEmpty() ? OAuthTokens() : fromJson(text));
        });
}

void ProviderTokens::tokensRead(const QString &accountId, const QString &key, const std::shared_ptr<Running> &running,
    const QString &refused, VelAccount::TokenStore::Found found, const OAuthTokens &tokens)
{
    if (m_running.value(key) != running)
        return;
    if (running->generation != m_generations.value(key)) {
        // Signed in, out or removed while the set was read: the callers start over.
        m_running.remove(key);
        startOver(accountId, key, *running);
        return;
    }
    if (!m_accounts->getById(accountId)) {
        m_running.remove(key);
        answer(*running, Access { Failure::AccountMissing, {}, {} });
        return;
    }
    // Tested before the empty refresh token: a locked or silent keyring also yields no tokens, but
    // says nothing about the sign-in, so the account must not be marked as needing a new one.
    if (found == VelAccount::TokenStore::Found::Unavailable || found == VelAccount::TokenStore::Found::Locked) {
        m_running.remove(key);
        answer(*running,
            Access { found == VelAccount::TokenStore::Found::Locked ? Failure::KeyringLocked : Failure::KeyringSilent,
                {}, {} });
        return;
    }
    if (tokens.refreshToken.isEmpty()) {
        m_running.remove(key);
        markSignInRequired(accountId);
        answer(*running, Access { Failure::NotSignedIn, {}, {} });
        return;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A refused token forces a renewal only while it is still the stored one. If the set already
    // holds another access token, that one is judged by its expiry alone.
    const bool wasRefused = !refused.isEmpty() && tokens.accessToken == refused;
    // With a margin of 60 seconds, for example, a token with 90 seconds left is handed out and one
    // with 30 seconds left is renewed. An invalid expiry counts as expired.
    if (!wasRefused && tokens.expiresAt.isValid() && tokens.expiresAt >= now.addSecs(expiryMarginSeconds)) {
        m_running.remove(key);
        answer(*running, Access { Failure::None, tokens.accessToken, {} });
        return;
    }
    // The first waiter's renewer serves all of them. The entry stays in m_running meanwhile, so
    // the refresh token is not sent twice at once.
    running->waiters.first().renew(tokens.refreshToken, this,
        [this, accountId, key, tokens](const Renewal &renewal) { renewalEnded(accountId, key, tokens, renewal); });
}

// The run must be out of m_running before this is called: a callback may ask for a token again,
// and would otherwise append to the list being walked.
void ProviderTokens::answer(const Running &running, const Access &access)
{
    for (const Waiter &waiter : running.waiters) {
        if (waiter.context)
            waiter.done(access);
    }
}

// As with answer, the key must be free first. The first waiter still alive then opens a new run
// and the others join it; the refused token is not carried over.
void ProviderTokens::startOver(const QString &accountId, const QString &key, const Running &running)
{
    for (const Waiter &waiter : running.waiters) {
        if (waiter.context)
            accessToken(accountId, key, waiter.renew, waiter.context, waiter.done);
    }
}

void ProviderTokens::renewalEnded(
    const QString &accountId, const QString &key, const OAuthTokens &before, const Renewal &renewal)
{
    const std::shared_ptr<Running> running = m_running.take(key);
    if (!running)
        return;
    const auto answerAll = [&](const Access &access) { answer(*running, access); };

    if (running->generation != m_generations.value(key)) {
        // The account was removed, signed out or signed in again meanwhile: this renewal's
        // result belongs to a sign-in that no longer holds. The callers start over.
        qCInfo(lcProvider) << "[OAuth] dropped a renewal that ended after the sign-in changed";
        startOver(accountId, key, *running);
        return;
    }
    if (!m_accounts->getById(accountId)) {
        answerAll(Access { Failure::AccountMissing, {}, {} });
        return;
    }
    if (!renewal.ok) {
        // Only these two statuses count as the sign-in being rejected. After a 503 or a lost
        // connection the account keeps its state and a later request can try again.
        if (renewal.httpStatus == 400 || renewal.httpStatus == 401)
            markSignInRequired(accountId);
        answerAll(Access { Failure::RenewalFailed, {}, renewal.failure });
        return;
    }
    // A provider need not send a new refresh token with each renewal. The previous one is then
    // kept, since a set stored without it would read as not signed in.
    const OAuthTokens renewed { renewal.accessToken,
        renewal.rotatedRefreshToken.isEmpty() ? before.refreshToken : renewal.rotatedRefreshToken, renewal.expiresAt };
    // Saved off the GUI thread before the access token is handed out; whoever asks meanwhile
    // waits for it too.
    m_running.insert(key, running);
    VelAccount::writeSecretOffThread(this, m_stores(), key, toJson(renewed),
        [this, accountId, key, running, renewed](VelAccount::TokenStore::SaveFailure failure) {
            // The entry is freed before any waiter is answered or started over, and only if it is
            // still this run's own.
            if (m_running.value(key) == running)
                m_running.remove(key);
            if (running->generation != m_generations.value(key)) {
                // Signed out, in again or removed while it was saved: that write came after this one.
                startOver(accountId, key, *running);
                return;
            }
            if (!m_accounts->getById(accountId)) {
                // Removed meanwhile: what was just stored for it is taken out again.
                forget(key);
                answer(*running, Access { Failure::AccountMissing, {}, {} });
                return;
            }
            // The renewed access token is withheld although the provider issued it, and the
            // account's state is left as it was.
            if (failure != VelAccount::TokenStore::SaveFailure::None) {
                qCWarning(lcProvider) << "[OAuth] the credential store did not take a renewed sign-in";
                answer(*running, Access { Failure::NotSaved, {}, {} });
                return;
            }
            answer(*running, Access { Failure::None, renewed.accessToken, {} });
        });
}
