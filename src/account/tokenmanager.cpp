/*
 * Holds two tokens in memory, mirrors them to a store through off-thread helpers and lets callers
 * share one running refresh. A counter raised by setTokens and clear links these paths: load and
 * refresh note it when they begin, and an outcome that arrives under a different count does not
 * replace the held pair. A refresh ends in finish, which stores a current success first and calls
 * the waiters afterwards.
 */
#include "account/tokenmanager.h"

#include "account/accountrecords.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"

#include <QDateTime>
#include <QJsonValue>

#include <cmath>

namespace VelAccount {

namespace {

constexpr qint64 validityMarginSeconds = 30;

} // namespace

struct TokenManager::Run
{
    QList<std::function<void(RefreshResult)>> waiting;
    quint64 generation = 0;
};

qint64 jwtExpiry(const QString &token)
{
    const QJsonValue exp = tokenPayload(token).value(QLatin1String("exp"));
    if (!exp.isDouble())
        return 0;
    // A quoted number was refused above, not converted. 1700000000 passes the checks that follow;
    // 1700000000.5, 0 and -5 give 0, as does NaN, which differs from its own truncation.
    const double seconds = exp.toDouble();
    // Doubles hold every whole number up to 2^53 exactly, far past any real expiry.
    if (std::trunc(seconds) != seconds || seconds <= 0 || seconds > 9007199254740992.0)
        return 0;
    return qint64(seconds);
}

TokenManager::TokenManager(std::unique_ptr<TokenStore> store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

void TokenManager::load(std::function<void()> done)
{
    const quint64 generation = m_generation;
    readSecretsOffThread(this, m_store, {QString(accessTokenKey), QString(refreshTokenKey)},
                         [this, generation, done = std::move(done)](const QHash<QString, QString> &values) {
        if (generation == m_generation) {
            m_accessToken = values.value(QString(accessTokenKey));
            m_refreshToken = values.value(QString(refreshTokenKey));
        }
        // Runs even when the values were dropped, so whoever waits for the load goes on either
        // way.
        if (done)
            done();
    });
}

void TokenManager::setTokens(const QString &access, const QString &refresh)
{
    dropRunningRefresh();
    store(access, refresh);
}

void TokenManager::clear()
{
    dropRunningRefresh();
    m_accessToken.clear();
    m_refreshToken.clear();
    // Off the GUI thread, after the writes asked for before.
    removeSecretOffThread(this, m_store, QString(accessTokenKey), {});
    removeSecretOffThread(this, m_store, QString(refreshTokenKey), {});
}

void TokenManager::store(const QString &access, const QString &refresh)
{
    m_accessToken = access;
    m_refreshToken = refresh;
    writeSecretOffThread(this, m_store, QString(accessTokenKey), access, {});
    writeSecretOffThread(this, m_store, QString(refreshTokenKey), refresh, {});
}

void TokenManager::dropRunningRefresh()
{
    // Makes a load or refresh begun earlier see a different number when it reports. The reset
    // below lets the next refresh() start anew instead of joining the dropped run.
    ++m_generation;
    QMutexLocker lock(&m_mutex);
    // The dropped run keeps its waiters; they learn `Rejected` when it reports.
    m_running.reset();
}

QString TokenManager::accessToken() const
{
    if (m_accessToken.isEmpty())
        return {};
    const qint64 expiry = jwtExpiry(m_accessToken);
    // An expiry of 1000 leaves the token usable up to second 969; from 970 on it reads as empty.
    // Zero means no readable expiry, and such a token is withheld too.
    if (expiry == 0 || QDateTime::currentSecsSinceEpoch() >= expiry - validityMarginSeconds)
        return {};
    return m_accessToken;
}

QString TokenManager::refreshToken() const
{
    return m_refreshToken;
}

bool TokenManager::needsRefresh() const
{
    if (m_refreshToken.isEmpty())
        return false;
    return accessToken().isEmpty();
}

void TokenManager::setRefreshFunction(RefreshFunction function)
{
    m_refreshFunction = std::move(function);
}

void TokenManager::refresh(std::function<void(RefreshResult)> callback)
{
    QMutexLocker lock(&m_mutex);
    if (m_running) {
        if (callback)
            m_running->waiting.append(std::move(callback));
        return;
    }
    if (m_refreshToken.isEmpty() || !m_refreshFunction) {
        // Released before the callback because QMutex is not recursive: a callback that calls
        // refresh() again would otherwise deadlock.
        lock.unlock();
        if (callback)
            callback(RefreshResult::Rejected);
        return;
    }
    auto run = std::make_shared<Run>();
    run->generation = m_generation;
    if (callback)
        run->waiting.append(std::move(callback));
    m_running = run;
    // A copy, since a success reported from inside the refresh function replaces m_refreshToken
    // while the function may still use its argument.
    const QString refreshToken = m_refreshToken;
    lock.unlock();

    // The continuations hold the run, so one that reports twice, or after the manager has
    // started another run, finds it already finished.
    auto reported = std::make_shared<bool>(false);
    m_refreshFunction(
        refreshToken,
        [this, run, reported](const QString &access, const QString &refresh) {
            if (std::exchange(*reported, true))
                return;
            finish(run, RefreshResult::Success, access, refresh);
        },
        [this, run, reported](bool rejected) {
            if (std::exchange(*reported, true))
                return;
            finish(run, rejected ? RefreshResult::Rejected : RefreshResult::TransientFailure, {}, {});
        });
}

void TokenManager::finish(const std::shared_ptr<Run> &run, RefreshResult result, const QString &access,
                          const QString &refresh)
{
    // A run begun at generation 3 and overtaken by clear() finishes at 4: its success turns into
    // Rejected and its tokens are not stored.
    const bool current = run->generation == m_generation;
    if (!current)
        result = RefreshResult::Rejected;
    else if (result == RefreshResult::Success)
        store(access, refresh);

    QList<std::function<void(RefreshResult)>> waiting;
    {
        QMutexLocker lock(&m_mutex);
        // After a drop, m_running may already be a newer run, which must stay.
        if (m_running == run)
            m_running.reset();
        // Emptied under the lock and called outside it, so a waiter may ask for another refresh.
        waiting.swap(run->waiting);
    }
    for (const auto &callback : waiting)
        callback(result);
}

} // namespace VelAccount
