#pragma once

#include "account/tokenstore.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace VelAccount {

enum class RefreshResult {
    Success = 0,
    Rejected = 1,         // the refresh token was refused, there is none, or sign-out/sign-in overtook it
    TransientFailure = 2, // no answer, a server error, an answer without a token
};

// Holds the account service's token pair, keeps it in the token store, tells from the access
// token's own expiry whether it may still be sent, and runs at most one refresh at a time:
// whoever asks while a refresh is under way waits for that one. The refresh request itself is
// a function installed by the sign-in client. Sign-out (`clear`) and a new sign-in
// (`setTokens`) are final: a refresh that completes after either stores nothing and its
// waiters get `Rejected`. GUI thread only; no callback runs while the lock is held.
class TokenManager : public QObject
{
    Q_OBJECT

public:
    // Performs one refresh with the given refresh token and calls exactly one continuation once.
    using RefreshFunction = std::function<void(const QString &refreshToken,
                                               std::function<void(const QString &accessToken, const QString &refreshToken)> onSuccess,
                                               std::function<void(bool rejected)> onFailure)>;

    // Takes the store; reads nothing from it yet.
    TokenManager(std::unique_ptr<TokenStore> store, QObject *parent);

    // Reads both stored tokens off the GUI thread, then holds them (absent entries, and those
    // of a store that cannot be read or does not answer, read as empty) and calls `done` (may be
    // empty). A pair set or cleared while they were read stays: the stored ones are dropped.
    void load(std::function<void()> done);
    // Holds both tokens and stores them off the GUI thread; a refresh under way is dropped.
    void setTokens(const QString &access, const QString &refresh);
    // Empties both tokens and removes them from the store off the GUI thread; a refresh under
    // way is dropped.
    void clear();

    // The access token while it is more than 30 s from its expiry; otherwise empty.
    QString accessToken() const;
    // The refresh token as held.
    QString refreshToken() const;
    // True when no usable access token is held but a refresh token is.
    bool needsRefresh() const;
    // Counts `setTokens` and `clear` calls: an outcome learnt under an older generation is
    // about a pair that is no longer held.
    quint64 generation() const { return m_generation; }

    void setRefreshFunction(RefreshFunction function);
    // Starts a refresh or joins the one under way; the callback (may be empty) gets its outcome
    // once. Without a refresh token or refresh function every waiter gets `Rejected` at once.
    void refresh(std::function<void(RefreshResult)> callback);

private:
    struct Run; // one refresh and the callbacks waiting for it

    void finish(const std::shared_ptr<Run> &run, RefreshResult result, const QString &access,
                const QString &refresh);
    void dropRunningRefresh();
    void store(const QString &access, const QString &refresh);

    std::shared_ptr<TokenStore> m_store;  // shared with reads on other threads
    QString m_accessToken;
    QString m_refreshToken;
    RefreshFunction m_refreshFunction;
    quint64 m_generation = 0;
    QMutex m_mutex;                   // guards m_running
    std::shared_ptr<Run> m_running;   // the refresh under way, if any
};

// Expiry of a JWT-form token in seconds since the epoch ("exp", a whole 64-bit number); 0 when
// the token is not one or carries no such claim. The signature is not checked.
qint64 jwtExpiry(const QString &token);

} // namespace VelAccount
