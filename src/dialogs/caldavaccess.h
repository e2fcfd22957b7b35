#pragma once

#include <QString>

class AppState;
class CalDavClient;
class QObject;
struct Account;

// What the dialogs need to talk to the server of a stored CalDAV account.
namespace CalDavAccess {

// The account's password from the credential store; empty when there is none.
QString loadPassword(const QString &accountId);

// The credential-store key of an account's CalDAV password.
QString passwordKey(const QString &accountId);

// A request client for the account, a child of `parent`: the account's user name and the
// password, its pinned certificate and, when the user agreed to it for this account, plain http.
CalDavClient *makeClient(AppState *state, const Account &account, const QString &password, QObject *parent);

} // namespace CalDavAccess
