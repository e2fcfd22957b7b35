// test-env: TZ=Australia/Brisbane
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/eventrowreader.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <memory>

namespace {

// Parses an ISO 8601 text and converts it to UTC. Callers give the offset or "Z": a text without
// one is read as the machine's local time, so here at +10:00 "2024-05-01T10:00:00" would become
// 00:00Z of that day.
const QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// Builds an event that can be stored as it is. The id doubles as the uid, so events with different
// ids don't collide on the unique (calendar, uid) key. Passing std::nullopt as the end gives an
// open-ended event. Tests overwrite the fields they are about after this call.
Event makeEvent(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end,
                const QString &calendarId = QStringLiteral("cal-a"))
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = QStringLiteral("Event ") + id;
    event.startTime = start;
    event.endTime = end;
    event.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    return event;
}

// Leaves eventId and triggerTime unset, because the write works both out: the event's id, and its
// start less the minutes. An empty id is allowed too, and the stored row then gets a generated
// one.
Reminder makeReminder(const QString &id, int minutesBefore)
{
    Reminder reminder;
    reminder.id = id;
    reminder.minutesBefore = minutesBefore;
    return reminder;
}

// Role and status are cleared, whatever a new Attendee starts with, so that the store has to fill
// in its own defaults. roundTripKeepsFieldsAndChildRows relies on this when it expects "required"
// and "needs-action".
Attendee makeAttendee(const QString &name, const QString &email)
{
    Attendee attendee;
    attendee.name = name;
    attendee.email = email;
    attendee.role.clear();
    attendee.status.clear();
    return attendee;
}

// Keeps the order of the read, so comparing the result with a list of ids checks the sorting as
// well as the selection.
QStringList idsOf(const QList<Event> &events)
{
    QStringList ids;
    for (const Event &event : events)
        ids.append(event.id);
    return ids;
}

// Every field a range read fills, with the child rows in their order: two reads that describe
// alike handed out the same records in the same order.
QStringList describe(const QList<Event> &events)
{
    QStringList lines;
    for (const Event &event : events) {
        // The ISO text carries an offset at most, so the zone abbreviation is added to tell apart
        // two zones that share one. An event without an end contributes the empty text of an
        // invalid QDateTime.
        QString line = event.id + u' ' + event.calendarId + u' ' + event.title + u' '
                       + event.startTime.toString(Qt::ISODateWithMs) + u' ' + event.startTime.timeZoneAbbreviation()
                       + u' ' + event.endTime.value_or(QDateTime()).toString(Qt::ISODateWithMs) + u' ' + event.timezone
                       + u' ' + event.description;
        // The first arg() call fills %1 and %2 in one pass and the second fills the remaining %3
        // with the number. This needs ids without a percent sign and digit in them, which holds
        // for the fixture's ids.
        for (const Reminder &reminder : event.reminders)
            line += QStringLiteral(" r:%1/%2/%3").arg(reminder.id, reminder.eventId).arg(reminder.minutesBefore);
        for (const Attendee &attendee : event.attendees)
            line += QStringLiteral(" a:%1/%2/%3").arg(attendee.name, attendee.email, attendee.eventId);
        lines.append(line);
    }
    return lines;
}

// Three calendars and, over 2024-03-01 .. 03-11, an event at every whole UTC hour in each of
// four stored forms (Z, +05:30, -08:00 and local text without a suffix: their text order is not
// their instant order), each with reminders and attendees whose keys tie; and two long events,
// one starting before any scan would reach. A split read splits its start texts on whole hours,
// so each split point falls on rows stored exactly at it.
bool fillSplitFixture(const QSqlDatabase &connection)
{
    // Hours 0 to 239 in four forms give 960 events, and the two long ones make 962. The same clock
    // text gets each suffix: e10-1 is 10:00+05:30, that is 04:30Z, while e10-2 is 10:00-08:00,
    // that is 18:00Z. The calendar is (h + n) % 3, so e5-2 falls to 1, "cal-b". INSERT OR IGNORE
    // is needed because init() has already added cal-a and cal-b; here it adds cal-c. Reminders
    // r5b and r5a tie on minutes, and the two Adams tie on name.
    const QStringList statements = {
        QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc-split', 'Local', 'velmora')"),
        QStringLiteral("INSERT OR IGNORE INTO calendars (id, account_id, url, name) VALUES "
                       "('cal-a', 'acc-split', 'local://a', 'A'), ('cal-b', 'acc-split', 'local://b', 'B'), "
                       "('cal-c', 'acc-split', 'local://c', 'C')"),
        QStringLiteral(
            "WITH RECURSIVE hour(h) AS (SELECT 0 UNION ALL SELECT h + 1 FROM hour WHERE h < 239), "
            "form(n, suffix) AS (VALUES (0, 'Z'), (1, '+05:30'), (2, '-08:00'), (3, '')) "
            "INSERT INTO events (id, calendar_id, uid, title, description, start_time, end_time, timezone, raw_icalendar) "
            "SELECT 'e' || h || '-' || n, 'cal-' || char(97 + (h + n) % 3), 'u' || h || '-' || n, 'Event ' || h, "
            "'About ' || n, strftime('%Y-%m-%dT%H:%M:%S', '2024-03-01', '+' || h || ' hours') || suffix, "
            "strftime('%Y-%m-%dT%H:%M:%S', '2024-03-01', '+' || h || ' hours', '+30 minutes') || suffix, "
            "CASE n WHEN 1 THEN 'Asia/Kolkata' WHEN 2 THEN 'America/Los_Angeles' ELSE 'UTC' END, '' "
            "FROM hour CROSS JOIN form"),
        QStringLiteral("INSERT INTO events (id, calendar_id, uid, title, start_time, end_time, raw_icalendar) VALUES "
                       "('long-before', 'cal-b', 'long-before', 'Long', '2024-02-01T09:00:00Z', '2024-03-06T09:00:00Z', ''), "
                       "('long-inside', 'cal-a', 'long-inside', 'Long', '2024-03-04T09:00:00+02:00', "
                       "'2024-03-20T09:00:00+02:00', '')"),
        QStringLiteral("INSERT INTO reminders (id, event_id, minutes_before) "
                       "SELECT 'r15-' || id, id, 15 FROM events UNION ALL SELECT 'r5b-' || id, id, 5 FROM events "
                       "UNION ALL SELECT 'r5a-' || id, id, 5 FROM events"),
        QStringLiteral("INSERT INTO attendees (id, event_id, email, name) "
                       "SELECT 'z-' || id, id, 'z@example.org', 'Zoe' FROM events "
                       "UNION ALL SELECT 'b-' || id, id, 'b@example.org', 'Adam' FROM events "
                       "UNION ALL SELECT 'a-' || id, id, 'a@example.org', 'Adam' FROM events"),
    };
    // The order matters: calendars name their account, events name their calendar, and the child
    // rows are selected from the events already there. The first failure is logged and ends the
    // run, so a caller has to check the result before it reads anything.
    for (const QString &statement : statements) {
        QSqlQuery query(connection);
        if (!query.exec(statement)) {
            qWarning() << "fixture:" << query.lastError().text();
            return false;
        }
    }
    return true;
}

// Reads the same range once on one thread and once split in `parts`, with the same arguments.
struct SplitAndSingle
{
    // The reference answer, taken on the repository's one connection; the split read is measured
    // against it.
    QList<Event> single;
    QList<Event> split;
};

// `split` reads long ranges in parts; the single read is a repository that never splits.
SplitAndSingle readBoth(Database *database, EventRepository &split, const QDateTime &from, const QDateTime &to,
                        const QStringList &calendarIds, ChildRows childRows)
{
    // The second value of RangeSplit is the number of parts, and 1 leaves nothing to divide. The
    // first value is 0 here as in the repositories under test, so the two differ in the parts
    // alone.
    EventRepository single(database, nullptr, RangeSplit{0, 1});
    SplitAndSingle read;
    // The fourth argument asks for the descriptions, which are null without it. describe()
    // compares them, so both reads have to request them.
    read.single = single.getBoundedInRange(from, to, calendarIds, true, childRows);
    read.split = split.getBoundedInRange(from, to, calendarIds, true, childRows);
    return read;
}

} // namespace

// Tests EventRepository against a real SQLite file. QtTest calls init() and cleanup() around each
// test function and each data row, so a test starts with two calendars and no events, and nothing
// carries over. Tests write through m_events and read back through it; where the stored text
// itself matters, or a row must get in behind the repository's back, they use scalar() and run().
// The machine zone is fixed at +10:00 without daylight saving, and the range tests' expected
// values depend on that.
class TestEventRepository : public QObject
{
    Q_OBJECT

private:
    // Reads a column as it is stored, past the repository's conversions. A wrong text that happens
    // to be read back correctly would otherwise go unnoticed.
    QVariant scalar(const QString &sql) { return m_database->scalar(sql); }
    // Writes SQL directly, for rows and states that the repository's own methods would not
    // produce. Wrap it in QVERIFY: it reports failure through its result.
    bool run(const QString &sql) { return m_database->exec(sql); }

    // Declared before m_events, which works on its connection. Members are destroyed in reverse
    // order, so the repository goes first even if cleanup() did not run.
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<EventRepository> m_events;

private slots:
    // Builds a new database and repository for the coming test. A QVERIFY that fails here makes
    // QtTest skip the test function itself, so the tests can use both pointers unchecked.
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        // The account goes in first because the calendars refer to it, and the calendars have to
        // exist before a test stores events in cal-a or cal-b.
        QVERIFY(run(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Local', 'velmora')")));
        QVERIFY(run(QStringLiteral("INSERT INTO calendars (id, account_id, url, name) VALUES "
                                   "('cal-a', 'acc', 'local://a', 'A'), ('cal-b', 'acc', 'local://b', 'B')")));
        m_events = std::make_unique<EventRepository>(m_database->database());
    }

    void cleanup()
    {
        // The repository is released before the database it points to; the other way round it
        // would be left for a moment with a dangling pointer.
        m_events.reset();
        m_database.reset();
    }

    // Writes one event with child rows, reads it back, then updates it. It covers what the store
    // adds by itself: reminder ids, trigger times, attendee defaults, the order of the child rows,
    // and which times an update may change.
    void roundTripKeepsFieldsAndChildRows()
    {
        Event event = makeEvent(QStringLiteral("e1"), utc("2024-05-01T10:00:00Z"), utc("2024-05-01T11:00:00Z"));
        event.title = QString(); // a source without a summary must not make the write fail
        event.location = QStringLiteral("Room 1");
        event.recurrenceId = QString();
        event.syncStatus = SyncStatus::Synced;
        event.created = utc("2024-01-01T00:00:00Z");
        // One reminder has no id and the other does, and the longer lead time is listed first. The
        // read has to return them sorted by minutes, so r15 moves to the front and the generated
        // id comes second.
        event.reminders = {makeReminder(QString(), 30), makeReminder(QStringLiteral("r15"), 15)};
        event.attendees = {makeAttendee(QStringLiteral("Zoe"), QStringLiteral("z@example.org")),
                           makeAttendee(QStringLiteral("Adam"), QStringLiteral("a@example.org"))};
        QVERIFY(m_events->insert(event));

        std::optional<Event> stored = m_events->getById(QStringLiteral("e1"));
        QVERIFY(stored);
        QCOMPARE(stored->syncStatus, SyncStatus::Synced);
        QCOMPARE(stored->title, QString());
        QCOMPARE(stored->location, QStringLiteral("Room 1"));
        QCOMPARE(stored->startTime, utc("2024-05-01T10:00:00Z"));
        QCOMPARE(stored->created, utc("2024-01-01T00:00:00Z"));
        // Equal QDateTime values say nothing about the text on disk, so the column is checked too:
        // a UTC start is stored with its "Z".
        QCOMPARE(scalar(QStringLiteral("SELECT start_time FROM events WHERE id = 'e1'")).toString(),
                 QStringLiteral("2024-05-01T10:00:00Z"));

        QCOMPARE(stored->reminders.size(), 2);
        QCOMPARE(stored->reminders.at(0).id, QStringLiteral("r15"));
        QCOMPARE(stored->reminders.at(0).eventId, QStringLiteral("e1"));
        // The start of 10:00Z less 15 minutes. The record handed to insert() had no trigger time.
        QCOMPARE(stored->reminders.at(0).triggerTime, utc("2024-05-01T09:45:00Z"));
        QVERIFY(!stored->reminders.at(1).id.isEmpty());
        // The generated id is stored without the braces that QUuid::toString() writes by default.
        QVERIFY(!stored->reminders.at(1).id.contains(QLatin1Char('{')));
        QCOMPARE(stored->attendees.size(), 2);
        // Zoe was given first; attendees are returned by name.
        QCOMPARE(stored->attendees.at(0).name, QStringLiteral("Adam"));
        QCOMPARE(stored->attendees.at(0).role, QStringLiteral("required"));
        QCOMPARE(stored->attendees.at(0).status, QStringLiteral("needs-action"));

        Event changed = *stored;
        changed.syncStatus = SyncStatus::Pending;
        // A creation time that differs from the stored one. The update must ignore it, so the read
        // afterwards still expects 2024 and not 2020.
        changed.created = utc("2020-01-01T00:00:00Z");
        // Taken one second early, so that a modification time stored in whole seconds still
        // compares as not before it.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        QVERIFY(m_events->update(changed));
        stored = m_events->getById(QStringLiteral("e1"));
        QCOMPARE(stored->syncStatus, SyncStatus::Pending);
        QCOMPARE(stored->created, utc("2024-01-01T00:00:00Z"));
        QVERIFY(stored->lastModified >= before);
        QCOMPARE(stored->reminders.size(), 2);
        QCOMPARE(stored->attendees.size(), 2);
    }

    // The event is at 08:00Z in July, when Berlin is at +02:00, hence 10:00. An empty zone and one
    // the system doesn't know both fall back to UTC, not to the machine's +10:00, which would give
    // 18:00.
    void readsInTheEventsZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QTime>("wallClock");
        QTest::newRow("named zone") << QStringLiteral("Europe/Berlin") << QTime(10, 0);
        QTest::newRow("UTC") << QStringLiteral("UTC") << QTime(8, 0);
        QTest::newRow("empty") << QString() << QTime(8, 0);
        QTest::newRow("unknown zone") << QStringLiteral("Mars/Olympus") << QTime(8, 0);
    }

    void readsInTheEventsZone()
    {
        QFETCH(QString, zone);
        QFETCH(QTime, wallClock);
        Event event = makeEvent(QStringLiteral("z"), utc("2024-07-01T08:00:00Z"), utc("2024-07-01T09:00:00Z"));
        // Qt binds a null QString as SQL NULL. The "empty" row is about an empty text, so the null
        // that comes out of the data table is replaced by one that is empty but not null.
        event.timezone = zone.isNull() ? QStringLiteral("") : zone;
        QVERIFY(m_events->insert(event));
        const std::optional<Event> stored = m_events->getById(QStringLiteral("z"));
        QVERIFY(stored);
        QCOMPARE(stored->startTime, utc("2024-07-01T08:00:00Z"));
        // QDateTime compares instants whatever the zone, so the line above would pass with a start
        // in the wrong zone. The clock time shows which zone the start was read in.
        QCOMPARE(stored->startTime.time(), wallClock);
        QCOMPARE(stored->endTime->time(), wallClock.addSecs(3600));
    }

    // Zones of old kept a local mean time whose offset has seconds (Amsterdam +01:19:32 in 1930,
    // New York -04:56:02 before 1883): such a start reads back as the same instant, its series
    // keeps its wall time and it is written back at it.
    void offsetWithSecondsKeepsItsInstant_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<QString>("writtenStart");
        // The wall time is marked as UTC just to carry a date and a clock through the table. The
        // test takes date() and time() from it and places them in the named zone itself.
        QTest::newRow("Amsterdam 1930") << QStringLiteral("Europe/Amsterdam")
                                        << QDateTime(QDate(1930, 6, 1), QTime(12, 0), Qt::UTC)
                                        << QStringLiteral("DTSTART;TZID=Europe/Amsterdam:19300601T120000");
        QTest::newRow("New York, year 1") << QStringLiteral("America/New_York")
                                          << QDateTime(QDate(1, 6, 1), QTime(12, 0), Qt::UTC)
                                          << QStringLiteral("DTSTART;TZID=America/New_York:00010601T120000");
    }

    void offsetWithSecondsKeepsItsInstant()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, wall);
        QFETCH(QString, writtenStart);
        const QTimeZone tz(zone.toUtf8());
        const QDateTime start = zonedWallTime(wall.date(), wall.time(), tz);
        // Guards the premise. Amsterdam's offset is 4772 seconds, which leaves 32 over whole
        // minutes, and New York's -17762 leaves -2. With zone data lacking these old offsets the
        // remainder would be 0, and the rest of the test would prove nothing.
        QVERIFY(start.offsetFromUtc() % 60 != 0);
        Event event = makeEvent(QStringLiteral("old"), start, start.addSecs(3600));
        event.timezone = zone;
        event.recurrenceRule = QStringLiteral("FREQ=YEARLY");
        QVERIFY(m_events->insert(event));
        const std::optional<Event> stored = m_events->getById(QStringLiteral("old"));
        QVERIFY(stored);
        // Both sides are turned to UTC, so the comparison is about the instant. An offset written
        // as hours and minutes would lose the 32 seconds and fail here.
        QCOMPARE(stored->startTime.toUTC(), start.toUTC());
        QCOMPARE(stored->endTime->toUTC(), start.addSecs(3600).toUTC());
        QCOMPARE(stored->startTime.toTimeZone(tz).time(), wall.time());

        const QDateTime from(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
        // A yearly series that starts on 1 June has one occurrence in the year from 1 January
        // 2027. By then the zone's offset is in whole minutes, so a series that kept the old
        // offset instead of the wall time would miss 12:00 by some minutes or more.
        const QList<Event> in2027 = expandRecurringEvent(*stored, from, from.addYears(1));
        QCOMPARE(in2027.size(), 1);
        QCOMPARE(in2027.first().startTime.toTimeZone(tz).time(), wall.time());
        const QString written = eventToIcs(*stored);
        // The line end is part of the search, so a trailing "Z" or other seconds after the
        // expected text make it fail.
        QVERIFY2(written.contains(writtenStart + QStringLiteral("\r\n")), qPrintable(written));
    }

    void allDayKeepsItsDates_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("storedInZone");  // written as midnight in the zone, else midnight UTC
        // The zones lie on both sides of UTC, from -11:00 in Pago Pago to +14:00 in Kiritimati. A
        // conversion between zone and UTC would change the date: midnight of 6 May in Kiritimati
        // is 10:00Z on 5 May, and midnight UTC is 13:00 on 5 May in Pago Pago.
        for (const char *zone : {"America/New_York", "Pacific/Pago_Pago", "Asia/Tokyo", "Pacific/Kiritimati"}) {
            QTest::addRow("%s, midnight UTC", zone) << QString::fromLatin1(zone) << false;
            QTest::addRow("%s, midnight in the zone", zone) << QString::fromLatin1(zone) << true;
        }
    }

    // An all-day event covers the dates it was stored with, whatever its zone.
    void allDayKeepsItsDates()
    {
        QFETCH(QString, zone);
        QFETCH(bool, storedInZone);
        const QTimeZone timeZone(zone.toLatin1());
        // Builds the two forms in which a midnight can be stored. The test then expects the same
        // dates and a clock of 00:00 from both.
        const auto midnight = [&](const QDate &date) {
            return storedInZone ? QDateTime(date, QTime(0, 0), timeZone) : QDateTime(date, QTime(0, 0), Qt::UTC);
        };
        Event event = makeEvent(QStringLiteral("day"), midnight(QDate(2026, 5, 6)), midnight(QDate(2026, 5, 8)));
        event.isAllDay = true;
        event.timezone = zone;
        QVERIFY(m_events->insert(event));
        const std::optional<Event> stored = m_events->getById(QStringLiteral("day"));
        QVERIFY(stored);
        QCOMPARE(stored->startTime.date(), QDate(2026, 5, 6));
        QCOMPARE(stored->startTime.time(), QTime(0, 0));
        QCOMPARE(stored->endTime->date(), QDate(2026, 5, 8));
        QCOMPARE(stored->endTime->time(), QTime(0, 0));
        // A range read has to treat all-day events like the read by id does, so the date is
        // checked on this path too. The month leaves room on both sides, so the zone's shift
        // cannot push the event out.
        const QList<Event> inRange = m_events->getInRange(QDateTime(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC),
                                                          QDateTime(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC), {});
        QCOMPARE(inRange.size(), 1);
        QCOMPARE(inRange.first().startTime.date(), QDate(2026, 5, 6));
    }

    // The machine runs at +10:00 (Brisbane): a view's day is [14:00Z, 14:00Z next day).
    void rangeComparesInstants_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("expected");

        // Local midnight of 2 May is 14:00Z on 1 May. The explicit Qt::LocalTime makes this range
        // depend on the TZ setting at the top of the file.
        const QDateTime localDayStart(QDate(2024, 5, 2), QTime(0, 0), Qt::LocalTime);
        const QDateTime localDayEnd = localDayStart.addDays(1);
        // Gives the same clock as the machine's but with a fixed offset, so that the start is
        // stored with "+10:00" and not as a local text without a suffix.
        const auto plusTen = [](int day, int hour, int minute) {
            return QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::OffsetFromUTC, 10 * 3600);
        };
        QTest::newRow("+10:00 just after local midnight")
            << plusTen(2, 0, 30) << plusTen(2, 1, 0) << localDayStart << localDayEnd << true;
        // 00:30+10:00 on 2 May is 14:30Z on 1 May, so it belongs to the UTC day of 1 May although
        // its text says the 2nd. Comparing the stored texts would leave it out.
        QTest::newRow("+10:00 just after midnight, UTC range")
            << plusTen(2, 0, 30) << plusTen(2, 1, 0) << utc("2024-05-01T00:00:00Z") << utc("2024-05-02T00:00:00Z")
            << true;
        // Ends at 13:45Z, a quarter of an hour before the local day begins at 14:00Z.
        QTest::newRow("+10:00 just before local midnight")
            << plusTen(1, 23, 0) << plusTen(1, 23, 45) << localDayStart << localDayEnd << false;
        // The reverse case: the text says 1 May, but 14:30Z is 00:30 on 2 May on the machine's
        // clock.
        QTest::newRow("UTC event early in the local day")
            << utc("2024-05-01T14:30:00Z") << utc("2024-05-01T15:00:00Z") << localDayStart << localDayEnd << true;
        // 20:00Z on 2 May is 06:00 on 3 May locally, so sharing the date in the text is not
        // enough.
        QTest::newRow("UTC event late on the UTC day, next local day")
            << utc("2024-05-02T20:00:00Z") << utc("2024-05-02T21:00:00Z") << localDayStart << localDayEnd << false;
        // A start without a suffix is read on the machine's clock. 09:00 to 09:30 on 2 May is
        // 23:00Z to 23:30Z on 1 May, which ends before the range starts.
        QTest::newRow("local text in a UTC range")
            << QDateTime(QDate(2024, 5, 2), QTime(9, 0), Qt::LocalTime)
            << QDateTime(QDate(2024, 5, 2), QTime(9, 30), Qt::LocalTime) << utc("2024-05-02T00:00:00Z")
            << utc("2024-05-03T00:00:00Z") << false;
        // The range is half open against both ends of an event. An event that ends at 14:00Z,
        // where the range begins, lies outside, and so does the next row's, which starts exactly
        // where the range ends.
        QTest::newRow("ends exactly at from")
            << utc("2024-05-01T13:00:00Z") << utc("2024-05-01T14:00:00Z") << localDayStart << localDayEnd << false;
        QTest::newRow("starts exactly at to")
            << plusTen(3, 0, 0) << plusTen(3, 1, 0) << localDayStart << localDayEnd << false;
    }

    void rangeComparesInstants()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(bool, expected);
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("x"), start, end)));
        // An empty list of calendars means no filter, so the result depends on the times alone.
        // The event is the single row in a new database.
        const QList<Event> found = m_events->getInRange(from, to, {});
        QCOMPARE(found.size(), expected ? 1 : 0);
    }

    void rangeHoldsSeriesOpenEndedAndMixedOffsetsButNotDeleted()
    {
        const QDateTime from = utc("2024-05-01T00:00:00Z");
        const QDateTime to = utc("2024-05-08T00:00:00Z");
        // Starts a year before the range and has no end, so it counts as still running and is
        // returned.
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("open"), utc("2023-05-01T09:00:00Z"), std::nullopt)));
        // The occurrences in the range come from the rule, so the read has to return the master
        // although its own start and end in 2020 are long past. It is handed out unexpanded and
        // sorts by that stored start.
        Event master = makeEvent(QStringLiteral("master"), utc("2020-01-06T09:00:00Z"), utc("2020-01-06T10:00:00Z"));
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        QVERIFY(m_events->insert(master));
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("gone"), utc("2024-05-02T09:00:00Z"), utc("2024-05-02T10:00:00Z"))));
        // remove() marks the row as deleted and leaves it in the table, so the range read has to
        // filter it out: its times alone would match.
        QVERIFY(m_events->remove(QStringLiteral("gone")));
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("other"), utc("2024-05-03T09:00:00Z"),
                                           utc("2024-05-03T10:00:00Z"), QStringLiteral("cal-b"))));
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("later"), utc("2024-05-09T09:00:00Z"), utc("2024-05-09T10:00:00Z"))));
        // Stored in mixed suffixes, returned by instant.
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("early"),
                                           QDateTime(QDate(2024, 5, 3), QTime(8, 0), Qt::OffsetFromUTC, 10 * 3600),
                                           QDateTime(QDate(2024, 5, 3), QTime(9, 0), Qt::OffsetFromUTC, 10 * 3600))));

        // Sorted by instant: 2020, then 2023, then 08:00+10:00, which is 22:00Z on 2 May, then
        // 09:00Z on 3 May. The deleted event and the one on 9 May are absent.
        QCOMPARE(idsOf(m_events->getInRange(from, to, {})),
                 (QStringList{QStringLiteral("master"), QStringLiteral("open"), QStringLiteral("early"), QStringLiteral("other")}));
        QCOMPARE(idsOf(m_events->getInRange(from, to, {QStringLiteral("cal-b")})), QStringList{QStringLiteral("other")});
    }

    // A long range read in parts on several connections hands out exactly what one scan does:
    // the same records in the same order, with the same child rows in theirs.
    void splitReadEqualsOneScan_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<QStringList>("calendarIds");
        QTest::addColumn<bool>("withChildRows");
        QTest::addColumn<bool>("isSplit");

        // An empty list selects all calendars, which here includes cal-c from the fixture.
        const QStringList all;
        QTest::newRow("two parts, child rows") << 2 << all << true << true;
        QTest::newRow("three parts, child rows omitted") << 3 << all << false << true;
        QTest::newRow("four parts, child rows") << 4 << all << true << true;
        // The calendar's own index leads that scan: it is read in one.
        QTest::newRow("one calendar of three: one scan") << 4 << QStringList{QStringLiteral("cal-b")} << true << false;
        QTest::newRow("three parts, two calendars of three")
            << 3 << QStringList{QStringLiteral("cal-a"), QStringLiteral("cal-c")} << false << true;
    }

    void splitReadEqualsOneScan()
    {
        QFETCH(int, parts);
        QFETCH(QStringList, calendarIds);
        QFETCH(bool, withChildRows);
        QFETCH(bool, isSplit);
        QVERIFY(fillSplitFixture(m_database->connection()));
        const QDateTime from = utc("2024-03-02T00:00:00Z");
        const QDateTime to = utc("2024-03-10T00:00:00Z");

        // The note about the parts is a debug message, and debug output of this category has to be
        // on for it to appear. ignoreMessage() fails the test if the message doesn't come, which
        // proves that the read really was split; two single scans would agree without showing
        // anything.
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.storage.debug=true"));
        if (isSplit)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("range read in %1 parts").arg(parts)));
        EventRepository split(m_database->database(), nullptr, RangeSplit{0, parts});
        const SplitAndSingle read = readBoth(m_database->database(), split, from, to, calendarIds,
                                             withChildRows ? ChildRows::Included : ChildRows::Omitted);
        // Filter rules are global to the process, so they are taken back before the checks, where
        // a failure would leave the function early.
        QLoggingCategory::setFilterRules(QString());

        QCOMPARE(describe(read.split), describe(read.single));
        // The fixture shows what it is meant to: rows in every stored form, long events, and
        // child rows when asked.
        const QStringList ids = idsOf(read.single);
        // Two empty reads would also be equal, so the test insists on a real number of rows. Even
        // one calendar of three holds about a third of the 768 hourly rows whose clock text falls
        // in these eight days.
        QVERIFY(ids.size() > 100);
        // The ids end in the number of their form, as in e10-2 for -08:00, so the ending shows
        // that this form was found.
        for (const QString &form : {QStringLiteral("-0"), QStringLiteral("-1"), QStringLiteral("-2"), QStringLiteral("-3")}) {
            QVERIFY2(std::any_of(ids.cbegin(), ids.cend(), [&form](const QString &id) { return id.endsWith(form); }),
                     qPrintable(form));
        }
        if (calendarIds.isEmpty())
            QVERIFY(ids.contains(QStringLiteral("long-before")) && ids.contains(QStringLiteral("long-inside")));
        // The fixture gives three reminders to each event, so an empty list can only mean that
        // child rows were left out.
        QCOMPARE(read.single.first().reminders.isEmpty(), !withChildRows);
    }

    // When no second connection to the file can be opened (here: the file was moved away while
    // the repository's connection holds it open), long ranges are read on one thread with the
    // same answer, and that is logged once.
    void splitReadFallsBackToOneThread()
    {
        QVERIFY(fillSplitFixture(m_database->connection()));
        const QDateTime from = utc("2024-03-02T00:00:00Z");
        const QDateTime to = utc("2024-03-10T00:00:00Z");
        const QString path = m_database->path();
        // The open connection keeps working on the moved file, but a new one opened by the old
        // path finds nothing there.
        QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
        // Has to stand before the first read, which tries to open the extra connections. The same
        // `split` repository then serves both reads, as the test is about one repository logging
        // once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot open a reading connection")));
        EventRepository split(m_database->database(), nullptr, RangeSplit{0, 3});
        const SplitAndSingle first = readBoth(m_database->database(), split, from, to, {}, ChildRows::Included);
        // From here on the warning is a failure, so the second read must give its answer without
        // logging again. The single-scan repository made inside readBoth() doesn't split and so
        // has no part in this.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("reading connection")));
        const SplitAndSingle again = readBoth(m_database->database(), split, from, to, {}, ChildRows::Included);
        // Puts the file back under its name before the checks, so that the temporary database
        // finds it there at cleanup even when one of them fails.
        QVERIFY(QFile::rename(path + QStringLiteral(".moved"), path));

        QVERIFY(first.single.size() > 100);
        QCOMPARE(describe(first.split), describe(first.single));
        QCOMPARE(describe(again.split), describe(first.single));
    }

    // More events than SQLite's default variable limit (32766): every one keeps its child rows.
    void largeCalendarKeepsChildRows()
    {
        // 34 more than the limit, so a query that binds one variable per event id cannot hold
        // them.
        const int count = 32800;
        QVERIFY(m_database->connection().transaction());
        // The rows are generated inside SQLite, since this test is about the read. Going through
        // insert() would run tens of thousands of separate writes first.
        QVERIFY(run(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO events (id, calendar_id, uid, title, start_time, end_time, raw_icalendar) "
            "SELECT 'e' || i, 'cal-a', 'e' || i, 'Event', '2024-05-01T10:00:00Z', '2024-05-01T11:00:00Z', '' FROM n")
                        .arg(count)));
        QVERIFY(run(QStringLiteral("INSERT INTO reminders (id, event_id, minutes_before) SELECT 'r' || id, id, 10 FROM events")));
        QVERIFY(run(QStringLiteral("INSERT INTO attendees (id, event_id, email) SELECT 'a' || id, id, 'x@example.org' FROM events")));
        QVERIFY(m_database->connection().commit());

        const QList<Event> events = m_events->getForCalendar(QStringLiteral("cal-a"));
        QCOMPARE(events.size(), count);
        int withoutChildren = 0;
        // Failures are counted and compared once after the loop. Comparing the reminder's id with
        // "r" plus the event's id also catches a row that was handed to the wrong event, which the
        // sizes alone would not show.
        for (const Event &event : events) {
            if (event.reminders.size() != 1 || event.attendees.size() != 1
                || event.reminders.first().id != QLatin1Char('r') + event.id)
                ++withoutChildren;
        }
        QCOMPARE(withoutChildren, 0);
    }

    // One read of several events hands every event its own child rows, each event's in their
    // order (reminders by minutes, attendees by name and email), whatever characters the ids hold.
    void childRowsFollowTheirEventInOneRead()
    {
        const QStringList ids = {QStringLiteral("a\"quote"), QStringLiteral("b\\slash"), QStringLiteral("c\ttab"),
                                 QStringLiteral("d-\u00fcn\u00ef"), QStringLiteral("e,]")};
        QDateTime start = utc(QStringLiteral("2024-05-01T08:00:00Z"));
        for (const QString &id : ids) {
            // The first event goes to the other calendar, so that one read covers rows from both.
            // The starts are an hour apart, from 08:00Z to 12:00Z, and so the read returns the
            // events in the order of `ids`.
            const QString calendarId = id.startsWith(u'a') ? QStringLiteral("cal-b") : QStringLiteral("cal-a");
            Event event = makeEvent(id, start, start.addSecs(1800), calendarId);
            // Equal keys keep the order the rows were written in.
            event.reminders = {makeReminder(id + u'1', 30), makeReminder(id + u'2', 5), makeReminder(id + u'3', 15),
                               makeReminder(id + u'0', 5)};
            event.attendees = {makeAttendee(QStringLiteral("Zoe"), QStringLiteral("z@example.org")),
                               makeAttendee(QStringLiteral("Adam"), QStringLiteral("b@example.org")),
                               makeAttendee(QStringLiteral("Adam"), QStringLiteral("a@example.org"))};
            QVERIFY(m_events->insert(event));
            start = start.addSecs(3600);
        }
        const QDateTime from = utc(QStringLiteral("2024-05-01T00:00:00Z"));
        // Naming both calendars and naming none must select the same events, and the child rows
        // have to be attached correctly either way.
        const QList<QStringList> selections = {{QStringLiteral("cal-a"), QStringLiteral("cal-b")}, {}};
        for (const QStringList &calendars : selections) {
            const QList<Event> read = m_events->getBoundedInRange(from, from.addDays(1), calendars);
            QCOMPARE(idsOf(read), ids);
            for (const Event &event : read) {
                QStringList reminders;
                for (const Reminder &reminder : event.reminders) {
                    // Drops the event's id from the front and keeps the digit after it, so the
                    // same expected list serves each event: "e,]2" with 5 minutes becomes "5 2".
                    reminders.append(QString::number(reminder.minutesBefore) + u' ' + reminder.id.mid(event.id.size()));
                    QCOMPARE(reminder.eventId, event.id);
                }
                // The two reminders at 5 minutes show the tie: "2" was written before "0" and
                // stays before it, where sorting by id would turn them round.
                QCOMPARE(reminders, (QStringList{QStringLiteral("5 2"), QStringLiteral("5 0"), QStringLiteral("15 3"),
                                                 QStringLiteral("30 1")}));
                QStringList people;
                for (const Attendee &attendee : event.attendees) {
                    people.append(attendee.name + u' ' + attendee.email);
                    QCOMPARE(attendee.eventId, event.id);
                }
                QCOMPARE(people, (QStringList{QStringLiteral("Adam a@example.org"), QStringLiteral("Adam b@example.org"),
                                              QStringLiteral("Zoe z@example.org")}));
            }
        }
    }

    // The event starts two hours from now and its reminder is due 15 minutes before. Moving it by
    // -1 hour leaves the trigger 45 minutes ahead, so it has to be shown again. Moving it by -72
    // hours puts the trigger in the past, where resetting the acknowledgement would bring up a
    // reminder for something long over.
    void movedEventRemindsAgain_data()
    {
        QTest::addColumn<int>("moveHours");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("moved later") << 24 << QString() << false;
        QTest::newRow("moved earlier, still ahead") << -1 << QString() << false;
        QTest::newRow("title changed only") << 0 << QStringLiteral("Renamed") << true;
        QTest::newRow("moved into the past") << -72 << QString() << true;
    }

    void movedEventRemindsAgain()
    {
        QFETCH(int, moveHours);
        QFETCH(QString, newTitle);
        QFETCH(bool, acknowledged);
        // Relative to the current time, because whether an update resets the acknowledgement
        // depends on the new trigger still being ahead. Fixed dates would make the rows that
        // expect false fail once they had passed.
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(2 * 3600);
        Event event = makeEvent(QStringLiteral("m"), start, start.addSecs(3600));
        event.reminders = {makeReminder(QStringLiteral("r"), 15)};
        QVERIFY(m_events->insert(event));
        // The reminder poll acknowledges the reminder when the user dismisses it.
        QVERIFY(run(QStringLiteral("UPDATE reminders SET acknowledged = 1 WHERE id = 'r'")));

        // Read back so that the record itself says acknowledged. The update then has to reset the
        // flag against what the record holds, not just copy it.
        Event moved = *m_events->getById(QStringLiteral("m"));
        QVERIFY(moved.reminders.first().acknowledged);
        moved.startTime = start.addSecs(moveHours * 3600);
        moved.endTime = moved.startTime.addSecs(3600);
        if (!newTitle.isEmpty())
            moved.title = newTitle;
        QVERIFY(m_events->update(moved));

        const Reminder stored = m_events->getById(QStringLiteral("m"))->reminders.first();
        // Compared in whole seconds, since the current time used for the start has milliseconds
        // that the stored text may not keep.
        QCOMPARE(stored.triggerTime->toSecsSinceEpoch(), moved.startTime.addSecs(-15 * 60).toSecsSinceEpoch());
        QCOMPARE(stored.acknowledged, acknowledged);
    }

    // A record can carry a trigger time from before the event was moved. The write ignores it and
    // computes 10:00Z less 15 minutes anew; storing the stale value would set the reminder off a
    // month early.
    void triggerFollowsStartNotTheRecord()
    {
        Event event = makeEvent(QStringLiteral("t"), utc("2024-05-01T10:00:00Z"), utc("2024-05-01T11:00:00Z"));
        Reminder stale = makeReminder(QStringLiteral("r"), 15);
        stale.triggerTime = utc("2024-04-01T09:45:00Z");
        event.reminders = {stale};
        QVERIFY(m_events->insert(event));
        QCOMPARE(scalar(QStringLiteral("SELECT trigger_time FROM reminders WHERE id = 'r'")).toString(),
                 QStringLiteral("2024-05-01T09:45:00Z"));
    }

    void failedWriteKeepsEverything()
    {
        Event event = makeEvent(QStringLiteral("f"), utc("2024-05-01T10:00:00Z"), utc("2024-05-01T11:00:00Z"));
        event.reminders = {makeReminder(QStringLiteral("r1"), 10)};
        event.attendees = {makeAttendee(QStringLiteral("Ann"), QStringLiteral("ann@example.org"))};
        QVERIFY(m_events->insert(event));

        Event broken = event;
        broken.title = QStringLiteral("Changed");
        // Both reminders have the same id, so the failure comes from the child rows and not from
        // the event's own data. The new title must then be rolled back with them, and the old
        // reminder must not be lost to the replacement.
        broken.reminders = {makeReminder(QStringLiteral("dup"), 5), makeReminder(QStringLiteral("dup"), 10)};
        QVERIFY(!m_events->update(broken));

        const std::optional<Event> stored = m_events->getById(QStringLiteral("f"));
        QCOMPARE(stored->title, QStringLiteral("Event f"));
        QCOMPARE(stored->reminders.size(), 1);
        QCOMPARE(stored->reminders.first().id, QStringLiteral("r1"));
        QCOMPARE(stored->attendees.size(), 1);
    }

    void batchFailingHalfwayLeavesNothing()
    {
        QSignalSpy changed(m_events.get(), &EventRepository::eventsChanged);
        // Stored outside the batch as the row to collide with. Its own notice is awaited and
        // cleared, so that whatever the spy holds later comes from the batches.
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("clash"), utc("2024-05-01T10:00:00Z"), std::nullopt)));
        QVERIFY(changed.wait(1000));
        changed.clear();

        // The callback ignores the failed insert at i = 5 and still returns true. writeBatch() has
        // to report failure all the same and undo the five events before it as well as the four
        // after it, along with their reminders.
        const bool ok = m_events->writeBatch([&] {
            for (int i = 0; i < 10; ++i) {
                Event event = makeEvent(QStringLiteral("b%1").arg(i), utc("2024-05-02T10:00:00Z"), std::nullopt);
                event.reminders = {makeReminder(QString(), 5)};
                if (i == 5)
                    event.uid = QStringLiteral("clash"); // the unique (calendar, uid) key refuses it
                m_events->insert(event);
            }
            return true;
        });
        QVERIFY(!ok);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM events")).toInt(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM reminders")).toInt(), 0);
        // Longer than the delay after which changes are announced, so a notice wrongly queued by
        // the failed batch would have arrived by now.
        QTest::qWait(250);
        QCOMPARE(changed.size(), 0);

        // Uses the id b1 again, which works because the failed batch left no row behind. Here the
        // callback passes on the results of its inserts.
        QVERIFY(m_events->writeBatch([&] {
            return m_events->insert(makeEvent(QStringLiteral("b1"), utc("2024-05-02T10:00:00Z"), std::nullopt))
                && m_events->insert(makeEvent(QStringLiteral("b2"), utc("2024-05-02T10:00:00Z"), std::nullopt,
                                              QStringLiteral("cal-b")));
        }));
        QVERIFY(changed.wait(1000));
        // One notice is expected for the whole batch. The extra wait gives a second one the time
        // to turn up before they are counted.
        QTest::qWait(200);
        QCOMPARE(changed.size(), 1);
        // Both calendars the batch wrote to, as the user's change.
        QCOMPARE(changed.first().first().value<QSet<QString>>(),
                 (QSet<QString>{QStringLiteral("cal-a"), QStringLiteral("cal-b")}));
        QCOMPARE(changed.first().at(1).value<ChangeOrigin>(), ChangeOrigin::User);
    }

    // Writes are collected for a short while and announced together: one signal with the set of
    // calendars touched and the origin of the change. The test also covers the cases with nothing
    // to announce.
    void changesAreCoalesced()
    {
        QSignalSpy changed(m_events.get(), &EventRepository::eventsChanged);
        QElapsedTimer clock;
        // Started before the first write, so the time measured can't be shorter than the delay
        // between a write and its notice.
        clock.start();
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("1"), utc("2024-05-01T10:00:00Z"), std::nullopt)));
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("2"), utc("2024-05-01T10:00:00Z"), std::nullopt,
                                           QStringLiteral("cal-b"))));
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("3"), utc("2024-05-01T10:00:00Z"), std::nullopt)));
        // The notice waits for the event loop, however long the writes took.
        QCOMPARE(changed.size(), 0);
        QVERIFY(changed.wait(1000));
        // Coarse timers may fire up to 5 % early.
        QVERIFY(clock.elapsed() >= 140);
        QTest::qWait(200);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<QSet<QString>>(),
                 (QSet<QString>{QStringLiteral("cal-a"), QStringLiteral("cal-b")}));

        // An id without a row is a failed write, announced nowhere; a stored one is marked, as a
        // sync's change of its calendar.
        changed.clear();
        QVERIFY(!m_events->markSynced(QStringLiteral("missing"), QStringLiteral("/x.ics"), QStringLiteral("etag")));
        QVERIFY(!changed.wait(300));
        QVERIFY(m_events->markSynced(QStringLiteral("2"), QStringLiteral("/2.ics"), QStringLiteral("etag")));
        QVERIFY(changed.wait(1000));
        // cal-b alone, the calendar of event 2. The calendars from the notice before must not be
        // carried over.
        QCOMPARE(changed.first().first().value<QSet<QString>>(), QSet<QString>{QStringLiteral("cal-b")});
        QCOMPARE(changed.first().at(1).value<ChangeOrigin>(), ChangeOrigin::Sync);
        QCOMPARE(m_events->getById(QStringLiteral("2"))->syncStatus, SyncStatus::Synced);

        // Blocked signals swallow the emission.
        changed.clear();
        // The removal is still written; blocking stops just the signal. The wait lets the
        // announcing moment pass while blocked, and the check after unblocking shows that the
        // notice was dropped and not kept for later.
        m_events->blockSignals(true);
        QVERIFY(m_events->remove(QStringLiteral("1")));
        QTest::qWait(250);
        m_events->blockSignals(false);
        QCOMPARE(changed.size(), 0);
    }

    // Range reads and the search are for painting: their free texts stop after the painting
    // limit (a character is never split), while a read by id gives the stored text whole.
    void paintingReadsCutLongTexts()
    {
        const qsizetype limit = EventRowReader::paintingTextLimit;
        // A character outside the BMP (two UTF-16 units, one character to SQLite) at the cut.
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        Event event = makeEvent(QStringLiteral("long"), utc("2024-05-01T10:00:00Z"), utc("2024-05-01T11:00:00Z"));
        // The emoji is the last character within the limit. SQLite counts it as one, so the cut
        // title has `limit` characters but limit + 1 UTF-16 units in a QString. A cut by units
        // would leave half a surrogate pair at the end.
        event.title = QString(limit - 1, QLatin1Char('t')) + emoji + QString(1'000'000, QLatin1Char('t'));
        event.location = QString(1'000'000, QLatin1Char('l'));
        event.description = QString(1'000'000, QLatin1Char('d'));
        event.organizerName = QString(1'000'000, QLatin1Char('o'));
        QVERIFY(m_events->insert(event));
        Event shortTexts = makeEvent(QStringLiteral("short"), utc("2024-05-01T12:00:00Z"), utc("2024-05-01T13:00:00Z"));
        // A title of exactly the limit has to come through whole, the boundary on the other side
        // of the cut. The null location must stay null and not become an empty text.
        shortTexts.title = QString(limit, QLatin1Char('s'));
        shortTexts.location = QString();
        QVERIFY(m_events->insert(shortTexts));

        const QDateTime from = utc("2024-05-01T00:00:00Z");
        const QDateTime to = utc("2024-05-02T00:00:00Z");
        const QList<Event> painted = m_events->getBoundedInRange(from, to, {}, true);
        QCOMPARE(idsOf(painted), (QStringList{QStringLiteral("long"), QStringLiteral("short")}));
        const Event &cut = painted.at(0);
        QCOMPARE(cut.title, QString(limit - 1, QLatin1Char('t')) + emoji);
        QCOMPARE(cut.location, QString(limit, QLatin1Char('l')));
        QCOMPARE(cut.description, QString(limit, QLatin1Char('d')));
        QCOMPARE(cut.organizerName, QString(limit, QLatin1Char('o')));
        QCOMPARE(painted.at(1).title, shortTexts.title);
        QVERIFY(painted.at(1).location.isNull());
        // Without the fourth argument the description isn't read at all, so it is null and not
        // cut.
        QVERIFY(m_events->getBoundedInRange(from, to, {}).at(0).description.isNull());
        // One more than the limit because size() counts UTF-16 units. The search cuts at the same
        // character as the range read.
        QCOMPARE(m_events->search(QStringLiteral("tt"), 10).at(0).title.size(), limit + 1);

        const std::optional<Event> whole = m_events->getById(QStringLiteral("long"));
        QVERIFY(whole);
        QCOMPARE(whole->title, event.title);
        QCOMPARE(whole->location, event.location);
        QCOMPARE(whole->description, event.description);
        QCOMPARE(whole->organizerName, event.organizerName);

        // Later reads keep up with writes to the long row, here from another connection.
        QCOMPARE(m_events->getBoundedInRange(from, to, {}, true).at(0).title, cut.title);
        // A connection of its own to the same file, under another name. Its writes don't pass
        // through m_events, so anything m_events keeps from an earlier read has to be checked
        // against the file.
        Database second(QStringLiteral("second"));
        QVERIFY(second.open(m_database->path()));
        EventRepository secondEvents(&second);
        Event changed = *whole;
        // Still longer than the limit, so the row stays among those that are cut. The old "t"
        // title would show that a text kept from before was used.
        changed.title = QString(limit + 5, QLatin1Char('n'));
        QVERIFY(secondEvents.update(changed));
        QCOMPARE(m_events->getBoundedInRange(from, to, {}, true).at(0).title, QString(limit, QLatin1Char('n')));
        // Moves the long row out of the one-day range but into the one that is three days longer.
        // There it sorts after the short row, while it came before it until now.
        changed.startTime = utc("2024-05-03T10:00:00Z");
        changed.endTime = utc("2024-05-03T11:00:00Z");
        QVERIFY(secondEvents.update(changed));
        QCOMPARE(idsOf(m_events->getBoundedInRange(from, to, {}, true)), QStringList{QStringLiteral("short")});
        QCOMPARE(idsOf(m_events->getBoundedInRange(from, to.addDays(3), {}, true)),
                 (QStringList{QStringLiteral("short"), QStringLiteral("long")}));
        QVERIFY(secondEvents.hardDelete(QStringLiteral("long")));
        QCOMPARE(idsOf(m_events->getBoundedInRange(from, to.addDays(3), {}, true)), QStringList{QStringLiteral("short")});
    }

    // The first read works out what bounds range scans from the file as it is, rows whose texts
    // run far past what painting shows among them in each part a row can play; a row whose
    // bounds were taken from another row would widen the scan too little and go missing.
    void rangeBoundsHoldRowsWithLongTexts()
    {
        // Three times the painting limit, so these rows belong with the long ones whose texts are
        // cut for painting.
        const QString longText(EventRowReader::paintingTextLimit * 3, QLatin1Char('x'));
        const auto insert = [&](Event event, bool hasLongTexts) {
            if (hasLongTexts) {
                event.title = longText;
                event.location = longText;
                event.description = longText;
            }
            return m_events->insert(event);
        };
        // Each kind of row twice, with long texts and without, in turns, so that every kind is
        // stored beside the other.
        for (const bool hasLongTexts : {true, false}) {
            const QString suffix = hasLongTexts ? QStringLiteral("-long") : QStringLiteral("-short");
            QVERIFY(insert(makeEvent(QStringLiteral("hour") + suffix, utc("2024-05-02T10:00:00Z"), utc("2024-05-02T11:00:00Z")),
                           hasLongTexts));
            // The row with long texts is the longest bounded row: found only because the scan is
            // widened by it.
            QVERIFY(insert(makeEvent(QStringLiteral("widening") + suffix,
                                     hasLongTexts ? utc("2024-04-27T10:00:00Z") : utc("2024-04-30T10:00:00Z"),
                                     utc("2024-05-01T09:00:00Z")),
                           hasLongTexts));
            // Starts 9 days and 14 hours before the range and ends ten hours into it. It must be
            // found although it lasts far longer than the row that widens the scan.
            QVERIFY(insert(makeEvent(QStringLiteral("ten-days") + suffix, utc("2024-04-21T10:00:00Z"),
                                     utc("2024-05-01T10:00:00Z")),
                           hasLongTexts));
            Event series = makeEvent(QStringLiteral("series") + suffix, utc("2024-01-01T10:00:00Z"), utc("2024-01-01T11:00:00Z"));
            series.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
            QVERIFY(insert(series, hasLongTexts));
            QVERIFY(insert(makeEvent(QStringLiteral("open") + suffix, utc("2024-04-01T10:00:00Z"), std::nullopt), hasLongTexts));
            QVERIFY(insert(makeEvent(QStringLiteral("gone") + suffix, utc("2024-05-03T10:00:00Z"), utc("2024-05-03T11:00:00Z")),
                           hasLongTexts));
            // The deleted rows lie inside the range by their times, so they would show up if the
            // bounds or the lookup disregarded the deletion.
            QVERIFY(m_events->remove(QStringLiteral("gone") + suffix));
            QVERIFY(insert(makeEvent(QStringLiteral("after") + suffix, utc("2024-05-09T10:00:00Z"), utc("2024-05-09T11:00:00Z")),
                           hasLongTexts));
        }

        // Rowids far apart, as a file written by another program may hold, are looked up
        // another way than rowids handed out one after another: both are read.
        QVERIFY(run(QStringLiteral("UPDATE events SET rowid = 1000000 WHERE id = 'widening-long'")));

        const QDateTime from = utc("2024-05-01T00:00:00Z");
        const QDateTime to = utc("2024-05-08T00:00:00Z");
        QStringList found = idsOf(m_events->getInRange(from, to, {}));
        // The long and short variants of several kinds start at the same instant. Sorting both
        // lists leaves the order of such ties out of the comparison.
        found.sort();
        QStringList expected;
        // Five kinds in two variants make ten ids. The deleted rows and those from 9 May are left
        // out on purpose.
        for (const QString &suffix : {QStringLiteral("-long"), QStringLiteral("-short")}) {
            for (const QString &id : {QStringLiteral("hour"), QStringLiteral("widening"), QStringLiteral("ten-days"),
                                      QStringLiteral("series"), QStringLiteral("open")})
                expected.append(id + suffix);
        }
        expected.sort();
        QCOMPARE(found, expected);
    }

    void lookupsAndSearch()
    {
        Event master = makeEvent(QStringLiteral("s1"), utc("2024-05-01T10:00:00Z"), std::nullopt);
        // The two titles differ just where a LIKE wildcard would hide it. As a pattern "50%" would
        // match "500" as well, and "Budget_5" would match "Budget 5" through the underscore.
        master.title = QStringLiteral("Budget 50% review");
        QVERIFY(m_events->insert(master));
        Event other = makeEvent(QStringLiteral("s2"), utc("2024-05-02T10:00:00Z"), std::nullopt);
        other.title = QStringLiteral("Budget 500 review");
        other.location = QStringLiteral("HQ");
        QVERIFY(m_events->insert(other));

        // A null and an empty recurrence id both stand for the event itself, while the id of an
        // occurrence that has no row of its own finds nothing.
        QVERIFY(m_events->getByUidAndRecurrenceId(QStringLiteral("s1"), QStringLiteral("cal-a"), QString()));
        QVERIFY(m_events->getByUidAndRecurrenceId(QStringLiteral("s1"), QStringLiteral("cal-a"), QStringLiteral("")));
        QVERIFY(!m_events->getByUidAndRecurrenceId(QStringLiteral("s1"), QStringLiteral("cal-a"),
                                                   QStringLiteral("20240501T100000Z")));

        // Text of blanks alone finds nothing, instead of matching each event.
        QVERIFY(m_events->search(QStringLiteral("  "), 10).isEmpty());
        // Both titles contain the word, so the single hit shows that a limit of 0 is treated as 1.
        // The search ignores case here and for "hq" below.
        QCOMPARE(m_events->search(QStringLiteral("budget"), 0).size(), 1);
        // The text's own wildcards match only themselves.
        QCOMPARE(idsOf(m_events->search(QStringLiteral("50%"), 10)), QStringList{QStringLiteral("s1")});
        QVERIFY(m_events->search(QStringLiteral("Budget_5"), 10).isEmpty());
        QCOMPARE(idsOf(m_events->search(QStringLiteral("hq"), 10)), QStringList{QStringLiteral("s2")});
    }

    // A search finds the series by the keys the store keeps of them, shared by the repositories
    // of the file (the search worker has its own): each write that adds, moves or removes one
    // shows in the next search of another repository, and a listed series comes whole.
    void searchSeriesFollowWritesOfAnotherRepository()
    {
        EventRepository searcher(m_database->database());
        // Searches one calendar with results shown from 3 June 2024. For a series the hit is its
        // first occurrence from that time on, not the master's own start.
        const auto search = [&searcher](const QString &calendarId) {
            EventSearchScope scope;
            scope.calendarIds = QStringList{calendarId};
            scope.shownFrom = utc("2024-06-03T00:00:00Z");
            return searcher.search(QStringLiteral("standup"), 10, scope);
        };
        Event weekly = makeEvent(QStringLiteral("weekly"), utc("2024-05-06T09:00:00Z"), utc("2024-05-06T09:15:00Z"));
        weekly.title = QStringLiteral("Standup weekly");
        weekly.location = QStringLiteral("Room 4");
        weekly.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        QVERIFY(m_events->insert(weekly));
        // Its title is "Event plain", so it doesn't match; it makes sure the search doesn't simply
        // return whatever lies in the time shown.
        QVERIFY(m_events->insert(makeEvent(QStringLiteral("plain"), utc("2024-06-04T09:00:00Z"), std::nullopt)));

        QList<Event> found = search(QStringLiteral("cal-a"));
        QCOMPARE(idsOf(found), QStringList{QStringLiteral("weekly")});
        // The series starts on Monday 6 May, and four weeks later is 3 June, the day the scope
        // starts. The hit therefore has that occurrence's times and, as its recurrence id, the
        // occurrence's start in UTC.
        QCOMPARE(found.first().startTime, utc("2024-06-03T09:00:00Z"));
        QCOMPARE(found.first().endTime, utc("2024-06-03T09:15:00Z"));
        QCOMPARE(found.first().recurrenceId, QStringLiteral("20240603T090000Z"));
        QCOMPARE(found.first().title, weekly.title);
        QCOMPARE(found.first().location, weekly.location);
        QCOMPARE(found.first().calendarId, QStringLiteral("cal-a"));
        QCOMPARE(found.first().uid, QStringLiteral("weekly"));

        Event daily = makeEvent(QStringLiteral("daily"), utc("2024-05-20T08:00:00Z"), utc("2024-05-20T08:10:00Z"));
        daily.title = QStringLiteral("Daily standup");
        daily.recurrenceRule = QStringLiteral("FREQ=DAILY");
        QVERIFY(m_events->insert(daily));
        // The daily series is listed first because its occurrence on 3 June is at 08:00Z and the
        // weekly one's at 09:00Z, although it was stored later.
        QCOMPARE(idsOf(search(QStringLiteral("cal-a"))), (QStringList{QStringLiteral("daily"), QStringLiteral("weekly")}));

        // Moving the series must take it out of the keys for cal-a and add it to those for cal-b.
        // Both sides are checked, as forgetting one would leave it listed twice or not at all.
        weekly.calendarId = QStringLiteral("cal-b");
        QVERIFY(m_events->update(weekly));
        QCOMPARE(idsOf(search(QStringLiteral("cal-a"))), QStringList{QStringLiteral("daily")});
        QCOMPARE(idsOf(search(QStringLiteral("cal-b"))), QStringList{QStringLiteral("weekly")});

        QVERIFY(m_events->remove(QStringLiteral("daily")));
        QVERIFY(search(QStringLiteral("cal-a")).isEmpty());
        QCOMPARE(idsOf(search(QStringLiteral("cal-b"))), QStringList{QStringLiteral("weekly")});
    }

    // Many series are walked in parts at once; the list keeps the order of one walk: by the
    // occurrence's start, series that start alike in the order of their keys.
    void manySeriesKeepTheirOrder_data()
    {
        // There are 100 series at 08:00Z and 200 at 09:00Z. A limit of 230 ends 130 into the later
        // group and 40 ends inside the earlier one, so the cut is tested on both sides of the
        // change of start time.
        QTest::addColumn<int>("limit");
        QTest::newRow("all of them") << 300;
        QTest::newRow("a limit within the second half") << 230;
        QTest::newRow("a limit within the first") << 40;
    }

    void manySeriesKeepTheirOrder()
    {
        QFETCH(int, limit);
        QStringList early;
        QStringList late;
        QVERIFY(m_events->writeBatch([&] {
            for (int i = 0; i < 300; ++i) {
                // 7 and 300 have no common factor, so n takes each value from 0 to 299 once, in
                // the order 0, 7, 14 and so on, with 1 following 294. The order of writing thus
                // can't pass for the order of the keys.
                const int n = i * 7 % 300;  // not in the order of their keys
                // Padded to three digits so that sorting as text equals sorting by number;
                // otherwise "series-10" would come before "series-2".
                const QString id = QStringLiteral("series-%1").arg(n, 3, 10, QLatin1Char('0'));
                const QDateTime start = utc(n % 3 == 0 ? "2024-05-01T08:00:00Z" : "2024-05-01T09:00:00Z");
                Event series = makeEvent(id, start, start.addSecs(900));
                series.title = QStringLiteral("Standup");
                series.recurrenceRule = QStringLiteral("FREQ=DAILY");
                if (!m_events->insert(series))
                    return false;
                (n % 3 == 0 ? early : late).append(id);
            }
            return true;
        }));
        // The expected list is the earlier group followed by the later one, each in the order of
        // its keys. Sorting is needed because the ids were collected in the order of writing.
        early.sort();
        late.sort();
        EventSearchScope scope;
        scope.from = utc("2024-06-03T00:00:00Z");
        scope.to = scope.from.addDays(30);
        scope.shownFrom = scope.from;
        const QList<Event> found = m_events->search(QStringLiteral("standup"), limit, scope);
        QCOMPARE(idsOf(found), (early + late).mid(0, limit));
        QCOMPARE(found.first().startTime, utc("2024-06-03T08:00:00Z"));
        // With a limit above 100 the last hit belongs to the 09:00Z group, with 40 still to the
        // 08:00Z group.
        QCOMPARE(found.last().startTime, utc(limit > early.size() ? "2024-06-03T09:00:00Z" : "2024-06-03T08:00:00Z"));
        QCOMPARE(found.last().title, QStringLiteral("Standup"));
    }

    // Undoing a deletion has two cases: the row is still there, marked as deleted, or it is gone
    // from the table. The same saved record is restored in both, with a different result for the
    // fields that tie the event to its server.
    void deleteAndRestore()
    {
        Event event = makeEvent(QStringLiteral("d"), utc("2024-05-01T10:00:00Z"), std::nullopt);
        event.providerEventId = QStringLiteral("google-1");
        event.etag = QStringLiteral("\"1\"");
        event.reminders = {makeReminder(QStringLiteral("r"), 10)};
        event.attendees = {makeAttendee(QStringLiteral("Ann"), QStringLiteral("ann@example.org"))};
        QVERIFY(m_events->insert(event));
        QVERIFY(run(QStringLiteral("INSERT INTO attachments (id, event_id, filename) VALUES ('att', 'd', 'a.pdf')")));
        // Taken before the removal, as an undo needs the record with its reminders and attendees
        // from when it was still intact.
        const Event saved = *m_events->getById(QStringLiteral("d"));

        QVERIFY(m_events->remove(QStringLiteral("d")));
        QVERIFY(m_events->getForCalendar(QStringLiteral("cal-a")).isEmpty());
        // A deleted event still waits to be sent, so it has to appear among the pending ones
        // although the reads for display leave it out.
        QVERIFY(m_events->hasPending());
        QCOMPARE(m_events->getPending(QStringLiteral("cal-a")).size(), 1);
        // The row still exists, so restoring clears the deletion mark and keeps the provider's id.
        // The status becomes pending, so that the next sync sends the event again.
        QVERIFY(m_events->undoRestore(saved));
        std::optional<Event> restored = m_events->getById(QStringLiteral("d"));
        QVERIFY(!restored->deletedAt);
        QCOMPARE(restored->syncStatus, SyncStatus::Pending);
        QCOMPARE(restored->providerEventId, QStringLiteral("google-1"));

        // Removes the row itself, and the attachment row that refers to the event goes with it.
        QVERIFY(m_events->hardDelete(QStringLiteral("d")));
        QVERIFY(!m_events->getById(QStringLiteral("d")));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM attachments")).toInt(), 0);
        // Now the event is written anew from the saved record. The provider's id and the etag are
        // dropped, because they name a server copy this new row must not claim, while the reminder
        // and the attendee come back from the record.
        QVERIFY(m_events->undoRestore(saved));
        restored = m_events->getById(QStringLiteral("d"));
        QVERIFY(restored);
        QCOMPARE(restored->syncStatus, SyncStatus::Pending);
        QCOMPARE(restored->providerEventId, QString());
        QCOMPARE(restored->etag, QString());
        QCOMPARE(restored->reminders.size(), 1);
        QCOMPARE(restored->attendees.size(), 1);
    }
};

CALENDAR_TEST_MAIN(TestEventRepository)
#include "tst_eventrepository.moc"
