#include "storage/taskrepository.h"

#include "model/event.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/localday.h"
#include "model/recurrence.h"
#include "storage/atomicwrites.h"
#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/statementcache.h"
#include "storage/storagelogging.h"
#include "storage/storedtext.h"
#include "storage/storedtime.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtDebug>

#include <algorithm>

namespace {

using SqlStatements::bindValues;
using SqlStatements::newRowId;
using SqlStatements::notNullText;
using SqlStatements::placeholders;

const QString taskColumns = QStringLiteral(
    "id, calendar_id, uid, etag, href, title, description, status, priority, percent_complete, "
    "due_date, start_date, completed_date, categories, parent_task_uid, sort_order, color, "
    "recurrence_rule, sequence, raw_icalendar, created, last_modified, sync_status, deleted_at, "
    "due_is_date_only, start_is_date_only, repeat_mode, item_type");

// Tasks of one reminder query; small enough for an SQLite built with the old limit of 999
// variables.
constexpr qsizetype reminderChunkSize = 500;

// Stored dates may carry any offset, or be local time; the SQL bounds are widened by a day and
// the rows then checked by instant.
constexpr qint64 rangeMarginSeconds = 24 * 3600;

enum WriteStatement { InsertTask, UpdateTask, SelectStoredReminders, DeleteReminders, InsertReminder, WriteStatementCount };

using WriteStatements = StatementCache<WriteStatementCount>;

// The read of one task by id runs on every OK of a task form, and the read of a range on every
// step of the agenda, so they are prepared once.
enum ReadStatement { SelectTaskById, SelectRemindersOfTask, SelectTasksInRange, ReadStatementCount };

QStringList stringListFromJson(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return {};
    QStringList list;
    for (const QJsonValue &value : document.array())
        list.append(value.isString() ? value.toString() : QString());
    return list;
}

QString stringListToJson(const QStringList &list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

Task taskFromQuery(const QSqlQuery &query)
{
    const auto optionalTimeAt = [&query](int column) -> std::optional<QDateTime> {
        const QString text = query.value(column).toString();
        if (text.isEmpty())
            return std::nullopt;
        return parseStoredTime(text);
    };

    Task task;
    task.id = query.value(0).toString();
    task.calendarId = query.value(1).toString();
    task.uid = query.value(2).toString();
    task.etag = query.value(3).toString();
    task.href = query.value(4).toString();
    task.title = query.value(5).toString();
    task.description = query.value(6).toString();
    task.status = query.value(7).toString();
    task.priority = query.value(8).toInt();
    task.percentComplete = query.value(9).toInt();
    task.dueDate = optionalTimeAt(10);
    task.startDate = optionalTimeAt(11);
    task.completedDate = optionalTimeAt(12);
    task.categories = stringListFromJson(query.value(13).toString());
    task.parentTaskUid = query.value(14).toString();
    task.sortOrder = query.value(15).toInt();
    task.color = query.value(16).toString();
    task.recurrenceRule = query.value(17).toString();
    task.sequence = query.value(18).toInt();
    task.rawIcalendar = query.value(19).toString();
    task.created = parseStoredRowTime(query.value(20).toString());
    task.lastModified = parseStoredRowTime(query.value(21).toString());
    task.syncStatus = syncStatusFromText(query.value(22).toString());
    task.deletedAt = optionalTimeAt(23);
    task.dueIsDateOnly = query.value(24).toInt() != 0;
    task.startIsDateOnly = query.value(25).toInt() != 0;
    const QString repeatMode = query.value(26).toString();
    task.repeatMode = repeatMode.isEmpty() ? QStringLiteral("fromDueDate") : repeatMode;
    const QString itemType = query.value(27).toString();
    task.itemType = itemType.isEmpty() ? QStringLiteral("task") : itemType;
    return task;
}

int bindTaskColumns(QSqlQuery &query, const Task &task, bool isInsert)
{
    int i = 0;
    if (isInsert)
        query.bindValue(i++, task.id);
    query.bindValue(i++, task.calendarId);
    query.bindValue(i++, task.uid);
    query.bindValue(i++, task.etag);
    query.bindValue(i++, task.href);
    query.bindValue(i++, notNullText(task.title));
    query.bindValue(i++, task.description);
    query.bindValue(i++, task.status);
    query.bindValue(i++, task.priority);
    query.bindValue(i++, task.percentComplete);
    query.bindValue(i++, storedTimeValue(task.dueDate));
    query.bindValue(i++, storedTimeValue(task.startDate));
    query.bindValue(i++, storedTimeValue(task.completedDate));
    query.bindValue(i++, stringListToJson(task.categories));
    query.bindValue(i++, task.parentTaskUid);
    query.bindValue(i++, task.sortOrder);
    query.bindValue(i++, task.color);
    query.bindValue(i++, task.recurrenceRule);
    query.bindValue(i++, task.sequence);
    query.bindValue(i++, notNullText(task.rawIcalendar));
    if (isInsert) {
        query.bindValue(i++, storedTimeOrNow(task.created));
        query.bindValue(i++, storedTimeOrNow(task.lastModified));
    } else {
        query.bindValue(i++, storedTimeText(QDateTime::currentDateTimeUtc()));
    }
    query.bindValue(i++, syncStatusText(task.syncStatus));
    query.bindValue(i++, storedTimeValue(task.deletedAt));
    query.bindValue(i++, task.dueIsDateOnly ? 1 : 0);
    query.bindValue(i++, task.startIsDateOnly ? 1 : 0);
    query.bindValue(i++, task.repeatMode.isEmpty() ? QStringLiteral("fromDueDate") : task.repeatMode);
    query.bindValue(i++, task.itemType.isEmpty() ? QStringLiteral("task") : task.itemType);
    return i;
}

QString insertTaskSql()
{
    return QStringLiteral("INSERT INTO tasks (%1) VALUES (%2)").arg(taskColumns, placeholders(28, u", "));
}

QString updateTaskSql()
{
    return SqlStatements::updateStatement(QStringLiteral("tasks"), taskColumns);
}

// A reminder row as stored before a write replaced it, with its task's anchor then (the due
// date, else the start date).
struct StoredReminder
{
    QString id;
    int minutesBefore = 0;
    bool acknowledged = false;
    std::optional<QDateTime> trigger;
    QDateTime anchor;
};

// The reminder rows of a task as stored now; read before the task's row is written over.
QList<StoredReminder> storedReminders(WriteStatements &statements, const QString &taskId)
{
    QList<StoredReminder> rows;
    QSqlQuery *query = statements.prepared(
        SelectStoredReminders,
        QStringLiteral("SELECT tr.id, tr.minutes_before, tr.acknowledged, tr.trigger_time, t.due_date, t.start_date "
                       "FROM task_reminders tr JOIN tasks t ON t.id = tr.task_id WHERE tr.task_id = ?"));
    if (!query)
        return rows;
    query->bindValue(0, taskId);
    if (query->exec()) {
        while (query->next()) {
            StoredReminder row{query->value(0).toString(), query->value(1).toInt(), query->value(2).toInt() != 0,
                               std::nullopt, QDateTime()};
            if (const QString trigger = query->value(3).toString(); !trigger.isEmpty())
                row.trigger = parseStoredTime(trigger);
            const QString due = query->value(4).toString();
            row.anchor = parseStoredTime(due.isEmpty() ? query->value(5).toString() : due);
            rows.append(row);
        }
    }
    query->finish();
    return rows;
}

// Replaces the task's reminder rows; `stored` holds them as they were before the write (see
// storedReminders). Any failure fails the whole write, so a task never ends up with part of its
// reminders. A reminder that was shown stays shown when a write keeps its offset and the task's
// due (else start), whether or not the write carries its row (a sync reads alarms afresh, without
// row ids); an acknowledged reminder whose trigger (counted back from the due, else the start)
// moves into the future is armed again at its new time.
bool writeReminders(WriteStatements &statements, const Task &task, QList<StoredReminder> stored)
{
    QSqlError error;
    if (!statements.exec(DeleteReminders, QStringLiteral("DELETE FROM task_reminders WHERE task_id = ?"), {task.id}, &error)) {
        qCWarning(lcStorage) << "TaskRepository::writeReminders delete failed:" << error.text();
        return false;
    }
    if (task.reminders.isEmpty())
        return true;

    QSqlQuery *insert = statements.prepared(
        InsertReminder,
        QStringLiteral("INSERT INTO task_reminders (id, task_id, minutes_before, action, acknowledged, trigger_time) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        &error);
    if (!insert) {
        qCWarning(lcStorage) << "TaskRepository::writeReminders insert failed:" << error.text();
        return false;
    }
    std::optional<QDateTime> anchor;
    if (task.dueDate && task.dueDate->isValid())
        anchor = task.dueDate;
    else if (task.startDate && task.startDate->isValid())
        anchor = task.startDate;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Stored times keep whole seconds.
    const auto sameInstant = [](const QDateTime &a, const QDateTime &b) {
        return a.isValid() && b.isValid() && a.toSecsSinceEpoch() == b.toSecsSinceEpoch();
    };
    for (const Reminder &reminder : task.reminders) {
        // The stored row this reminder stands for: its own, else the first with its offset.
        auto was = stored.end();
        if (!reminder.id.isEmpty())
            was = std::find_if(stored.begin(), stored.end(), [&](const StoredReminder &row) { return row.id == reminder.id; });
        if (was == stored.end())
            was = std::find_if(stored.begin(), stored.end(),
                               [&](const StoredReminder &row) { return row.minutesBefore == reminder.minutesBefore; });
        std::optional<StoredReminder> earlier;
        if (was != stored.end()) {
            earlier = *was;
            stored.erase(was);
        }
        bool acknowledged = reminder.acknowledged;
        std::optional<QDateTime> trigger = reminder.triggerTime;
        if (!acknowledged && earlier && earlier->acknowledged && earlier->minutesBefore == reminder.minutesBefore
            && anchor && sameInstant(earlier->anchor, *anchor)) {
            acknowledged = true;
            if (!trigger)
                trigger = earlier->trigger;
        }
        if (acknowledged && anchor) {
            const QDateTime moved = anchor->addSecs(-60LL * reminder.minutesBefore);
            if (moved > now && (!trigger || !sameInstant(*trigger, moved))) {
                acknowledged = false;
                trigger = moved;
            }
        }
        const QString id = !reminder.id.isEmpty() ? reminder.id : earlier ? earlier->id : newRowId();
        insert->bindValue(0, id);
        insert->bindValue(1, task.id);
        insert->bindValue(2, reminder.minutesBefore);
        insert->bindValue(3, reminder.action.isEmpty() ? QStringLiteral("display") : reminder.action);
        insert->bindValue(4, acknowledged ? 1 : 0);
        insert->bindValue(5, storedTimeValue(trigger));
        if (!insert->exec()) {
            qCWarning(lcStorage) << "TaskRepository::writeReminders insert failed:" << insert->lastError().text();
            return false;
        }
    }
    return true;
}

// The reminder rows of `count` tasks, their ids bound from position 0.
QString remindersSql(qsizetype count)
{
    return QStringLiteral("SELECT id, task_id, minutes_before, action, acknowledged, trigger_time "
                          "FROM task_reminders WHERE task_id IN (%1)")
        .arg(placeholders(count, u","));
}

// The reminder on the current row of a query of remindersSql().
Reminder reminderFromQuery(const QSqlQuery &query, const QString &taskId)
{
    Reminder reminder;
    reminder.id = query.value(0).toString();
    reminder.taskId = taskId;
    reminder.minutesBefore = query.value(2).toInt();
    reminder.action = query.value(3).toString();
    reminder.acknowledged = query.value(4).toInt() != 0;
    const QString trigger = query.value(5).toString();
    if (!trigger.isEmpty())
        reminder.triggerTime = parseStoredTime(trigger);
    return reminder;
}

// Loads the reminder rows of every task of the list, in chunks under SQLite's variable limit.
// False when a query fails.
bool loadReminders(const QSqlDatabase &connection, QList<Task> &tasks)
{
    if (tasks.isEmpty())
        return true;
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(tasks.size());
    for (qsizetype i = 0; i < tasks.size(); ++i)
        indexOf.insert(tasks.at(i).id, i);

    QSqlQuery query(connection);
    query.setForwardOnly(true);
    qsizetype preparedCount = 0;
    for (qsizetype first = 0; first < tasks.size(); first += reminderChunkSize) {
        const qsizetype count = std::min(reminderChunkSize, tasks.size() - first);
        if (count != preparedCount) {
            if (!query.prepare(remindersSql(count)))
                return false;
            preparedCount = count;
        }
        for (qsizetype i = 0; i < count; ++i)
            query.bindValue(int(i), tasks.at(first + i).id);
        if (!query.exec())
            return false;
        while (query.next()) {
            const auto owner = indexOf.constFind(query.value(1).toString());
            if (owner == indexOf.constEnd())
                continue;
            tasks[*owner].reminders.append(reminderFromQuery(query, owner.key()));
        }
    }
    return true;
}

// A date-only value: its day at 00:00 UTC.
QDateTime dateOnlyValue(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

// `value` moved by the step from `from` to `to`: the same number of days on its own clock, and
// the same change of the time of day.
QDateTime movedBy(const QDateTime &value, const QDateTime &from, const QDateTime &to)
{
    const QDateTime target = to.toTimeZone(from.timeZone());
    return value.addDays(from.date().daysTo(target.date())).addMSecs(from.time().msecsTo(target.time()));
}

// The rule with its COUNT lowered by `taken` occurrences; the rule as it is without a COUNT.
QString ruleWithCountLowered(const QString &rule, int taken)
{
    QStringList parts = rule.split(QLatin1Char(';'));
    for (QString &part : parts) {
        if (!part.startsWith(QLatin1String("COUNT="), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int count = part.mid(6).toInt(&ok);
        if (ok)
            part = QStringLiteral("COUNT=%1").arg(std::max(1, count - taken));
    }
    return parts.join(QLatin1Char(';'));
}

// The zones the task's text writes its due and its start in: the zone a TZID names, when the
// program knows it; invalid for a date, a UTC or floating time, and a task its text lacks.
struct TextZones
{
    QTimeZone due;
    QTimeZone start;
};

TextZones zonesOfText(const Task &task)
{
    if (task.rawIcalendar.isEmpty())
        return {};
    const auto zoneOf = [](const std::optional<QDateTime> &value, bool isDateOnly) {
        return value && !isDateOnly && value->timeSpec() == Qt::TimeZone ? value->timeZone() : QTimeZone();
    };
    for (const Task &row : parseIcsTaskRows(task.rawIcalendar)) {
        if (row.uid == task.uid)
            return { zoneOf(row.dueDate, row.dueIsDateOnly), zoneOf(row.startDate, row.startIsDateOnly) };
    }
    return {};
}

// The repeating task moved on to its next occurrence, or nothing when its series has no next one.
// The series starts at the current occurrence (or, repeating from completion, now): the due and
// the start move together by the step to the next occurrence, so the gap between them and the
// alarms counted back from them stay, and a COUNT is lowered by the occurrence done, so the text
// sent is the rest of the same series.
std::optional<Task> nextRepetition(Task task)
{
    const bool hasDue = task.dueDate && task.dueDate->isValid();
    const bool hasStart = task.startDate && task.startDate->isValid();
    if (!hasDue && !hasStart)
        return std::nullopt;
    // A timed series repeats on the clock of the zone its text names for the value, as every
    // client expands it; a value stored as an instant without one (entered here) on the user's
    // clock. Either is read on its clock and stored as an instant again (in UTC), so that it stays
    // put when the machine's zone changes; a floating one stays a wall time.
    const TextZones textZones = zonesOfText(task);
    const QTimeZone userZone = QTimeZone::systemTimeZone();
    const auto onItsClock = [&](const QDateTime &value, bool isDateOnly, const QTimeZone &textZone) {
        if (isDateOnly || value.timeSpec() == Qt::LocalTime)
            return value;
        return value.toTimeZone(textZone.isValid() ? textZone : userZone);
    };
    const auto asStored = [](const QDateTime &value, bool isDateOnly) {
        return isDateOnly || value.timeSpec() == Qt::LocalTime ? value : value.toUTC();
    };
    if (hasDue)
        task.dueDate = onItsClock(*task.dueDate, task.dueIsDateOnly, textZones.due);
    if (hasStart)
        task.startDate = onItsClock(*task.startDate, task.startIsDateOnly, textZones.start);
    const bool leadIsDateOnly = hasDue ? task.dueIsDateOnly : task.startIsDateOnly;
    const QDateTime lead = hasDue ? *task.dueDate : *task.startDate;

    QDateTime anchor = lead;
    if (task.repeatMode == QLatin1String("fromCompletionDate")) {
        // Now, on the lead's clock: a floating series steps from the wall time now, a date-only
        // one from today's date on the user's clock.
        const QDateTime now = QDateTime::currentDateTime();
        if (leadIsDateOnly)
            anchor = dateOnlyValue(now.toTimeZone(userZone).date());
        else
            anchor = lead.timeSpec() == Qt::LocalTime ? now : now.toTimeZone(lead.timeZone());
    } else if (leadIsDateOnly) {
        anchor = dateOnlyValue(lead.date());
    }

    Event probe;
    probe.startTime = anchor;
    probe.endTime = anchor;
    probe.recurrenceRule = task.recurrenceRule;
    const QList<Event> occurrences = expandRecurringEvent(probe, anchor.addSecs(1), anchor.addYears(5));
    if (occurrences.isEmpty())
        return std::nullopt;
    const QDateTime next = leadIsDateOnly ? dateOnlyValue(occurrences.first().startTime.date())
                                          : occurrences.first().startTime;

    // The step the lead date takes, from its value now to the next occurrence.
    const QDateTime stepFrom = leadIsDateOnly ? dateOnlyValue(lead.date()) : lead;
    const auto moved = [&](const QDateTime &value, bool isDateOnly) {
        const QDateTime shifted = movedBy(value, stepFrom, next);
        return isDateOnly ? dateOnlyValue(shifted.date()) : shifted;
    };
    if (hasStart)
        task.startDate = asStored(hasDue ? moved(*task.startDate, task.startIsDateOnly) : next, task.startIsDateOnly);
    if (hasDue)
        task.dueDate = asStored(next, task.dueIsDateOnly);
    task.recurrenceRule = ruleWithCountLowered(task.recurrenceRule, 1);

    // The reminders belong to the new date: they fire again, counted back from it.
    const QDateTime reminderAnchor = hasDue ? *task.dueDate : *task.startDate;
    for (Reminder &reminder : task.reminders) {
        reminder.acknowledged = false;
        reminder.triggerTime = reminderAnchor.addSecs(-60LL * reminder.minutesBefore);
    }
    task.status = QStringLiteral("needs-action");
    task.completedDate.reset();
    task.percentComplete = 0;
    return task;
}

// The tasks a prepared read gives with `values` bound, with their reminders; nothing when the
// read fails. The read is finished before the reminders are read.
std::optional<QList<Task>> readTasks(const QSqlDatabase &connection, QSqlQuery &query, const QVariantList &values)
{
    bindValues(query, values);
    if (!query.exec())
        return std::nullopt;
    QList<Task> result;
    while (query.next())
        result.append(taskFromQuery(query));
    query.finish();
    if (!loadReminders(connection, result))
        return std::nullopt;
    return result;
}

} // namespace

struct TaskRepository::Writes : AtomicWrites<WriteStatements>
{
    using AtomicWrites::AtomicWrites;
};

struct TaskRepository::Reads : KeptStatements<ReadStatementCount>
{
    // The text SelectTasksInRange was prepared from: it names as many calendars as the read.
    QString tasksInRangeSql;
};

TaskRepository::TaskRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_writes(std::make_unique<Writes>(database, this, [this](const QSet<QString> &calendarIds, ChangeOrigin origin) {
        emit tasksChanged(calendarIds, origin);
    }))
    , m_reads(std::make_unique<Reads>())
{
}

TaskRepository::~TaskRepository() = default;

QList<Task> TaskRepository::tasks(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return {};
    return readTasks(m_database->connection(), query, values).value_or(QList<Task>());
}

std::optional<Task> TaskRepository::firstTask(const QString &sql, const QVariantList &values)
{
    const QList<Task> found = tasks(sql, values);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<Task> TaskRepository::getByUid(const QString &uid)
{
    if (uid.isEmpty())
        return std::nullopt;
    return firstTask(QStringLiteral("SELECT %1 FROM tasks WHERE uid = ? AND deleted_at IS NULL LIMIT 1").arg(taskColumns),
                     {uid});
}

std::optional<Task> TaskRepository::getByUid(const QString &uid, const QString &calendarId)
{
    return firstTask(QStringLiteral("SELECT %1 FROM tasks WHERE uid = ? AND calendar_id = ? LIMIT 1").arg(taskColumns),
                     {uid, calendarId});
}

std::optional<Task> TaskRepository::getById(const QString &id)
{
    const QSqlDatabase &connection = m_database->connection();
    QSqlQuery *row =
        m_reads->prepared(connection, SelectTaskById, QStringLiteral("SELECT %1 FROM tasks WHERE id = ?").arg(taskColumns));
    if (!row)
        return std::nullopt;
    row->bindValue(0, id);
    if (!row->exec()) {
        m_reads->forget(SelectTaskById);
        return std::nullopt;
    }
    if (!row->next()) {
        row->finish();
        return std::nullopt;
    }
    std::optional<Task> task = taskFromQuery(*row);

    // The row's read stays open until its reminders are read, so both come from one snapshot
    // of the file.
    QSqlQuery *reminders = m_reads->prepared(connection, SelectRemindersOfTask, remindersSql(1));
    if (reminders) {
        reminders->bindValue(0, task->id);
        if (reminders->exec()) {
            while (reminders->next())
                task->reminders.append(reminderFromQuery(*reminders, task->id));
            reminders->finish();
        } else {
            m_reads->forget(SelectRemindersOfTask);
            task.reset();
        }
    } else {
        task.reset();
    }
    row->finish();
    return task;
}

QList<Task> TaskRepository::getForCalendar(const QString &calendarId)
{
    return tasks(QStringLiteral("SELECT %1 FROM tasks WHERE calendar_id = ? AND deleted_at IS NULL "
                                "ORDER BY due_date IS NULL, due_date, sort_order")
                     .arg(taskColumns),
                 {calendarId});
}

QList<Task> TaskRepository::getForCalendarIncludingDeleted(const QString &calendarId)
{
    return tasks(QStringLiteral("SELECT %1 FROM tasks WHERE calendar_id = ? ORDER BY due_date IS NULL, due_date, sort_order")
                     .arg(taskColumns),
                 {calendarId});
}

QList<Task> TaskRepository::getInRange(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds)
{
    if (!from.isValid() || !to.isValid())
        return {};
    QString sql = QStringLiteral("SELECT %1 FROM tasks WHERE deleted_at IS NULL AND "
                                 "((due_date IS NOT NULL AND due_date >= ? AND due_date < ?) OR "
                                 "(start_date IS NOT NULL AND start_date >= ? AND start_date < ?))")
                      .arg(taskColumns);
    const QString lower = storedTimeBound(from, -rangeMarginSeconds);
    const QString upper = storedTimeBound(to, rangeMarginSeconds);
    QVariantList values = {lower, upper, lower, upper};
    if (!calendarIds.isEmpty()) {
        sql += QStringLiteral(" AND calendar_id IN (%1)").arg(placeholders(calendarIds.size(), u","));
        for (const QString &id : calendarIds)
            values.append(id);
    }
    sql += QStringLiteral(" ORDER BY due_date, sort_order");

    // A timed date counts by its instant; a date-only one is a day, taken in the caller's frame.
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    const auto inRange = [&](const std::optional<QDateTime> &value, bool isDateOnly) {
        if (!value || !value->isValid())
            return false;
        const qint64 ms = isDateOnly ? dayStartLike(value->date(), from).toMSecsSinceEpoch() : value->toMSecsSinceEpoch();
        return ms >= fromMs && ms < toMs;
    };
    if (m_reads->tasksInRangeSql != sql) {
        m_reads->forget(SelectTasksInRange);
        m_reads->tasksInRangeSql = sql;
    }
    QSqlQuery *query = m_reads->prepared(m_database->connection(), SelectTasksInRange, sql);
    if (!query)
        return {};
    std::optional<QList<Task>> read = readTasks(m_database->connection(), *query, values);
    if (!read) {
        m_reads->forget(SelectTasksInRange);
        return {};
    }
    QList<Task> result = std::move(*read);
    result.removeIf([&](const Task &task) {
        return !inRange(task.dueDate, task.dueIsDateOnly) && !inRange(task.startDate, task.startIsDateOnly);
    });
    return result;
}

QList<Task> TaskRepository::getPending(const QString &calendarId)
{
    return tasks(QStringLiteral("SELECT %1 FROM tasks WHERE calendar_id = ? AND sync_status = 'pending' "
                                "ORDER BY last_modified")
                     .arg(taskColumns),
                 {calendarId});
}

bool TaskRepository::hasPending()
{
    QSqlQuery query(m_database->connection());
    return query.exec(QStringLiteral("SELECT 1 FROM tasks WHERE sync_status = 'pending' LIMIT 1")) && query.next();
}

bool TaskRepository::write(const Task &task, bool isInsert)
{
    const bool written = m_writes->run([&](WriteStatements &statements) {
        const char *failure = isInsert ? "TaskRepository::insert failed:" : "TaskRepository::update failed:";
        const auto bindRow = [&](QSqlQuery &row) {
            const int next = bindTaskColumns(row, task, isInsert);
            if (!isInsert)
                row.bindValue(next, task.id);
        };
        const QList<StoredReminder> storedRows = isInsert ? QList<StoredReminder>() : storedReminders(statements, task.id);
        QSqlError error;
        const bool rowWritten = isInsert ? statements.exec(InsertTask, insertTaskSql(), bindRow, &error)
                                         : statements.exec(UpdateTask, updateTaskSql(), bindRow, &error);
        if (!rowWritten) {
            qCWarning(lcStorage) << failure << error.text();
            return false;
        }
        return writeReminders(statements, task, storedRows);
    });
    if (written)
        m_writes->announce(task.calendarId);
    return written;
}

bool TaskRepository::insert(const Task &task)
{
    return write(task, true);
}

bool TaskRepository::update(const Task &task)
{
    return write(task, false);
}

QString TaskRepository::calendarIdOf(const QString &id)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT calendar_id FROM tasks WHERE id = ?"));
    query.bindValue(0, id);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

bool TaskRepository::remove(const QString &id)
{
    const QString calendarId = calendarIdOf(id);
    const QString now = storedTimeText(QDateTime::currentDateTimeUtc());
    if (!m_writes->runStatement(
            QStringLiteral("UPDATE tasks SET deleted_at = ?, sync_status = 'pending', last_modified = ? WHERE id = ?"),
            {now, now, id}, "TaskRepository::remove failed:"))
        return false;
    m_writes->announce(calendarId);
    return true;
}

bool TaskRepository::hardDelete(const QString &id)
{
    const QString calendarId = calendarIdOf(id);
    if (!m_writes->runStatement(QStringLiteral("DELETE FROM tasks WHERE id = ?"), {id},
                                "TaskRepository::hardDelete failed:"))
        return false;
    m_writes->announce(calendarId);
    return true;
}

bool TaskRepository::hardDeleteLive(const QString &calendarId)
{
    if (!m_writes->runStatement(QStringLiteral("DELETE FROM tasks WHERE calendar_id = ? AND deleted_at IS NULL"),
                                {calendarId}, "TaskRepository::hardDeleteLive failed:"))
        return false;
    m_writes->announce(calendarId);
    return true;
}

int TaskRepository::hardDeleteByIdPrefix(const QString &prefix)
{
    const int deleted = SqlStatements::runCountedStatement(
        m_database->connection(), QStringLiteral("DELETE FROM tasks WHERE substr(id, 1, length(?)) = ?"),
        {prefix, prefix}, "TaskRepository::hardDeleteByIdPrefix failed:");
    if (deleted > 0)
        m_writes->announce(QString());
    return deleted;
}

bool TaskRepository::markSynced(const QString &id, const QString &href, const QString &etag)
{
    const QString calendarId = calendarIdOf(id);
    // A missing row is a failure like any other write's.
    const bool marked = m_writes->run([&](auto &) {
        QSqlQuery query(m_database->connection());
        query.prepare(QStringLiteral("UPDATE tasks SET href = ?, etag = ?, sync_status = 'synced' WHERE id = ?"));
        SqlStatements::bindValues(query, {href, etag, id});
        return query.exec() && query.numRowsAffected() > 0;
    });
    if (!marked)
        return false;
    m_writes->announce(calendarId, ChangeOrigin::Sync);
    return true;
}

bool TaskRepository::recordPush(const QString &id, const QString &href, const QString &etag,
                                const QString &rawIcalendar, bool synced)
{
    const QString calendarId = calendarIdOf(id);
    const bool recorded = m_writes->run([&](auto &) {
        QSqlQuery query(m_database->connection());
        query.prepare(synced ? QStringLiteral("UPDATE tasks SET href = ?, etag = ?, raw_icalendar = ?, "
                                              "sync_status = 'synced' WHERE id = ?")
                             : QStringLiteral("UPDATE tasks SET href = ?, etag = ?, raw_icalendar = ?, "
                                              "sync_status = 'pending' WHERE id = ?"));
        SqlStatements::bindValues(query, {href, etag, rawIcalendar, id});
        return query.exec() && query.numRowsAffected() > 0;
    });
    if (!recorded)
        return false;
    m_writes->announce(calendarId, ChangeOrigin::Sync);
    return true;
}

bool TaskRepository::setCompleted(const QString &id, bool completed)
{
    const std::optional<Task> stored = getById(id);
    if (!stored)
        return false;

    std::optional<Task> changed;
    if (completed && stored->status != QLatin1String("completed") && !stored->recurrenceRule.isEmpty())
        changed = nextRepetition(*stored);
    if (!changed) {
        changed = *stored;
        changed->status = completed ? QStringLiteral("completed") : QStringLiteral("needs-action");
        if (completed)
            changed->completedDate = QDateTime::currentDateTimeUtc();
        else
            changed->completedDate.reset();
        changed->percentComplete = completed ? 100 : 0;
    }
    return updateLocalChange(*changed);
}

bool TaskRepository::updateLocalChange(Task task)
{
    task.lastModified = QDateTime::currentDateTimeUtc();
    task.sequence += 1;
    task.syncStatus = SyncStatus::Pending;
    // A task the server holds keeps the text of the last sync: its push merges the record into
    // it, and a newer copy from the server is merged against it.
    // One no server holds yet keeps what a text it came with holds beyond the record (a task moved
    // from another calendar); its own text is the record's.
    if (task.href.isEmpty())
        task.rawIcalendar = task.rawIcalendar.isEmpty() ? taskToIcs(task) : updateIcsTask(task.rawIcalendar, task);
    return update(task);
}

bool TaskRepository::writeBatchSkippingRefused(const std::function<bool()> &writes, ChangeOrigin origin)
{
    return m_writes->runBatch(writes, origin, true);
}

bool TaskRepository::writeBatch(const std::function<bool()> &writes, ChangeOrigin origin)
{
    return m_writes->runBatch(writes, origin);
}

void TaskRepository::notifyChanged(const QString &calendarId, ChangeOrigin origin)
{
    m_writes->notifyChanged(calendarId, origin);
}

quint64 TaskRepository::changeCount() const
{
    return m_writes->changeCount();
}
