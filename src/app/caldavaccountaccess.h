#pragma once

#include <QString>

class CalDavClient;
class PreferencesRepository;
struct Account;

// How every request client for a stored CalDAV-family account is set up, in the dialogs and in
// the sync alike. The settings are read anew for each client, so a yes to plain http withdrawn in
// the account form holds from the next client on.
namespace CalDavAccountAccess {

// The settings key that records the user's yes to plain http for an account.
QString plainHttpKey(const QString &accountId);

// Whether the user agreed to send this account's password over plain http to a host that is not
// loopback; false without preferences.
bool plainHttpAllowed(const PreferencesRepository *preferences, const QString &accountId);

// Gives `client` the account's user name and `password`, the origins it may send them to (the
// account's server and the hosts the user confirmed), its pinned certificate and the user's
// yes to plain http, as stored now.
void configure(CalDavClient *client, const PreferencesRepository *preferences, const Account &account,
               const QString &password);

} // namespace CalDavAccountAccess
