#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class CalendarRepository;
class PreferencesRepository;
struct Account;

// Where a stored CalDAV-family account's password may go: the origin of its server, and the
// origins of calendars on other hosts that the user agreed to add with it. The agreed ones are
// kept per account in the settings and read anew for each client; they belong to the address
// they were agreed for (the server's origin and the user name), and a move of the account
// leaves them behind.
namespace CalDavOrigins {

// The scheme, host and port of `url`, nothing else.
QUrl originOf(const QUrl &url);

// Whether `a` and `b` lie on one origin: the same scheme, host (as hosts are compared) and port
// (the scheme's own when none is named).
bool isSameOrigin(const QUrl &a, const QUrl &b);

// The settings key of the origins the user agreed to for an account.
QString confirmedKey(const QString &accountId);

// The settings key that records the user's yes to plain http for an account.
QString plainHttpKey(const QString &accountId);

// The account's server first, then the origins the user agreed to; none without a server.
QList<QUrl> ofAccount(const PreferencesRepository *preferences, const Account &account);

// Records the user's yes to sending the account's password to the origins of `urls` too.
void confirm(PreferencesRepository *preferences, const QString &accountId, const QList<QUrl> &urls);

// Whether the hosts the user agreed to for the account as `before` still hold for it as
// `after`: the same server origin and the same user name. Anything else moves the account.
bool holdFor(const Account &before, const Account &after);

// Forgets the origins the user agreed to for an account (it moved to another address).
void forgetConfirmed(PreferencesRepository *preferences, const QString &accountId);

// Forgets every yes the user gave for an account: the origins agreed to and plain http (the
// account is gone).
void forgetAccount(PreferencesRepository *preferences, const QString &accountId);

// Removes from this device the account's calendars that its password may not reach any more:
// those on none of its origins (an http calendar on the host of its https server counts as
// moved there). For an account that moved; returns how many went.
int removeUnreachableCalendars(const PreferencesRepository *preferences, CalendarRepository *calendars,
                               const Account &account);

} // namespace CalDavOrigins
