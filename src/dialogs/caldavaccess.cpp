#include "dialogs/caldavaccess.h"

#include "dialogs/caldavcertificatedialog.h"

#include "account/credentialmanagertokenstore.h"
#include "app/caldavaccountaccess.h"
#include "app/paths.h"
#include "caldav/caldavclient.h"
#include "storage/account.h"
#include "storage/accountrepository.h"

#include <QCoreApplication>
#include <QDateTime>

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

CalDavClient *makeClient(PreferencesRepository *preferences, const Account &account, const QString &password,
                         QObject *parent)
{
    auto *client = new CalDavClient(parent);
    CalDavAccountAccess::configure(client, preferences, account, password);
    return client;
}

CertificateReview reviewCertificate(QWidget *parent, AccountRepository &accounts, const QString &accountId,
                                    const CalDavClient *client)
{
    const auto pending = client ? client->pendingUntrustedCert() : std::nullopt;
    if (!pending)
        return CertificateReview::NotNeeded;
    CalDavCertificateDialog review(*pending, parent);
    if (review.exec() != QDialog::Accepted)
        return CertificateReview::Refused;
    // The account as it is now, not as the caller read it before the request.
    std::optional<Account> account = accounts.getById(accountId);
    if (!account)
        return CertificateReview::Refused;
    account->trustedCertSha256 = pending->sha256;
    account->updatedAt = QDateTime::currentDateTimeUtc();
    return accounts.update(*account) ? CertificateReview::Trusted : CertificateReview::Refused;
}

QString certificateRefusedText()
{
    return QCoreApplication::translate("CalDavAccess",
                                       "Certificate refused: the server's certificate was not trusted, so nothing was "
                                       "sent to it.");
}

QString passwordNotStoredText(VelAccount::TokenStore::SaveFailure failure)
{
    switch (failure) {
    case VelAccount::TokenStore::SaveFailure::NoStore:
        return QCoreApplication::translate("CalDavAccess",
                                           "The password could not be stored: no system keyring (Secret Service) is "
                                           "available. Set one up, or start it, and save again.");
    case VelAccount::TokenStore::SaveFailure::NoAnswer:
        return QCoreApplication::translate("CalDavAccess",
                                           "The password could not be stored: the system keyring did not answer. "
                                           "Save again once it answers.");
    case VelAccount::TokenStore::SaveFailure::Refused:
    case VelAccount::TokenStore::SaveFailure::None:
        break;
    }
    return QCoreApplication::translate("CalDavAccess",
                                       "The password could not be stored: the system keyring refused it (it may be "
                                       "locked). Unlock it and save again.");
}

} // namespace CalDavAccess
