#include "account/secretwrites.h"

#include "model/offthread.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

namespace VelAccount {

namespace {

struct KeyWrites
{
    quint64 begun = 0;
    int running = 0;
};

// GUI thread only, as the writes begin and end there.
QHash<QString, KeyWrites> &writesOfKeys()
{
    static QHash<QString, KeyWrites> writes;
    return writes;
}

} // namespace

void writeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                          const QString &value, std::function<void(TokenStore::SaveFailure)> done)
{
    KeyWrites &writes = writesOfKeys()[key];
    ++writes.begun;
    ++writes.running;
    // The end is counted even when `context` is gone by then, so the application receives it.
    runOffThread(
        QCoreApplication::instance(),
        [store = std::move(store), key, value] {
            return store ? store->store(key, value) : TokenStore::SaveFailure::NoStore;
        },
        [guard = QPointer<QObject>(context), key, done = std::move(done)](TokenStore::SaveFailure failure) {
            if (guard && done)
                done(failure);
            KeyWrites &writes = writesOfKeys()[key];
            --writes.running;
        });
}

void removeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           std::function<void(bool removed)> done)
{
    KeyWrites &writes = writesOfKeys()[key];
    ++writes.begun;
    ++writes.running;
    runOffThread(
        QCoreApplication::instance(),
        [store = std::move(store), key] { return store && store->remove(key); },
        [guard = QPointer<QObject>(context), key, done = std::move(done)](bool removed) {
            if (guard && done)
                done(removed);
            KeyWrites &writes = writesOfKeys()[key];
            --writes.running;
        });
}

std::optional<quint64> settledSecretWrites(const QString &key)
{
    const KeyWrites writes = writesOfKeys().value(key);
    if (writes.running > 0)
        return std::nullopt;
    return writes.begun;
}

} // namespace VelAccount
