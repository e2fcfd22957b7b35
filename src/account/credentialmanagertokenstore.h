#pragma once

#include "account/tokenstore.h"

#include <functional>
#include <memory>

namespace VelAccount {

// The token store of the running system: Windows Credential Manager generic credentials named
// by `credentialTarget`; on Linux the desktop's Secret Service, entries scoped by service id
// and key. There is no plain-file fallback: without a reachable credential store `save`
// returns false and `load` finds nothing; a Secret Service that does not answer within a few
// seconds counts as unreachable (`lookup` says `Unavailable`), and reads take it as such for
// half a minute after, without waiting again; a save or removal always tries. An entry in a locked Secret Service collection is
// read after the service's own unlock prompt; once that prompt was dismissed, the process asks
// no more (the entry is reported locked) until a value is saved again.
class CredentialManagerTokenStore : public TokenStore
{
public:
    // A new store for the service id (the application identifier). Touches nothing in the
    // credential store.
    static std::unique_ptr<TokenStore> make(const QString &serviceId);

    // Tests put another store (such as `InMemoryTokenStore`) behind `make`; an empty
    // function restores the platform store.
    using Factory = std::function<std::unique_ptr<TokenStore>(const QString &serviceId)>;
    static void setFactoryForTesting(Factory factory);

    explicit CredentialManagerTokenStore(const QString &serviceId);

    Lookup lookup(const QString &key) override;
    std::optional<QString> load(const QString &key) override;
    bool save(const QString &key, const QString &value) override;
    SaveFailure store(const QString &key, const QString &value) override;
    bool remove(const QString &key) override;

    const QString serviceId;
};

} // namespace VelAccount
