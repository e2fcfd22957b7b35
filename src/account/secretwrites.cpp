#include "account/secretwrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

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

// The end of the run, as finishSecretWrites sees it; read by the writer thread.
struct Closing
{
    std::atomic<bool> closing = false;  // finishSecretWrites is waiting
    std::atomic<bool> givenUp = false;  // writes not begun yet are not given to the store
};

Closing &closing()
{
    static Closing state;
    return state;
}

// A write during the end of the run that takes longer than this tells that the keyring does not
// answer: the writes after it would each wait for as long.
constexpr std::chrono::seconds slowWrite(1);

struct NotStored
{
    std::mutex mutex;
    QSet<QString> keys;
};

NotStored &notStored()
{
    static NotStored keys;
    return keys;
}

void noteStored(const QStringList &keys, bool stored)
{
    NotStored &registry = notStored();
    const std::lock_guard lock(registry.mutex);
    for (const QString &key : keys) {
        if (stored)
            registry.keys.remove(key);
        else
            registry.keys.insert(key);
    }
}

// One thread for every write, so that two writes of a key land in the order they were asked. The
// pool is never deleted: a write the end of the run gave up on may keep its thread in the store's
// call until the process ends, and deleting the pool would wait for that thread.
QThreadPool *writerThread()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        return threads;
    }();
    return pool;
}

// One write from its call until it ends, with what the store said or as not given to it when the
// end of the run gave up on it. The writer thread holds it only to learn whether anyone still
// waits for the answer; `end` is the GUI thread's alone and empty once the write ended.
template<typename Result>
struct WriteTicket
{
    std::mutex mutex;
    bool givenUp = false;  // under `mutex`
    std::function<void(Result)> end;
};

// A call of whenSecretWritesDone waiting for the writes asked for before it.
struct WritesWaiter
{
    quint64 lastWrite = 0;
    QPointer<QObject> context;
    std::function<void()> then;
};

// The writes not ended yet by the number they were asked under, with how each ends as not given
// to the store, and who waits for them. GUI thread only.
struct PendingWrites
{
    quint64 asked = 0;
    std::map<quint64, std::function<void()>> giveUp;
    std::vector<WritesWaiter> waiters;
};

PendingWrites &pendingWrites()
{
    static PendingWrites pending;
    return pending;
}

// Hands the waiters whose writes have all ended to their event loops.
void callWaitersDone()
{
    PendingWrites &pending = pendingWrites();
    const quint64 firstRunning = pending.giveUp.empty() ? pending.asked + 1 : pending.giveUp.begin()->first;
    const auto waiting = std::stable_partition(pending.waiters.begin(), pending.waiters.end(),
                                               [firstRunning](const WritesWaiter &waiter) {
        return waiter.lastWrite >= firstRunning;
    });
    for (auto it = waiting; it != pending.waiters.end(); ++it) {
        if (it->context && it->then)
            QMetaObject::invokeMethod(it->context, std::move(it->then), Qt::QueuedConnection);
    }
    pending.waiters.erase(waiting, pending.waiters.end());
}

// Ends write `number` with `result` unless it ended already. GUI thread.
template<typename Result>
void endWrite(quint64 number, WriteTicket<Result> &ticket, Result result)
{
    if (!ticket.end)
        return;
    pendingWrites().giveUp.erase(number);
    const std::function<void(Result)> end = std::exchange(ticket.end, {});
    end(result);
    callWaitersDone();
}

// Ends every write asked for until now as not given to the store; the writes their `done`s ask
// for are left to the next round of finishSecretWrites.
void giveUpWritesAskedSoFar()
{
    PendingWrites &pending = pendingWrites();
    const quint64 lastWrite = pending.asked;
    while (!pending.giveUp.empty() && pending.giveUp.begin()->first <= lastWrite) {
        // A copy: ending the write takes it out of the map.
        const std::function<void()> giveUp = pending.giveUp.begin()->second;
        giveUp();
    }
}

// Runs `work` on the writer thread with `keys` counted as being written until `done` returned.
// `notGiven` is the result of a write the store was not given; `stored` tells from a result
// whether the keys hold what the write asked for.
template<typename Work, typename Result, typename Done>
void runWrite(QObject *context, const QStringList &keys, Work &&work, Result notGiven, bool (*stored)(Result),
              Done &&done)
{
    for (const QString &key : keys) {
        KeyWrites &writes = writesOfKeys()[key];
        ++writes.begun;
        ++writes.running;
    }
    auto ticket = std::make_shared<WriteTicket<Result>>();
    // The end is counted even when `context` is gone by then, so the application receives it.
    ticket->end = [guard = QPointer<QObject>(context), keys, stored, done = std::forward<Done>(done)](Result result) {
        // A write that fails while the run goes on is told to its `done`; at the end of the run
        // no one is left to hear it, so its keys are kept for the next start.
        if (stored(result) || closing().closing)
            noteStored(keys, stored(result));
        if (guard && done)
            done(result);
        for (const QString &key : keys)
            --writesOfKeys()[key].running;
    };
    PendingWrites &pending = pendingWrites();
    const quint64 number = ++pending.asked;
    pending.giveUp.emplace(number, [number, ticket, notGiven] {
        {
            const std::lock_guard lock(ticket->mutex);
            ticket->givenUp = true;
        }
        endWrite(number, *ticket, notGiven);
    });
    writerThread()->start([number, ticket, notGiven, work = std::forward<Work>(work)] {
        {
            const std::lock_guard lock(ticket->mutex);
            if (ticket->givenUp)
                return;
        }
        Result result = notGiven;
        if (!closing().givenUp) {
            const auto started = std::chrono::steady_clock::now();
            result = work();
            if (closing().closing && std::chrono::steady_clock::now() - started > slowWrite)
                closing().givenUp = true;
        }
        // Once given up, the program may be ending and nothing here is left to hear the answer.
        const std::lock_guard lock(ticket->mutex);
        if (ticket->givenUp || !QCoreApplication::instance())
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [number, ticket, result] { endWrite(number, *ticket, result); },
            Qt::QueuedConnection);
    });
}

bool saved(TokenStore::SaveFailure failure)
{
    return failure == TokenStore::SaveFailure::None;
}

bool succeeded(bool done)
{
    return done;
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
        TokenStore::SaveFailure::NoAnswer, saved, std::move(done));
}

struct ReplacedSecret
{
    QString key;
    QString value;
    bool written = false;
    bool known = false;  // the store told what the key held before
    std::optional<QString> before;
};

std::shared_ptr<ReplacedSecret> replaceSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store,
                                                       const QString &key, const QString &value,
                                                       std::function<void(TokenStore::SaveFailure)> done)
{
    auto replaced = std::make_shared<ReplacedSecret>();
    replaced->key = key;
    replaced->value = value;
    runWrite(
        context, {key},
        [store = std::move(store), replaced] {
            if (!store)
                return TokenStore::SaveFailure::NoStore;
            const TokenStore::Lookup found = store->lookup(replaced->key);
            replaced->known = found.found == TokenStore::Found::Value || found.found == TokenStore::Found::Nothing;
            if (found.found == TokenStore::Found::Value)
                replaced->before = found.value;
            const TokenStore::SaveFailure failure = store->store(replaced->key, replaced->value);
            replaced->written = failure == TokenStore::SaveFailure::None;
            return failure;
        },
        TokenStore::SaveFailure::NoAnswer, saved, std::move(done));
    return replaced;
}

void takeBackSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store,
                             std::shared_ptr<ReplacedSecret> replaced, std::function<void(bool settled)> done)
{
    if (!replaced)
        return;
    const QString key = replaced->key;
    runWrite(
        context, {key},
        [store = std::move(store), replaced] {
            if (!store || !replaced->written || !replaced->known)
                return true;
            const TokenStore::Lookup found = store->lookup(replaced->key);
            if (found.found != TokenStore::Found::Value || found.value != replaced->value)
                return true;
            replaced->written = false;
            return replaced->before ? store->save(replaced->key, *replaced->before) : store->remove(replaced->key);
        },
        false, succeeded, std::move(done));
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
        false, succeeded, std::move(done));
}

void removeSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                           std::function<void(bool removed)> done)
{
    runWrite(
        context, {key}, [store = std::move(store), key] { return store && store->remove(key); }, false, succeeded,
        std::move(done));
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
        false, succeeded, std::move(done));
}

void rewriteSecretOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QString &key,
                            const QString &from, const QString &to)
{
    runWrite(
        context, {key},
        [store = std::move(store), key, from, to] {
            if (!store)
                return true;
            const TokenStore::Lookup found = store->lookup(key);
            if (found.found == TokenStore::Found::Value && found.value == from)
                store->save(key, to);
            return true;
        },
        true, succeeded, std::function<void(bool)>{});
}

bool secretWritesRunning()
{
    const QHash<QString, KeyWrites> &writes = writesOfKeys();
    return std::any_of(writes.cbegin(), writes.cend(), [](const KeyWrites &key) { return key.running > 0; });
}

void whenSecretWritesDone(QObject *context, std::function<void()> then)
{
    PendingWrites &pending = pendingWrites();
    pending.waiters.push_back({pending.asked, QPointer<QObject>(context), std::move(then)});
    callWaitersDone();
}

void finishSecretWrites(std::chrono::milliseconds limit)
{
    closing().closing = true;
    const QDeadlineTimer deadline(limit);
    // A write's end reaches the GUI thread as posted calls; one `done` may ask for more writes,
    // a chain far shorter than the rounds allowed here.
    for (int round = 0; round < 100 && secretWritesRunning(); ++round) {
        if (!writerThread()->waitForDone(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            // The store holds a write past the deadline (an unlock prompt no one answers): its
            // answer is not waited for, and the writes behind it are not given to the store.
            closing().givenUp = true;
            giveUpWritesAskedSoFar();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    closing().givenUp = false;
    closing().closing = false;
}

void setSecretsNotStored(const QStringList &keys)
{
    NotStored &registry = notStored();
    const std::lock_guard lock(registry.mutex);
    registry.keys = QSet<QString>(keys.cbegin(), keys.cend());
}

QStringList secretsNotStored()
{
    NotStored &registry = notStored();
    const std::lock_guard lock(registry.mutex);
    QStringList keys(registry.keys.cbegin(), registry.keys.cend());
    keys.sort();
    return keys;
}

bool isSecretNotStored(const QString &key)
{
    NotStored &registry = notStored();
    const std::lock_guard lock(registry.mutex);
    return registry.keys.contains(key);
}

std::optional<quint64> settledSecretWrites(const QString &key)
{
    const KeyWrites writes = writesOfKeys().value(key);
    if (writes.running > 0)
        return std::nullopt;
    return writes.begun;
}

} // namespace VelAccount
