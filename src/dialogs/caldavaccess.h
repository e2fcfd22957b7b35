#pragma once

#include "account/tokenstore.h"

#include <QString>

class AccountRepository;
class PreferencesRepository;
class CalDavClient;
class QObject;
class QWidget;
struct Account;

// What the dialogs need to talk to the server of a stored CalDAV account.
namespace CalDavAccess {

// The account's password from the credential store; empty when there is none.
QString loadPassword(const QString &accountId);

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
