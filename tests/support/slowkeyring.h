#pragma once

#include "account/inmemorytokenstore.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// The in-memory keyring with a look-up that can be held: it finds its answer at once, then
// keeps it until released (at most 5 s), as a slow Secret Service does. While `silent`, every
// call (look-up, load, save, store, removal) waits for the next release first, as a Secret
// Service that does not answer; while `holdingWrites` (or `holdingLookups`), every save and store
// (or look-up and load) waits for the next release without a limit, as a Secret Service that took
// the call and waits for an unlock prompt no one answers. `guiThreadCalls` counts the calls made
// on the GUI thread.
class SlowKeyring : public VelAccount::InMemoryTokenStore
{
public:
    struct Hold
    {
        std::mutex mutex;
        std::condition_variable released;
        bool holding = false;  // the next look-up waits
        bool silent = false;   // every call waits for the next release
        bool holdingWrites = false;   // every save and store waits for the next release, for good
        bool holdingLookups = false;  // every look-up and load waits for the next release, for good
        quint64 releases = 0;
        std::atomic<int> waiting = 0;  // how many look-ups (or silent calls, or calls held for good) were held
        std::atomic<int> ended = 0;    // how many of them have ended
        std::atomic<int> guiThreadCalls = 0;

        // Whether a call waits for the keyring now.
        bool holdsACall() const { return waiting > ended; }

        // Lets every call held now go; one that starts later waits for the next release.
        void release()
        {
            {
                const std::lock_guard lock(mutex);
                ++releases;
            }
            released.notify_all();
        }

        // Ends the silence and the holding of calls and lets every call held now go.
        void answer()
        {
            {
                const std::lock_guard lock(mutex);
                silent = false;
                holdingWrites = false;
                holdingLookups = false;
                ++releases;
            }
            released.notify_all();
        }
    };

    SlowKeyring(const QString &serviceId, std::shared_ptr<Vault> vault, std::shared_ptr<Hold> hold)
        : InMemoryTokenStore(serviceId, std::move(vault))
        , m_hold(std::move(hold))
    {
    }

    Lookup lookup(const QString &key) override
    {
        waitWhileSilent();
        holdForGoodWhile(&Hold::holdingLookups);
        const std::optional<QString> value = InMemoryTokenStore::load(key);
        const Lookup found = value ? Lookup{Found::Value, *value} : Lookup{};
        std::unique_lock lock(m_hold->mutex);
        if (m_hold->holding) {
            m_hold->holding = false;
            ++m_hold->waiting;
            const quint64 seen = m_hold->releases;
            m_hold->released.wait_for(lock, std::chrono::seconds(5), [this, seen] { return m_hold->releases != seen; });
            ++m_hold->ended;
        }
        return found;
    }

    std::optional<QString> load(const QString &key) override
    {
        waitWhileSilent();
        holdForGoodWhile(&Hold::holdingLookups);
        return InMemoryTokenStore::load(key);
    }

    bool save(const QString &key, const QString &value) override
    {
        waitWhileSilent();
        holdForGoodWhile(&Hold::holdingWrites);
        return InMemoryTokenStore::save(key, value);
    }

    SaveFailure store(const QString &key, const QString &value) override
    {
        waitWhileSilent();
        holdForGoodWhile(&Hold::holdingWrites);
        return InMemoryTokenStore::save(key, value) ? SaveFailure::None : SaveFailure::Refused;
    }

    bool remove(const QString &key) override
    {
        waitWhileSilent();
        return InMemoryTokenStore::remove(key);
    }

private:
    void waitWhileSilent()
    {
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            ++m_hold->guiThreadCalls;
        std::unique_lock lock(m_hold->mutex);
        if (!m_hold->silent)
            return;
        ++m_hold->waiting;
        const quint64 seen = m_hold->releases;
        m_hold->released.wait_for(lock, std::chrono::seconds(5), [this, seen] { return m_hold->releases != seen; });
        ++m_hold->ended;
    }

    void holdForGoodWhile(bool Hold::*holding)
    {
        std::unique_lock lock(m_hold->mutex);
        if (!(m_hold.get()->*holding))
            return;
        ++m_hold->waiting;
        const quint64 seen = m_hold->releases;
        m_hold->released.wait(lock, [this, seen] { return m_hold->releases != seen; });
        ++m_hold->ended;
    }

    std::shared_ptr<Hold> m_hold;
};

// A 100 ms timer on the GUI thread counting its ticks while the keyring holds a call: a window
// that waits for the keyring misses them all.
class TicksWhileKeyringHeld
{
public:
    explicit TicksWhileKeyringHeld(std::shared_ptr<SlowKeyring::Hold> hold)
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this, hold = std::move(hold)] {
            if (hold->holdsACall())
                ++ticks;
        });
        m_timer.start();
    }

    int ticks = 0;

private:
    QTimer m_timer;
};
