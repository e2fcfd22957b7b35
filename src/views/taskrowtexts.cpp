/*
 * Stateless helpers turn a task's status, priority number or date into a flag, colour or display
 * text; priorityColor and priorityText repeat the same band limits, so change them together.
 */
#include "views/taskrowtexts.h"

#include "model/datetexts.h"
#include "views/taskdetailspopover.h"

#include <QCoreApplication>
#include <QLocale>

bool isTaskCancelled(const Task &task)
{
    return task.status == QLatin1String("cancelled");
}

QColor priorityColor(int priority)
{
    if (priority <= 0)
        return {};
    if (priority <= 3)
        return QColor(QStringLiteral("#ef4444"));
    // Lower values have already returned, so 5 fails the test against 3 and lands here.
    if (priority <= 6)
        return QColor(QStringLiteral("#f59e0b"));
    return QColor(QStringLiteral("#3b82f6"));
}

QString priorityText(int priority)
{
    if (priority <= 0)
        return {};
    if (priority <= 3)
        return QObject::tr("High");
    if (priority <= 6)
        return QObject::tr("Medium");
    return QObject::tr("Low");
}

QString relativeDateText(const QDateTime &value, bool dateOnly, const QDate &today)
{
    // Reduced to a calendar day first, so the time of day plays no part in the comparisons below.
    const QDate date = taskValueDate(value, dateOnly);
    if (date == today)
        return QObject::tr("Today");
    if (date == today.addDays(1))
        return QObject::tr("Tomorrow");
    if (date == today.addDays(-1))
        return QObject::tr("Yesterday");
    return localDateText(date, WeekdayForm::None, MonthForm::Short, true);
}
