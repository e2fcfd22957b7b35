/*
 * Labels a calendar through its account's name; an unknown account id reads as an empty name, so
 * one test covers both.
 */
#include "app/calendarlabel.h"

#include "storage/calendar.h"

QString calendarDisplayLabel(const QHash<QString, QString> &accountNames, const Calendar &calendar)
{
    const QString accountName = accountNames.value(calendar.accountId);
    if (accountName.isEmpty())
        return calendar.name;
    return QStringLiteral("%1 / %2").arg(accountName, calendar.name);
}
