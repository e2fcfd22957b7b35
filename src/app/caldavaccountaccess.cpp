#include "app/caldavaccountaccess.h"

#include "caldav/caldavclient.h"
#include "caldav/caldavorigins.h"
#include "storage/account.h"
#include "storage/preferencesrepository.h"

namespace CalDavAccountAccess {

QString plainHttpKey(const QString &accountId)
{
    return CalDavOrigins::plainHttpKey(accountId);
}

bool plainHttpAllowed(const PreferencesRepository *preferences, const QString &accountId)
{
    return preferences && !accountId.isEmpty() && preferences->getBool(plainHttpKey(accountId), false);
}

void configure(CalDavClient *client, const PreferencesRepository *preferences, const Account &account,
               const QString &password)
{
    client->setCredentials(account.username, password);
    client->setAllowedOrigins(CalDavOrigins::ofAccount(preferences, account));
    client->setPinnedFingerprint(account.trustedCertSha256);
    client->setAllowPlainHttp(plainHttpAllowed(preferences, account.id));
}

} // namespace CalDavAccountAccess
