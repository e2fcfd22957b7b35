/*
 * Picks the name shown for a calendar group, translating the built-in one only while it keeps its
 * original name.
 */
#include "views/groupdisplayname.h"

#include "storage/calendarview.h"

#include <QCoreApplication>

QString groupDisplayName(const CalendarView &group)
{
    if (group.name.isEmpty())
        return QCoreApplication::translate("ViewArea", "(Unnamed)");
    if (group.id == u"all-calendars" && group.name == u"All Calendars")
        return QCoreApplication::translate("ViewArea", "All Calendars");
    return group.name;
}
