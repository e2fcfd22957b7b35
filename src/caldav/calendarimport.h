#pragma once

#include "caldav/caldavparse.h"
#include "storage/accountkind.h"
#include "storage/calendar.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AccountRepository;
class CalendarRepository;

// The identity key of a remote calendar for an account kind and the calendar's URL; no value
// when the kind has none.
using CalendarKeyFunction = std::function<std::optional<QString>(AccountKind accountType, const QString &url)>;

// The stand-in the settings bucket leaves for a calendar another device announced before
// discovery found it here: read-only, sync off, with its canonical key. Discovery takes it over;
// until then nothing is synced with it.
bool isAnnouncedPlaceholder(const Calendar &calendar);

// Merges the calendars a discovery found into the account's rows of the calendars table:
// a calendar whose URL the account has not got yet becomes a new row (the first calendar of a
// database without live calendars becomes its default); a read-only, sync-off placeholder with
// a canonical key and the same URL is taken over; any other row with that URL is left as it is.
// URLs are compared exactly, except that an http and an https URL of one collection on one host
// name one calendar: a row on http moves to the https URL, one on https stays there. Returns the number of rows inserted. GUI thread; writes through
// the repositories in one batch, announced once; the work grows linearly with the calendars.
int importDiscoveredCalendars(CalendarRepository *calendars, AccountRepository *accounts, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &discovered,
                              const CalendarKeyFunction &calendarKey);
