#pragma once

#include <QString>

#include <optional>

namespace VelAccount {

// Keys of the account-service tokens; `TokenStore::clear` removes exactly these two.
inline constexpr QLatin1String accessTokenKey("velmora_access_token");
inline constexpr QLatin1String refreshTokenKey("velmora_refresh_token");

// A map from key to secret text kept outside the database, in the platform's credential
// store, so that it survives restarts. Implementations keep no cache: every call goes to the
// backing store, so any number of stores of the same service id see the same entries.
// Stores may be called from any thread, also at once. A call may wait for the platform's store,
// so the GUI thread reads through `readSecretsOffThread`.
class TokenStore
{
public:
    // What a look-up found: the value, no entry, an entry in a store that is locked (and
    // stayed locked when asked to open), a store that did not answer in time, or no store on
    // this system at all (so nothing can be stored either).
    enum class Found { Value, Nothing, Locked, Unavailable, NoStore };
    struct Lookup
    {
        Found found = Found::Nothing;
        QString value;
    };
    // Why a save was not taken: no store on this system, a store that did not answer in time,
    // or one that refused (locked, the user dismissed its unlock prompt, a value too large).
    enum class SaveFailure { None, NoStore, NoAnswer, Refused };

    virtual ~TokenStore();

    // The entry, or why there is none to read. The default reads through load(), which knows no
    // locked store.
    virtual Lookup lookup(const QString &key);
    // The stored value (possibly empty), or no value when the key has no entry or the store
    // cannot be read.
    virtual std::optional<QString> load(const QString &key) = 0;
    // Creates or replaces the entry; false when the store did not take it.
    virtual bool save(const QString &key, const QString &value) = 0;
    // Creates or replaces the entry and says why not when the store did not take it. The
    // default saves through save(), which knows no reason but a refusal.
    virtual SaveFailure store(const QString &key, const QString &value);
    // Deletes the entry; false when there was none or the store refused.
    virtual bool remove(const QString &key) = 0;
    // Removes the account-service access and refresh tokens; other keys stay.
    virtual void clear();
};

// The one name under which a key of a service id is kept: "Velmora/<serviceId>/<key>".
QString credentialTarget(const QString &serviceId, const QString &key);

} // namespace VelAccount
