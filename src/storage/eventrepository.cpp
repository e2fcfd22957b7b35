#include "storage/eventrepository.h"

#include "model/eventdays.h"
#include "model/eventzone.h"
#include "model/localclockoffsets.h"
#include "model/localday.h"
#include "model/recurrence.h"
#include "storage/atomicwrites.h"
#include "storage/database.h"
#include "storage/eventrowreader.h"
#include "storage/sqlstatements.h"
#include "storage/statementcache.h"
#include "storage/storedtext.h"
#include "storage/storedtime.h"
#include "storage/textmatch.h"
#include "storage/storagelogging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QVarLengthArray>
#include <QtDebug>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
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

const QString eventColumns = EventRowReader::columns();


// Rows whose duration SQL can work out and that have no rule: what a range scan can bound.
const QString boundedCondition = QStringLiteral(
    "deleted_at IS NULL AND COALESCE(recurrence_rule, '') = '' AND COALESCE(end_time, '') != '' "
    "AND julianday(start_time) IS NOT NULL AND julianday(end_time) IS NOT NULL");

// Events longer than this are kept apart, so that one long event does not widen every scan.
constexpr qint64 longEventSeconds = 4 * 24 * 3600;
// SQL reads a stored text without an offset as UTC: durations it works out may be off by the
// local offset, well under a day.
constexpr qint64 durationSlackSeconds = 24 * 3600;

// Stored times may carry any offset from -12:00 to +14:00, or be local time; range bounds are
// widened by a day for the text comparison and the rows are then clipped by instant.
constexpr qint64 rangeMarginSeconds = 24 * 3600;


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
    query.bindValue(i++, event.skippedStartTime.isValid() && !event.isAllDay
                              ? storedStartText(event.startTime, event.skippedStartTime, eventTimeZone(event))
                              : storedTimeText(event.startTime));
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
    query.bindValue(i++, syncStatusText(event.syncStatus));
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

// Where an occurrence stands in its series: the start its recurrence id names for an override,
// however far it was moved, and its own begin for one the rule generated. All-day ones stand at
// local midnight of their day.
QDateTime occurrencePlace(const Event &master, const Event &occurrence)
{
    const QDateTime begins = eventStartOnLocalClock(occurrence);
    if (occurrence.masterEventUid.isEmpty() || occurrence.recurrenceId.isEmpty())
        return begins;
    if (master.isAllDay) {
        const QDate day = allDaySeriesDate(occurrence.recurrenceId, master.startTime);
        return day.isValid() ? day.startOfDay() : begins;
    }
    QDateTime place = QDateTime::fromString(occurrence.recurrenceId, QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    place.setTimeSpec(Qt::UTC);
    return place.isValid() ? place : begins;
}

// The trigger of a series' reminder: that of its first occurrence still ahead of `now`, or of the
// one after it when that occurrence's reminder time has passed and the stored trigger already
// moved beyond it (it was announced); a whole-day occurrence counts as ahead until its day ends.
// The series is `master` with its stored `overrides`: a moved
// occurrence reminds at its own time, one with reminders of its own by them. An occurrence moved
// earlier than its place counts as announced only once the stored trigger moved beyond its place.
// Invalid when no occurrence lies ahead within ten years. Occurrences begin where
// eventStartOnLocalClock says: all-day ones at local midnight.
QDateTime seriesTrigger(const Event &master, const QList<Event> &overrides, int minutesBefore,
                        const QDateTime &stored, const QDateTime &now)
{
    const qint64 lead = 60LL * minutesBefore;
    const auto announced = [&](const QDateTime &trigger, const QDateTime &place) {
        return trigger <= now && stored.isValid() && stored > std::max(trigger, place.addSecs(-lead));
    };
    // A series that has not begun: its first start, unless that was announced already.
    const QDateTime firstStart = eventStartOnLocalClock(master);
    const QDateTime firstTrigger = firstStart.addSecs(-lead);
    if (overrides.isEmpty() && firstStart > now && !announced(firstTrigger, firstStart))
        return firstTrigger;
    QList<Event> series{master};
    series.append(overrides);
    // An all-day date's stored instant lies up to a day from its local midnight.
    const QDateTime from = master.isAllDay ? now.addDays(-1) : now;
    for (const qint64 days : {31, 366, 3660}) {
        const QDateTime to = now.addDays(days);
        QList<Event> occurrences = expandRecurrences(series, from, to);
        // An override that matches no occurrence of the range is answered wherever it lies.
        occurrences.removeIf([&](const Event &occurrence) { return eventStartOnLocalClock(occurrence) > to; });
        std::stable_sort(occurrences.begin(), occurrences.end(), [](const Event &a, const Event &b) {
            return eventStartOnLocalClock(a) < eventStartOnLocalClock(b);
        });
        for (const Event &occurrence : std::as_const(occurrences)) {
            const bool isOverride = !occurrence.masterEventUid.isEmpty() && !occurrence.recurrenceId.isEmpty();
            if (isOverride && !occurrence.reminders.isEmpty())
                continue;
            const QDateTime begins = eventStartOnLocalClock(occurrence);
            // A whole-day occurrence can be reminded until its day ends.
            if ((occurrence.isAllDay ? localDay(begins.toLocalTime().date()).end : begins) <= now)
                continue;
            const QDateTime trigger = begins.addSecs(-lead);
            if (announced(trigger, occurrencePlace(master, occurrence)))
                continue;
            return trigger;
        }
    }
    if (firstStart > now && !announced(firstTrigger, firstStart))
        return firstTrigger;
    return QDateTime();
}

// A reminder row as stored before a write replaced it, with the start of its item then.
struct StoredReminder
{
    QString id;
    int minutesBefore = 0;
    bool acknowledged = false;
    QDateTime trigger;
    QDateTime itemStart;
};

// The stored row a reminder of a new write stands for: the one with its id, else the first not
// yet taken with the same offset (a sync reads alarms afresh, without row ids). Taken rows are
// removed from `stored`.
std::optional<StoredReminder> takeStoredReminder(QList<StoredReminder> &stored, const QString &id, int minutesBefore)
{
    auto found = stored.end();
    if (!id.isEmpty())
        found = std::find_if(stored.begin(), stored.end(), [&](const StoredReminder &row) { return row.id == id; });
    if (found == stored.end())
        found = std::find_if(stored.begin(), stored.end(),
                             [&](const StoredReminder &row) { return row.minutesBefore == minutesBefore; });
    if (found == stored.end())
        return std::nullopt;
    StoredReminder row = *found;
    stored.erase(found);
    return row;
}

bool sameInstant(const QDateTime &a, const QDateTime &b)
{
    // Stored times keep whole seconds.
    return a.isValid() && b.isValid() && a.toSecsSinceEpoch() == b.toSecsSinceEpoch();
}

// The reminder rows of an event as stored now, with the event's stored start; read before the
// event's row is written over.
QList<StoredReminder> storedReminders(WriteStatements &statements, const QString &eventId)
{
    QList<StoredReminder> rows;
    QSqlQuery *query = statements.prepared(
        SelectReminderTriggers,
        QStringLiteral("SELECT r.id, r.minutes_before, r.acknowledged, r.trigger_time, e.start_time "
                       "FROM reminders r JOIN events e ON e.id = r.event_id WHERE r.event_id = ?"));
    if (!query)
        return rows;
    query->bindValue(0, eventId);
    if (query->exec()) {
        while (query->next()) {
            rows.append({query->value(0).toString(), query->value(1).toInt(), query->value(2).toInt() != 0,
                         parseStoredTime(query->value(3).toString()), parseStoredTime(query->value(4).toString())});
        }
    }
    query->finish();
    return rows;
}

// Replaces the event's reminder rows; `stored` holds them as they were before the write (see
// storedReminders). The trigger time is always derived from the event's start, so a moved event
// reminds at its new time; a series' trigger stays at its next occurrence still ahead (its
// `overrides` counted), so an edit never brings back one already announced or begun. A reminder
// that was shown stays shown when a write keeps its offset and its event's start, whether or not
// the write carries its row (a sync reads alarms afresh); a changed start or offset arms it again,
// and so does an acknowledged reminder whose trigger moves into the future.
bool writeReminderRows(WriteStatements &statements, const Event &event, QList<StoredReminder> stored,
                       const QList<Event> &overrides)
{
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
    const bool isSeries = !event.recurrenceRule.isEmpty() && event.startTime.isValid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Reminder &reminder : event.reminders) {
        const std::optional<StoredReminder> was = takeStoredReminder(stored, reminder.id, reminder.minutesBefore);
        const bool sameStart = was && sameInstant(was->itemStart, event.startTime);
        const QString id = !reminder.id.isEmpty() ? reminder.id : was ? was->id : newRowId();
        QDateTime trigger = event.startTime.isValid()
                                ? eventStartOnLocalClock(event).addSecs(-60LL * reminder.minutesBefore)
                                : reminder.triggerTime.value_or(QDateTime());
        if (isSeries)
            trigger = seriesTrigger(event, overrides, reminder.minutesBefore, sameStart ? was->trigger : QDateTime(), now);
        bool acknowledged = reminder.acknowledged;
        if (!acknowledged && was && was->acknowledged && was->minutesBefore == reminder.minutesBefore && sameStart
            && (!trigger.isValid() || sameInstant(was->trigger, trigger)))
            acknowledged = true;
        if (acknowledged && trigger.isValid() && trigger > now) {
            const QDateTime before = was ? was->trigger : reminder.triggerTime.value_or(QDateTime());
            if (!sameInstant(before, trigger))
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
    // Painting copies of rows whose free texts a painting read cut (a server's megabyte title),
    // by id, each with its calendar's count of writes before it was read. SQLite reaches the
    // columns after such a text only through every page of it, so a range scan skips these rows
    // by id and takes the copy, while the count stands.
    struct CutRow
    {
        quint64 changeCount = 0;
        bool withDescription = false;
        qint64 startMs = 0;
        qint64 endMs = 0;
        Event row;  // without child rows
    };
    static constexpr qsizetype maxCutRows = 64;
    QHash<QString, CutRow> cutRows;

    // What a search binds to look its series up (see seriesKeysOf) for the calendars it last
    // named; dropped whenever unboundedIds changes.
    struct SeriesKeys
    {
        std::optional<QStringList> calendarIds;
        QString json;
    };
    std::optional<SeriesKeys> seriesKeys;

    quint64 changeCountOf(const QString &calendarId) const { return changes.value(calendarId) + changesAnywhere; }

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

// What searches found of each series, for the next ones: as the user types, the same series are
// asked for their first occurrence in nearly the same range again and again. Each entry keeps
// the series as it was walked (its occurrences change only with its times and recurrence
// texts), its parsed recurrence and its last answers with the bounds they were asked for. Used
// by one search at a time; within a search every entry belongs to one walking thread.
struct SeriesAnswers
{
    struct Asked
    {
        QDateTime from;  // invalid: no bound
        QDateTime to;
        std::optional<Event> found;
    };
    struct Series
    {
        Event master;
        // The stored texts `master` was decoded from, as searchMastersReadBefore compares them;
        // empty when not known.
        QByteArray storedTexts;
        std::optional<ParsedRecurrence> parsed;
        QVarLengthArray<Asked, 2> asked;
        bool isTaken = false;  // by a series of the running search
    };
    std::unordered_map<QString, Series> bySeries;
    // The machine's zone the answers were found in, by name and by the offsets its rules give:
    // it places the series on its clock and reads their local times. A zone file replaced under
    // the same name keeps the name and moves the offsets.
    QByteArray systemZone;
    LocalClockOffsets localOffsets;

    // Forgets everything when the machine's zone changed (its name, or the offsets its rules give
    // now), or when too many series are kept.
    void keepFor(const QByteArray &zone)
    {
        constexpr size_t keptSeries = 50000;
        if (systemZone != zone || !localOffsets.holds() || bySeries.size() > keptSeries) {
            bySeries.clear();
            systemZone = zone;
            localOffsets = LocalClockOffsets::read();
        }
    }
};

EventRepository::EventRepository(Database *database, QObject *parent, const RangeSplit &split)
    : QObject(parent)
    , m_database(database)
    , m_writes(std::make_unique<Writes>(database, this, [this](const QSet<QString> &calendarIds, ChangeOrigin origin) {
        emit eventsChanged(calendarIds, origin);
    }))
    , m_bounds(RangeBounds::forFile(database ? database->connection().databaseName() : QString()))
    , m_reader(std::make_unique<EventRowReader>(database, split))
    , m_seriesAnswers(std::make_unique<SeriesAnswers>())
{
}

EventRepository::~EventRepository() = default;

QList<Event> EventRepository::events(const QString &sql, const QVariantList &values, bool withChildRows)
{
    return m_reader->read(sql, values, withChildRows);
}

QList<Event> EventRepository::events(const QString &sql, const QVariantList &values, bool withChildRows, qint64 fromMs,
                                     qint64 toMs, qsizetype expectedRows)
{
    return m_reader->read(sql, values, withChildRows, fromMs, toMs, expectedRows);
}

std::optional<Event> EventRepository::firstEvent(const QString &sql, const QVariantList &values, bool withChildRows)
{
    QList<Event> found = events(sql, values, false);
    if (found.isEmpty())
        return std::nullopt;
    found.resize(1);
    if (withChildRows && !m_reader->loadChildRows(found))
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

QList<Event> EventRepository::getOverrides(const QString &masterUid, const QString &calendarId)
{
    if (masterUid.isEmpty())
        return {};
    // The unary + keeps SQLite off the calendar's start index, which it would otherwise pick to
    // spare the sort and then walk every row of the calendar; a series has a few overrides.
    return events(QStringLiteral("SELECT %1 FROM events WHERE master_event_uid = ? AND +calendar_id = ? "
                                 "AND COALESCE(recurrence_id, '') <> '' AND deleted_at IS NULL ORDER BY start_time")
                      .arg(eventColumns),
                  {masterUid, calendarId}, true);
}

QList<Event> EventRepository::getByIds(const QStringList &ids)
{
    QList<Event> found;
    for (qsizetype first = 0; first < ids.size(); first += EventRowReader::childChunkSize) {
        const QStringList chunk = ids.mid(first, EventRowReader::childChunkSize);
        found.append(events(QStringLiteral("SELECT %1 FROM events WHERE id IN (%2)")
                                .arg(eventColumns, placeholders(chunk.size(), u",")),
                            QVariantList(chunk.cbegin(), chunk.cend()), true));
    }
    return found;
}

QList<Event> EventRepository::getOverridesOf(const QStringList &masterUids)
{
    QStringList uids = masterUids;
    uids.removeAll(QString());
    uids.removeDuplicates();
    QList<Event> found;
    for (qsizetype first = 0; first < uids.size(); first += EventRowReader::childChunkSize) {
        const QStringList chunk = uids.mid(first, EventRowReader::childChunkSize);
        found.append(events(QStringLiteral("SELECT %1 FROM events WHERE master_event_uid IN (%2) "
                                           "AND COALESCE(recurrence_id, '') <> '' AND deleted_at IS NULL "
                                           "ORDER BY start_time")
                                .arg(eventColumns, placeholders(chunk.size(), u",")),
                            QVariantList(chunk.cbegin(), chunk.cend()), true));
    }
    // A uid's overrides all come in one chunk, so each series' are in start order.
    return found;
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
        qCWarning(lcStorage) << "EventRepository::getSyncRows failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        SyncRow row;
        row.id = query.value(0).toString();
        row.uid = query.value(1).toString();
        row.recurrenceId = query.value(2).toString();
        row.href = query.value(3).toString();
        row.etag = query.value(4).toString();
        row.syncStatus = syncStatusFromText(query.value(5).toString());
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
                                 "COALESCE(recurrence_rule, '') <> '', deleted_at IS NOT NULL, etag "
                                 "FROM events WHERE calendar_id = ?"));
    query.bindValue(0, calendarId);
    QList<ProviderRow> rows;
    if (!query.exec()) {
        qCWarning(lcStorage) << "EventRepository::getProviderRows failed:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        ProviderRow row;
        row.id = query.value(0).toString();
        row.uid = query.value(1).toString();
        row.providerEventId = query.value(2).toString();
        row.recurrenceId = query.value(3).toString();
        row.syncStatus = syncStatusFromText(query.value(4).toString());
        row.startTime = parseStoredTime(query.value(5).toString());
        row.isSeriesMaster = query.value(6).toInt() != 0;
        row.isDeleted = query.value(7).toInt() != 0;
        row.etag = query.value(8).toString();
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
        qCWarning(lcStorage) << "EventRepository::getImportTargets failed:" << query.lastError().text();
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
        target.created = parseStoredRowTime(query.value(6).toString());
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
        qCWarning(lcStorage) << "EventRepository::getStoredCopies failed:" << query.lastError().text();
        return copies;
    }
    while (query.next()) {
        StoredCopy copy;
        copy.id = query.value(0).toString();
        copy.uid = query.value(1).toString();
        copy.recurrenceId = query.value(2).toString();
        copy.rawIcalendar = query.value(3).toString();
        copy.syncStatus = syncStatusFromText(query.value(4).toString());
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
    if (!m_reader->loadChildRows(result))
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
    if (!m_reader->loadChildRows(result))
        return {};
    return result;
}

namespace {

// What bounds range scans: the longest bounded row up to the long-event length, in days (0 for
// none), the bounded rows longer than that, and the rows not deleted that a range scan cannot
// bound, with their calendars.
struct RowSpans
{
    double longestDays = 0;
    QStringList longIds;
    QHash<QString, QString> unboundedIds;
};

// RowSpans in one pass over the table in storage order: cheaper than any index, which would
// look every row up again in the table. It reads every row's times, stored after the free texts,
// so SQLite walks every page of a row's megabyte title to reach them.
std::optional<RowSpans> rowSpansFromTable(const QSqlDatabase &connection, double longDays)
{
    // Each stored time is read as a day number once per row: the innermost query works them
    // out, and its LIMIT (which keeps none out) keeps SQLite from merging it into the queries
    // above, which would work them out again for every use.
    QString condition = boundedCondition;
    condition.replace(QLatin1String("julianday(start_time)"), QLatin1String("start_day"))
        .replace(QLatin1String("julianday(end_time)"), QLatin1String("end_day"));
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT MAX(d) FILTER (WHERE b AND d <= ?), json_group_array(id) FILTER (WHERE b AND d > ?), "
                                      "json_group_array(json_array(id, calendar_id)) FILTER (WHERE NOT b AND deleted_at IS NULL) "
                                      "FROM (SELECT id, calendar_id, deleted_at, (%1) AS b, end_day - start_day AS d "
                                      "FROM (SELECT id, calendar_id, deleted_at, recurrence_rule, end_time, "
                                      "julianday(start_time) AS start_day, julianday(end_time) AS end_day "
                                      "FROM events NOT INDEXED LIMIT -1))")
                           .arg(condition)))
        return std::nullopt;
    query.bindValue(0, longDays);
    query.bindValue(1, longDays);
    if (!query.exec() || !query.next())
        return std::nullopt;
    RowSpans spans;
    spans.longestDays = query.value(0).toDouble();
    for (const QJsonValue &id : QJsonDocument::fromJson(query.value(1).toString().toUtf8()).array())
        spans.longIds.append(id.toString());
    for (const QJsonValue &pair : QJsonDocument::fromJson(query.value(2).toString().toUtf8()).array()) {
        const QJsonArray row = pair.toArray();
        spans.unboundedIds.insert(row.at(0).toString(), row.at(1).toString());
    }
    return spans;
}

// RowSpans with the times taken from the start and end indexes, so that the pass over the table
// reads only what is stored before the free texts, and after them only values without content
// (NULL, empty texts), as deleted_at and recurrence_rule are on a live single event. The same
// condition as boundedCondition, split by where its columns are read.
std::optional<RowSpans> rowSpansFromIndexes(EventRowReader &reader, double longDays)
{
    struct Day
    {
        qint64 rowId = 0;
        double day = 0;
        bool isValid = false;
    };
    const auto text = [](sqlite3_stmt *row, int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                 sqlite3_column_bytes(row, column));
    };
    // The days of an index put in rowid order. SQLite hands out rowids one after another, so
    // they mostly span little more than the rows: the days are then placed at their rowid,
    // without a sort.
    struct DaysByRow
    {
        std::vector<Day> days;
        qint64 first = 0;
        bool isPlaced = false;

        void order()
        {
            if (days.empty())
                return;
            const auto [low, high] = std::minmax_element(days.cbegin(), days.cend(), [](const Day &a, const Day &b) {
                return a.rowId < b.rowId;
            });
            first = low->rowId;
            const quint64 span = quint64(high->rowId) - quint64(first);
            if (span < 4 * quint64(days.size()) + 1024) {
                std::vector<Day> placed(size_t(span) + 1, Day{std::numeric_limits<qint64>::min(), 0, false});
                for (const Day &day : days)
                    placed[size_t(day.rowId - first)] = day;
                days = std::move(placed);
                isPlaced = true;
            } else {
                std::sort(days.begin(), days.end(), [](const Day &a, const Day &b) { return a.rowId < b.rowId; });
            }
        }

        const Day *find(qint64 rowId) const
        {
            if (isPlaced) {
                if (rowId < first || quint64(rowId) - quint64(first) >= days.size())
                    return nullptr;
                const Day &day = days[size_t(rowId - first)];
                return day.rowId == rowId ? &day : nullptr;
            }
            const auto found = std::lower_bound(days.cbegin(), days.cend(), rowId,
                                                [](const Day &day, qint64 id) { return day.rowId < id; });
            return found != days.cend() && found->rowId == rowId ? &*found : nullptr;
        }
    };
    DaysByRow starts;
    DaysByRow ends;
    const auto takeDay = [](DaysByRow &days) {
        return [&days](sqlite3_stmt *row) {
            days.days.push_back(
                {sqlite3_column_int64(row, 0), sqlite3_column_double(row, 1), sqlite3_column_int(row, 2) != 0});
        };
    };
    RowSpans spans;
    bool ordered = false;
    const auto takeRow = [&](sqlite3_stmt *row) {
        if (!ordered) {
            starts.order();
            ends.order();
            ordered = true;
        }
        const bool isLive = sqlite3_column_int(row, 1) != 0;
        const qint64 rowId = sqlite3_column_int64(row, 0);
        const Day *start = starts.find(rowId);
        const Day *end = ends.find(rowId);
        if (!isLive || sqlite3_column_int(row, 2) == 0 || !start || !start->isValid || !end || !end->isValid) {
            if (isLive)
                spans.unboundedIds.insert(text(row, 3), text(row, 4));
            return;
        }
        const double days = end->day - start->day;
        if (days > longDays)
            spans.longIds.append(text(row, 3));
        else
            spans.longestDays = std::max(spans.longestDays, days);
    };
    const bool scanned = reader.scanRows(
        {{QStringLiteral("SELECT rowid, julianday(start_time), julianday(start_time) IS NOT NULL "
                         "FROM events INDEXED BY idx_events_start_time"),
          takeDay(starts)},
         {QStringLiteral("SELECT rowid, julianday(end_time), COALESCE(end_time, '') != '' AND julianday(end_time) IS NOT NULL "
                         "FROM events INDEXED BY idx_events_end_time"),
          takeDay(ends)},
         {QStringLiteral("SELECT rowid, deleted_at IS NULL, COALESCE(recurrence_rule, '') = '', id, calendar_id "
                         "FROM events NOT INDEXED"),
          takeRow}});
    if (!scanned)
        return std::nullopt;
    return spans;
}

} // namespace

bool EventRepository::loadRangeBounds()
{
    // Called with the bounds' mutex held.
    if (m_bounds->loaded)
        return true;
    const double longDays = double(longEventSeconds) / 86400.0;
    std::optional<RowSpans> spans = rowSpansFromIndexes(*m_reader, longDays);
    if (!spans)
        spans = rowSpansFromTable(m_database->connection(), longDays);
    if (!spans)
        return false;
    const qint64 longestMs = qint64(spans->longestDays * 86400.0 * 1000.0);

    QHash<QString, RangeBounds::LongEvent> longEvents;
    const QStringList &ids = spans->longIds;
    for (qsizetype first = 0; first < ids.size(); first += EventRowReader::childChunkSize) {
        const QStringList chunk = ids.mid(first, EventRowReader::childChunkSize);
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
    m_bounds->unboundedIds = std::move(spans->unboundedIds);
    m_bounds->seriesKeys.reset();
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
        m_bounds->seriesKeys.reset();
        return;
    }
    if (m_bounds->unboundedIds.remove(event.id))
        m_bounds->seriesKeys.reset();
    const qint64 startMs = event.startTime.toMSecsSinceEpoch();
    const qint64 endMs = event.endTime->toMSecsSinceEpoch();
    if (endMs - startMs > longEventSeconds * 1000) {
        m_bounds->longEvents.insert(event.id, {event.calendarId, startMs, endMs});
    } else {
        m_bounds->longEvents.remove(event.id);
        m_bounds->longestMs = std::max(m_bounds->longestMs, endMs - startMs);
    }
}

namespace {

// Whether a painting read cut a free text of the row (or the text is that long already).
bool hasCutText(const Event &event)
{
    const qsizetype limit = EventRowReader::paintingTextLimit;
    for (const QString *text : {&event.title, &event.description, &event.location, &event.geoLocation,
                                &event.eventUrl, &event.conferenceUrl, &event.organizerEmail, &event.organizerName}) {
        if (text->size() >= limit)
            return true;
    }
    return false;
}

} // namespace

QList<Event> EventRepository::boundedRows(const QDateTime &from, const QDateTime &to, const QStringList &calendarIds,
                                          Columns columns, bool withChildRows)
{
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    const bool painting = columns != Columns::All;
    const bool withDescription = columns != Columns::Painting;
    qint64 longestMs = 0;
    QStringList longIds;
    QStringList cutIds;       // kept cut rows of the calendars: left out of the scan
    QList<Event> cutInRange;  // those of them in the range
    QHash<QString, quint64> countsBefore;
    quint64 anywhereBefore = 0;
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
        countsBefore = m_bounds->changes;
        anywhereBefore = m_bounds->changesAnywhere;
        m_bounds->cutRows.removeIf([this](const auto &item) {
            return item.value().changeCount != m_bounds->changeCountOf(item.value().row.calendarId);
        });
        for (auto it = m_bounds->cutRows.cbegin(); painting && it != m_bounds->cutRows.cend(); ++it) {
            if (it->withDescription != withDescription
                || !(calendarIds.isEmpty() || calendarIds.contains(it->row.calendarId)))
                continue;
            cutIds.append(it.key());
            if (it->startMs < toMs && it->endMs > fromMs)
                cutInRange.append(it->row);
        }
    }

    const QString columnList = columns == Columns::All ? eventColumns
                                                       : EventRowReader::paintingColumns(columns == Columns::PaintingWithDescription);
    // The stored texts carry different suffixes, so the text comparison in SQL only narrows the
    // rows down by wall-clock digits, with a margin wider than any offset; the instants decide.
    // The kept cut rows are left out by id before any later column of theirs is read.
    QString sql = QStringLiteral("SELECT %1 FROM events WHERE start_time >= ? AND start_time < ? %2AND %3")
                      .arg(columnList,
                           cutIds.isEmpty() ? QString()
                                            : QStringLiteral("AND id NOT IN (%1) ").arg(placeholders(cutIds.size(), u", ")),
                           boundedCondition);
    QVariantList values = {storedTimeBound(from, -(rangeMarginSeconds + durationSlackSeconds) - longestMs / 1000),
                           storedTimeBound(to, rangeMarginSeconds)};
    for (const QString &id : std::as_const(cutIds))
        values.append(id);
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
    const EventRowReader::SplitRead split =
        m_reader->readSplit(sql, values, fromMs, toMs, mostCalendars, withChildRows, result);
    if (split == EventRowReader::SplitRead::Failed)
        return {};
    // Over most calendars, the index entries of the scanned starts (counted without reading the
    // rows) bound the rows closely enough to size the list once.
    qsizetype expectedRows = 0;
    if (split == EventRowReader::SplitRead::NotSplit && mostCalendars) {
        QSqlQuery count(m_database->connection());
        count.setForwardOnly(true);
        if (count.prepare(QStringLiteral("SELECT COUNT(*) FROM events WHERE start_time >= ? AND start_time < ?"))) {
            count.bindValue(0, values.at(0));
            count.bindValue(1, values.at(1));
            if (count.exec() && count.next())
                expectedRows = count.value(0).toLongLong();
        }
    }
    if (split == EventRowReader::SplitRead::NotSplit) {
        result = events(sql, values, false, fromMs, toMs, expectedRows);
    }
    const qsizetype scanned = result.size();
    result.append(cutInRange);

    if (!longIds.isEmpty()) {
        QSet<QString> missing(longIds.cbegin(), longIds.cend());
        for (const Event &event : std::as_const(result)) {
            if (missing.remove(event.id) && missing.isEmpty())
                break;
        }
        longIds.removeIf([&missing](const QString &id) { return !missing.contains(id); });
        for (qsizetype first = 0; first < longIds.size(); first += EventRowReader::childChunkSize) {
            const QStringList chunk = longIds.mid(first, EventRowReader::childChunkSize);
            QVariantList ids;
            for (const QString &id : chunk)
                ids.append(id);
            result.append(events(QStringLiteral("SELECT %1 FROM events WHERE id IN (%2) AND %3")
                                     .arg(columnList, placeholders(chunk.size(), u", "), boundedCondition),
                                 ids, false, fromMs, toMs));
        }
    }

    if (painting && std::any_of(result.cbegin(), result.cend(), hasCutText)) {
        const std::lock_guard lock(m_bounds->mutex);
        for (const Event &row : std::as_const(result)) {
            if (!hasCutText(row))
                continue;
            if (m_bounds->cutRows.size() >= RangeBounds::maxCutRows && !m_bounds->cutRows.contains(row.id))
                break;
            RangeBounds::CutRow kept;
            // The count from before the read: a write made meanwhile leaves the copy stale.
            kept.changeCount = countsBefore.value(row.calendarId) + anywhereBefore;
            kept.withDescription = withDescription;
            kept.startMs = row.startTime.toMSecsSinceEpoch();
            kept.endMs = row.endTime ? row.endTime->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
            kept.row = row;
            kept.row.reminders.clear();
            kept.row.attendees.clear();
            m_bounds->cutRows.insert(row.id, std::move(kept));
        }
    }

    // The parts of a split read brought the child rows of their own events.
    if (withChildRows && !m_reader->loadChildRows(result, split == EventRowReader::SplitRead::Done ? scanned : 0))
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
                                                       : EventRowReader::paintingColumns(columns == Columns::PaintingWithDescription);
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
        for (qsizetype first = 0; first < ids.size(); first += EventRowReader::childChunkSize) {
            const QStringList chunk = ids.mid(first, EventRowReader::childChunkSize);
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
    // "+" keeps the planner off the calendar's start index, which would walk every row of the
    // calendar for the few pending ones; the index of pending rows finds them at once.
    return events(QStringLiteral("SELECT %1 FROM events WHERE calendar_id = ? AND sync_status = 'pending' "
                                 "ORDER BY +start_time")
                      .arg(eventColumns),
                  {calendarId}, false);
}

QList<Event> EventRepository::getPendingByIds(const QString &calendarId, const QStringList &ids)
{
    QList<Event> found;
    for (qsizetype first = 0; first < ids.size(); first += EventRowReader::childChunkSize) {
        const QStringList chunk = ids.mid(first, EventRowReader::childChunkSize);
        QVariantList values{calendarId};
        for (const QString &id : chunk)
            values.append(id);
        found.append(events(QStringLiteral("SELECT %1 FROM events WHERE calendar_id = ? AND sync_status = 'pending' "
                                           "AND id IN (%2)")
                                .arg(eventColumns, placeholders(chunk.size(), u",")),
                            values, false));
    }
    return found;
}

bool EventRepository::hasPending()
{
    QSqlQuery query(m_database->connection());
    return query.exec(QStringLiteral("SELECT 1 FROM events WHERE sync_status = 'pending' LIMIT 1")) && query.next();
}

namespace {

// The start range of a search in the terms its rows are tested in: instants for timed events, the
// local dates of the bounds for all-day values.
struct SearchRange
{
    QDateTime from;  // in UTC; invalid: no bound
    QDateTime to;
    QDate fromDate;
    QDate toDate;

    SearchRange(const QDateTime &first, const QDateTime &last)
        : from(first.toUTC())
        , to(last.toUTC())
        , fromDate(first.isValid() ? first.toLocalTime().date() : QDate())
        , toDate(last.isValid() ? last.toLocalTime().date() : QDate())
    {
    }

    bool holds(const Event &event) const
    {
        if (event.isAllDay) {
            const QDate date = eventFirstDay(event);
            return (!fromDate.isValid() || date >= fromDate) && (!toDate.isValid() || date <= toDate);
        }
        return (!from.isValid() || event.startTime >= from) && (!to.isValid() || event.startTime <= to);
    }

    // The stored start texts of the rows that may lie in the range: a day wider than any offset,
    // and from the local start of the first date, where an all-day value of that date may lie.
    QString lowText() const
    {
        if (!from.isValid())
            return QString();
        const QDateTime dayStart = localDayStart(fromDate);
        return storedTimeBound(dayStart.isValid() && dayStart < from ? dayStart : from, -rangeMarginSeconds);
    }
    QString highText() const { return to.isValid() ? storedTimeBound(to, rangeMarginSeconds) : QString(); }
};

// Where a found event stands in the order of starts: an all-day one at the start of its date on
// the user's clock.
qint64 searchOrderMs(const Event &event)
{
    const QDateTime start = event.isAllDay ? eventStartOnLocalClock(event) : event.startTime;
    return start.isValid() ? start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

void sortBySearchOrder(QList<Event> &events, bool latestFirst)
{
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(size_t(events.size()));
    for (qsizetype i = 0; i < events.size(); ++i)
        order.emplace_back(searchOrderMs(events.at(i)), i);
    std::stable_sort(order.begin(), order.end(), [latestFirst](const auto &a, const auto &b) {
        return latestFirst ? b.first < a.first : a.first < b.first;
    });
    QList<Event> sorted;
    sorted.reserve(events.size());
    for (const auto &entry : order)
        sorted.append(std::move(events[entry.second]));
    events = std::move(sorted);
}

// What the search asks of every series it reads, worked out once per search: the range, the
// instant from which a series is shown at its next occurrence, and the cutoff in search order,
// each with its local date, where an all-day series' bounds lie.
struct SeriesQuestion
{
    const SearchRange &range;
    QDateTime shownFrom;  // in UTC; invalid: the first occurrence in the range
    QDate shownDate;
    std::optional<qint64> cutoffMs;
    QDateTime cutoff;  // in UTC
    QDate cutoffDate;
    // The rules read so far, by their text: the series share a few.
    mutable QHash<QString, RecurrenceRule> rules;

    SeriesQuestion(const SearchRange &searchRange, const QDateTime &shown, std::optional<qint64> cutoffInOrder)
        : range(searchRange)
        , shownFrom(shown.toUTC())
        , shownDate(shown.isValid() ? shown.toLocalTime().date() : QDate())
        , cutoffMs(cutoffInOrder)
        , cutoff(cutoffInOrder ? QDateTime::fromMSecsSinceEpoch(*cutoffInOrder, Qt::UTC) : QDateTime())
        , cutoffDate(cutoff.isValid() ? cutoff.toLocalTime().date() : QDate())
    {
    }
};

// The occurrence of a series the search lists: its first in the range from `shownFrom` on (when
// valid), else its first in the range. An all-day series' occurrences begin at 00:00 of their
// dates in the series' own terms, so its bounds are the starts of the range's dates there. With a
// cutoff (in search order) the occurrence is only wanted when it starts no later: nothing is
// looked for beyond, and none is given when the series is listed later.
// Whether two reads of a series give it the same occurrences.
bool sameRecurrence(const Event &a, const Event &b)
{
    const auto sameTime = [](const QDateTime &x, const QDateTime &y) {
        return x == y && x.timeSpec() == y.timeSpec() && x.offsetFromUtc() == y.offsetFromUtc();
    };
    return sameTime(a.startTime, b.startTime) && a.endTime.has_value() == b.endTime.has_value()
        && (!a.endTime || sameTime(*a.endTime, *b.endTime)) && a.skippedStartTime == b.skippedStartTime
        && a.isAllDay == b.isAllDay && a.timezone == b.timezone && a.recurrenceRule == b.recurrenceRule
        && a.recurrenceDates == b.recurrenceDates && a.exceptionDates == b.exceptionDates;
}

// The first occurrence of the series in [from, to] as firstOccurrenceStartingIn finds it, taken
// from an earlier answer where that tells it: nothing starts between an earlier answer's lower
// bound and what it found (or its upper bound), so a range from that bound on is answered
// alike. (An endless range is searched some 24,000 years ahead of where it was first asked.)
std::optional<Event> firstOccurrenceIn(const Event &master, const ParsedRecurrence &parsed,
                                       SeriesAnswers::Series *known, const QDateTime &from, const QDateTime &to)
{
    if (!known)
        return firstOccurrenceStartingIn(master, parsed, from, to);
    for (const SeriesAnswers::Asked &asked : std::as_const(known->asked)) {
        if (asked.from.isValid() && (!from.isValid() || from < asked.from))
            continue;
        if (asked.found) {
            const QDateTime &start = asked.found->startTime;
            if (from.isValid() && start < from)
                continue;
            if (to.isValid() && start > to)
                return std::nullopt;
            return asked.found;
        }
        if (!asked.to.isValid() || (to.isValid() && to <= asked.to))
            return std::nullopt;
    }
    std::optional<Event> found = firstOccurrenceStartingIn(master, parsed, from, to);
    if (known->asked.size() >= 2)
        known->asked.remove(0);
    known->asked.append({from, to, found});
    return found;
}

std::optional<Event> shownOccurrence(const Event &master, const SeriesQuestion &question,
                                     SeriesAnswers::Series *known = nullptr)
{
    const auto bound = [&master](const QDateTime &instant, const QDate &date) {
        return master.isAllDay && date.isValid() ? dayStartLike(date, master.startTime) : instant;
    };
    const SearchRange &range = question.range;
    const QDateTime from = bound(range.from, range.fromDate);
    const QDateTime to = bound(range.to, range.toDate);
    QDateTime last = to;
    bool cut = false;
    if (question.cutoffMs) {
        // Every occurrence starts at the series' start or later.
        if (searchOrderMs(master) > *question.cutoffMs)
            return std::nullopt;
        const QDateTime bounded = bound(question.cutoff, question.cutoffDate);
        if (!last.isValid() || bounded < last) {
            last = bounded;
            cut = true;
        }
    }
    const auto parse = [&master, &question] {
        auto rule = question.rules.constFind(master.recurrenceRule);
        if (rule == question.rules.constEnd())
            rule = question.rules.insert(master.recurrenceRule, parseRRule(master.recurrenceRule));
        return parseRecurrence(master, *rule);
    };
    std::optional<ParsedRecurrence> parsedHere;
    if (known && !known->parsed)
        known->parsed = parse();
    else if (!known)
        parsedHere = parse();
    const ParsedRecurrence &parsed = known ? *known->parsed : *parsedHere;
    if (question.shownFrom.isValid()) {
        const QDateTime shown = bound(question.shownFrom, question.shownDate);
        const bool startsAtShown = !from.isValid() || from <= shown;
        // The next one in the range is where the series is listed: beyond the cutoff, later.
        if (std::optional<Event> next = firstOccurrenceIn(master, parsed, known, startsAtShown ? shown : from, to))
            return !cut || next->startTime <= last ? next : std::nullopt;
        // Without one, the series is listed at its first in the range, which began before.
        if (!startsAtShown || from == shown)
            return std::nullopt;
    }
    return firstOccurrenceIn(master, parsed, known, from, last);
}

// The occurrences the search lists of `masters`, in their order. Each series is walked on its
// own, so a long list is walked on two threads at once, each taking the next few series while
// any are left (walks differ in length), the second with its own copy of the question (whose
// rules it reads).
QList<Event> shownOccurrences(const QList<Event> &masters, const SeriesQuestion &question, SeriesAnswers &answers)
{
    const qsizetype count = masters.size();
    // Each series takes its entry of the answers found before, when it still recurs as it did
    // then, or a new one; a second series of the same id (none is expected) takes none.
    std::vector<SeriesAnswers::Series *> known(static_cast<size_t>(count), nullptr);
    qsizetype unknown = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Event &master = masters.at(i);
        SeriesAnswers::Series &series = answers.bySeries[master.id];
        if (series.isTaken)
            continue;
        series.isTaken = true;
        if (!sameRecurrence(series.master, master)) {
            series.master = master;
            series.storedTexts.clear();
            series.parsed.reset();
            series.asked.clear();
        }
        if (!series.parsed)
            ++unknown;
        known[size_t(i)] = &series;
    }

    std::vector<std::optional<Event>> shown(static_cast<size_t>(count));
    std::atomic<qsizetype> next{0};
    const auto walk = [&masters, &shown, &known, &next, count](const SeriesQuestion &asked) {
        constexpr qsizetype step = 32;
        for (qsizetype first = next.fetch_add(step); first < count; first = next.fetch_add(step)) {
            for (qsizetype i = first; i < std::min(first + step, count); ++i)
                shown[size_t(i)] = shownOccurrence(masters.at(i), asked, known[size_t(i)]);
        }
    };
    // Series answered before cost next to nothing: only the others are worth a second thread.
    constexpr qsizetype walkedAloneBelow = 256;
    SeriesQuestion helperQuestion(question);
    helperQuestion.rules = {};
    std::future<void> helper;
    if (unknown >= walkedAloneBelow) {
        try {
            helper = std::async(std::launch::async, walk, std::cref(helperQuestion));
        } catch (const std::system_error &) {
            // No thread to be had: this one walks them all.
        }
    }
    walk(question);
    if (helper.valid())
        helper.get();
    for (SeriesAnswers::Series *series : known) {
        if (series)
            series->isTaken = false;
    }
    QList<Event> found;
    found.reserve(count);
    for (std::optional<Event> &occurrence : shown) {
        if (occurrence)
            found.append(std::move(*occurrence));
    }
    return found;
}


// The series of `found` are occurrences walked from `masters`, read with the columns the walk
// needs; `rows` holds the listed ones read whole since. Each takes its series' whole record. One
// whose series changed how it recurs in between is looked for again in the record read whole, and
// leaves the list without an occurrence there; one whose series went or no longer matches leaves.
void fillListedSeries(QList<Event> &found, const QList<Event> &masters, const QList<Event> &rows,
                      const SeriesQuestion &question)
{
    QHash<QString, const Event *> walked;
    QHash<QString, const Event *> whole;
    for (const Event &row : rows)
        whole.insert(row.id, &row);
    for (const Event &master : masters) {
        if (whole.contains(master.id))
            walked.insert(master.id, &master);
    }
    QList<Event> filled;
    filled.reserve(found.size());
    for (Event &event : found) {
        if (event.recurrenceRule.isEmpty()) {
            filled.append(std::move(event));
            continue;
        }
        const Event *row = whole.value(event.id);
        const Event *master = walked.value(event.id);
        if (!row || !master)
            continue;
        if (!sameRecurrence(*row, *master)) {
            if (std::optional<Event> occurrence = shownOccurrence(*row, question))
                filled.append(std::move(*occurrence));
            continue;
        }
        Event occurrence = *row;
        occurrence.startTime = event.startTime;
        occurrence.endTime = event.endTime;
        occurrence.recurrenceId = event.recurrenceId;
        filled.append(std::move(occurrence));
    }
    found = std::move(filled);
}

// The keys of the series of the calendars (all when unset) among `unbounded` (key: calendar id)
// as the JSON array a search binds; empty when there are none. The series are few beside the
// rows: looked up by key, not found by a pass over the table. They are looked up in the order of
// their keys' stored bytes, the order they are listed in where they start alike, straight from
// the list: no sorted copy of it is built first.
QString seriesKeysOf(const QHash<QString, QString> &unbounded, const std::optional<QStringList> &calendarIds)
{
    const QSet<QString> wanted = calendarIds ? QSet<QString>(calendarIds->cbegin(), calendarIds->cend()) : QSet<QString>();
    std::vector<std::pair<QByteArray, QString>> byKey;
    byKey.reserve(size_t(unbounded.size()));
    for (auto it = unbounded.cbegin(); it != unbounded.cend(); ++it) {
        if (!calendarIds || wanted.contains(it.value()))
            byKey.emplace_back(it.key().toUtf8(), it.key());
    }
    if (byKey.empty())
        return QString();
    std::sort(byKey.begin(), byKey.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList ordered;
    ordered.reserve(qsizetype(byKey.size()));
    for (const auto &key : byKey)
        ordered.append(key.second);
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ordered)).toJson(QJsonDocument::Compact));
}

} // namespace

QList<Event> EventRepository::search(const QString &text, int limit, const EventSearchScope &scope)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || (scope.calendarIds && scope.calendarIds->isEmpty()))
        return {};
    // The answers of earlier searches hold while the machine's clock is as they found it. It is
    // read before this search works any out: one found after a change meanwhile is kept with the
    // reading before it, which the next search finds out of date.
    m_seriesAnswers->keepFor(QTimeZone::systemTimeZoneId());
    // The text is matched as it is, letters without regard to case. text_contains takes
    // one pass over each stored text; LIKE (where the driver allows no function of ours) takes
    // time that grows with the text's length times the search's and folds ASCII letters only.
    // In LIKE, the text's own % and _ are no wildcards.
    QString pattern;
    QString filter;
    if (TextMatch::installed(m_database->connection())) {
        pattern = QString::fromUtf8(TextMatch::foldedNeedle(trimmed.toUtf8()));
        filter = QStringLiteral("deleted_at IS NULL AND (text_contains(title, ?) OR text_contains(location, ?) "
                                "OR text_contains(description, ?))");
    } else {
        QString escaped = trimmed;
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        pattern = QLatin1Char('%') + escaped + QLatin1Char('%');
        filter = QStringLiteral("deleted_at IS NULL AND (title LIKE ? ESCAPE '\\' OR location LIKE ? ESCAPE '\\' "
                                "OR description LIKE ? ESCAPE '\\')");
    }
    QVariantList filterValues = {pattern, pattern, pattern};
    if (scope.calendarIds) {
        // "+" keeps the planner off the calendar index: the rows are walked along their starts.
        filter += QStringLiteral(" AND +calendar_id IN (SELECT value FROM json_each(?))");
        filterValues.append(QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(*scope.calendarIds)).toJson(QJsonDocument::Compact)));
    }
    const int wanted = std::max(limit, 1);
    const SearchRange range(scope.from, scope.to);
    // Every series once, whenever it began, at the occurrence the scope shows it at. When the
    // single events fill the limit, only a series listed before the last of them counts, and one
    // that begins after it is not read.
    const auto cutoffOf = [wanted](const QList<Event> &found) {
        return found.size() >= wanted ? std::optional<qint64>(searchOrderMs(found.at(wanted - 1))) : std::nullopt;
    };
    const auto mastersUpTo = [&](const std::optional<qint64> &cutoff) {
        QDateTime last = range.to;
        if (cutoff) {
            const QDateTime cut = QDateTime::fromMSecsSinceEpoch(*cutoff, Qt::UTC);
            if (!last.isValid() || cut < last)
                last = cut;
        }
        return searchMasters(filter, filterValues, scope.calendarIds,
                             last.isValid() ? storedTimeBound(last, rangeMarginSeconds) : QString());
    };

    if (!scope.comingFirst || !scope.shownFrom.isValid()) {
        const QDateTime shownFrom = scope.shownFrom.isValid() && scope.holds(scope.shownFrom) ? scope.shownFrom
                                                                                               : QDateTime();
        QList<Event> found = searchSingles(filter, filterValues, scope.from, scope.to, wanted, false);
        const std::optional<qint64> cutoff = cutoffOf(found);
        const SeriesQuestion question(range, shownFrom, cutoff);
        const QList<Event> masters = mastersUpTo(cutoff);
        found.append(shownOccurrences(masters, question, *m_seriesAnswers));
        sortBySearchOrder(found, false);
        if (found.size() > wanted)
            found.resize(wanted);
        fillListedSeries(found, masters, listedSeriesRows(found, filter, filterValues), question);
        return found;
    }

    // The coming ones first, then, while the limit leaves room, the most recent past ones; an
    // all-day event of today is a coming one.
    const QDateTime comingFrom = scope.from.isValid() && scope.from > scope.shownFrom ? scope.from : scope.shownFrom;
    const SearchRange coming(comingFrom, scope.to);
    QList<Event> found = searchSingles(filter, filterValues, comingFrom, scope.to, wanted, false);
    if (const std::optional<qint64> cutoff = cutoffOf(found)) {
        // Full with coming ones: the past is not looked at.
        const SeriesQuestion question(coming, QDateTime(), cutoff);
        const QList<Event> masters = mastersUpTo(cutoff);
        found.append(shownOccurrences(masters, question, *m_seriesAnswers));
        sortBySearchOrder(found, false);
        found.resize(wanted);
        fillListedSeries(found, masters, listedSeriesRows(found, filter, filterValues), question);
        return found;
    }
    QList<Event> pastSeries;
    const SeriesQuestion question(range, scope.shownFrom, std::nullopt);
    const QList<Event> masters = mastersUpTo(std::nullopt);
    for (Event &occurrence : shownOccurrences(masters, question, *m_seriesAnswers))
        (coming.holds(occurrence) ? found : pastSeries).append(std::move(occurrence));
    sortBySearchOrder(found, false);
    if (found.size() > wanted)
        found.resize(wanted);
    if (found.size() < wanted && (!scope.from.isValid() || scope.from < scope.shownFrom)) {
        QSet<QString> listed;
        for (const Event &event : std::as_const(found))
            listed.insert(event.id);
        QList<Event> past = searchSingles(filter, filterValues, scope.from, scope.shownFrom.addMSecs(-1), wanted, true);
        past.append(pastSeries);
        sortBySearchOrder(past, true);
        for (Event &event : past) {
            if (found.size() >= wanted)
                break;
            if (!listed.contains(event.id))
                found.append(std::move(event));
        }
    }
    fillListedSeries(found, masters, listedSeriesRows(found, filter, filterValues), question);
    return found;
}

QList<Event> EventRepository::searchSingles(const QString &filter, const QVariantList &filterValues,
                                            const QDateTime &from, const QDateTime &to, int wanted, bool latestFirst)
{
    const SearchRange range(from, to);
    // One walk along the start index: it stops at the limit when many rows match and passes over
    // the table once when few do. The stored texts carry different offsets, so the texts only
    // narrow the rows down, with a margin wider than any offset; the instants decide here. The
    // statement gets one bound each way, the tighter one, so that the index walk stays within it.
    const auto read = [&](const QString &low, const QString &high, int limit) {
        const QString rangeLow = range.lowText();
        const QString rangeHigh = range.highText();
        const QString first = low.isEmpty() || (!rangeLow.isEmpty() && rangeLow > low) ? rangeLow : low;
        const QString last = high.isEmpty() || (!rangeHigh.isEmpty() && rangeHigh < high) ? rangeHigh : high;
        if (!first.isEmpty() && !last.isEmpty() && first > last)
            return QList<Event>();
        QString sql = QStringLiteral("SELECT %1 FROM events WHERE %2 AND COALESCE(recurrence_rule, '') = ''")
                          .arg(EventRowReader::paintingColumns(false), filter);
        QVariantList values = filterValues;
        if (!first.isEmpty()) {
            sql += QStringLiteral(" AND start_time >= ?");
            values.append(first);
        }
        if (!last.isEmpty()) {
            sql += QStringLiteral(" AND start_time <= ?");
            values.append(last);
        }
        sql += latestFirst ? QStringLiteral(" ORDER BY start_time DESC") : QStringLiteral(" ORDER BY start_time ASC");
        if (limit > 0) {
            sql += QStringLiteral(" LIMIT ?");
            values.append(limit);
        }
        return events(sql, values, false);
    };

    // The rows within a margin of the bound the walk begins at may lie on either side of it. They
    // are read on their own, all of them, so that they take no places of the limit below; the
    // rows beyond that margin all lie within the bound.
    QList<Event> keptNear;
    QSet<QString> seen;
    QString head;  // the stored text where the walk below begins; empty: at the range's own bound
    const int fetchStart = wanted + 16;
    const QDateTime &begin = latestFirst ? range.to : range.from;
    if (begin.isValid()) {
        const QString edge = storedTimeBound(begin, latestFirst ? -rangeMarginSeconds : rangeMarginSeconds);
        const QList<Event> near = latestFirst ? read(edge, QString(), fetchStart) : read(QString(), edge, fetchStart);
        if (near.size() < fetchStart) {
            head = edge;
            for (const Event &event : near) {
                seen.insert(event.id);
                if (range.holds(event))
                    keptNear.append(event);
            }
        }
    }

    int fetch = fetchStart;
    for (;;) {
        const QList<Event> rows = latestFirst ? read(QString(), head, fetch) : read(head, QString(), fetch);
        QList<Event> kept = keptNear;
        for (const Event &event : rows) {
            if (!seen.contains(event.id) && range.holds(event))
                kept.append(event);
        }
        sortBySearchOrder(kept, latestFirst);
        if (rows.size() < fetch) {
            if (kept.size() > wanted)
                kept.resize(wanted);
            return kept;
        }
        if (kept.size() >= wanted) {
            // The rows after the last one read come later by text, yet one of them may start
            // before the last one kept: those within the margin are read along.
            const QDateTime last = QDateTime::fromMSecsSinceEpoch(searchOrderMs(rows.last()), Qt::UTC);
            const QDateTime edge = QDateTime::fromMSecsSinceEpoch(searchOrderMs(kept.at(wanted - 1)), Qt::UTC);
            const QList<Event> tail =
                latestFirst ? read(storedTimeBound(edge, -rangeMarginSeconds), storedTimeBound(last, rangeMarginSeconds), 0)
                            : read(storedTimeBound(last, -rangeMarginSeconds), storedTimeBound(edge, rangeMarginSeconds), 0);
            for (const Event &event : rows)
                seen.insert(event.id);
            bool added = false;
            for (const Event &event : tail) {
                if (!seen.contains(event.id) && range.holds(event)) {
                    kept.append(event);
                    added = true;
                }
            }
            if (added)
                sortBySearchOrder(kept, latestFirst);
            kept.resize(wanted);
            return kept;
        }
        // Rows of the far margin took places of the limit.
        fetch = fetch > std::numeric_limits<int>::max() / 4 ? std::numeric_limits<int>::max() : fetch * 4;
    }
}

QList<Event> EventRepository::searchMasters(const QString &filter, const QVariantList &filterValues,
                                            const std::optional<QStringList> &calendarIds, const QString &startsBy)
{
    // The cheap tests first: SQLite takes them in the order written, and most series a search
    // with a cutoff reads begin after it.
    QString seriesFilter = QStringLiteral("COALESCE(recurrence_rule, '') <> ''");
    QVariantList seriesValues;
    if (!startsBy.isEmpty()) {
        seriesFilter += QStringLiteral(" AND start_time <= ?");
        seriesValues.append(startsBy);
    }
    seriesFilter += QStringLiteral(" AND ") + filter;
    seriesValues.append(filterValues);
    QString keys;
    bool keysKnown = false;
    {
        const std::lock_guard lock(m_bounds->mutex);
        if (loadRangeBounds()) {
            keysKnown = true;
            std::optional<RangeBounds::SeriesKeys> &known = m_bounds->seriesKeys;
            if (!known || known->calendarIds != calendarIds)
                known = RangeBounds::SeriesKeys{calendarIds, seriesKeysOf(m_bounds->unboundedIds, calendarIds)};
            keys = known->json;
        }
    }
    if (!keysKnown) {
        return events(QStringLiteral("SELECT %1 FROM events WHERE %2").arg(EventRowReader::recurrenceColumns(), seriesFilter),
                      seriesValues, false);
    }
    if (keys.isEmpty())
        return {};
    QVariantList values = {keys};
    values.append(seriesValues);
    const QString fromWhere =
        QStringLiteral("FROM (SELECT value AS listed_id FROM json_each(?)) CROSS JOIN events ON events.id = listed_id "
                       "WHERE %1")
            .arg(seriesFilter);
    if (std::optional<QList<Event>> masters = searchMastersReadBefore(fromWhere, values))
        return *masters;
    return events(QStringLiteral("SELECT %1 %2").arg(EventRowReader::recurrenceColumns(), fromWhere), values, false);
}

std::optional<QList<Event>> EventRepository::searchMastersReadBefore(const QString &fromWhere,
                                                                     const QVariantList &values)
{
    SeriesAnswers &answers = *m_seriesAnswers;
    // After the columns of the record: its id and the texts its occurrences depend on.
    constexpr int textColumns = 8;
    // Per row: the texts of a record decoded, nothing for one taken from the answers.
    std::vector<std::optional<QByteArray>> rowTexts;
    const auto known = [&answers, &rowTexts](sqlite3_stmt *row) -> const Event * {
        const int first = sqlite3_column_count(row) - textColumns;
        const auto text = [row](int column) {
            return QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(row, column)),
                                  sqlite3_column_bytes(row, column));
        };
        // Each text with its length before it, -1 for NULL, so that no two rows read alike.
        QByteArray texts;
        for (int column = first + 1; column < first + textColumns; ++column) {
            const bool isNull = sqlite3_column_type(row, column) == SQLITE_NULL;
            const QByteArrayView bytes = isNull ? QByteArrayView() : text(column);
            const qint32 length = isNull ? -1 : qint32(bytes.size());
            texts.append(reinterpret_cast<const char *>(&length), sizeof length);
            texts.append(bytes);
        }
        const auto series = answers.bySeries.find(QString::fromUtf8(text(first)));
        if (series != answers.bySeries.end() && !series->second.storedTexts.isEmpty()
            && series->second.storedTexts == texts) {
            rowTexts.emplace_back();
            return &series->second.master;
        }
        rowTexts.emplace_back(std::move(texts));
        return nullptr;
    };
    const QString sql = QStringLiteral("SELECT %1, id, start_time, end_time, is_all_day, timezone, recurrence_rule, "
                                       "recurrence_dates, exception_dates %2")
                            .arg(EventRowReader::recurrenceColumns(), fromWhere);
    std::optional<QList<Event>> masters = m_reader->readUnlessKnown(sql, values, known);
    if (!masters)
        return std::nullopt;
    // The records decoded are kept with their texts for the next search.
    for (qsizetype i = 0; i < masters->size(); ++i) {
        std::optional<QByteArray> &texts = rowTexts[size_t(i)];
        if (!texts)
            continue;
        const Event &master = masters->at(i);
        SeriesAnswers::Series &series = answers.bySeries[master.id];
        if (!sameRecurrence(series.master, master)) {
            series.master = master;
            series.parsed.reset();
            series.asked.clear();
        }
        series.storedTexts = std::move(*texts);
    }
    return masters;
}

QList<Event> EventRepository::listedSeriesRows(const QList<Event> &found, const QString &filter,
                                              const QVariantList &filterValues)
{
    QStringList ids;
    for (const Event &event : found) {
        if (!event.recurrenceRule.isEmpty())
            ids.append(event.id);
    }
    if (ids.isEmpty())
        return {};
    QVariantList values = {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))};
    values.append(filterValues);
    return events(QStringLiteral("SELECT %1 FROM (SELECT value AS listed_id FROM json_each(?)) CROSS JOIN events "
                                 "ON events.id = listed_id WHERE %2 AND COALESCE(recurrence_rule, '') <> ''")
                      .arg(EventRowReader::paintingColumns(false), filter),
                  values, false);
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
        const QList<StoredReminder> storedRows = isInsert ? QList<StoredReminder>() : storedReminders(statements, event.id);
        QSqlError error;
        const bool rowWritten = isInsert ? statements.exec(InsertEvent, insertEventSql(), bindRow, &error)
                                         : statements.exec(UpdateEvent, updateEventSql(), bindRow, &error);
        if (!rowWritten) {
            qCWarning(lcStorage) << failure << error.text();
            return false;
        }
        const bool isSeries = !event.recurrenceRule.isEmpty() && event.startTime.isValid();
        const QList<Event> overrides = isSeries ? getOverrides(event.uid, event.calendarId) : QList<Event>();
        if (!writeReminderRows(statements, event, storedRows, overrides) || !writeAttendeeRows(statements, event))
            return false;
        const bool isOverride = !event.masterEventUid.isEmpty() && !event.recurrenceId.isEmpty();
        return !isOverride || rearmSeriesReminders(event.masterEventUid, event.calendarId);
    });
    if (written) {
        noteWritten(event);
        announce(event.calendarId);
        if (!previousCalendarId.isEmpty() && previousCalendarId != event.calendarId)
            announce(previousCalendarId);
    }
    return written;
}

bool EventRepository::rearmSeriesReminders(const QString &masterUid, const QString &calendarId)
{
    const std::optional<Event> master = firstEvent(
        QStringLiteral("SELECT %1 FROM events WHERE uid = ? AND calendar_id = ? AND COALESCE(recurrence_id, '') = '' "
                       "AND COALESCE(recurrence_rule, '') <> '' AND deleted_at IS NULL")
            .arg(eventColumns),
        {masterUid, calendarId}, true);
    if (!master || !master->startTime.isValid())
        return true;
    const QList<Event> overrides = getOverrides(master->uid, master->calendarId);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Reminder &reminder : master->reminders) {
        const QDateTime stored = reminder.triggerTime.value_or(QDateTime());
        const QDateTime trigger = seriesTrigger(*master, overrides, reminder.minutesBefore, stored, now);
        if (trigger.isValid() == stored.isValid() && (!trigger.isValid() || sameInstant(trigger, stored)))
            continue;
        const bool acknowledged = reminder.acknowledged && !(trigger.isValid() && trigger > now);
        if (!SqlStatements::runStatement(
                m_database->connection(), QStringLiteral("UPDATE reminders SET trigger_time = ?, acknowledged = ? WHERE id = ?"),
                {trigger.isValid() ? QVariant(storedTimeText(trigger)) : QVariant(QMetaType::fromType<QString>()),
                 acknowledged ? 1 : 0, reminder.id},
                "EventRepository::rearmSeriesReminders failed:"))
            return false;
    }
    return true;
}

bool EventRepository::insert(const Event &event)
{
    return write(event, true);
}

bool EventRepository::update(const Event &event)
{
    return write(event, false);
}

QString EventRepository::overriddenSeriesOf(const QString &id)
{
    QSqlQuery query(m_database->connection());
    query.prepare(QStringLiteral("SELECT master_event_uid FROM events WHERE id = ? AND COALESCE(recurrence_id, '') <> '' "
                                 "AND deleted_at IS NULL"));
    query.bindValue(0, id);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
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
    const QString masterUid = overriddenSeriesOf(id);
    const QString now = storedTimeText(QDateTime::currentDateTimeUtc());
    const bool removed = m_writes->run([&](WriteStatements &) {
        return SqlStatements::runStatement(
                   m_database->connection(),
                   QStringLiteral("UPDATE events SET deleted_at = ?, sync_status = 'pending', last_modified = ? WHERE id = ?"),
                   {now, now, id}, "EventRepository::remove failed:")
            && (masterUid.isEmpty() || rearmSeriesReminders(masterUid, calendarId));
    });
    if (removed)
        announce(calendarId);
    return removed;
}

bool EventRepository::hardDeleteLive(const QString &calendarId)
{
    const bool deleted = m_writes->run([&](WriteStatements &) {
        // Children first: foreign keys are enforced and these tables declare no cascade.
        for (const QString &table : {QStringLiteral("attendees"), QStringLiteral("attachments"), QStringLiteral("reminders")}) {
            if (!SqlStatements::runStatement(
                    m_database->connection(),
                    QStringLiteral("DELETE FROM %1 WHERE event_id IN "
                                   "(SELECT id FROM events WHERE calendar_id = ? AND deleted_at IS NULL)")
                        .arg(table),
                    {calendarId}, "EventRepository::hardDeleteLive child cleanup failed:"))
                return false;
        }
        return SqlStatements::runStatement(m_database->connection(),
                                           QStringLiteral("DELETE FROM events WHERE calendar_id = ? AND deleted_at IS NULL"),
                                           {calendarId}, "EventRepository::hardDeleteLive failed:");
    });
    if (deleted)
        announce(calendarId);
    return deleted;
}

int EventRepository::countRows(const QString &calendarId)
{
    QSqlQuery count(m_database->connection());
    count.prepare(QStringLiteral("SELECT COUNT(*) FROM events WHERE calendar_id = ?"));
    count.addBindValue(calendarId);
    if (!count.exec() || !count.next())
        return -1;
    return count.value(0).toInt();
}

int EventRepository::hardDeleteByIdPrefix(const QString &prefix)
{
    int deleted = -1;
    const bool written = m_writes->run([&](WriteStatements &) {
        // Children first: foreign keys are enforced and these tables declare no cascade.
        for (const QString &table : {QStringLiteral("attendees"), QStringLiteral("attachments"), QStringLiteral("reminders")}) {
            if (SqlStatements::runCountedStatement(
                    m_database->connection(),
                    QStringLiteral("DELETE FROM %1 WHERE substr(event_id, 1, length(?)) = ?").arg(table),
                    {prefix, prefix}, "EventRepository::hardDeleteByIdPrefix child cleanup failed:")
                < 0)
                return false;
        }
        deleted = SqlStatements::runCountedStatement(
            m_database->connection(), QStringLiteral("DELETE FROM events WHERE substr(id, 1, length(?)) = ?"),
            {prefix, prefix}, "EventRepository::hardDeleteByIdPrefix failed:");
        return deleted >= 0;
    });
    if (!written)
        return -1;
    if (deleted > 0)
        announce(QString());
    return deleted;
}

bool EventRepository::hardDelete(const QString &id)
{
    const QString calendarId = calendarIdOf(id);
    const QString masterUid = overriddenSeriesOf(id);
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
        if (!query.exec()) {
            qCWarning(lcStorage) << "EventRepository::hardDelete failed:" << query.lastError().text();
            return false;
        }
        return masterUid.isEmpty() || rearmSeriesReminders(masterUid, calendarId);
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
    restored.syncStatus = SyncStatus::Pending;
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
            restored.syncStatus = SyncStatus::Pending;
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
