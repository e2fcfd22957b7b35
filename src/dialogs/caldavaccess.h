#pragma once

#include "account/accountpasswordread.h"
#include "account/tokenstore.h"

#include "storage/account.h"

#include <QString>

#include <functional>
#include <optional>

class AccountRepository;
class PreferencesRepository;
class CalDavClient;
class QObject;
class QWidget;

// What the dialogs need to talk to the server of a stored CalDAV account.
namespace CalDavAccess {

// What a read of an account's password found, for the account row as it is when the read ends.
struct PasswordRead
{
    VelAccount::TokenStore::Found found = VelAccount::TokenStore::Found::Nothing;
    QString password;  // filled in only when it may go with `account`
    std::optional<Account> account;  // none: the account is gone
    bool accountChanged = false;  // its server, user or password changed during the read, twice
    // The read that found `password`: for which row it began and where the key's writes stood.
    VelAccount::AccountPasswordRead reading = {};
};

// Reads the account's password off the GUI thread and hands it to `done` on the GUI thread (not
// at all once `context` is gone). A read that overlapped a change of where the password goes is
// done again once; when that one overlaps another change too, `accountChanged` says so and no
// password is handed over. GUI thread.
void readPassword(QObject *context, AccountRepository &accounts, const QString &accountId,
                  std::function<void(const PasswordRead &)> done);

// Why a read found no password to send (`read.password` is empty): the account is gone or
// changed, or the keyring did not answer or is locked; empty when no password is stored.
QString passwordNotReadText(const PasswordRead &read);

// The credential-store key of an account's CalDAV password.
QString passwordKey(const QString &accountId);

// A request client for the account, a child of `parent`: the account's user name and the
// password, its pinned certificate and, when the user agreed to it for this account (as the
// preferences say), plain http.
CalDavClient *makeClient(PreferencesRepository *preferences, const Account &account, const QString &password, QObject *parent);

enum class CertificateReview {
    NotNeeded, // the client met no certificate that the account's pin does not cover
    Trusted,   // the user trusted it: its fingerprint is now the account's pin; ask again
    Refused,   // the user refused it: the pin stays as it was
};

// After a failed request of `client` (made by makeClient for the account): when the failure was
// a certificate that the account's pin does not cover (none pinned yet, or the server now shows
// another one), shows it for review and, when trusted, stores its fingerprint as the account's
// pin. Never trusts anything without the user's answer.
CertificateReview reviewCertificate(QWidget *parent, AccountRepository &accounts, const QString &accountId,
                                    const CalDavClient *client);

// What a failed request says when the user refused the server's certificate.
QString certificateRefusedText();

// What the dialogs say when the credential store did not take the account's password, and why.
QString passwordNotStoredText(VelAccount::TokenStore::SaveFailure failure);

} // namespace CalDavAccess
