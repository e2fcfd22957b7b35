#include "dialogs/caldavaccess.h"

#include "dialogs/caldavconnectiondialog.h"

#include "account/credentialmanagertokenstore.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "caldav/caldavclient.h"
#include "storage/account.h"
#include "storage/preferencesrepository.h"

namespace CalDavAccess {

QString passwordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-") + accountId;
}

QString loadPassword(const QString &accountId)
{
    const auto store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store)
        return QString();
    return store->load(passwordKey(accountId)).value_or(QString());
}

CalDavClient *makeClient(AppState *state, const Account &account, const QString &password, QObject *parent)
{
    auto *client = new CalDavClient(parent);
    client->setCredentials(account.username, password);
    if (!account.trustedCertSha256.isEmpty())
        client->setPinnedFingerprint(account.trustedCertSha256);
    if (state && state->preferences)
        client->setAllowPlainHttp(
            state->preferences->getBool(CalDavConnectionDialog::plainHttpKey(account.id), false));
    return client;
}

} // namespace CalDavAccess
