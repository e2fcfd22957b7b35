/*
 * Finds the calendar id to preselect from stored preferences, with separate keys for events and
 * tasks.
 */
#include "app/defaultcalendar.h"

#include "storage/preferencesrepository.h"

QString lastUsedCalendarKey(bool forTask)
{
    return forTask ? QStringLiteral("ui/lastUsedTaskCalendarId") : QStringLiteral("ui/lastUsedEventCalendarId");
}

QString defaultCalendarId(PreferencesRepository *preferences, bool forTask)
{
    if (!preferences)
        return QString();
    const QString key = forTask ? QStringLiteral("ui/defaultTaskCalendarId") : QStringLiteral("ui/defaultCalendarId");
    const QString value = preferences->get(key, QString());
    // This marker is no calendar id: it sends the lookup on to the last-used key, which may be
    // empty too.
    if (value == QLatin1String("__last_used__"))
        return preferences->get(lastUsedCalendarKey(forTask), QString());
    return value;
}
