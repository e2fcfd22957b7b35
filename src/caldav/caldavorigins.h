#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class PreferencesRepository;
struct Account;

// Where a stored CalDAV-family account's password may go: the origin of its server, and the
// origins of calendars on other hosts that the user agreed to add with it. The agreed ones are
// kept per account in the settings and read anew for each client.
namespace CalDavOrigins {

// The scheme, host and port of `url`, nothing else.
QUrl originOf(const QUrl &url);

// The settings key of the origins the user agreed to for an account.
QString confirmedKey(const QString &accountId);

// The account's server first, then the origins the user agreed to; none without a server.
QList<QUrl> ofAccount(const PreferencesRepository *preferences, const Account &account);

// Records the user's yes to sending the account's password to the origins of `urls` too.
void confirm(PreferencesRepository *preferences, const QString &accountId, const QList<QUrl> &urls);

} // namespace CalDavOrigins
