#include "account/secretreads.h"

#include "model/offthread.h"

namespace VelAccount {

void readSecretsOffThread(QObject *context, std::shared_ptr<TokenStore> store, const QStringList &keys,
                          std::function<void(const QHash<QString, QString> &values)> done)
{
    runOffThread(
        context,
        [store = std::move(store), keys] {
            QHash<QString, QString> values;
            for (const QString &key : keys) {
                const TokenStore::Lookup found = store->lookup(key);
                if (found.found == TokenStore::Found::Unavailable)
                    break;
                if (found.found == TokenStore::Found::Value)
                    values.insert(key, found.value);
            }
            return values;
        },
        [done = std::move(done)](const QHash<QString, QString> &values) {
            if (done)
                done(values);
        });
}

} // namespace VelAccount
