#pragma once

#include "account/tokenstore.h"

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace VelAccount {

// Stores `value` under `key` in `store` on a pool thread and hands what the store said to `done`
// on the GUI thread, from its event loop (not at all once `context` is gone). The window goes on
// meanwhile. From this call until `done` has returned, the key counts as being written.
void writeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                          const QString &value, std::function<void(TokenStore::SaveFailure)> done);

// Removes `key` from `store` on a pool thread, counted as a write of the key as above, and tells
// `done` (may be empty) on the GUI thread whether the store took it out.
void removeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           std::function<void(bool removed)> done);

// The number of writes of `key` begun through writeSecretOffThread in this process, or nothing
// while one of them runs. A read of the key that began and ended with the same number found what
// the last write left, not a value on its way in or out. GUI thread.
std::optional<quint64> settledSecretWrites(const QString &key);

} // namespace VelAccount
