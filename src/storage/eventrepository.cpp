#include "storage/eventrepository.h"

#include "model/recurrence.h"
#include "storage/atomicwrites.h"
#include "storage/database.h"
#include "storage/readconnections.h"
#include "storage/sqlstatements.h"
#include "storage/statementcache.h"
#include "storage/storedtime.h"
#include "storage/storagelogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtDebug>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using SqlStatements::bindValues;
using SqlStatements::newRowId;
using SqlStatements::notNullText;
using SqlStatements::placeholders;

const QString eventColumns = QStringLiteral(
    "id, calendar_id, uid, provider_event_id, etag, href, title, description, location, "
    "geo_location, start_time, end_time, is_all_day, timezone, recurrence_rule, recurrence_dates, "
    "exception_dates, recurrence_id, master_event_uid, status, event_url, conference_url, "
    "organizer_email, organizer_name, sequence, raw_icalendar, color, created, last_modified, "
    "sync_status, deleted_at, related_to_uid");

// The column list without the texts that painting never needs; positions stay the same.
QString paintingColumns(bool withDescription)
{
    QString columns = eventColumns;
    columns.replace(QLatin1String("raw_icalendar,"), QLatin1String("NULL,"));
    if (!withDescription)
        columns.replace(QLatin1String("description,"), QLatin1String("NULL,"));
    return columns;
}

// Rows whose duration SQL can work out and that have no rule: what a range scan can bound.
const QString boundedCondition = QStringLiteral(
    "deleted_at IS NULL AND COALESCE(recurrence_rule, '') = '' AND COALESCE(end_time, '') != '' "
    "AND julianday(start_time) IS NOT NULL AND julianday(end_time) IS NOT NULL");

// Events longer than this are kept apart, so that one long event does not widen every scan.
constexpr qint64 longEventSeconds = 4 * 24 * 3600;
// SQL reads a stored text without an offset as UTC: durations it works out may be off by the
// local offset, well under a day.
constexpr qint64 durationSlackSeconds = 24 * 3600;

// Events, reminders and attendees of one batch of child queries. Small enough for an SQLite
// built with the old default limit of 999 variables.
constexpr qsizetype childChunkSize = 500;

// Stored times may carry any offset from -12:00 to +14:00, or be local time; range bounds are
// widened by a day for the text comparison and the rows are then clipped by instant.
constexpr qint64 rangeMarginSeconds = 24 * 3600;

// Ranges longer than this are read in parts on several threads, at most maxRangeParts and no
// more than the cores; EventRepository::setRangeSplit changes both for tests and benchmarks.
constexpr int defaultSplitDays = 60;
constexpr int maxRangeParts = 4;
std::atomic<int> splitDays{defaultSplitDays};
std::atomic<int> forcedParts{0};

enum WriteStatement {
    InsertEvent,
    UpdateEvent,
    SelectReminderTriggers,
    DeleteReminders,
    InsertReminder,
    DeleteAttendees,
    InsertAttendee,
    WriteStatementCount
};

using WriteStatements = StatementCache<WriteStatementCount>;

const QTimeZone *cachedZone(QHash<QString, QTimeZone> &zones, const QString &name)
{
    auto found = zones.constFind(name);
    if (found == zones.constEnd())
        found = zones.insert(name, QTimeZone(name.toUtf8()));
    return found->isValid() ? &*found : nullptr;
}

// One result row as the decoders read it, through Qt's query.
struct QueryRow
{
    const QSqlQuery &query;

    QString text(int column) const { return query.value(column).toString(); }
    QString repeatedText(int column) const { return text(column); }
    QString textSharing(int column, int, const QString &) const { return text(column); }
    int integer(int column) const { return query.value(column).toInt(); }
    QDateTime time(int column) const { return parseStoredTime(text(column)); }
};

// The same through the SQLite C API on the connection's own handle: no variants, no UTF-16
// copies made inside SQLite, and stored times read straight from the row's bytes. Texts decode
// as Qt's driver gives them: NULL as a null string, an empty text as an empty one.
// Texts that repeat over many rows of one read (calendar ids, zones, states) decode once and
// are then shared by every row that holds them.
class RepeatedTexts
{
public:
    QString text(int column, const char *bytes, int size)
    {
        // Kept per column: a column repeats few values, often the same one row after row.
        if (column < 0 || size_t(column) >= m_columns.size())
            return QString::fromUtf8(bytes, size);
        Known &known = m_columns[size_t(column)];
        const auto same = [bytes, size](const std::pair<QByteArray, QString> &entry) {
            return entry.first.size() == size && std::memcmp(entry.first.constData(), bytes, size_t(size)) == 0;
        };
        if (known.last < known.values.size() && same(known.values[known.last]))
            return known.values[known.last].second;
        for (size_t i = 0; i < known.values.size(); ++i) {
            if (same(known.values[i])) {
                known.last = i;
                return known.values[i].second;
            }
        }
        QString value = QString::fromUtf8(bytes, size);
        if (known.values.size() < maxKnown) {
            known.last = known.values.size();
            known.values.emplace_back(QByteArray(bytes, size), value);
        }
        return value;
    }

private:
    static constexpr size_t maxKnown = 32;
    struct Known
    {
        size_t last = 0;
        std::vector<std::pair<QByteArray, QString>> values;
    };
    std::array<Known, 32> m_columns;
};

struct StatementRow
{
    sqlite3_stmt *statement;
    RepeatedTexts *repeated = nullptr;

    QString text(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column)) : QString();
    }
    // The text of a column, shared with `same` (the text of column `sameColumn`) when the two
    // hold the same bytes.
    QString textSharing(int column, int sameColumn, const QString &same) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        if (!bytes)
            return QString();
        const int size = sqlite3_column_bytes(statement, column);
        const auto *sameBytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, sameColumn));
        if (sameBytes && sqlite3_column_bytes(statement, sameColumn) == size
            && std::memcmp(bytes, sameBytes, size_t(size)) == 0 && !same.isNull())
            return same;
        return QString::fromUtf8(bytes, size);
    }
    // A text of a column whose values repeat over the rows.
    QString repeatedText(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        if (!bytes)
            return QString();
        const int size = sqlite3_column_bytes(statement, column);
        return repeated ? repeated->text(column, bytes, size) : QString::fromUtf8(bytes, size);
    }
    int integer(int column) const { return sqlite3_column_int(statement, column); }
    QDateTime time(int column) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (!bytes || size == 0)
            return QDateTime();
        // The texts this program writes are ASCII and short: widened in place for the reader.
        char16_t wide[32];
        if (size > int(std::size(wide)))
            return parseStoredTime(text(column));
        for (int i = 0; i < size; ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return parseStoredTime(text(column));
            wide[i] = char16_t(static_cast<unsigned char>(bytes[i]));
        }
        return parseStoredTime(QStringView(wide, size));
    }
};

// `start` and `end`, when given, are the row's start and end times read already.
template<typename Row>
Event eventFromRow(const Row &row, QHash<QString, QTimeZone> &zones, const QDateTime *start = nullptr,
                   const QDateTime *end = nullptr)
{
    Event event;
    event.id = row.text(0);
    event.calendarId = row.repeatedText(1);
    event.uid = row.textSharing(2, 0, event.id);  // often the same
    event.providerEventId = row.text(3);
    event.etag = row.text(4);
    event.href = row.text(5);
    event.title = row.text(6);
    event.description = row.text(7);
    event.location = row.text(8);
    event.geoLocation = row.text(9);
    event.startTime = start ? *start : row.time(10);
    const QDateTime endTime = end ? *end : row.time(11);
    if (endTime.isValid() || !row.text(11).isEmpty())
        event.endTime = endTime;
    event.isAllDay = row.integer(12) != 0;
    event.timezone = row.repeatedText(13);
    event.recurrenceRule = row.text(14);
    event.recurrenceDates = row.text(15);
    event.exceptionDates = row.text(16);
    event.recurrenceId = row.text(17);
    event.masterEventUid = row.text(18);
    event.status = row.repeatedText(19);
    event.eventUrl = row.text(20);
    event.conferenceUrl = row.text(21);
    event.organizerEmail = row.text(22);
    event.organizerName = row.text(23);
    event.sequence = row.integer(24);
    event.rawIcalendar = row.text(25);
    event.color = row.repeatedText(26);
    event.created = row.time(27);
    event.lastModified = row.time(28);
    event.syncStatus = row.repeatedText(29);
    const QDateTime deletedAt = row.time(30);
    if (deletedAt.isValid() || !row.text(30).isEmpty())
        event.deletedAt = deletedAt;
    event.relatedToUid = row.text(31);

    // Times are shown in the zone the event was given in; the instant stays the same. An all-day
    // event keeps the time spec it was stored with, so it covers its stored dates in every zone.
    if (!event.isAllDay && !event.timezone.isEmpty() && event.timezone != QLatin1String("UTC")
        && event.startTime.isValid()) {
        if (const QTimeZone *zone = cachedZone(zones, event.timezone)) {
            event.startTime = event.startTime.toTimeZone(*zone);
            if (event.endTime && event.endTime->isValid())
                event.endTime = event.endTime->toTimeZone(*zone);
        }
    }
    return event;
}

// True when Qt's SQLite driver runs on the SQLite library this program links, so that its
// handles may be used here. A Qt built with a copy of SQLite of its own reports another source
// id; reads then go through Qt. Decided once, on the first connection asked.
bool driverSharesOurSqlite(const QSqlDatabase &connection)
{
    static std::once_flag decided;
    static bool shared = false;
    std::call_once(decided, [&connection] {
        QSqlQuery query(connection);
        shared = query.exec(QStringLiteral("SELECT sqlite_source_id()")) && query.next()
                 && query.value(0).toString() == QLatin1String(sqlite3_sourceid());
        if (!shared)
            qCInfo(lcStorage) << "EventRepository: Qt's SQLite is not the linked one; reading through Qt";
    });
    return shared;
}

// The SQLite handle under a Qt connection, or nullptr when the driver is not SQLite's or not
// on the linked library.
sqlite3 *sqliteHandle(const QSqlDatabase &connection)
{
    const QSqlDriver *driver = connection.driver();
    if (!driver || !connection.isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    sqlite3 *bare = *static_cast<sqlite3 *const *>(handle.constData());
    return bare && driverSharesOurSqlite(connection) ? bare : nullptr;
}

// A statement prepared on a bare handle, finalized with the object; values bind as Qt's
// SQLite driver binds them (a null string as NULL).
class Statement
{
public:
    Statement(sqlite3 *handle, const QString &sql)
        : m_handle(handle)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
            qCWarning(lcStorage) << "EventRepository: cannot prepare a read:" << sqlite3_errmsg(handle);
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_statement; }
    sqlite3_stmt *get() const { return m_statement; }

    // Binds from position 0; false for a value of a type it does not bind.
    bool bind(const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!bind(int(i), values.at(i)))
                return false;
        }
        return true;
    }

    bool bind(int index, const QVariant &value)
    {
        const int position = index + 1;
        if (!value.isValid() || value.isNull())
            return sqlite3_bind_null(m_statement, position) == SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::QString:
            return bindText(index, *static_cast<const QString *>(value.constData()));
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            return sqlite3_bind_int64(m_statement, position, value.toLongLong()) == SQLITE_OK;
        case QMetaType::Double:
            return sqlite3_bind_double(m_statement, position, value.toDouble()) == SQLITE_OK;
        default:
            return false;
        }
    }

    bool bindUtf8(int index, const QByteArray &bytes)
    {
        return sqlite3_bind_text(m_statement, index + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)
               == SQLITE_OK;
    }

    bool bindText(int index, const QString &text)
    {
        if (text.isNull())
            return sqlite3_bind_null(m_statement, index + 1) == SQLITE_OK;
        const QByteArray bytes = text.toUtf8();
        return sqlite3_bind_text(m_statement, index + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT)
               == SQLITE_OK;
    }

    // SQLITE_ROW while rows come, SQLITE_DONE at the end; anything else is logged.
    int step()
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            qCWarning(lcStorage) << "EventRepository: a read failed:" << sqlite3_errmsg(m_handle);
        return result;
    }

    void reset()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }

private:
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
};

// Binds the columns of the column list from position 0, leaving out `id` and `created` for an
// update; returns the next free position.
int bindEventColumns(QSqlQuery &query, const Event &event, bool isInsert)
{
    int i = 0;
    if (isInsert)
        query.bindValue(i++, event.id);
    query.bindValue(i++, event.calendarId);
    query.bindValue(i++, event.uid);
    query.bindValue(i++, event.providerEventId);
    query.bindValue(i++, event.etag);
    query.bindValue(i++, event.href);
    query.bindValue(i++, notNullText(event.title));
    query.bindValue(i++, event.description);
    query.bindValue(i++, event.location);
    query.bindValue(i++, event.geoLocation);
    query.bindValue(i++, storedTimeText(event.startTime));
    query.bindValue(i++, storedTimeValue(event.endTime));
    query.bindValue(i++, event.isAllDay ? 1 : 0);
    query.bindValue(i++, event.timezone);
    query.bindValue(i++, event.recurrenceRule);
    query.bindValue(i++, event.recurrenceDates);
    query.bindValue(i++, event.exceptionDates);
    query.bindValue(i++, event.recurrenceId);
    query.bindValue(i++, event.masterEventUid);
    query.bindValue(i++, event.status);
    query.bindValue(i++, event.eventUrl);
    query.bindValue(i++, event.conferenceUrl);
    query.bindValue(i++, event.organizerEmail);
    query.bindValue(i++, event.organizerName);
    query.bindValue(i++, event.sequence);
    query.bindValue(i++, notNullText(event.rawIcalendar));
    query.bindValue(i++, event.color);
    if (isInsert) {
        query.bindValue(i++, storedTimeOrNow(event.created));
        query.bindValue(i++, storedTimeOrNow(event.lastModified));
    } else {
        query.bindValue(i++, storedTimeText(QDateTime::currentDateTimeUtc()));
    }
    const QString fallbackStatus = isInsert ? QStringLiteral("synced") : QStringLiteral("pending");
    query.bindValue(i++, event.syncStatus.isEmpty() ? fallbackStatus : event.syncStatus);
    query.bindValue(i++, storedTimeValue(event.deletedAt));
    query.bindValue(i++, event.relatedToUid);
    return i;
}

QString insertEventSql()
{
    return QStringLiteral("INSERT INTO events (%1) VALUES (%2)").arg(eventColumns, placeholders(32, u", "));
}

QString updateEventSql()
{
    return SqlStatements::updateStatement(QStringLiteral("events"), eventColumns);
}

// The trigger of a series' reminder: that of its first occurrence still ahead of `now`, or of the
// one after it when that occurrence's reminder time has passed and the stored trigger already
// moved beyond it (it was announced). Invalid when no occurrence lies ahead within ten years.
QDateTime seriesTrigger(const Event &event, int minutesBefore, const QDateTime &stored, const QDateTime &now)
{
    // A series that has not begun: its first start, unless that was announced already.
    const QDateTime firstTrigger = event.startTime.addSecs(-60LL * minutesBefore);
    const bool firstAnnounced = firstTrigger <= now && stored.isValid() && stored > firstTrigger;
    if (event.startTime > now && !firstAnnounced)
        return firstTrigger;
    for (const qint64 days : {31, 366, 3660}) {
        for (const Event &occurrence : expandRecurringEvent(event, now, now.addDays(days))) {
            if (occurrence.startTime <= now)
                continue;
            const QDateTime trigger = occurrence.startTime.addSecs(-60LL * minutesBefore);
            if (trigger <= now && stored.isValid() && stored > trigger)
                continue;
            return trigger;
        }
    }
    return QDateTime();
}

// Replaces the event's reminder rows. The trigger time is always derived from the event's
// start, so a moved event reminds at its new time; a series' trigger stays at its next
// occurrence still ahead, so an edit never brings back one already announced or begun. A
// reminder whose trigger moves into the future loses its acknowledgement.
bool writeReminderRows(WriteStatements &statements, const Event &event, bool replacing)
{
    QHash<QString, QDateTime> storedTriggers;
    const bool anyAcknowledged = std::any_of(event.reminders.cbegin(), event.reminders.cend(),
                                             [](const Reminder &r) { return r.acknowledged; });
    const bool isSeries = !event.recurrenceRule.isEmpty() && event.startTime.isValid();
    if (replacing && (anyAcknowledged || isSeries)) {
        QSqlQuery *query = statements.prepared(
            SelectReminderTriggers, QStringLiteral("SELECT id, trigger_time FROM reminders WHERE event_id = ?"));
        if (query) {
            query->bindValue(0, event.id);
            if (query->exec()) {
                while (query->next())
                    storedTriggers.insert(query->value(0).toString(), parseStoredTime(query->value(1).toString()));
            }
            query->finish();
        }
    }

    QSqlError error;
    if (!statements.exec(DeleteReminders, QStringLiteral("DELETE FROM reminders WHERE event_id = ?"), {event.id}, &error)) {
        qCWarning(lcStorage) << "writeReminderRows delete failed:" << error.text();
        return false;
    }
    if (event.reminders.isEmpty())
        return true;

    QSqlQuery *insert = statements.prepared(
        InsertReminder,
        QStringLiteral("INSERT INTO reminders (id, event_id, minutes_before, action, acknowledged, trigger_time) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        &error);
    if (!insert) {
        qCWarning(lcStorage) << "writeReminderRows insert failed:" << error.text();
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Reminder &reminder : event.reminders) {
        const QString id = reminder.id.isEmpty() ? newRowId() : reminder.id;
        QDateTime trigger = event.startTime.isValid() ? event.startTime.addSecs(-60LL * reminder.minutesBefore)
                                                      : reminder.triggerTime.value_or(QDateTime());
        if (isSeries)
            trigger = seriesTrigger(event, reminder.minutesBefore, storedTriggers.value(id), now);
        bool acknowledged = reminder.acknowledged;
        if (acknowledged && trigger.isValid() && trigger > now) {
            const auto stored = storedTriggers.constFind(id);
            const QDateTime before = stored != storedTriggers.constEnd() ? *stored
                                                                         : reminder.triggerTime.value_or(QDateTime());
            // Stored times keep whole seconds.
            if (!before.isValid() || before.toSecsSinceEpoch() != trigger.toSecsSinceEpoch())
                acknowledged = false;
        }
        insert->bindValue(0, id);
        insert->bindValue(1, event.id);
        insert->bindValue(2, reminder.minutesBefore);
        insert->bindValue(3, reminder.action.isEmpty() ? QStringLiteral("display") : reminder.action);
        insert->bindValue(4, acknowledged ? 1 : 0);
        insert->bindValue(5, trigger.isValid() ? QVariant(storedTimeText(trigger))
                                               : QVariant(QMetaType::fromType<QString>()));
        if (!insert->exec()) {
            qCWarning(lcStorage) << "writeReminderRows insert failed:" << insert->lastError().text();
            return false;
        }
    }
    return true;
}

bool writeAttendeeRows(WriteStatements &statements, const Event &event)
{
    QSqlError error;
    if (!statements.exec(DeleteAttendees, QStringLiteral("DELETE FROM attendees WHERE event_id = ?"), {event.id}, &error)) {
        qCWarning(lcStorage) << "writeAttendeeRows delete failed:" << error.text();
        return false;
    }
    if (event.attendees.isEmpty())
        return true;

    QSqlQuery *insert = statements.prepared(
        InsertAttendee,
        QStringLiteral("INSERT INTO attendees (id, event_id, email, name, role, status, type, rsvp) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        &error);
    if (!insert) {
        qCWarning(lcStorage) << "writeAttendeeRows insert failed:" << error.text();
        return false;
    }
    for (const Attendee &attendee : event.attendees) {
        insert->bindValue(0, attendee.id.isEmpty() ? newRowId() : attendee.id);
        insert->bindValue(1, event.id);
        insert->bindValue(2, attendee.email);
        insert->bindValue(3, attendee.name);
        insert->bindValue(4, attendee.role.isEmpty() ? QStringLiteral("required") : attendee.role);
        insert->bindValue(5, attendee.status.isEmpty() ? QStringLiteral("needs-action") : attendee.status);
        insert->bindValue(6, attendee.type);
        insert->bindValue(7, attendee.rsvp ? 1 : 0);
        if (!insert->exec()) {
            qCWarning(lcStorage) << "writeAttendeeRows insert failed:" << insert->lastError().text();
            return false;
        }
    }
    return true;
}

const QString reminderColumns = QStringLiteral("id, event_id, minutes_before, action, acknowledged, trigger_time");
const QString attendeeColumns = QStringLiteral("id, event_id, email, name, role, status, type, rsvp");

// A column list with each column of the table named "child".
QString qualifiedColumns(const QString &columns)
{
    QStringList qualified;
    for (const QString &column : columns.split(QStringLiteral(", ")))
        qualified.append(QStringLiteral("child.") + column);
    return qualified.join(QStringLiteral(", "));
}

template<typename Row>
Reminder reminderFromRow(const Row &row, const QString &eventId)
{
    Reminder reminder;
    reminder.id = row.text(0);
    reminder.eventId = eventId;
    reminder.minutesBefore = row.integer(2);
    reminder.action = row.repeatedText(3);
    reminder.acknowledged = row.integer(4) != 0;
    const QDateTime trigger = row.time(5);
    if (trigger.isValid() || !row.text(5).isEmpty())
        reminder.triggerTime = trigger;
    return reminder;
}

template<typename Row>
Attendee attendeeFromRow(const Row &row, const QString &eventId)
{
    Attendee attendee;
    attendee.id = row.text(0);
    attendee.eventId = eventId;
    attendee.email = row.text(2);
    attendee.name = row.text(3);
    attendee.role = row.repeatedText(4);
    attendee.status = row.repeatedText(5);
    attendee.type = row.repeatedText(6);
    attendee.rsvp = row.integer(7) != 0;
    return attendee;
}

QString childRowsSql(bool reminders, qsizetype count)
{
    const QString in = placeholders(count, u",");
    return reminders ? QStringLiteral("SELECT %1 FROM reminders WHERE event_id IN (%2) ORDER BY minutes_before ASC")
                           .arg(reminderColumns, in)
                     : QStringLiteral("SELECT %1 FROM attendees WHERE event_id IN (%2) ORDER BY name, email")
                           .arg(attendeeColumns, in);
}

// Appends UTF-8 `text` to `json` as the inside of a JSON string.
void appendJsonText(QByteArray &json, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json.append('\\');
            json.append(c);
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]};
            json.append(escaped, sizeof escaped);
        } else {
            json.append(c);
        }
    }
}

// One value of an ORDER BY key as SQLite compares it: by storage class (NULL, number, text,
// blob), numbers by value, texts and blobs by their bytes (the BINARY collation).
struct SortValue
{
    int storageClass = 0;
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0;
    size_t offset = 0;  // text or blob bytes in the group's buffer
    size_t size = 0;
};

SortValue sortValue(sqlite3_stmt *statement, int column, std::string &bytes)
{
    SortValue value;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        value.storageClass = 1;
        value.isInteger = true;
        value.integer = sqlite3_column_int64(statement, column);
        value.real = double(value.integer);
        break;
    case SQLITE_FLOAT:
        value.storageClass = 1;
        value.real = sqlite3_column_double(statement, column);
        break;
    default: {
        const bool isText = sqlite3_column_type(statement, column) == SQLITE_TEXT;  // else a blob
        value.storageClass = isText ? 2 : 3;
        const void *data = isText ? static_cast<const void *>(sqlite3_column_text(statement, column))
                                  : sqlite3_column_blob(statement, column);
        value.offset = bytes.size();
        value.size = size_t(sqlite3_column_bytes(statement, column));
        if (data)
            bytes.append(static_cast<const char *>(data), value.size);
        else
            value.size = 0;
        break;
    }
    }
    return value;
}

int compareSortValues(const SortValue &a, const SortValue &b, const std::string &bytes)
{
    if (a.storageClass != b.storageClass)
        return a.storageClass < b.storageClass ? -1 : 1;
    switch (a.storageClass) {
    case 0:
        return 0;
    case 1:
        if (a.isInteger && b.isInteger)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        return a.real < b.real ? -1 : (a.real > b.real ? 1 : 0);
    default: {
        const int common = a.size && b.size ? std::memcmp(bytes.data() + a.offset, bytes.data() + b.offset,
                                                          std::min(a.size, b.size))
                                            : 0;
        if (common != 0)
            return common;
        return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
    }
    }
}

// The ids of a child-row read as listed, each once, with the event (its last in the list) that
// takes its rows.
struct ListedIds
{
    std::vector<std::pair<std::string_view, qsizetype>> ids;

    // The event of an id, -1 for none. Rows come in the list's order, so the search goes on from
    // where the last one ended; only if that order did not hold are the ids looked up by key.
    qsizetype find(std::string_view id, size_t &cursor) const
    {
        for (; cursor < ids.size(); ++cursor) {
            if (ids[cursor].first == id)
                return ids[cursor].second;
        }
        if (byId.empty()) {
            for (const auto &entry : ids)
                byId.emplace(entry.first, entry.second);
        }
        const auto found = byId.find(id);
        return found == byId.end() ? -1 : found->second;
    }

private:
    mutable std::unordered_map<std::string_view, qsizetype> byId;
};

// Reads the child rows of one statement (the event id in column 1) into their events. Each
// event's rows arrive together in storage order and are put in the order of the key columns
// (stable, as SQLite's sort keeps that order for equal keys); sorting the few rows of each event
// here spares SQLite a sort of all of them.
template<typename Child, typename Decode>
bool readChildRows(Statement &statement, QList<Event> &events, const ListedIds &listed,
                   std::initializer_list<int> keyColumns, Decode decode, QList<Child> Event::*children)
{
    struct Entry
    {
        Child child;
        std::array<SortValue, 2> key;
    };
    std::vector<Entry> group;
    std::string keyBytes;
    std::string currentId;
    qsizetype current = -1;
    size_t cursor = 0;
    const auto flush = [&] {
        if (current >= 0 && !group.empty()) {
            std::stable_sort(group.begin(), group.end(), [&](const Entry &a, const Entry &b) {
                for (size_t i = 0; i < keyColumns.size(); ++i) {
                    const int order = compareSortValues(a.key[i], b.key[i], keyBytes);
                    if (order != 0)
                        return order < 0;
                }
                return false;
            });
            QList<Child> &list = events[current].*children;
            for (Entry &entry : group)
                list.append(std::move(entry.child));
        }
        group.clear();
        keyBytes.clear();
    };
    RepeatedTexts repeated;
    int step;
    bool started = false;
    while ((step = statement.step()) == SQLITE_ROW) {
        sqlite3_stmt *row = statement.get();
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(row, 1));
        if (!bytes)
            continue;
        const std::string_view id(bytes, size_t(sqlite3_column_bytes(row, 1)));
        if (!started || id != currentId) {
            flush();
            started = true;
            currentId.assign(id);
            current = listed.find(id, cursor);
        }
        if (current < 0)
            continue;
        Entry entry{decode(StatementRow{row, &repeated}, events.at(current).id), {}};
        size_t i = 0;
        for (const int column : keyColumns)
            entry.key[i++] = sortValue(row, column, keyBytes);
        group.push_back(std::move(entry));
    }
    flush();
    return step == SQLITE_DONE;
}

// loadChildRows through the bare handle: the ids go in as one JSON array, so each table takes
// one short statement whatever the number of events, looked up id by id in the list's order.
// Child rows find their event by the bytes of its id, without decoding them.
bool loadChildRowsDirect(sqlite3 *handle, QList<Event> &events)
{
    std::vector<QByteArray> utf8Ids;
    utf8Ids.reserve(size_t(events.size()));
    for (const Event &event : std::as_const(events))
        utf8Ids.push_back(event.id.toUtf8());
    ListedIds listed;
    listed.ids.reserve(utf8Ids.size());
    for (size_t i = 0; i < utf8Ids.size(); ++i)
        listed.ids.emplace_back(std::string_view(utf8Ids[i].constData(), size_t(utf8Ids[i].size())), qsizetype(i));
    // Looked up in id order, the child rows are met in the order of their event_id index, page
    // after page, instead of all over it. An id listed twice is looked up once, and its rows go
    // to its last event (the sort is stable, so that is the last of its run).
    std::stable_sort(listed.ids.begin(), listed.ids.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    auto kept = listed.ids.begin();
    for (auto run = listed.ids.begin(); run != listed.ids.end();) {
        const auto runEnd =
            std::find_if(run, listed.ids.end(), [&run](const auto &entry) { return entry.first != run->first; });
        *kept++ = *(runEnd - 1);
        run = runEnd;
    }
    listed.ids.erase(kept, listed.ids.end());
    QByteArray idList("[");
    for (const auto &entry : listed.ids) {
        if (idList.size() > 1)
            idList.append(',');
        idList.append('"');
        appendJsonText(idList, entry.first);
        idList.append('"');
    }
    idList.append(']');

    const QString sql = QStringLiteral(
        "SELECT %1 FROM json_each(?) AS listed CROSS JOIN %2 AS child ON child.event_id = listed.value");
    Statement reminders(handle, sql.arg(qualifiedColumns(reminderColumns), QStringLiteral("reminders")));
    Statement attendees(handle, sql.arg(qualifiedColumns(attendeeColumns), QStringLiteral("attendees")));
    if (!reminders.isValid() || !attendees.isValid() || !reminders.bindUtf8(0, idList)
        || !attendees.bindUtf8(0, idList))
        return false;
    // The orders of childRowsSql: reminders by minutes_before, attendees by name, then email.
    return readChildRows<Reminder>(reminders, events, listed, {2},
                                   [](const StatementRow &row, const QString &eventId) {
                                       return reminderFromRow(row, eventId);
                                   },
                                   &Event::reminders)
           && readChildRows<Attendee>(attendees, events, listed, {3, 2},
                                      [](const StatementRow &row, const QString &eventId) {
                                          return attendeeFromRow(row, eventId);
                                      },
                                      &Event::attendees);
}

// Loads the reminder and attendee rows of every event of the list, in chunks that stay under
// SQLite's variable limit. False when a query fails: the caller then has no complete records.
bool loadChildRows(const QSqlDatabase &connection, QList<Event> &events)
{
    if (events.isEmpty())
        return true;
    if (sqlite3 *handle = sqliteHandle(connection))
        return loadChildRowsDirect(handle, events);
    QHash<QString, qsizetype> indexOf;
    indexOf.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        indexOf.insert(events.at(i).id, i);

    QSqlQuery reminders(connection);
    QSqlQuery attendees(connection);
    reminders.setForwardOnly(true);
    attendees.setForwardOnly(true);
    qsizetype preparedCount = 0;
    for (qsizetype first = 0; first < events.size(); first += childChunkSize) {
        const qsizetype count = std::min(childChunkSize, events.size() - first);
        if (count != preparedCount) {
            if (!reminders.prepare(childRowsSql(true, count)) || !attendees.prepare(childRowsSql(false, count)))
                return false;
            preparedCount = count;
        }
        for (qsizetype i = 0; i < count; ++i) {
            reminders.bindValue(int(i), events.at(first + i).id);
            attendees.bindValue(int(i), events.at(first + i).id);
        }
        if (!reminders.exec())
            return false;
        while (reminders.next()) {
            const auto owner = indexOf.constFind(reminders.value(1).toString());
            if (owner != indexOf.constEnd())
                events[*owner].reminders.append(reminderFromRow(QueryRow{reminders}, owner.key()));
        }
        if (!attendees.exec())
            return false;
        while (attendees.next()) {
            const auto owner = indexOf.constFind(attendees.value(1).toString());
            if (owner != indexOf.constEnd())
                events[*owner].attendees.append(attendeeFromRow(QueryRow{attendees}, owner.key()));
        }
    }
    return true;
}

// Which rows of a read are kept: those that overlap [fromMs, toMs) by instant, or every row.
struct RowClip
{
    qint64 fromMs = std::numeric_limits<qint64>::min();
    qint64 toMs = std::numeric_limits<qint64>::max();

    bool isClipping() const
    {
        return fromMs != std::numeric_limits<qint64>::min() || toMs != std::numeric_limits<qint64>::max();
    }
    // A row overlaps when it has a start before toMs and either no readable end or one after fromMs.
    bool keeps(const QDateTime &start, const QDateTime &end) const
    {
        if (!start.isValid() || start.toMSecsSinceEpoch() >= toMs)
            return false;
        return !end.isValid() || end.toMSecsSinceEpoch() > fromMs;
    }
};

enum class DirectRead { Done, Failed, NeedsQt };

// Appends the rows of `sql` that `clip` keeps to `result`, through a bare handle; NeedsQt for a
// value only Qt binds. `zones` caches the time zones of the rows' decoding.
DirectRead readRowsDirect(sqlite3 *handle, const QString &sql, const QVariantList &values, const RowClip &clip,
                          QHash<QString, QTimeZone> &zones, QList<Event> &result)
{
    Statement statement(handle, sql);
    if (!statement.isValid())
        return DirectRead::Failed;
    if (!statement.bind(values))
        return DirectRead::NeedsQt;
    const bool clipping = clip.isClipping();
    RepeatedTexts repeated;
    int step;
    while ((step = statement.step()) == SQLITE_ROW) {
        const StatementRow row{statement.get(), &repeated};
        if (!clipping) {
            result.append(eventFromRow(row, zones));
            continue;
        }
        // Rows the range does not keep are dropped before the whole record is decoded.
        const QDateTime start = row.time(10);
        const QDateTime end = row.time(11);
        if (clip.keeps(start, end))
            result.append(eventFromRow(row, zones, &start, &end));
    }
    return step == SQLITE_DONE ? DirectRead::Done : DirectRead::Failed;
}

// The first column of a one-row query of integers, or nullopt.
std::optional<qint64> integerOf(sqlite3 *handle, const QString &sql, const QVariantList &values = {})
{
    Statement statement(handle, sql);
    if (!statement.isValid() || !statement.bind(values) || statement.step() != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(statement.get(), 0);
}

const QString countStartsSql = QStringLiteral("SELECT COUNT(*) FROM events WHERE start_time >= ? AND start_time < ?");

// One part of a split range scan, on a connection of its own: its rows (the list sized by a
// count of their index entries when `counted`) with their child rows when asked.
bool readRangePart(sqlite3 *handle, const QString &sql, const QVariantList &values, const RowClip &clip, bool counted,
                   bool withChildRows, QHash<QString, QTimeZone> &zones, QList<Event> &rows)
{
    if (counted)
        rows.reserve(integerOf(handle, countStartsSql, {values.at(0), values.at(1)}).value_or(0));
    if (readRowsDirect(handle, sql, values, clip, zones, rows) != DirectRead::Done)
        return false;
    return !withChildRows || rows.isEmpty() || loadChildRowsDirect(handle, rows);
}

// The texts that split [low, high) (bounds of stored start texts, "yyyy-MM-ddTHH:mm:ss" in UTC)
// into `parts` consecutive ranges of about equal time, each split on a whole hour: low, the
// split points, high. Fewer parts when the range is too short; just {low, high} when the bounds
// are not plain times.
QStringList splitStartBounds(const QString &low, const QString &high, int parts)
{
    const auto utcSeconds = [](const QString &text) -> std::optional<qint64> {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(text.mid(11), Qt::ISODate);
        if (text.size() != 19 || !date.isValid() || !time.isValid())
            return std::nullopt;
        return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    };
    const std::optional<qint64> lowSeconds = utcSeconds(low);
    const std::optional<qint64> highSeconds = utcSeconds(high);
    if (!lowSeconds || !highSeconds)
        return {low, high};
    const qint64 span = *highSeconds - *lowSeconds;
    QStringList bounds{low};
    for (int i = 1; i < parts; ++i) {
        qint64 seconds = *lowSeconds + span * i / parts;
        seconds -= seconds % 3600;
        const QString split = storedTimeBound(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), 0);
        if (split > bounds.last() && split < high)
            bounds.append(split);
    }
    bounds.append(high);
    return bounds;
}

// The same for the events of the list from `first` on.
bool loadChildRows(const QSqlDatabase &connection, QList<Event> &events, qsizetype first)
{
    if (first == 0)
        return loadChildRows(connection, events);
    if (first >= events.size())
        return true;
    QList<Event> tail(std::make_move_iterator(events.begin() + first), std::make_move_iterator(events.end()));
    const bool loaded = loadChildRows(connection, tail);
    std::move(tail.begin(), tail.end(), events.begin() + first);
    return loaded;
}

} // namespace

struct EventRepository::Writes : AtomicWrites<WriteStatements>
{
    using AtomicWrites::AtomicWrites;
};

// What bounds a range scan over starts: the longest duration of a stored event with an end and
// no rule, and apart from it the events longer than longEventSeconds. Shared by the repositories
// of every connection to one file (a worker thread's writes widen the GUI thread's scans) and
// kept current by their writes; a change made with plain SQL makes it read the file again.
struct EventRepository::RangeBounds
{
    struct LongEvent
    {
        QString calendarId;
        qint64 startMs = 0;
        qint64 endMs = 0;
    };

    std::mutex mutex;
    bool loaded = false;
    qint64 longestMs = 0;  // of the events not kept apart
    QHash<QString, LongEvent> longEvents;
    // Every row a range scan cannot bound (recurring masters, events without a readable end), by
    // id with its calendar id; it may also name rows that have since become bounded or deleted,
    // which the read of these rows leaves out. Lets that read look rows up by key instead of
    // scanning the table.
    QHash<QString, QString> unboundedIds;
    // Writes counted per calendar as they happen, before their coalesced notice; changes of
    // calendars not known count for all.
    QHash<QString, quint64> changes;
    quint64 changesAnywhere = 0;

    static std::shared_ptr<RangeBounds> forFile(const QString &path)
    {
        if (path.isEmpty() || path == u":memory:")
            return std::make_shared<RangeBounds>();
        static std::mutex registryMutex;
        static std::map<QString, std::weak_ptr<RangeBounds>> registry;
        const std::lock_guard lock(registryMutex);
        std::weak_ptr<RangeBounds> &entry = registry[path];
        std::shared_ptr<RangeBounds> bounds = entry.lock();
        if (!bounds) {
            bounds = std::make_shared<RangeBounds>();
            entry = bounds;
        }
        return bounds;
    }
};

EventRepository::EventRepository(Database *database, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_writes(std::make_unique<Writes>(database, this, [this](const QSet<QString> &calendarIds, ChangeOrigin origin) {
        emit eventsChanged(calendarIds, origin);
    }))
    , m_bounds(RangeBounds::forFile(database ? database->connection().databaseName() : QString()))
{
}

EventRepository::~EventRepository() = default;

void EventRepository::setRangeSplit(int minimumDays, int parts)
{
    splitDays = parts > 0 ? std::max(minimumDays, 0) : defaultSplitDays;
    forcedParts = std::max(parts, 0);
}

QList<Event> EventRepository::events(const QString &sql, const QVariantList &values, bool withChildRows)
{
    return events(sql, values, withChildRows, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

QList<Event> EventRepository::events(const QString &sql, const QVariantList &values, bool withChildRows, qint64 fromMs,
                                     qint64 toMs, qsizetype expectedRows)
{
    const RowClip clip{fromMs, toMs};
    QList<Event> result;
    // Records are large and move on every growth of the list.
    result.reserve(expectedRows);
    sqlite3 *handle = sqliteHandle(m_database->connection());
    const DirectRead read = handle ? readRowsDirect(handle, sql, values, clip, m_zones, result) : DirectRead::NeedsQt;
    if (read == DirectRead::Failed)
        return {};
    if (read == DirectRead::NeedsQt) {
        result.clear();
        QSqlQuery query(m_database->connection());
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return {};
        bindValues(query, values);
        if (!query.exec())
            return {};
        const bool clipping = clip.isClipping();
        while (query.next()) {
            Event event = eventFromRow(QueryRow{query}, m_zones);
            if (!clipping || clip.keeps(event.startTime, event.endTime.value_or(QDateTime())))
                result.append(std::move(event));
        }
        query.finish();
    }
    if (withChildRows && !loadChildRows(m_database->connection(), result))
        return {};
    return result;
}

std::optional<Event> EventRepository::firstEvent(const QString &sql, const QVariantList &values, bool withChildRows)
{
    QList<Event> found = events(sql, values, false);
    if (found.isEmpty())
        return std::nullopt;
    found.resize(1);
    if (withChildRows && !loadChildRows(m_database->connection(), found))
        return std::nullopt;
    return found.first();
}

QList<Event> EventRepository::getRelatedTo(const QString &uid)
{
    if (uid.isEmpty())
        return {};
    return events(QStringLiteral("SELECT %1 FROM events WHERE related_to_uid = ? AND deleted_at IS NULL "
                                 "ORDER BY start_time ASC")
                      .arg(eventColumns),
                  {uid}, false);
}

QList<Event> EventRepository::getForCalendar(const QString &calendarId)
{
    return events(QStringLiteral("SELECT %1 FROM events WHERE calendar_id = ? AND deleted_at IS NULL ORDER BY start_time")
                      .arg(eventColumns),
                  {calendarId}, true);
}

QList<Event> EventRepository::getForCalendarIncludingDeleted(const QString &calendarId)
{
    return events(QStringLiteral("SELECT %1 FROM events WHERE calendar_id = ? ORDER BY start_time").arg(eventColumns),
                  {calendarId}, true);
}

std::optional<Event> EventRepository::getById(const QString &id)
{
    return firstEvent(QStringLiteral("SELECT %1 FROM events WHERE id = ?").arg(eventColumns), {id}, true);
}

std::optional<Event> EventRepository::getByUid(const QString &uid, const QString &calendarId)
{
    return firstEvent(QStringLiteral("SELECT %1 FROM events WHERE uid = ? AND calendar_id = ?").arg(eventColumns),
                      {uid, calendarId}, false);
}

std::optional<Event> EventRepository::getByUidAndRecurrenceId(const QString &uid, const QString &calendarId,
                                                              const QString &recurrenceId)
{
    return firstEvent(QStringLiteral("SELECT %1 FROM events WHERE uid = ? AND calendar_id = ? "
                                     "AND COALESCE(recurrence_id, '') = COALESCE(?, '')")
                          .arg(eventColumns),
                      {uid, calendarId, recurrenceId}, false);
}

QList<EventRepository::SyncRow> EventRepository::getSyncRows(const QString &calendarId)
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, uid, recurrence_id, href, etag, sync_status, deleted_at IS NOT NULL "
                                 "FROM events WHERE calendar_id = ?"));
    query.bindValue(0, calendarId);
    QList<SyncRow> rows;
    if (!query.exec()) {
        qWarning() << "EventRepository::getSyncRows failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        SyncRow row;
        row.id = query.value(0).toString();
        row.uid = query.value(1).toString();
        row.recurrenceId = query.value(2).toString();
        row.href = query.value(3).toString();
        row.etag = query.value(4).toString();
        row.syncStatus = query.value(5).toString();
        row.isDeleted = query.value(6).toInt() != 0;
        rows.append(row);
    }
    return rows;
}

QList<EventRepository::ProviderRow> EventRepository::getProviderRows(const QString &calendarId)
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, uid, provider_event_id, recurrence_id, sync_status, start_time, "
                                 "COALESCE(recurrence_rule, '') <> '', deleted_at IS NOT NULL "
                                 "FROM events WHERE calendar_id = ?"));
    query.bindValue(0, calendarId);
    QList<ProviderRow> rows;
    if (!query.exec()) {
        qWarning() << "EventRepository::getProviderRows failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        ProviderRow row;
        row.id = query.value(0).toString();
        row.uid = query.value(1).toString();
        row.providerEventId = query.value(2).toString();
        row.recurrenceId = query.value(3).toString();
        row.syncStatus = query.value(4).toString();
        row.startTime = parseStoredTime(query.value(5).toString());
        row.isSeriesMaster = query.value(6).toInt() != 0;
        row.isDeleted = query.value(7).toInt() != 0;
        rows.append(row);
    }
    return rows;
}

QList<EventRepository::ImportTarget> EventRepository::getImportTargets(const QString &calendarId,
                                                                       const QStringList &uids)
{
    QList<ImportTarget> targets;
    if (uids.isEmpty())
        return targets;
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    // "+calendar_id": looked up by uid, not by walking every row of the calendar.
    query.prepare(QStringLiteral("SELECT id, uid, recurrence_id, provider_event_id, etag, href, created "
                                 "FROM events WHERE +calendar_id = ? AND uid IN (%1)")
                      .arg(placeholders(uids.size(), u",")));
    query.bindValue(0, calendarId);
    for (qsizetype i = 0; i < uids.size(); ++i)
        query.bindValue(int(i + 1), uids.at(i));
    if (!query.exec()) {
        qWarning() << "EventRepository::getImportTargets failed:" << query.lastError().text();
        return targets;
    }
    while (query.next()) {
        ImportTarget target;
        target.id = query.value(0).toString();
        target.uid = query.value(1).toString();
        target.recurrenceId = query.value(2).toString();
        target.providerEventId = query.value(3).toString();
        target.etag = query.value(4).toString();
        target.href = query.value(5).toString();
        target.created = parseStoredTime(query.value(6).toString());
        targets.append(target);
    }
    return targets;
}

QList<EventRepository::StoredCopy> EventRepository::getStoredCopies(const QString &calendarId)
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, uid, recurrence_id, raw_icalendar, sync_status, deleted_at IS NOT NULL "
                                 "FROM events WHERE calendar_id = ?"));
    query.bindValue(0, calendarId);
    QList<StoredCopy> copies;
    if (!query.exec()) {
        qWarning() << "EventRepository::getStoredCopies failed:" << query.lastError().text();
        return copies;
    }
    while (query.next()) {
        StoredCopy copy;
        copy.id = query.value(0).toString();
        copy.uid = query.value(1).toString();
        copy.recurrenceId = query.value(2).toString();
        copy.rawIcalendar = query.value(3).toString();
        copy.syncStatus = query.value(4).toString();
        copy.isDeleted = query.value(5).toInt() != 0;
        copies.append(copy);
    }
    return copies;
}

QList<Event> EventRepository::getInRange(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds)
{
    if (!from.isValid() || !to.isValid())
        return {};
    QList<Event> result = boundedRows(from, to, calendarIds, Columns::All, false);
    const qint64 toMs = to.toMSecsSinceEpoch();
    QList<Event> open = unboundedRows(calendarIds, Columns::All);
    open.removeIf([toMs](const Event &event) {
        return !event.startTime.isValid() || event.startTime.toMSecsSinceEpoch() >= toMs;
    });
    if (!open.isEmpty()) {
        result.append(open);
        std::stable_sort(result.begin(), result.end(), [](const Event &a, const Event &b) {
            return a.startTime.toMSecsSinceEpoch() < b.startTime.toMSecsSinceEpoch();
        });
    }
    if (!loadChildRows(m_database->connection(), result))
        return {};
    return result;
}

QList<Event> EventRepository::getBoundedInRange(const QDateTime &from, const QDateTime &to,
                                                const QStringList &calendarIds, bool withDescription,
                                                ChildRows childRows)
{
    if (!from.isValid() || !to.isValid())
        return {};
    return boundedRows(from, to, calendarIds, withDescription ? Columns::PaintingWithDescription : Columns::Painting,
                       childRows == ChildRows::Included);
}

QList<Event> EventRepository::getUnbounded(const QStringList &calendarIds, bool withDescription)
{
    QList<Event> result = unboundedRows(calendarIds, withDescription ? Columns::PaintingWithDescription : Columns::Painting);
    if (!loadChildRows(m_database->connection(), result))
        return {};
    return result;
}

bool EventRepository::loadRangeBounds()
{
    // Called with the bounds' mutex held.
    if (m_bounds->loaded)
        return true;
    const double longDays = double(longEventSeconds) / 86400.0;
    // One pass over the table in storage order: cheaper than any index, which would look every
    // row up again in the table. Each stored time is read as a day number once per row: the
    // innermost query works them out, and its LIMIT (which keeps none out) keeps SQLite from
    // merging it into the queries above, which would work them out again for every use.
    QString condition = boundedCondition;
    condition.replace(QLatin1String("julianday(start_time)"), QLatin1String("start_day"))
        .replace(QLatin1String("julianday(end_time)"), QLatin1String("end_day"));
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT MAX(d) FILTER (WHERE b AND d <= ?), json_group_array(id) FILTER (WHERE b AND d > ?), "
                                      "json_group_array(json_array(id, calendar_id)) FILTER (WHERE NOT b AND deleted_at IS NULL) "
                                      "FROM (SELECT id, calendar_id, deleted_at, (%1) AS b, end_day - start_day AS d "
                                      "FROM (SELECT id, calendar_id, deleted_at, recurrence_rule, end_time, "
                                      "julianday(start_time) AS start_day, julianday(end_time) AS end_day "
                                      "FROM events NOT INDEXED LIMIT -1))")
                           .arg(condition)))
        return false;
    query.bindValue(0, longDays);
    query.bindValue(1, longDays);
    if (!query.exec() || !query.next())
        return false;
    const qint64 longestMs = qint64(query.value(0).toDouble() * 86400.0 * 1000.0);
    const QJsonArray longIds = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).array();
    QHash<QString, QString> unboundedIds;
    for (const QJsonValue &pair : QJsonDocument::fromJson(query.value(2).toString().toUtf8()).array()) {
        const QJsonArray row = pair.toArray();
        unboundedIds.insert(row.at(0).toString(), row.at(1).toString());
    }
    query.finish();

    QHash<QString, RangeBounds::LongEvent> longEvents;
    QStringList ids;
    for (const QJsonValue &id : longIds)
        ids.append(id.toString());
    for (qsizetype first = 0; first < ids.size(); first += childChunkSize) {
        const QStringList chunk = ids.mid(first, childChunkSize);
        QSqlQuery rows(m_database->connection());
        rows.setForwardOnly(true);
        if (!rows.prepare(QStringLiteral("SELECT id, calendar_id, start_time, end_time FROM events WHERE id IN (%1)")
                              .arg(placeholders(chunk.size(), u","))))
            return false;
        for (qsizetype i = 0; i < chunk.size(); ++i)
            rows.bindValue(int(i), chunk.at(i));
        if (!rows.exec())
            return false;
        while (rows.next()) {
            const QDateTime start = parseStoredTime(rows.value(2).toString());
            const QDateTime end = parseStoredTime(rows.value(3).toString());
            // What Qt cannot read counts as everlasting: it is then always looked at.
            longEvents.insert(rows.value(0).toString(),
                              {rows.value(1).toString(),
                               start.isValid() ? start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                               end.isValid() ? end.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max()});
        }
    }
    m_bounds->longestMs = std::max<qint64>(longestMs, 0);
    m_bounds->longEvents = std::move(longEvents);
    m_bounds->unboundedIds = std::move(unboundedIds);
    m_bounds->loaded = true;
    return true;
}

void EventRepository::noteWritten(const Event &event)
{
    const std::lock_guard lock(m_bounds->mutex);
    if (!m_bounds->loaded)
        return;
    // Times SQL may not read as dates (years outside 1..9999, offsets with seconds) count as
    // unbounded too: that read checks the row again, a range scan would miss it.
    const auto plainTime = [](const QDateTime &time) {
        return time.isValid() && time.date().year() >= 1 && time.date().year() <= 9999 && time.offsetFromUtc() % 60 == 0;
    };
    const bool bounded = event.recurrenceRule.isEmpty() && plainTime(event.startTime) && event.endTime
                         && plainTime(*event.endTime);
    if (!bounded) {
        m_bounds->longEvents.remove(event.id);
        m_bounds->unboundedIds.insert(event.id, event.calendarId);
        return;
    }
    m_bounds->unboundedIds.remove(event.id);
    const qint64 startMs = event.startTime.toMSecsSinceEpoch();
    const qint64 endMs = event.endTime->toMSecsSinceEpoch();
    if (endMs - startMs > longEventSeconds * 1000) {
        m_bounds->longEvents.insert(event.id, {event.calendarId, startMs, endMs});
    } else {
        m_bounds->longEvents.remove(event.id);
        m_bounds->longestMs = std::max(m_bounds->longestMs, endMs - startMs);
    }
}

QList<Event> EventRepository::boundedRows(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds,
                                          Columns columns, bool withChildRows)
{
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    qint64 longestMs = 0;
    QStringList longIds;
    {
        const std::lock_guard lock(m_bounds->mutex);
        if (!loadRangeBounds()) {
            qCWarning(lcStorage) << "EventRepository: cannot read the range bounds";
            return {};
        }
        longestMs = m_bounds->longestMs;
        for (auto it = m_bounds->longEvents.cbegin(); it != m_bounds->longEvents.cend(); ++it) {
            if (it->startMs < toMs && it->endMs > fromMs
                && (calendarIds.isEmpty() || calendarIds.contains(it->calendarId)))
                longIds.append(it.key());
        }
    }

    const QString columnList = columns == Columns::All ? eventColumns
                                                       : paintingColumns(columns == Columns::PaintingWithDescription);
    // The stored texts carry different suffixes, so the text comparison in SQL only narrows the
    // rows down by wall-clock digits, with a margin wider than any offset; the instants decide.
    QString sql = QStringLiteral("SELECT %1 FROM events WHERE start_time >= ? AND start_time < ? AND %2")
                      .arg(columnList, boundedCondition);
    QVariantList values = {storedTimeBound(from, -(rangeMarginSeconds + durationSlackSeconds) - longestMs / 1000),
                           storedTimeBound(to, rangeMarginSeconds)};
    bool mostCalendars = calendarIds.isEmpty();
    if (!calendarIds.isEmpty()) {
        // Without statistics the planner takes the calendar index for any list of calendars,
        // then sorts every row of the range. For most of the calendars the start index alone is
        // far cheaper: it gives the rows in order and the calendars are checked on them ("+"
        // keeps the planner off the calendar index).
        mostCalendars = 2 * calendarIds.size() >= calendarCount();
        sql += QStringLiteral(" AND %1calendar_id IN (%2)")
                   .arg(mostCalendars ? QStringLiteral("+") : QString(), placeholders(calendarIds.size(), u", "));
        for (const QString &id : calendarIds)
            values.append(id);
    }
    sql += QStringLiteral(" ORDER BY start_time");
    QList<Event> result;
    const SplitRead split = readSplit(sql, values, fromMs, toMs, mostCalendars, withChildRows, result);
    if (split == SplitRead::Failed)
        return {};
    // Over most calendars, the index entries of the scanned starts (counted without reading the
    // rows) bound the rows closely enough to size the list once.
    qsizetype expectedRows = 0;
    if (split == SplitRead::NotSplit && mostCalendars) {
        QSqlQuery count(m_database->connection());
        count.setForwardOnly(true);
        if (count.prepare(QStringLiteral("SELECT COUNT(*) FROM events WHERE start_time >= ? AND start_time < ?"))) {
            count.bindValue(0, values.at(0));
            count.bindValue(1, values.at(1));
            if (count.exec() && count.next())
                expectedRows = count.value(0).toLongLong();
        }
    }
    if (split == SplitRead::NotSplit) {
        result = events(sql, values, false, fromMs, toMs, expectedRows);
    }
    const qsizetype scanned = result.size();

    if (!longIds.isEmpty()) {
        QSet<QString> missing(longIds.cbegin(), longIds.cend());
        for (const Event &event : std::as_const(result)) {
            if (missing.remove(event.id) && missing.isEmpty())
                break;
        }
        longIds.removeIf([&missing](const QString &id) { return !missing.contains(id); });
        for (qsizetype first = 0; first < longIds.size(); first += childChunkSize) {
            const QStringList chunk = longIds.mid(first, childChunkSize);
            QVariantList ids;
            for (const QString &id : chunk)
                ids.append(id);
            result.append(events(QStringLiteral("SELECT %1 FROM events WHERE id IN (%2) AND %3")
                                     .arg(columnList, placeholders(chunk.size(), u", "), boundedCondition),
                                 ids, false, fromMs, toMs));
        }
    }

    // The parts of a split read brought the child rows of their own events.
    if (withChildRows && !loadChildRows(m_database->connection(), result, split == SplitRead::Done ? scanned : 0))
        return {};

    std::vector<qint64> starts;
    starts.reserve(size_t(result.size()));
    for (const Event &event : std::as_const(result))
        starts.push_back(event.startTime.toMSecsSinceEpoch());

    // Text order is start order only while the suffixes agree; order by instant.
    if (!std::is_sorted(starts.cbegin(), starts.cend())) {
        std::vector<qsizetype> order(starts.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return starts[a] < starts[b]; });
        QList<Event> sorted;
        sorted.reserve(result.size());
        for (qsizetype i : order)
            sorted.append(std::move(result[i]));
        result = std::move(sorted);
    }
    return result;
}

EventRepository::SplitRead EventRepository::readSplit(const QString &sql, const QVariantList &values, qint64 fromMs,
                                                     qint64 toMs, bool counted, bool withChildRows, QList<Event> &result)
{
    const int forced = forcedParts.load();
    const int parts = forced > 0 ? forced : std::min(maxRangeParts, QThread::idealThreadCount());
    // In seconds: the difference of any two instants fits.
    if (parts < 2 || toMs / 1000 - fromMs / 1000 <= qint64(splitDays.load()) * 24 * 3600)
        return SplitRead::NotSplit;
    // Only a scan over most calendars walks the start index, which parts of the starts divide.
    // Over a few calendars their own index leads, and each part would walk all their rows again.
    if (!counted)
        return SplitRead::NotSplit;
    // The helpers must see what this connection sees: not while it holds a transaction, whose
    // own writes or older snapshot they would miss.
    sqlite3 *handle = sqliteHandle(m_database->connection());
    if (!handle || sqlite3_txn_state(handle, nullptr) != SQLITE_TXN_NONE)
        return SplitRead::NotSplit;
    const QStringList bounds = splitStartBounds(values.at(0).toString(), values.at(1).toString(), parts);
    const int partCount = int(bounds.size()) - 1;
    if (partCount < 2)
        return SplitRead::NotSplit;
    if (!m_readConnections)
        m_readConnections = std::make_unique<ReadConnections>(m_database->connection().databaseName());
    if (!m_readConnections->open(partCount - 1))
        return SplitRead::NotSplit;
    qCDebug(lcStorage) << "EventRepository: range read in" << partCount << "parts";

    struct Part
    {
        QVariantList values;
        QList<Event> rows;
        bool isRead = false;
    };
    std::vector<Part> partsRead(static_cast<size_t>(partCount));
    for (int i = 0; i < partCount; ++i) {
        Part &part = partsRead[size_t(i)];
        part.values = values;
        part.values[0] = bounds.at(i);
        part.values[1] = bounds.at(i + 1);
    }
    const RowClip clip{fromMs, toMs};
    const QString versionSql = QStringLiteral("PRAGMA data_version");
    const std::optional<qint64> versionBefore = integerOf(handle, versionSql);
    // The first part on this thread and connection, each other one on a helper thread with a
    // connection (and time zones) of its own.
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(partCount - 1));
    for (int i = 1; i < partCount; ++i) {
        ReadConnections::Connection &connection = m_readConnections->at(i - 1);
        Part &part = partsRead[size_t(i)];
        const auto read = [&sql, &clip, &connection, &part, counted, withChildRows] {
            part.isRead = readRangePart(connection.handle, sql, part.values, clip, counted, withChildRows,
                                        connection.zones, part.rows);
        };
        try {
            helpers.emplace_back(read);
        } catch (const std::system_error &) {
            read();  // no thread to be had: the part is read here, on its own connection
        }
    }
    Part &first = partsRead.front();
    first.isRead = readRangePart(handle, sql, first.values, clip, counted, withChildRows, m_zones, first.rows);
    for (std::thread &helper : helpers)
        helper.join();
    if (!std::all_of(partsRead.cbegin(), partsRead.cend(), [](const Part &part) { return part.isRead; }))
        return SplitRead::Failed;

    // Each part is a statement of its own, as the scan and its child-row reads are. A write by
    // another connection between them may have moved a row across a split point: it then shows
    // in two parts (or in none) until the write's own change notice reloads the range. Without
    // such a write (the file's data version did not change) every part read the same rows.
    const std::optional<qint64> versionAfter = integerOf(handle, versionSql);
    const bool mayRepeat = !versionBefore || !versionAfter || *versionBefore != *versionAfter;
    QSet<QString> seen;
    qsizetype total = result.size();
    for (const Part &part : partsRead)
        total += part.rows.size();
    result.reserve(total);
    for (Part &part : partsRead) {
        for (Event &event : part.rows) {
            if (mayRepeat) {
                // An id is never handed out twice: the later copy is dropped.
                if (seen.contains(event.id))
                    continue;
                seen.insert(event.id);
            }
            result.append(std::move(event));
        }
    }
    return SplitRead::Done;
}

int EventRepository::calendarCount()
{
    QSqlQuery query(m_database->connection());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM calendars")) || !query.next())
        return std::numeric_limits<int>::max();
    return query.value(0).toInt();
}

QList<Event> EventRepository::unboundedRows(const QStringList &calendarIds, Columns columns)
{
    const QString columnList = columns == Columns::All ? eventColumns
                                                       : paintingColumns(columns == Columns::PaintingWithDescription);
    const QString condition = QStringLiteral("deleted_at IS NULL AND NOT (%1)").arg(boundedCondition);
    QStringList ids;
    bool idsKnown = false;
    {
        const std::lock_guard lock(m_bounds->mutex);
        if (loadRangeBounds()) {
            idsKnown = true;
            const QSet<QString> wanted(calendarIds.cbegin(), calendarIds.cend());
            for (auto it = m_bounds->unboundedIds.cbegin(); it != m_bounds->unboundedIds.cend(); ++it) {
                if (wanted.isEmpty() || wanted.contains(it.value()))
                    ids.append(it.key());
            }
        }
    }
    QList<Event> rows;
    if (idsKnown) {
        // Looked up by key; the condition and the calendars are checked again on the rows.
        for (qsizetype first = 0; first < ids.size(); first += childChunkSize) {
            const QStringList chunk = ids.mid(first, childChunkSize);
            QVariantList values;
            for (const QString &id : chunk)
                values.append(id);
            QString sql = QStringLiteral("SELECT %1 FROM events WHERE id IN (%2) AND %3")
                              .arg(columnList, placeholders(chunk.size(), u", "), condition);
            if (!calendarIds.isEmpty()) {
                // "+" keeps the planner on the key.
                sql += QStringLiteral(" AND +calendar_id IN (%1)").arg(placeholders(calendarIds.size(), u", "));
                for (const QString &id : calendarIds)
                    values.append(id);
            }
            rows.append(events(sql, values, false));
        }
    } else {
        QString sql = QStringLiteral("SELECT %1 FROM events WHERE %2").arg(columnList, condition);
        QVariantList values;
        if (!calendarIds.isEmpty()) {
            sql += QStringLiteral(" AND calendar_id IN (%1)").arg(placeholders(calendarIds.size(), u", "));
            for (const QString &id : calendarIds)
                values.append(id);
        }
        rows = events(sql, values, false);
    }
    // By start, ties by id: the same rows always come in the same order.
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QDateTime &start = rows.at(i).startTime;
        order.emplace_back(start.isValid() ? start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i);
    }
    std::sort(order.begin(), order.end(), [&rows](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return rows.at(a.second).id < rows.at(b.second).id;
    });
    QList<Event> sorted;
    sorted.reserve(rows.size());
    for (const auto &entry : order)
        sorted.append(std::move(rows[entry.second]));
    return sorted;
}

QList<Event> EventRepository::getPending(const QString &calendarId)
{
    return events(QStringLiteral("SELECT %1 FROM events WHERE calendar_id = ? AND sync_status = 'pending' "
                                 "ORDER BY start_time")
                      .arg(eventColumns),
                  {calendarId}, false);
}

bool EventRepository::hasPending()
{
    QSqlQuery query(m_database->connection());
    return query.exec(QStringLiteral("SELECT 1 FROM events WHERE sync_status = 'pending' LIMIT 1")) && query.next();
}

QList<Event> EventRepository::search(const QString &text, int limit, const EventSearchScope &scope)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || (scope.calendarIds && scope.calendarIds->isEmpty()))
        return {};
    // The text is matched as it is: its own % and _ are no wildcards.
    QString escaped = trimmed;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QString pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
    QString sql = QStringLiteral("SELECT %1 FROM events WHERE deleted_at IS NULL AND "
                                 "(title LIKE ? ESCAPE '\\' OR location LIKE ? ESCAPE '\\' "
                                 "OR description LIKE ? ESCAPE '\\')")
                      .arg(paintingColumns(false));
    QVariantList values = {pattern, pattern, pattern};
    // The stored texts carry different suffixes, so the text comparison only narrows the rows
    // down, with a margin wider than any offset; the instants decide below.
    if (scope.from.isValid()) {
        sql += QStringLiteral(" AND start_time >= ?");
        values.append(storedTimeBound(scope.from, -rangeMarginSeconds));
    }
    if (scope.to.isValid()) {
        sql += QStringLiteral(" AND start_time <= ?");
        values.append(storedTimeBound(scope.to, rangeMarginSeconds));
    }
    if (scope.calendarIds) {
        sql += QStringLiteral(" AND calendar_id IN (SELECT value FROM json_each(?))");
        values.append(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(*scope.calendarIds)).toJson(QJsonDocument::Compact)));
    }
    sql += QStringLiteral(" ORDER BY start_time ASC LIMIT ?");

    const int wanted = std::max(limit, 1);
    int fetch = wanted;
    for (;;) {
        QVariantList bound = values;
        bound.append(fetch);
        QList<Event> rows = events(sql, bound, false);
        const qsizetype read = rows.size();
        rows.removeIf([&scope](const Event &event) { return !scope.holds(event.startTime); });
        // Rows of the margins took places of the limit: read further until the limit is met
        // inside the scope or nothing is left.
        if (rows.size() >= wanted || read < fetch) {
            std::stable_sort(rows.begin(), rows.end(),
                             [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
            if (rows.size() > wanted)
                rows.resize(wanted);
            return rows;
        }
        fetch += int(read - rows.size());
    }
}

bool EventRepository::write(const Event &event, bool isInsert)
{
    // An update may move the event to another calendar: both calendars change.
    const QString previousCalendarId = isInsert ? QString() : calendarIdOf(event.id);
    const bool written = m_writes->run([&](WriteStatements &statements) {
        const char *failure = isInsert ? "EventRepository::insert failed:" : "EventRepository::update failed:";
        const auto bindRow = [&](QSqlQuery &row) {
            const int next = bindEventColumns(row, event, isInsert);
            if (!isInsert)
                row.bindValue(next, event.id);
        };
        QSqlError error;
        const bool rowWritten = isInsert ? statements.exec(InsertEvent, insertEventSql(), bindRow, &error)
                                         : statements.exec(UpdateEvent, updateEventSql(), bindRow, &error);
        if (!rowWritten) {
            qCWarning(lcStorage) << failure << error.text();
            return false;
        }
        return writeReminderRows(statements, event, !isInsert) && writeAttendeeRows(statements, event);
    });
    if (written) {
        noteWritten(event);
        announce(event.calendarId);
        if (!previousCalendarId.isEmpty() && previousCalendarId != event.calendarId)
            announce(previousCalendarId);
    }
    return written;
}

bool EventRepository::insert(const Event &event)
{
    return write(event, true);
}

bool EventRepository::update(const Event &event)
{
    return write(event, false);
}

QString EventRepository::calendarIdOf(const QString &id)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT calendar_id FROM events WHERE id = ?"));
    query.bindValue(0, id);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

bool EventRepository::remove(const QString &id)
{
    const QString calendarId = calendarIdOf(id);
    const QString now = storedTimeText(QDateTime::currentDateTimeUtc());
    const bool removed = m_writes->runStatement(
        QStringLiteral("UPDATE events SET deleted_at = ?, sync_status = 'pending', last_modified = ? WHERE id = ?"),
        {now, now, id}, "EventRepository::remove failed:");
    if (removed)
        announce(calendarId);
    return removed;
}

bool EventRepository::hardDelete(const QString &id)
{
    const QString calendarId = calendarIdOf(id);
    const bool deleted = m_writes->run([&](WriteStatements &) {
        // Children first: foreign keys are enforced and these tables declare no cascade.
        for (const QString &table : {QStringLiteral("attendees"), QStringLiteral("attachments"), QStringLiteral("reminders")}) {
            QSqlQuery child(m_database->connection());
            child.prepare(QStringLiteral("DELETE FROM %1 WHERE event_id = ?").arg(table));
            child.bindValue(0, id);
            if (!child.exec())
                qCWarning(lcStorage) << "EventRepository::hardDelete child cleanup failed:" << table << ":"
                           << child.lastError().text();
        }
        QSqlQuery query(m_database->connection());
        query.prepare(QStringLiteral("DELETE FROM events WHERE id = ?"));
        query.bindValue(0, id);
        if (query.exec())
            return true;
        qCWarning(lcStorage) << "EventRepository::hardDelete failed:" << query.lastError().text();
        return false;
    });
    if (deleted)
        announce(calendarId);
    return deleted;
}

bool EventRepository::markSynced(const QString &id, const QString &href, const QString &etag)
{
    const QString calendarId = calendarIdOf(id);
    // A missing row is a failure like any other write's.
    const bool marked = m_writes->run([&](auto &) {
        QSqlQuery query(m_database->connection());
        query.prepare(QStringLiteral("UPDATE events SET href = ?, etag = ?, sync_status = 'synced' WHERE id = ?"));
        SqlStatements::bindValues(query, {href, etag, id});
        return query.exec() && query.numRowsAffected() > 0;
    });
    if (marked)
        announce(calendarId, ChangeOrigin::Sync);
    return marked;
}

bool EventRepository::markSynced(const QString &id, const QString &href, const QString &etag,
                                 const QString &rawIcalendar)
{
    const QString calendarId = calendarIdOf(id);
    const bool marked = m_writes->runStatement(
        QStringLiteral("UPDATE events SET href = ?, etag = ?, raw_icalendar = ?, sync_status = 'synced' WHERE id = ?"),
        {href, etag, rawIcalendar, id}, nullptr);
    if (marked)
        announce(calendarId);
    return marked;
}

bool EventRepository::recordPush(const QString &id, const QString &href, const QString &etag,
                                 const QString &rawIcalendar, bool synced)
{
    const QString calendarId = calendarIdOf(id);
    const bool recorded = m_writes->run([&](auto &) {
        QSqlQuery query(m_database->connection());
        query.prepare(synced ? QStringLiteral("UPDATE events SET href = ?, etag = ?, raw_icalendar = ?, "
                                              "sync_status = 'synced' WHERE id = ?")
                             : QStringLiteral("UPDATE events SET href = ?, etag = ?, raw_icalendar = ?, "
                                              "sync_status = 'pending' WHERE id = ?"));
        SqlStatements::bindValues(query, {href, etag, rawIcalendar, id});
        return query.exec() && query.numRowsAffected() > 0;
    });
    if (recorded)
        announce(calendarId, ChangeOrigin::Sync);
    return recorded;
}

bool EventRepository::undoRestore(const Event &saved)
{
    Event restored = saved;
    restored.deletedAt.reset();
    restored.syncStatus = QStringLiteral("pending");
    return m_writes->run([&](WriteStatements &) {
        if (getById(restored.id)) {
            const bool ok = update(restored);
            qCInfo(lcStorage) << "[Undo] cleared tombstone on existing row" << restored.id << "ok=" << ok;
            return ok;
        }
        restored.providerEventId.clear();
        restored.etag.clear();
        restored.href.clear();
        const bool ok = insert(restored);
        qCInfo(lcStorage) << "[Undo] re-inserted row" << restored.id << "title=" << restored.title << "ok=" << ok;
        return ok;
    });
}

bool EventRepository::undoRestore(const QList<Event> &saved)
{
    return writeBatch([&] {
        for (const Event &row : saved) {
            Event restored = row;
            restored.deletedAt.reset();
            restored.syncStatus = QStringLiteral("pending");
            restored.lastModified = QDateTime::currentDateTimeUtc();
            if (const std::optional<Event> current = getById(row.id)) {
                restored.href = current->href;
                restored.etag = current->etag;
                restored.providerEventId = current->providerEventId;
                restored.rawIcalendar = current->rawIcalendar;
                restored.sequence = std::max(current->sequence, row.sequence) + 1;
                if (!update(restored))
                    return false;
                continue;
            }
            restored.providerEventId.clear();
            restored.etag.clear();
            restored.href.clear();
            if (!insert(restored))
                return false;
        }
        qCInfo(lcStorage) << "[Undo] restored" << saved.size() << "rows";
        return true;
    });
}

bool EventRepository::writeBatchSkippingRefused(const std::function<bool()> &writes, ChangeOrigin origin)
{
    return m_writes->runBatch(writes, origin, true);
}

bool EventRepository::writeBatch(const std::function<bool()> &writes, ChangeOrigin origin)
{
    return m_writes->runBatch(writes, origin);
}

void EventRepository::notifyChanged(const QString &calendarId, ChangeOrigin origin)
{
    {
        // The change may have written rows that the bounds do not know of.
        const std::lock_guard lock(m_bounds->mutex);
        m_bounds->loaded = false;
    }
    countChange(calendarId);
    m_writes->notifyChanged(calendarId, origin);
}

void EventRepository::announceWrittenElsewhere(const QString &calendarId, ChangeOrigin origin)
{
    countChange(calendarId);
    m_writes->notifyChanged(calendarId, origin);
}

quint64 EventRepository::changeCount(const QString &calendarId) const
{
    const std::lock_guard lock(m_bounds->mutex);
    return m_bounds->changes.value(calendarId) + m_bounds->changesAnywhere;
}

void EventRepository::countChange(const QString &calendarId)
{
    const std::lock_guard lock(m_bounds->mutex);
    if (calendarId.isEmpty())
        ++m_bounds->changesAnywhere;
    else
        ++m_bounds->changes[calendarId];
}

void EventRepository::announce(const QString &calendarId, ChangeOrigin origin)
{
    countChange(calendarId);
    m_writes->announce(calendarId, origin);
}

void EventRepository::relayChangesOf(const EventRepository *other)
{
    if (other && other != this)
        connect(other, &EventRepository::eventsChanged, this, &EventRepository::eventsChanged, Qt::QueuedConnection);
}
