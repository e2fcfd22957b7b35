#pragma once

#include "caldav/calendarimport.h"

class AppState;

// Imports discovered CalDAV calendars into the account through the state's repositories, with
// the cloud sync's canonical calendar keys (see the repository-level overload). 0 for a null
// state or an empty account id.
int importDiscoveredCalendars(AppState *state, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &calendars);
