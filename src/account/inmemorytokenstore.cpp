#include "account/inmemorytokenstore.h"

namespace VelAccount {

InMemoryTokenStore::InMemoryTokenStore(const QString &serviceId, std::shared_ptr<Vault> vault)
    : serviceId(serviceId)
    , m_vault(vault ? std::move(vault) : std::make_shared<Vault>())
{
}

std::optional<QString> InMemoryTokenStore::load(const QString &key)
{
    const auto it = m_vault->constFind(credentialTarget(serviceId, key));
    if (it == m_vault->constEnd())
        return std::nullopt;
    return it.value();
}

bool InMemoryTokenStore::save(const QString &key, const QString &value)
{
    m_vault->insert(credentialTarget(serviceId, key), value);
    return true;
}

bool InMemoryTokenStore::remove(const QString &key)
{
    return m_vault->remove(credentialTarget(serviceId, key)) > 0;
}

} // namespace VelAccount
