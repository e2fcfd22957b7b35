#include "app/feedlogin.h"

#include "account/credentialmanagertokenstore.h"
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

void remove(const QString &calendarId)
{
    if (const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId())) {
        store->remove(userKey(calendarId));
        store->remove(passwordKey(calendarId));
    }
}

} // namespace FeedLogin
