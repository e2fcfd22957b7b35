#include "account/secretreads.h"

#include "account/secretwrites.h"
#include "model/offthread.h"

#include <QSet>
#include <QThread>
#include <QThreadPool>

namespace VelAccount {

namespace {

// The threads of the reads, never deleted. A read may wait for an unlock prompt no one answers;
// the application's end waits for the work of Qt's global pool, so the reads are not put there,
// and deleting this pool would wait for them as well.
QThreadPool *readerThreads()
{
    static QThreadPool *const pool = new QThreadPool;
    return pool;
}

} // namespace

void lookUpSecretsOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QStringList &keys,
                            std::function<void(const QHash<QString, TokenStore::Lookup> &lookups)> done,
                            NotStoredKeys notStoredKeys)
{
    // A read finds what the writes asked for before it left.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()
        && secretWritesRunning()) {
        whenSecretWritesDone(context, [context, store = std::move(store), keys, done = std::move(done),
                                       notStoredKeys]() mutable {
            lookUpSecretsOffThread(context, std::move(store), keys, std::move(done), notStoredKeys);
        });
        return;
    }
    // What the store holds under a key whose last write did not reach it is out of date: no value.
    QSet<QString> notStored;
    for (const QString &key : keys) {
        if (notStoredKeys == NotStoredKeys::HaveNoValue && isSecretNotStored(key))
            notStored.insert(key);
    }
    runOffThread(
        context,
        [store = std::move(store), keys, notStored] {
            QHash<QString, TokenStore::Lookup> lookups;
            bool answers = true;
            for (const QString &key : keys) {
                if (notStored.contains(key)) {
                    lookups.insert(key, TokenStore::Lookup{});
                    continue;
                }
                const TokenStore::Lookup found =
                    answers ? store->lookup(key) : TokenStore::Lookup{TokenStore::Found::Unavailable, {}};
                answers = found.found != TokenStore::Found::Unavailable;
                lookups.insert(key, found);
            }
            return lookups;
        },
        [done = std::move(done)](const QHash<QString, TokenStore::Lookup> &lookups) {
            if (done)
                done(lookups);
        },
        readerThreads());
}

void readSecretsOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QStringList &keys,
                          std::function<void(const QHash<QString, QString> &values)> done)
{
    lookUpSecretsOffThread(context, std::move(store), keys,
                           [done = std::move(done)](const QHash<QString, TokenStore::Lookup> &lookups) {
        QHash<QString, QString> values;
        for (auto it = lookups.cbegin(); it != lookups.cend(); ++it) {
            if (it->found == TokenStore::Found::Value)
                values.insert(it.key(), it->value);
        }
        if (done)
            done(values);
    });
}

} // namespace VelAccount
