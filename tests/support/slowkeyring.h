#pragma once

#include "account/inmemorytokenstore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// The in-memory keyring with a look-up that can be held: it finds its answer at once, then
// keeps it until released (at most 5 s), as a slow Secret Service does.
class SlowKeyring : public VelAccount::InMemoryTokenStore
{
public:
    struct Hold
    {
        std::mutex mutex;
        std::condition_variable released;
        bool holding = false;  // the next look-up waits
        quint64 releases = 0;
        std::atomic<int> waiting = 0;  // how many look-ups were held so far

        // Lets every look-up held now go; one that starts later waits for the next release.
        void release()
        {
            {
                const std::lock_guard lock(mutex);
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
        const Lookup found = InMemoryTokenStore::lookup(key);
        std::unique_lock lock(m_hold->mutex);
        if (m_hold->holding) {
            m_hold->holding = false;
            ++m_hold->waiting;
            const quint64 seen = m_hold->releases;
            m_hold->released.wait_for(lock, std::chrono::seconds(5), [this, seen] { return m_hold->releases != seen; });
        }
        return found;
    }

private:
    std::shared_ptr<Hold> m_hold;
};
