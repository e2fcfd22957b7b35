#pragma once

#include "account/inmemorytokenstore.h"

#include <atomic>
#include <memory>

// The in-memory keyring, which can stop answering, stay locked or be missing as the Secret
// Service can: its look-ups then say so, as the system store's do, and its loads find nothing.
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
        if (answer == Found::Unavailable || answer == Found::Locked || answer == Found::NoStore)
            return Lookup{answer, {}};
        return InMemoryTokenStore::lookup(key);
    }

    std::optional<QString> load(const QString &key) override
    {
        const Found answer = *m_answer;
        if (answer == Found::Unavailable || answer == Found::Locked || answer == Found::NoStore)
            return std::nullopt;
        return InMemoryTokenStore::load(key);
    }

private:
    std::shared_ptr<std::atomic<Found>> m_answer;
};
