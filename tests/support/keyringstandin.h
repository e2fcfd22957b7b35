#pragma once

#include "account/inmemorytokenstore.h"

#include <atomic>
#include <memory>

// The in-memory keyring, which can stop answering or stay locked as the Secret Service can: its
// look-ups then say so, as the system store's do, and its loads find nothing.
class KeyringStandIn : public VelAccount::InMemoryTokenStore
{
public:
    using Found = VelAccount::TokenStore::Found;

    KeyringStandIn(std::shared_ptr<Vault> vault, std::shared_ptr<std::atomic<Found>> answer,
                   const QString &serviceId = QStringLiteral("test"))
        : InMemoryTokenStore(serviceId, std::move(vault))
        , m_answer(std::move(answer))
    {
    }

    Lookup lookup(const QString &key) override
    {
        const Found answer = *m_answer;
        if (answer == Found::Unavailable || answer == Found::Locked)
            return Lookup{answer, {}};
        return InMemoryTokenStore::lookup(key);
    }

    std::optional<QString> load(const QString &key) override
    {
        if (*m_answer == Found::Unavailable || *m_answer == Found::Locked)
            return std::nullopt;
        return InMemoryTokenStore::load(key);
    }

private:
    std::shared_ptr<std::atomic<Found>> m_answer;
};
