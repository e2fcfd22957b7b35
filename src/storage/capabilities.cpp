#include "storage/capabilities.h"

#include "storage/calendar.h"

bool isCalDavFamily(const QString &accountType)
{
    return accountType == u"caldav" || accountType == u"icloud" || accountType == u"zoho";
}

bool isSyncable(const QString &accountType)
{
    return isCalDavFamily(accountType) || accountType == u"google" || accountType == u"microsoft";
}

bool serverTakesTasks(const Calendar &calendar)
{
    return calendar.supportedComponents.contains(u"VTODO", Qt::CaseInsensitive);
}

bool takesTasks(const Calendar &calendar)
{
    return calendar.allowTasksOverride || serverTakesTasks(calendar);
}
