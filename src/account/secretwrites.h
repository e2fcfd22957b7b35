#pragma once

#include "account/tokenstore.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace VelAccount {

// Every write below runs on one writer thread, in the order the calls were made, and hands what
// the store said to `done` (may be empty) on the GUI thread, from its event loop (not at all once
// `context` is gone). The window goes on meanwhile. From the call until `done` has returned, the
// keys it changes count as being written.

// Stores `value` under `key` in `store`.
void writeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                          const QString &value, std::function<void(TokenStore::SaveFailure)> done);

// What a write through replaceSecretOffThread found under its key, so that the write can be
// taken back; filled in and read on the writer thread only.
struct ReplacedSecret;

// Stores `value` under `key` as writeSecretOffThread does, first noting what the key held.
std::shared_ptr<ReplacedSecret> replaceSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store,
                                                       const QString &key, const QString &value,
                                                       std::function<void(TokenStore::SaveFailure)> done);

// Takes the write of `replaced` back while its key still holds what that write stored: what the
// key held before goes back in (a key that held nothing is removed). A later write of the key, or
// one whose earlier value the store did not tell, stays. `done` gets false when the store
// refused to take it back.
void takeBackSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store,
                             std::shared_ptr<ReplacedSecret> replaced, std::function<void(bool settled)> done);

// Stores `value` under `key` unless the store holds it already (so that an unchanged value does
// not ask the keyring to write); `done` gets whether the value is in the store now.
void updateSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           const QString &value, std::function<void(bool stored)> done);

// Removes `key` from `store`; `done` gets whether the store took it out.
void removeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           std::function<void(bool removed)> done);

// Moves the value under `from` to `to` (a missing or empty value leaves `to` as it is) and removes
// `from`; `done` gets whether a value was moved.
void moveSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &from,
                         const QString &to, std::function<void(bool moved)> done);

// Stores `to` under `key` while the key still holds `from`: the same secret in another form.
// Until it is in, the key holds a value as good, so a rewrite that does not reach the store
// (the end of the run gave up on it, the store refused) leaves the key as it was and never
// counts it as not stored.
void rewriteSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                            const QString &from, const QString &to);

// Whether a write asked for through the functions above has not ended yet. GUI thread.
bool secretWritesRunning();

// Calls `then` on the GUI thread once every write asked for so far has ended (not at all once
// `context` is gone), so that a read begun then finds what they left.
void whenSecretWritesDone(QObject *context, std::function<void()> then);

// Waits until every write asked for so far has ended and hands what they answered to their
// `done`s, and so on for the writes those ask for: the application calls it as it ends, so that
// nothing asked for is lost on the way out. A keyring that does not answer holds each write for
// seconds, and one that waits for an unlock prompt no one answers holds its write for good, so
// the whole wait is bounded: once a write took more than a second, the writes not begun yet are
// not given to the store (their `done` hears they were not stored), and once `limit` has passed
// no write is waited for any more: every write not ended hears it was not stored, and what the
// store answers later is not heard (the writer thread may stay in the store's call until the
// process ends). Every key a write did not store is added to secretsNotStored(). GUI thread.
void finishSecretWrites(std::chrono::milliseconds limit = std::chrono::seconds(5));

// Keys whose last write may not have reached the store: left over by finishSecretWrites, or by
// the end of an earlier run (the application keeps them and sets them as it starts). The store
// may hold an older value under them or none, so a read finds no value there and the user is
// asked again for what they held; a write of the key that reaches the store takes it out. Any
// thread.
void setSecretsNotStored(const QStringList &keys);
QStringList secretsNotStored();
bool isSecretNotStored(const QString &key);

// The number of writes of `key` begun through the functions above in this process, or nothing
// while one of them runs. A read of the key that began and ended with the same number found what
// the last write left, not a value on its way in or out. GUI thread.
std::optional<quint64> settledSecretWrites(const QString &key);

} // namespace VelAccount
