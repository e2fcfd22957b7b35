#pragma once

#include "account/tokenstore.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace VelAccount {

// How a read takes a key whose last write did not reach the store (isSecretNotStored).
enum class NotStoredKeys {
    HaveNoValue,  // the key has no value; the store is not asked
    AreAsked,     // the store is asked, and the caller judges whether what it holds still holds
};

// Reads `keys` from `store` on a thread of the reads' own pool and hands the values found to
// `done` on the thread of `context`, from its event loop (not at all once `context` is gone). Asked
// on the GUI thread, the read begins once the secret writes asked for before it have ended. A key
// without an entry, in a locked store or in a store that does not answer, has no value; once the
// store did not answer one key, the others are not asked. A key whose last write did not reach the
// store (isSecretNotStored) has no value. The GUI thread goes on meanwhile, and the end of the run
// does not wait for a read the store holds.
void readSecretsOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QStringList &keys,
                          std::function<void(const QHash<QString, QString> &values)> done);

// As readSecretsOffThread, with what the store said of every key: a key left unasked after the
// store did not answer is `Unavailable` too. `notStoredKeys` says how a key whose last write did
// not reach the store is read.
void lookUpSecretsOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QStringList &keys,
                            std::function<void(const QHash<QString, TokenStore::Lookup> &lookups)> done,
                            NotStoredKeys notStoredKeys = NotStoredKeys::HaveNoValue);

} // namespace VelAccount
