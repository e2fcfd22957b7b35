#include "app/caldavimport.h"

#include "cloudsync/calendaridentity.h"

int importDiscoveredCalendars(CalendarRepository *calendarStore, AccountRepository *accounts, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &calendars)
{
    return importDiscoveredCalendars(calendarStore, accounts, accountId, calendars, canonicalCalendarKey);
}
