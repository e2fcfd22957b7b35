/*
 * Supplies default bodies for the store's virtual methods, built on the pure virtual load, save
 * and remove, so a backend has to implement just those three.
 */
#include "account/tokenstore.h"

namespace VelAccount {

TokenStore::~TokenStore() = default;

TokenStore::Lookup TokenStore::lookup(const QString &key)
{
    const std::optional<QString> value = load(key);
    // An empty stored string still counts as Value; a missing optional gives Nothing.
    return value ? Lookup{Found::Value, *value} : Lookup{};
}

TokenStore::SaveFailure TokenStore::store(const QString &key, const QString &value)
{
    return save(key, value) ? SaveFailure::None : SaveFailure::Refused;
}

void TokenStore::clear()
{
    remove(QString(accessTokenKey));
    remove(QString(refreshTokenKey));
}

QString credentialTarget(const QString &serviceId, const QString &key)
{
    return QStringLiteral("Velmora/%1/%2").arg(serviceId, key);
}

} // namespace VelAccount
