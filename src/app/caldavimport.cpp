#include "app/caldavimport.h"

#include "app/appstate.h"
#include "cloudsync/calendaridentity.h"

int importDiscoveredCalendars(AppState *state, const QString &accountId,
                              const QList<CalDavParse::DiscoveredCalendar> &calendars)
{
    if (!state)
        return 0;
    return importDiscoveredCalendars(state->calendars, state->accounts, accountId, calendars, canonicalCalendarKey);
}
