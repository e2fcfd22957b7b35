#include "storage/reminderrepository.h"

#include "storage/database.h"
#include "storage/eventrowreader.h"
#include "storage/sqlstatements.h"
#include "storage/sqltransaction.h"
#include "storage/storedtime.h"
#include "storage/storagelogging.h"

#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

ReminderRepository::ReminderRepository(Database *database)
    : m_database(database)
{
}

namespace {

QString eventRemindersSql()
{
    return QStringLiteral(
        "SELECT r.id, e.title, e.start_time, e.location, r.minutes_before, r.trigger_time, e.id, "
        "e.recurrence_rule, e.calendar_id, e.is_all_day FROM reminders r JOIN events e ON r.event_id = e.id "
        "WHERE r.acknowledged = 0 AND e.deleted_at IS NULL ORDER BY r.trigger_time ASC");
}

// One row of eventRemindersSql, whichever way it was read: `text` and `number` give a column.
template<typename Text, typename Number>
ReminderRepository::EventReminder eventReminderFromRow(const Text &text, const Number &number)
{
    ReminderRepository::EventReminder reminder;
    reminder.id = text(0);
    reminder.title = text(1);
    reminder.start = QDateTime::fromString(text(2), Qt::ISODate);
    reminder.location = text(3);
    reminder.minutesBefore = number(4);
    reminder.trigger = QDateTime::fromString(text(5), Qt::ISODate);
    reminder.eventId = text(6);
    reminder.isRecurring = !text(7).trimmed().isEmpty();
    reminder.calendarId = text(8);
    reminder.isAllDay = number(9) != 0;
    return reminder;
}

} // namespace

QList<ReminderRepository::EventReminder> ReminderRepository::unacknowledgedEventReminders()
{
    return readEventReminders(eventRemindersSql(), {});
}

QList<ReminderRepository::EventReminder> ReminderRepository::checkEventReminders(const EventCheck &check)
{
    // Stored texts carry any offset and an all-day event's trigger counts from its local midnight,
    // each up to 14 hours from the instant the text reads as: the texts narrow the rows down with
    // this margin, the check decides on the instants.
    constexpr qint64 marginSeconds = 2 * 24 * 3600;
    qint64 lastRowId = m_lastRowId;
    {
        QSqlQuery last(m_database->connection());
        if (!last.exec(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM reminders")) || !last.next()) {
            qCWarning(lcStorage) << "Reading the event reminders failed:" << last.lastError().text();
            return {};
        }
        lastRowId = last.value(0).toLongLong();
    }
    // The triggers since the last check (with the margin), and the rows written since then
    // whatever their trigger; the first check reads every trigger up to now.
    const QString due = storedTimeBound(check.now, marginSeconds);
    QList<QPair<QString, QVariantList>> windows;
    if (m_checkedAt.isValid()) {
        const QString since = storedTimeBound(std::min(m_checkedAt, check.now), -marginSeconds);
        windows.append({QStringLiteral("r.trigger_time > ? AND r.trigger_time <= ?"), {since, due}});
        windows.append({QStringLiteral("r.rowid > ? AND r.trigger_time <= ?"), {m_lastRowId, since}});
    } else {
        windows.append({QStringLiteral("r.trigger_time <= ?"), {due}});
    }
    // An all-day event's trigger counts from its date, also where a row stores none.
    windows.append({QStringLiteral("r.trigger_time IS NULL AND e.is_all_day <> 0 AND COALESCE(e.recurrence_rule, '') = ''"),
                    {}});
    // A single event's reminder can be shown until its event began, an all-day one until its
    // date is over; a series' moves on with its occurrences.
    const QString canBeShown = QStringLiteral(
        "((e.is_all_day = 0 AND e.start_time >= ?) OR (e.is_all_day <> 0 AND e.start_time >= ?))");
    const QVariantList canBeShownValues = {storedTimeBound(check.timedBegunAfter, -marginSeconds),
                                           check.today.toString(Qt::ISODate)};
    const QString single = QStringLiteral("(COALESCE(e.recurrence_rule, '') = '')");

    QStringList missed;
    QStringList shown;
    QVariantList missedValues;
    QVariantList shownValues;
    for (const auto &[window, values] : std::as_const(windows)) {
        missed << QStringLiteral("SELECT r.id FROM reminders r JOIN events e ON r.event_id = e.id WHERE "
                                 "r.acknowledged = 0 AND e.deleted_at IS NULL AND %1 AND %2 AND NOT %3")
                      .arg(window, single, canBeShown);
        missedValues << values << canBeShownValues;
        shown << QStringLiteral("SELECT r.id, e.title, e.start_time, e.location, r.minutes_before, r.trigger_time, "
                                "e.id, e.recurrence_rule, e.calendar_id, e.is_all_day FROM reminders r JOIN events e "
                                "ON r.event_id = e.id WHERE r.acknowledged = 0 AND e.deleted_at IS NULL AND %1 "
                                "AND (NOT %2 OR %3)")
                     .arg(window, single, canBeShown);
        shownValues << values << canBeShownValues;
    }
    // What can no longer be shown is settled once, so that no later check reads it again.
    if (!SqlStatements::runStatement(m_database->connection(),
                                     QStringLiteral("UPDATE reminders SET acknowledged = 1 WHERE id IN (%1)")
                                         .arg(missed.join(QStringLiteral(" UNION ALL "))),
                                     missedValues, "Settling missed reminders failed:"))
        return {};
    QList<EventReminder> reminders =
        readEventReminders(shown.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 6"), shownValues);
    m_checkedAt = check.now;
    m_lastRowId = lastRowId;
    return reminders;
}

QList<ReminderRepository::EventReminder> ReminderRepository::readEventReminders(const QString &sql,
                                                                                const QVariantList &values)
{
    QList<EventReminder> reminders;
    // Stepped on SQLite itself, the rows skip the driver's conversion of each column to UTF-16
    // and to a QVariant.
    if (sqlite3 *handle = EventRowReader::sqliteHandleOf(m_database->connection())) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
            qCWarning(lcStorage) << "Reading the event reminders failed:" << sqlite3_errmsg(handle);
            sqlite3_finalize(statement);
            return {};
        }
        std::vector<QByteArray> texts;
        texts.reserve(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &value = values.at(i);
            if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
                sqlite3_bind_int64(statement, int(i + 1), value.toLongLong());
            } else {
                texts.push_back(value.toString().toUtf8());
                sqlite3_bind_text(statement, int(i + 1), texts.back().constData(), int(texts.back().size()),
                                  SQLITE_TRANSIENT);
            }
        }
        const auto text = [statement](int column) {
            const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            return QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
        };
        const auto number = [statement](int column) { return sqlite3_column_int(statement, column); };
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW)
            reminders.append(eventReminderFromRow(text, number));
        if (step != SQLITE_DONE) {
            qCWarning(lcStorage) << "Reading the event reminders failed:" << sqlite3_errmsg(handle);
            reminders.clear();
        }
        sqlite3_finalize(statement);
        return reminders;
    }
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        qCWarning(lcStorage) << "Reading the event reminders failed:" << query.lastError().text();
        return {};
    }
    SqlStatements::bindValues(query, values);
    if (!query.exec()) {
        qCWarning(lcStorage) << "Reading the event reminders failed:" << query.lastError().text();
        return {};
    }
    const auto text = [&query](int column) { return query.value(column).toString(); };
    const auto number = [&query](int column) { return query.value(column).toInt(); };
    while (query.next())
        reminders.append(eventReminderFromRow(text, number));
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
