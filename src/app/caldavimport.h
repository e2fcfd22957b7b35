#pragma once

#include "caldav/calendarimport.h"

class AccountRepository;
class CalendarRepository;

// Imports discovered CalDAV calendars into the account through the repositories, with the cloud
// sync's canonical calendar keys (see the overload taking the key function). 0 for an empty
// account id.
int importDiscoveredCalendars(CalendarRepository *calendarStore, AccountRepository *accounts, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &calendars);
