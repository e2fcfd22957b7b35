#pragma once

#include "account/tokenstore.h"

#include <QHash>

#include <memory>

namespace VelAccount {

// A token store held in memory, for tests. Stores made over the same vault share its entries
// the way credential-store objects share the system store; entries are scoped by service id.
class InMemoryTokenStore : public TokenStore
{
public:
    using Vault = QHash<QString, QString>; // credentialTarget -> value

    InMemoryTokenStore(const QString &serviceId, std::shared_ptr<Vault> vault);

    std::optional<QString> load(const QString &key) override;
    bool save(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

    const QString serviceId;

private:
    std::shared_ptr<Vault> m_vault;
};

} // namespace VelAccount
