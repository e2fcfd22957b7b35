#include "account/inmemorytokenstore.h"

#include <QMutex>

namespace VelAccount {

namespace {

// Vaults are shared between stores that different threads use.
QMutex &vaultMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

InMemoryTokenStore::InMemoryTokenStore(const QString &serviceId, std::shared_ptr<Vault> vault)
    : serviceId(serviceId)
    , m_vault(vault ? std::move(vault) : std::make_shared<Vault>())
{
}

std::optional<QString> InMemoryTokenStore::load(const QString &key)
{
    const QMutexLocker lock(&vaultMutex());
    const auto it = m_vault->constFind(credentialTarget(serviceId, key));
    if (it == m_vault->constEnd())
        return std::nullopt;
    return it.value();
}

bool InMemoryTokenStore::save(const QString &key, const QString &value)
{
    const QMutexLocker lock(&vaultMutex());
    m_vault->insert(credentialTarget(serviceId, key), value);
    return true;
}

bool InMemoryTokenStore::remove(const QString &key)
{
    const QMutexLocker lock(&vaultMutex());
    return m_vault->remove(credentialTarget(serviceId, key)) > 0;
}

} // namespace VelAccount
