#include "storage/eventrowreader.h"

#include "model/eventzone.h"
#include "storage/database.h"
#include "storage/readconnections.h"
#include "storage/sqlstatements.h"
#include "storage/storedtext.h"
#include "storage/storedtime.h"
#include "storage/storagelogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtDebug>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using SqlStatements::bindValues;
using SqlStatements::placeholders;


constexpr qsizetype childChunkSize = EventRowReader::childChunkSize;


// The zone an event keeps its times on. A name the zone database knows means the same zone in
// every row and is looked up once per read; any other name is read with the row's own text,
// which may define it.
QTimeZone zoneOf(QHash<QString, QTimeZone> &zones, const Event &event)
{
    const auto found = zones.constFind(event.timezone);
    if (found != zones.constEnd())
        return *found;
    const QTimeZone named = namedZone(event.timezone);
    if (named.isValid()) {
        zones.insert(event.timezone, named);
        return named;
    }
    return eventTimeZone(event);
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
    QDateTime rowTime(int column) const { return parseStoredRowTime(text(column)); }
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
    QDateTime time(int column) const { return parsedTime(column, parseStoredTime); }
    QDateTime rowTime(int column) const { return parsedTime(column, parseStoredRowTime); }

private:
    QDateTime parsedTime(int column, QDateTime (*parse)(QStringView)) const
    {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int size = sqlite3_column_bytes(statement, column);
        if (!bytes || size == 0)
            return QDateTime();
        // The texts this program writes are ASCII and short: widened in place for the reader.
        char16_t wide[32];
        if (size > int(std::size(wide)))
            return parse(text(column));
        for (int i = 0; i < size; ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                return parse(text(column));
            wide[i] = char16_t(static_cast<unsigned char>(bytes[i]));
        }
        return parse(QStringView(wide, size));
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
    event.created = row.rowTime(27);
    event.lastModified = row.rowTime(28);
    event.syncStatus = syncStatusFromText(row.repeatedText(29));
    const QDateTime deletedAt = row.time(30);
    if (deletedAt.isValid() || !row.text(30).isEmpty())
        event.deletedAt = deletedAt;
    event.relatedToUid = row.text(31);

    // A floating start stored at a wall time the machine's clock skips keeps that wall time.
    if (!event.isAllDay && event.startTime.timeSpec() == Qt::LocalTime)
        event.skippedStartTime = skippedWallOfStoredText(row.text(10));

    // Times are shown in the zone the event was given in; the instant stays the same. An all-day
    // event keeps the time spec it was stored with, so it covers its stored dates in every zone.
    if (!event.isAllDay && !event.timezone.isEmpty() && event.timezone != QLatin1String("UTC")
        && event.startTime.isValid()) {
        const QTimeZone zone = zoneOf(zones, event);
        if (zone.isValid()) {
            const QDateTime stored = event.startTime;
            event.startTime = stored.toTimeZone(zone);
            // Stored with another offset than the zone's: maybe a wall time the clock skips.
            if (stored.timeSpec() == Qt::OffsetFromUTC && stored.offsetFromUtc() != event.startTime.offsetFromUtc())
                event.skippedStartTime = skippedWallOfStored(stored, zone);
            if (event.endTime && event.endTime->isValid())
                event.endTime = event.endTime->toTimeZone(zone);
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

EventRowReader::EventRowReader(Database *database, const RangeSplit &split)
    : m_database(database)
    , m_split(split)
{
}

EventRowReader::~EventRowReader() = default;

QString EventRowReader::columns()
{
    return columnNames().join(QLatin1String(", "));
}

QStringList EventRowReader::columnNames()
{
    return {QStringLiteral("id"), QStringLiteral("calendar_id"), QStringLiteral("uid"),
            QStringLiteral("provider_event_id"), QStringLiteral("etag"), QStringLiteral("href"),
            QStringLiteral("title"), QStringLiteral("description"), QStringLiteral("location"),
            QStringLiteral("geo_location"), QStringLiteral("start_time"), QStringLiteral("end_time"),
            QStringLiteral("is_all_day"), QStringLiteral("timezone"), QStringLiteral("recurrence_rule"),
            QStringLiteral("recurrence_dates"), QStringLiteral("exception_dates"), QStringLiteral("recurrence_id"),
            QStringLiteral("master_event_uid"), QStringLiteral("status"), QStringLiteral("event_url"),
            QStringLiteral("conference_url"), QStringLiteral("organizer_email"), QStringLiteral("organizer_name"),
            QStringLiteral("sequence"), QStringLiteral("raw_icalendar"), QStringLiteral("color"),
            QStringLiteral("created"), QStringLiteral("last_modified"), QStringLiteral("sync_status"),
            QStringLiteral("deleted_at"), QStringLiteral("related_to_uid")};
}

QString EventRowReader::paintingColumns(bool withDescription)
{
    // Free texts a server may fill with megabytes. SQLite cuts them before they are copied out
    // and decoded; it never splits a character.
    static const QStringList boundedTexts = {
        QStringLiteral("title"),           QStringLiteral("description"),    QStringLiteral("location"),
        QStringLiteral("geo_location"),    QStringLiteral("event_url"),      QStringLiteral("conference_url"),
        QStringLiteral("organizer_email"), QStringLiteral("organizer_name")};
    QStringList columns = columnNames();
    for (QString &column : columns) {
        if (column == QLatin1String("raw_icalendar") || (!withDescription && column == QLatin1String("description")))
            column = QStringLiteral("NULL");
        else if (boundedTexts.contains(column))
            column = QStringLiteral("substr(%1, 1, %2)").arg(column).arg(paintingTextLimit);
    }
    return columns.join(QLatin1String(", "));
}

QString EventRowReader::recurrenceColumns()
{
    static const QStringList kept = {
        QStringLiteral("id"),          QStringLiteral("start_time"),      QStringLiteral("end_time"),
        QStringLiteral("is_all_day"),  QStringLiteral("timezone"),        QStringLiteral("recurrence_rule"),
        QStringLiteral("recurrence_dates"), QStringLiteral("exception_dates")};
    QStringList columns = columnNames();
    for (QString &column : columns) {
        if (!kept.contains(column))
            column = QStringLiteral("NULL");
    }
    return columns.join(QLatin1String(", "));
}

bool EventRowReader::loadChildRows(QList<Event> &events, qsizetype first)
{
    return ::loadChildRows(m_database->connection(), events, first);
}

QList<Event> EventRowReader::read(const QString &sql, const QVariantList &values, bool withChildRows, qint64 fromMs,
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
    if (withChildRows && !loadChildRows(result))
        return {};
    return result;
}

std::optional<QList<Event>> EventRowReader::readUnlessKnown(const QString &sql, const QVariantList &values,
                                                            const std::function<const Event *(sqlite3_stmt *row)> &known)
{
    sqlite3 *handle = sqliteHandle(m_database->connection());
    if (!handle)
        return std::nullopt;
    Statement statement(handle, sql);
    if (!statement.isValid() || !statement.bind(values))
        return std::nullopt;
    QList<Event> result;
    RepeatedTexts repeated;
    int step;
    while ((step = statement.step()) == SQLITE_ROW) {
        if (const Event *event = known(statement.get()))
            result.append(*event);
        else
            result.append(eventFromRow(StatementRow{statement.get(), &repeated}, m_zones));
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return result;
}

bool EventRowReader::scanRows(const std::vector<RowScan> &scans)
{
    sqlite3 *handle = sqliteHandle(m_database->connection());
    if (!handle)
        return false;
    // A savepoint holds one read transaction over the statements, inside a transaction of the
    // connection or not.
    if (sqlite3_exec(handle, "SAVEPOINT scan_rows", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    bool scanned = true;
    for (const RowScan &scan : scans) {
        Statement statement(handle, scan.sql);
        if (!statement.isValid()) {
            scanned = false;
            break;
        }
        int step;
        while ((step = statement.step()) == SQLITE_ROW)
            scan.takeRow(statement.get());
        if (step != SQLITE_DONE) {
            scanned = false;
            break;
        }
    }
    if (sqlite3_exec(handle, "RELEASE scan_rows", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The savepoint only read: undone, it must not keep the file's snapshot open.
        qCWarning(lcStorage) << "EventRepository: cannot end a read:" << sqlite3_errmsg(handle);
        sqlite3_exec(handle, "ROLLBACK TO scan_rows", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "RELEASE scan_rows", nullptr, nullptr, nullptr);
        return false;
    }
    return scanned;
}

EventRowReader::SplitRead EventRowReader::readSplit(const QString &sql, const QVariantList &values, qint64 fromMs,
                                                   qint64 toMs, bool overStartIndex, bool withChildRows,
                                                   QList<Event> &result)
{
    const bool counted = overStartIndex;
    const int parts = m_split.partCount();
    // In seconds: the difference of any two instants fits.
    if (parts < 2 || toMs / 1000 - fromMs / 1000 <= qint64(std::max(m_split.minimumDays, 0)) * 24 * 3600)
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
    qCDebug(lcStorage) << "EventRowReader: range read in" << partCount << "parts";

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

sqlite3 *EventRowReader::sqliteHandleOf(const QSqlDatabase &connection)
{
    return sqliteHandle(connection);
}
