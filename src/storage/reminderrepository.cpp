#include "storage/reminderrepository.h"

#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqltransaction.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>

ReminderRepository::ReminderRepository(Database *database)
    : m_database(database)
{
}

QList<ReminderRepository::EventReminder> ReminderRepository::unacknowledgedEventReminders()
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT r.id, e.title, e.start_time, e.location, r.minutes_before, r.trigger_time, e.id, "
            "e.recurrence_rule, e.calendar_id, e.is_all_day FROM reminders r JOIN events e ON r.event_id = e.id "
            "WHERE r.acknowledged = 0 AND e.deleted_at IS NULL ORDER BY r.trigger_time ASC"))) {
        qCWarning(lcStorage) << "Reading the event reminders failed:" << query.lastError().text();
        return {};
    }
    QList<EventReminder> reminders;
    while (query.next()) {
        EventReminder reminder;
        reminder.id = query.value(0).toString();
        reminder.title = query.value(1).toString();
        reminder.start = QDateTime::fromString(query.value(2).toString(), Qt::ISODate);
        reminder.location = query.value(3).toString();
        reminder.minutesBefore = query.value(4).toInt();
        reminder.trigger = QDateTime::fromString(query.value(5).toString(), Qt::ISODate);
        reminder.eventId = query.value(6).toString();
        reminder.isRecurring = !query.value(7).toString().trimmed().isEmpty();
        reminder.calendarId = query.value(8).toString();
        reminder.isAllDay = query.value(9).toInt() != 0;
        reminders.append(reminder);
    }
    return reminders;
}

QList<ReminderRepository::TaskReminder> ReminderRepository::unacknowledgedTaskReminders()
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT tr.id, t.title, t.due_date, t.due_is_date_only, tr.minutes_before, t.start_date, "
            "t.start_is_date_only FROM task_reminders tr JOIN tasks t ON tr.task_id = t.id WHERE tr.acknowledged = 0 "
            "AND t.deleted_at IS NULL AND (t.due_date IS NOT NULL OR t.start_date IS NOT NULL) "
            "AND t.status NOT IN ('completed', 'cancelled') ORDER BY COALESCE(t.due_date, t.start_date) ASC"))) {
        qCWarning(lcStorage) << "Reading the task reminders failed:" << query.lastError().text();
        return {};
    }
    QList<TaskReminder> reminders;
    while (query.next()) {
        TaskReminder reminder;
        reminder.id = query.value(0).toString();
        reminder.title = query.value(1).toString();
        reminder.anchorIsDue = !query.value(2).isNull() && !query.value(2).toString().isEmpty();
        reminder.anchor =
            QDateTime::fromString(query.value(reminder.anchorIsDue ? 2 : 5).toString(), Qt::ISODate);
        reminder.isDateOnly = query.value(reminder.anchorIsDue ? 3 : 6).toInt() != 0;
        reminder.minutesBefore = query.value(4).toInt();
        reminders.append(reminder);
    }
    return reminders;
}

bool ReminderRepository::acknowledgeEventReminders(const QStringList &ids)
{
    return acknowledge(QStringLiteral("reminders"), ids);
}

bool ReminderRepository::acknowledgeTaskReminders(const QStringList &ids)
{
    return acknowledge(QStringLiteral("task_reminders"), ids);
}

bool ReminderRepository::acknowledge(const QString &table, const QStringList &ids)
{
    if (ids.isEmpty())
        return true;
    QVariantList values;
    for (const QString &id : ids)
        values.append(id);
    const QString sql = QStringLiteral("UPDATE %1 SET acknowledged = 1 WHERE id IN (%2)")
                            .arg(table, SqlStatements::placeholders(ids.size(), u","));
    return SqlStatements::runStatement(m_database->connection(), sql, values, "Acknowledging reminders failed:");
}

bool ReminderRepository::setEventReminderTrigger(const QString &id, const QDateTime &trigger)
{
    return SqlStatements::runStatement(m_database->connection(),
                                       QStringLiteral("UPDATE reminders SET trigger_time = ? WHERE id = ?"),
                                       {trigger.toUTC().toString(Qt::ISODate), id},
                                       "Moving a reminder's trigger failed:");
}

bool ReminderRepository::setEventReminderTriggers(const QList<QPair<QString, QDateTime>> &moves)
{
    if (moves.isEmpty())
        return true;
    // One transaction: a check after an absence moves every series' trigger, and a commit each
    // would wait for the disk once per series.
    SqlTransaction write(m_database->connection());
    if (!write.isActive())
        return false;
    for (const auto &move : moves) {
        if (!setEventReminderTrigger(move.first, move.second))
            return false;
    }
    return write.commit();
}
