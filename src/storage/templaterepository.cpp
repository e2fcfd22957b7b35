/*
 * Reads and writes the event template rows through SQL on the connection of the shared Database.
 * The read methods go through one private select, which joins a fixed column list to a caller's
 * condition and turns each row into a record by column position. Writes bind their values by
 * position too, store the reminder list as JSON text in a single column, and emit templatesChanged
 * only after the statement has succeeded. A failed write returns false and announces nothing.
 */
#include "storage/templaterepository.h"

#include "storage/database.h"
#include "storage/sqlstatements.h"
#include "storage/sqlvalues.h"
#include "storage/storagelogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace {

// The order of these columns is a contract with eventTemplateFromQuery, which reads them by index
// 0 to 14. A column added in the middle shifts every index after it, so add new ones at the end or
// renumber the reader. The text ends without a space, so a condition put after it has to begin
// with one.
const QString selectColumns = QStringLiteral(
    "SELECT id, name, title, description, location, color, is_all_day, duration_minutes, recurrence_rule, "
    "calendar_id, reminders, sort_order, created_at, updated_at, deleted_at FROM event_templates");

EventTemplate eventTemplateFromQuery(const QSqlQuery &query)
{
    EventTemplate eventTemplate;
    eventTemplate.id = query.value(0).toString();
    eventTemplate.name = query.value(1).toString();
    eventTemplate.title = query.value(2).toString();
    eventTemplate.description = query.value(3).toString();
    eventTemplate.location = query.value(4).toString();
    eventTemplate.color = query.value(5).toString();
    eventTemplate.isAllDay = query.value(6).toInt() != 0;
    eventTemplate.durationMinutes = query.value(7).toInt();
    eventTemplate.recurrenceRule = query.value(8).toString();
    eventTemplate.calendarId = query.value(9).toString();
    // The column holds JSON text; a NULL reads as an empty string here and so gives a record
    // without reminders.
    eventTemplate.reminders = TemplateRepository::reminderMinutesFromJson(query.value(10).toString());
    eventTemplate.sortOrder = query.value(11).toInt();
    eventTemplate.createdAt = SqlValues::parseTime(query.value(12));
    eventTemplate.updatedAt = SqlValues::parseTime(query.value(13));
    // This is what tells a tombstone from a live row in the result of getAllIncludingDeleted; the
    // other reads filter on the same column in SQL.
    eventTemplate.deletedAt = SqlValues::parseOptionalTime(query.value(14));
    return eventTemplate;
}

} // namespace

TemplateRepository::TemplateRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
{
}

// An empty list is written as "[]", not as empty text; reminderMinutesFromJson reads both back as
// an empty list.
QString TemplateRepository::reminderMinutesToJson(const QList<int> &minutes)
{
    QJsonArray array;
    for (const int value : minutes)
        array.append(value);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<int> TemplateRepository::reminderMinutesFromJson(const QString &json)
{
    QList<int> minutes;
    if (json.isEmpty())
        return minutes;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray())
        return minutes;
    const QJsonArray array = document.array();
    for (const QJsonValue &element : array) {
        if (!element.isDouble())
            continue;
        // JSON numbers arrive as doubles, so the range has to be checked before the cast:
        // converting a double that does not fit an int is undefined behaviour in C++.
        const double number = element.toDouble();
        const bool wholeInRange = std::floor(number) == number && number >= std::numeric_limits<int>::min()
                                  && number <= std::numeric_limits<int>::max();
        // A number that is fractional or too large for an int keeps its place in the list as 0,
        // while a non-number is dropped above. For example, [15,"x",7.5] gives 15 and 0:
        // floor(7.5) is 7, which differs from 7.5.
        minutes.append(wholeInRange ? static_cast<int>(number) : 0);
    }
    return minutes;
}

// The condition becomes part of the SQL as it stands, so data from outside belongs in `values`,
// one entry for each ? and in the same order.
QList<EventTemplate> TemplateRepository::select(const QString &condition, const QVariantList &values) const
{
    return SqlStatements::selectRecords<EventTemplate>(m_database->connection(), selectColumns + condition, values,
                                                       eventTemplateFromQuery);
}

QList<EventTemplate> TemplateRepository::getAll() const
{
    // Templates with the same sort_order are ordered by name, which keeps the list steady when
    // several share a position.
    return select(QStringLiteral(" WHERE deleted_at IS NULL ORDER BY sort_order, name"));
}

QList<EventTemplate> TemplateRepository::getAllIncludingDeleted() const
{
    return select(QStringLiteral(" ORDER BY sort_order, name"));
}

std::optional<EventTemplate> TemplateRepository::getById(const QString &id) const
{
    // The id of a soft-deleted template gives nullopt, just like an unknown one; only
    // getAllIncludingDeleted returns tombstones.
    const QList<EventTemplate> found = select(QStringLiteral(" WHERE deleted_at IS NULL AND id = ?"), {id});
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

bool TemplateRepository::insert(const EventTemplate &eventTemplate)
{
    // Taken once, so that a new record without a creation time gets identical created_at and
    // updated_at values.
    const QString now = SqlValues::nowText();
    QSqlQuery query(m_database->connection());
    // Fifteen columns but fourteen placeholders, since sync_status is the literal 'pending'. The
    // binds below must follow the column order with that one left out.
    query.prepare(QStringLiteral(
        "INSERT INTO event_templates (id, name, title, description, location, color, is_all_day, "
        "duration_minutes, recurrence_rule, calendar_id, reminders, sort_order, sync_status, created_at, "
        "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?, ?)"));
    // A generated id goes only into the row: the record passed in is const and the method returns
    // just a bool, so a caller that needs the id afterwards has to set it beforehand.
    query.addBindValue(eventTemplate.id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                  : eventTemplate.id);
    query.addBindValue(eventTemplate.name);
    query.addBindValue(eventTemplate.title);
    query.addBindValue(eventTemplate.description);
    query.addBindValue(eventTemplate.location);
    query.addBindValue(eventTemplate.color);
    query.addBindValue(eventTemplate.isAllDay ? 1 : 0);
    query.addBindValue(eventTemplate.durationMinutes);
    query.addBindValue(eventTemplate.recurrenceRule);
    query.addBindValue(eventTemplate.calendarId);
    query.addBindValue(reminderMinutesToJson(eventTemplate.reminders));
    query.addBindValue(eventTemplate.sortOrder);
    query.addBindValue(eventTemplate.createdAt.isValid() ? SqlValues::timeValue(eventTemplate.createdAt)
                                                         : QVariant(now));
    // The record's own updatedAt is ignored on insert, unlike in update, where the caller can
    // choose to keep it.
    query.addBindValue(now);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "TemplateRepository::insert failed:" << query.lastError().text();
        return false;
    }
    emit templatesChanged();
    return true;
}

// Overwrites the editable columns of the row with the record's id. created_at and deleted_at are
// not in the statement, so a tombstone stays one whatever the record's deletedAt says. An id that
// matches no row is not an error in SQL: the method still emits and returns true.
bool TemplateRepository::update(const EventTemplate &eventTemplate, ChangeTime changeTime)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral(
        "UPDATE event_templates SET name = ?, title = ?, description = ?, location = ?, color = ?, "
        "is_all_day = ?, duration_minutes = ?, recurrence_rule = ?, calendar_id = ?, reminders = ?, "
        "sort_order = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"));
    query.addBindValue(eventTemplate.name);
    query.addBindValue(eventTemplate.title);
    query.addBindValue(eventTemplate.description);
    query.addBindValue(eventTemplate.location);
    query.addBindValue(eventTemplate.color);
    query.addBindValue(eventTemplate.isAllDay ? 1 : 0);
    query.addBindValue(eventTemplate.durationMinutes);
    query.addBindValue(eventTemplate.recurrenceRule);
    query.addBindValue(eventTemplate.calendarId);
    query.addBindValue(reminderMinutesToJson(eventTemplate.reminders));
    query.addBindValue(eventTemplate.sortOrder);
    // Any value other than ChangeTime::Now stores the record's own updatedAt, so the caller must
    // have filled it in.
    query.addBindValue(changeTime == ChangeTime::Now ? QVariant(SqlValues::nowText()) : SqlValues::timeValue(eventTemplate.updatedAt));
    // Bound last because the WHERE clause holds the final placeholder.
    query.addBindValue(eventTemplate.id);
    if (!query.exec()) {
        qCWarning(lcStorage).noquote() << "TemplateRepository::update failed:" << query.lastError().text();
        return false;
    }
    emit templatesChanged();
    return true;
}

// Keeps the row and its contents and sets the deletion time, which hides it from getAll and
// getById. One timestamp serves both columns, so updated_at equals deleted_at afterwards.
bool TemplateRepository::softDelete(const QString &id)
{
    const QString now = SqlValues::nowText();
    if (!SqlStatements::runStatement(
            m_database->connection(),
            QStringLiteral("UPDATE event_templates SET deleted_at = ?, sync_status = 'pending', updated_at = ? WHERE id = ?"),
            {now, now, id}))
        return false;
    emit templatesChanged();
    return true;
}

// Deletes the row itself, live or tombstone, and leaves no pending mark behind, so nothing in the
// table records that the template existed. Use softDelete where the deletion still has to be
// synced.
bool TemplateRepository::remove(const QString &id)
{
    if (!SqlStatements::runStatement(m_database->connection(), QStringLiteral("DELETE FROM event_templates WHERE id = ?"),
                                     {id}))
        return false;
    emit templatesChanged();
    return true;
}
