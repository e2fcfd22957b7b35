#include "app/feedlogin.h"

#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "app/paths.h"

namespace FeedLogin {

namespace {

QString userKey(const QString &calendarId)
{
    return QStringLiteral("webcal-user-") + calendarId;
}

QString passwordKey(const QString &calendarId)
{
    return QStringLiteral("webcal-password-") + calendarId;
}

} // namespace

bool save(const QString &calendarId, const Login &login)
{
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    return store && store->save(userKey(calendarId), login.user) && store->save(passwordKey(calendarId), login.password);
}

Login load(const QString &calendarId)
{
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return {};
    return Login{store->load(userKey(calendarId)).value_or(QString()),
                 store->load(passwordKey(calendarId)).value_or(QString())};
}

void loadOffThread(QObject *context, const QString &calendarId, std::function<void(const Login &)> done)
{
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store) {
        done({});
        return;
    }
    VelAccount::readSecretsOffThread(context, std::move(store), {userKey(calendarId), passwordKey(calendarId)},
                                     [calendarId, done = std::move(done)](const QHash<QString, QString> &values) {
        done(Login{values.value(userKey(calendarId)), values.value(passwordKey(calendarId))});
    });
}

void remove(const QString &calendarId)
{
    if (const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId())) {
        store->remove(userKey(calendarId));
        store->remove(passwordKey(calendarId));
    }
}

} // namespace FeedLogin
