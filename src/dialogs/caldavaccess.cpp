/*
 * Reads a stored account's password without blocking the GUI thread, builds request clients from
 * it, and turns certificate and keyring outcomes into an account update or a text for the user. A
 * password read starts from an account row, looks its key up on another thread and is checked
 * against the row as it stands when the answer arrives. The account and password it hands over are
 * what makeClient takes. After a failed request that client goes to reviewCertificate, which
 * writes the new pin to the repository and leaves the client as it is, so a retry needs the pin
 * from the account row.
 */
#include "dialogs/caldavaccess.h"

#include "dialogs/caldavcertificatedialog.h"

#include "account/accountpasswordread.h"
#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "app/caldavaccountaccess.h"
#include "app/paths.h"
#include "caldav/accountpassword.h"
#include "caldav/caldavclient.h"
#include "storage/account.h"
#include "storage/accountrepository.h"

#include <QCoreApplication>
#include <QDateTime>

namespace CalDavAccess {

// Built from the account id alone, so the key stays the same when the server or user name changes.
// A value found under it can therefore belong to an earlier login, and reads have to check that.
// Changing the prefix would leave passwords already stored under the old key unfound.
QString passwordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-") + accountId;
}

namespace {

// Does one lookup and calls itself for a repeat, with `rereads` as the number of repeats left.
// Started with 1, a first overlap with a change reads again with 0, and a second one ends in
// `accountChanged`. The repository is captured by reference, so it must outlive the lookup.
void readPasswordFor(QObject *context, AccountRepository &accounts, const Account &row, int rereads,
                     std::function<void(const PasswordRead &)> done)
{
    // Taken before the lookup starts, because the answer is later compared with this state to
    // notice a change made in between.
    const VelAccount::AccountPasswordRead reading = VelAccount::beginAccountPasswordRead(row, passwordKey(row.id));
    VelAccount::lookUpSecretsOffThread(
        context, VelAccount::CredentialManagerTokenStore::make(applicationId()), {reading.key},
        [context, &accounts, reading, rereads,
         done = std::move(done)](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) mutable {
            PasswordRead read;
            // Fetched again because the row may have been edited or deleted while the lookup ran;
            // `row` is only its state at the start.
            read.account = accounts.getById(reading.row.id);
            if (!read.account) {
                done(read);
                return;
            }
            if (!VelAccount::passwordReadHolds(reading, read.account)) {
                if (rereads > 0) {
                    // The repeat begins from the row just fetched, since starting from the old one
                    // would fail the same check again. `done` is moved away here, so nothing after
                    // this may call it.
                    readPasswordFor(context, accounts, *read.account, rereads - 1, std::move(done));
                    return;
                }
                // `password` and `reading` keep their defaults, so no password leaves this path.
                // `found` stays Nothing too, which makes this flag the only sign of what happened.
                read.accountChanged = true;
                done(read);
                return;
            }
            const VelAccount::TokenStore::Lookup found = lookups.value(reading.key);
            read.password = AccountPassword::forAccount(reading, found);
            read.reading = reading;
            // The reading handed back carries the password as filtered for the account, so it
            // agrees with `read.password`.
            read.reading.password = read.password;
            // A password stored for another login is none.
            read.found = found.found == VelAccount::TokenStore::Found::Value && read.password.isEmpty()
                ? VelAccount::TokenStore::Found::Nothing
                : found.found;
            done(read);
        },
        VelAccount::NotStoredKeys::AreAsked);
}

} // namespace

// Answers later in both cases, so a caller can finish its own setup after this call without `done`
// running in the middle of it.
void readPassword(QObject *context, AccountRepository &accounts, const QString &accountId,
                  std::function<void(const PasswordRead &)> done)
{
    const std::optional<Account> account = accounts.getById(accountId);
    if (!account) {
        // Handed over from the event loop, as a read's answer is.
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(PasswordRead{}); }, Qt::QueuedConnection);
        return;
    }
    readPasswordFor(context, accounts, *account, 1, std::move(done));
}

// The account checks come before the switch because those reads leave `found` at Nothing, which
// would otherwise give the empty text meant for "no password stored".
QString passwordNotReadText(const PasswordRead &read)
{
    if (!read.account)
        return QCoreApplication::translate("CalDavAccess", "The account no longer exists.");
    if (read.accountChanged)
        return QCoreApplication::translate("CalDavAccess",
                                           "The account changed while its password was read, so nothing was sent to "
                                           "the server. Try again.");
    switch (read.found) {
    case VelAccount::TokenStore::Found::Unavailable:
        return QCoreApplication::translate("CalDavAccess",
                                           "The password could not be read: the system keyring did not answer. Try "
                                           "again once it answers.");
    case VelAccount::TokenStore::Found::Locked:
        return QCoreApplication::translate("CalDavAccess",
                                           "The password could not be read: the system keyring is locked. Unlock it "
                                           "and try again.");
    case VelAccount::TokenStore::Found::NoStore:
        return QCoreApplication::translate("CalDavAccess",
                                           "The password could not be read: no system keyring (Secret Service) is "
                                           "available. Set one up, or start it, and enter the password again.");
    // Neither is a keyring failure. Both give an empty string, and a caller has to supply its own
    // words for a missing password.
    case VelAccount::TokenStore::Found::Value:
    case VelAccount::TokenStore::Found::Nothing:
        break;
    }
    return QString();
}

CalDavClient *makeClient(PreferencesRepository *preferences, const Account &account, const QString &password,
                         QObject *parent)
{
    auto *client = new CalDavClient(parent);
    CalDavAccountAccess::configure(client, preferences, account, password);
    return client;
}

// Refused also covers an account deleted during the review and an update that failed, so a caller
// may repeat the request only on Trusted.
CertificateReview reviewCertificate(QWidget *parent, AccountRepository &accounts, const QString &accountId,
                                    const CalDavClient *client)
{
    // Held by value, so the certificate shown and the fingerprint stored below are the same one
    // whatever the client does while the dialog is open.
    const auto pending = client ? client->pendingUntrustedCert() : std::nullopt;
    if (!pending)
        return CertificateReview::NotNeeded;
    CalDavCertificateDialog review(*pending, parent);
    if (review.exec() != QDialog::Accepted)
        return CertificateReview::Refused;
    // The account as it is now, not as the caller read it before the request.
    std::optional<Account> account = accounts.getById(accountId);
    // exec() runs an event loop, so the account can disappear while the question is open; there is
    // then no row to pin to.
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

// Meant for after a failed save: None shares the text of Refused, so calling it for a successful
// save would still report a failure.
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
