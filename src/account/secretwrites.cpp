#include "account/secretwrites.h"

#include "model/offthread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>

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

// One thread for every write, so that two writes of a key land in the order they were asked.
QThreadPool *writerThread()
{
    static QThreadPool pool;
    static const bool single = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(single);
    return &pool;
}

// Runs `work` on the writer thread with `keys` counted as being written until `done` returned.
template<typename Work, typename Done>
void runWrite(QObject *context, const QStringList &keys, Work &&work, Done &&done)
{
    using Result = std::invoke_result_t<Work>;
    for (const QString &key : keys) {
        KeyWrites &writes = writesOfKeys()[key];
        ++writes.begun;
        ++writes.running;
    }
    // The end is counted even when `context` is gone by then, so the application receives it.
    runOffThread(
        QCoreApplication::instance(), std::forward<Work>(work),
        [guard = QPointer<QObject>(context), keys, done = std::forward<Done>(done)](Result result) {
            if (guard && done)
                done(result);
            for (const QString &key : keys)
                --writesOfKeys()[key].running;
        },
        writerThread());
}

} // namespace

void writeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                          const QString &value, std::function<void(TokenStore::SaveFailure)> done)
{
    runWrite(
        context, {key},
        [store = std::move(store), key, value] {
            return store ? store->store(key, value) : TokenStore::SaveFailure::NoStore;
        },
        std::move(done));
}

void updateSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           const QString &value, std::function<void(bool stored)> done)
{
    runWrite(
        context, {key},
        [store = std::move(store), key, value] {
            if (!store)
                return false;
            const TokenStore::Lookup found = store->lookup(key);
            if (found.found == TokenStore::Found::Value && found.value == value)
                return true;
            return store->save(key, value);
        },
        std::move(done));
}

void removeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           std::function<void(bool removed)> done)
{
    runWrite(
        context, {key}, [store = std::move(store), key] { return store && store->remove(key); }, std::move(done));
}

void moveSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &from,
                         const QString &to, std::function<void(bool moved)> done)
{
    runWrite(
        context, {from, to},
        [store = std::move(store), from, to] {
            if (!store)
                return false;
            const std::optional<QString> value = store->load(from);
            const bool moved = value && !value->isEmpty() && store->save(to, *value);
            store->remove(from);
            return moved;
        },
        std::move(done));
}

bool secretWritesRunning()
{
    const QHash<QString, KeyWrites> &writes = writesOfKeys();
    return std::any_of(writes.cbegin(), writes.cend(), [](const KeyWrites &key) { return key.running > 0; });
}

void whenSecretWritesDone(QObject *context, std::function<void()> then)
{
    runOffThread(
        context, [] { return true; },
        [then = std::move(then)](bool) {
            if (then)
                then();
        },
        writerThread());
}

void finishSecretWrites()
{
    // A write's end reaches the GUI thread as posted calls; one `done` may ask for more writes,
    // a chain far shorter than the rounds allowed here.
    for (int round = 0; round < 100 && secretWritesRunning(); ++round) {
        writerThread()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
}

std::optional<quint64> settledSecretWrites(const QString &key)
{
    const KeyWrites writes = writesOfKeys().value(key);
    if (writes.running > 0)
        return std::nullopt;
    return writes.begun;
}

} // namespace VelAccount
