/*
 * Exercises the import of .ics files into a calendar: surveying a file, cutting it into chunks in
 * which a UID's events stay together, writing them, and reporting an import that was cut short.
 * Small helpers build calendar text as bytes and put it in a shared temporary folder. Most tests
 * then open a fresh StateFixture, import the file by the name of the fixture's database, and read
 * the rows back through the fixture's repositories. The chunk and junk tests need no database, and
 * one test apart covers the default calendar settings.
 */
#include "app/defaultcalendar.h"
#include "app/icsimport.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "support/wholeevents.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>

namespace {

// The calendar that the imports write to. No test inserts it; they name it as the target as soon
// as the fixture is open.
const QString personal = QStringLiteral("velmora-personal-default");

// A failed write only warns and the path is returned all the same, so the failure shows in the
// test that reads the file. Opening with WriteOnly truncates, so writing the same name again
// replaces the earlier content.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("could not write %s", qPrintable(path));
    return path;
}

// The extra text goes right before END:VEVENT, so it must be whole lines, each ending in CRLF.
// Every event gets the same start, 10 March 2025 09:00 UTC; only the uid and the extra lines tell
// events apart.
QByteArray vevent(const QString &uid, const QString &extra = QString())
{
    return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:Event %1\r\nDTSTART:20250310T090000Z\r\n"
                          "DTEND:20250310T100000Z\r\n%2END:VEVENT\r\n")
        .arg(uid, extra)
        .toUtf8();
}

QByteArray calendarOf(const QByteArray &events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}

// A single event, a weekly series and one moved occurrence of it.
QByteArray seriesFile()
{
    // The weekly series falls on 10, 17, 24 and 31 March and 7 April. The override names the
    // occurrence of 17 March in its RECURRENCE-ID, while its own DTSTART is the 10 March that
    // vevent writes, so that occurrence is moved a week earlier.
    return calendarOf(vevent(QStringLiteral("single"))
                      + vevent(QStringLiteral("series"), QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=5\r\n"))
                      + vevent(QStringLiteral("series"), QStringLiteral("RECURRENCE-ID:20250317T090000Z\r\n")));
}

// Turns each record into one text of uid, recurrence id, raw text, start and number of reminders,
// so that comparing two lists also compares their order. The row id is not part of it.
QStringList keysOf(const QList<Event> &events)
{
    QStringList keys;
    for (const Event &event : events)
        keys << event.uid + u'/' + event.recurrenceId + u'/' + event.rawIcalendar + u'/'
                    + event.startTime.toString(Qt::ISODate) + u'/' + QString::number(event.reminders.size());
    return keys;
}

// The chunks' records as the import reads them, after a first pass over the file.
QList<QList<Event>> chunkedRecords(const QString &path, int eventsPerChunk)
{
    // The survey has to come first, because the chunks are cut with what it found in the whole
    // file.
    const IcsFileSurvey survey = surveyIcsFile(path);
    IcsFileChunks chunks(path, survey, eventsPerChunk);
    QList<QList<Event>> all;
    if (!chunks.open())
        return all;
    QList<Event> some;
    // The same list is filled again for each chunk; appending it keeps a copy that the next call
    // does not change.
    while (chunks.next(some))
        all.append(some);
    return all;
}

// Each UID's records in the order they come; the UIDs in order.
QStringList keysByUid(const QList<Event> &events)
{
    // Chunking may put the UIDs in another order than the file does, so the UIDs are sorted before
    // comparing. The sort must be stable: an unstable one could swap records of the same uid and
    // hide or fake a difference in their order.
    QList<Event> sorted = events;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event &a, const Event &b) { return a.uid < b.uid; });
    return keysOf(sorted);
}

// The day is counted from the master's start on 10 March 2025: day 3 gives
// RECURRENCE-ID:20250313T090000Z. The override's DTSTART stays at 10 March.
QByteArray override(const QString &uid, int day)
{
    return vevent(uid, QStringLiteral("RECURRENCE-ID:%1T090000Z\r\n")
                           .arg(QDate(2025, 3, 10).addDays(day).toString(QStringLiteral("yyyyMMdd"))));
}

// Daily with 400 occurrences, so days 0 to 399 exist and the highest override used below, day 299,
// still belongs to the series.
QByteArray master(const QString &uid)
{
    return vevent(uid, QStringLiteral("RRULE:FREQ=DAILY;COUNT=400\r\n"));
}

// The uids run from e<from> to e<from + count - 1>. Calls with adjoining ranges share none: (0,
// 300) ends at e299 and (300, 100) starts at e300.
QByteArray plainEvents(int from, int count)
{
    QByteArray events;
    for (int i = from; i < from + count; ++i)
        events += vevent(QStringLiteral("e%1").arg(i));
    return events;
}

// Makes the database look as a kill right after the import's first chunk leaves it: from the
// moment the progress note first counts written events, no event is written and the note
// stays as it is.
bool cutAfterFirstChunk(const QSqlDatabase &connection, bool on)
{
    // The table cut is the switch: it is empty until cut_now puts a row in it, and the other four
    // triggers act only once a row is there. cut_now runs after the update, so the first note that
    // counts written events is itself kept. ABORT makes a write to events fail, while IGNORE skips
    // a write to the note without an error. The triggers are stored in the database, not in one
    // connection, so they also act on the import, which gets only the database's name.
    const QStringList create{
        QStringLiteral("CREATE TABLE cut (at INTEGER)"),
        QStringLiteral("CREATE TRIGGER cut_now AFTER UPDATE ON settings WHEN NEW.key = 'import/unfinished' "
                       "AND json_extract(NEW.value, '$.written') > 0 BEGIN INSERT INTO cut VALUES (1); END"),
        QStringLiteral("CREATE TRIGGER cut_insert BEFORE INSERT ON events WHEN EXISTS (SELECT 1 FROM cut) "
                       "BEGIN SELECT RAISE(ABORT, 'killed'); END"),
        QStringLiteral("CREATE TRIGGER cut_update BEFORE UPDATE ON events WHEN EXISTS (SELECT 1 FROM cut) "
                       "BEGIN SELECT RAISE(ABORT, 'killed'); END"),
        QStringLiteral("CREATE TRIGGER cut_note BEFORE UPDATE ON settings WHEN OLD.key = 'import/unfinished' "
                       "AND EXISTS (SELECT 1 FROM cut) BEGIN SELECT RAISE(IGNORE); END"),
        QStringLiteral("CREATE TRIGGER cut_note_end BEFORE DELETE ON settings WHEN OLD.key = 'import/unfinished' "
                       "AND EXISTS (SELECT 1 FROM cut) BEGIN SELECT RAISE(IGNORE); END")};
    // The triggers go before the table they read, so that none is left looking for a missing
    // table.
    const QStringList drop{QStringLiteral("DROP TRIGGER cut_now"), QStringLiteral("DROP TRIGGER cut_insert"),
                           QStringLiteral("DROP TRIGGER cut_update"), QStringLiteral("DROP TRIGGER cut_note"),
                           QStringLiteral("DROP TRIGGER cut_note_end"), QStringLiteral("DROP TABLE cut")};
    QSqlQuery query(connection);
    // Each statement is run on its own, as Qt's SQLite driver takes one statement per exec. The
    // first failure ends the loop, and what was run before it stays in the database.
    for (const QString &statement : on ? create : drop) {
        if (!query.exec(statement)) {
            qWarning("%s", qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

// An invitation with times in zones named four ways: a Windows name, custom names defined by
// the file's VTIMEZONEs (one with US Eastern rules, one whose rules no zone has, one a prefixed
// IANA id) and an IANA id. The series cross a change of their own zone's clock.
QByteArray invitationFile()
{
    const QByteArray windowsZone = "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
                                   "BEGIN:STANDARD\r\nDTSTART:16010101T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                   "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10\r\nEND:STANDARD\r\n"
                                   "BEGIN:DAYLIGHT\r\nDTSTART:16010101T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                                   "RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
    const QByteArray officeTime = "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\n"
                                  "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                                  "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nEND:DAYLIGHT\r\n"
                                  "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
                                  "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // Summer time from the second Sunday of March, one hour ahead of UTC in winter: no zone has it.
    const QByteArray labTime = "BEGIN:VTIMEZONE\r\nTZID:Lab Time\r\n"
                               "BEGIN:DAYLIGHT\r\nDTSTART:20000312T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
                               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n"
                               "BEGIN:STANDARD\r\nDTSTART:20001029T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                               "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QByteArray prefixed = "BEGIN:VTIMEZONE\r\nTZID:/freeassociation.sourceforge.net/Europe/Berlin\r\n"
                                "X-LIC-LOCATION:Europe/Berlin\r\n"
                                "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
                                "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                                "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                                "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // The start text follows "DTSTART;" directly, so it carries the TZID parameter, the colon and
    // the local time. The rule is either a whole line with its CRLF or empty for a single event.
    const auto event = [](const char *uid, const char *start, const char *rule) {
        return QByteArray("BEGIN:VEVENT\r\nUID:") + uid + "\r\nSUMMARY:" + uid + "\r\nDTSTART;" + start
            + "\r\nDURATION:PT1H\r\n" + rule + "END:VEVENT\r\n";
    };
    // In 2026 the clocks change on 8 March in US Eastern and Lab Time, on 29 March in Berlin and
    // on 5 April in Auckland, and each series has occurrences on both sides of its own change. The
    // windows event quotes its TZID although the definition does not, and the iana event has no
    // VTIMEZONE in the file, so its zone can come only from the name.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\n" + windowsZone + officeTime + labTime + prefixed
        + event("windows", "TZID=\"W. Europe Standard Time\":20260323T100000", "RRULE:FREQ=WEEKLY;COUNT=3\r\n")
        + event("office", "TZID=Office Time:20260303T100000", "RRULE:FREQ=WEEKLY;COUNT=3\r\n")
        + event("prefixed", "TZID=/freeassociation.sourceforge.net/Europe/Berlin:20260324T140000",
                "RRULE:FREQ=WEEKLY;COUNT=2\r\n")
        + event("iana", "TZID=Pacific/Auckland:20260331T090000", "RRULE:FREQ=WEEKLY;COUNT=2\r\n")
        + event("lab-winter", "TZID=Lab Time:20260302T100000", "")
        + event("lab-summer", "TZID=Lab Time:20260316T100000", "") + "END:VCALENDAR\r\n";
}

} // namespace

// The data functions create all their rows before the first row runs, while each test body runs
// once per row with a fixture of its own. No row may therefore count on what another one stored.
class TestIcsImport : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and kept until the test object is destroyed, because data functions
    // write files here and hand only their paths to the rows. Files written in a data function
    // need different names, since they all exist before the first row runs; a test body may use
    // one name again and again.
    QTemporaryDir files;

    // Surveys and imports in one go with a stop flag that is never raised. An import that did not
    // open only warns here, so callers have to compare the returned counts.
    static IcsImportCounts importInto(AppState *state, const QString &path, const QString &calendarId)
    {
        const std::atomic_bool stop{false};
        const IcsImportResult result = importIcsFile(state->database->connection().databaseName(), path, calendarId,
                                                     surveyIcsFile(path), stop);
        if (!result.opened)
            qWarning("import did not open");
        return result.counts;
    }

    // One text for the three counts, so a failed comparison shows them all at once.
    static QString countsText(const IcsImportCounts &counts)
    {
        return QStringLiteral("%1 imported, %2 updated, %3 failed").arg(counts.imported).arg(counts.updated).arg(counts.failed);
    }

private slots:
    void defaultCalendarFollowsTheSettings_data()
    {
        QTest::addColumn<bool>("forTask");
        QTest::addColumn<QStringList>("settings");  // key=value pairs
        QTest::addColumn<QString>("expected");
        // With nothing stored the expected id is empty, and so it is in the last row, where the
        // setting points to a last used calendar that was never noted.
        QTest::newRow("nothing stored") << false << QStringList{} << QString();
        QTest::newRow("event default") << false << QStringList{"ui/defaultCalendarId=work"} << "work";
        QTest::newRow("task default is apart")
            << true << QStringList{"ui/defaultCalendarId=work", "ui/defaultTaskCalendarId=todo"} << "todo";
        // Here and in the next row both last used ids are stored, so reading the key of the wrong
        // kind would give the other id instead of an empty one.
        QTest::newRow("last used for events")
            << false << QStringList{"ui/defaultCalendarId=__last_used__", "ui/lastUsedEventCalendarId=home",
                                    "ui/lastUsedTaskCalendarId=chores"}
            << "home";
        QTest::newRow("last used for tasks")
            << true << QStringList{"ui/defaultTaskCalendarId=__last_used__", "ui/lastUsedEventCalendarId=home",
                                   "ui/lastUsedTaskCalendarId=chores"}
            << "chores";
        QTest::newRow("last used, none yet") << false << QStringList{"ui/defaultCalendarId=__last_used__"} << QString();
    }

    void defaultCalendarFollowsTheSettings()
    {
        QFETCH(bool, forTask);
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // Splits at the first equals sign only: "ui/defaultCalendarId=work" becomes the key
        // "ui/defaultCalendarId" and the value "work", and a value could itself hold an equals
        // sign.
        for (const QString &setting : settings)
            QVERIFY(state->preferences->set(setting.section(u'=', 0, 0), setting.section(u'=', 1)));
        QCOMPARE(defaultCalendarId(state->preferences, forTask), expected);
        QCOMPARE(lastUsedCalendarKey(forTask),
                 forTask ? QStringLiteral("ui/lastUsedTaskCalendarId") : QStringLiteral("ui/lastUsedEventCalendarId"));
    }

    // A second import updates every row and adds none; a series and its moved occurrence are
    // matched each on its own; a locally deleted row comes back pending; a row the server knows
    // keeps its id, ETag and href.
    void reimportConverges()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QString path = writeFile(files, QStringLiteral("series.ics"), seriesFile());

        // Three events but only two uids: the series and its override share one, so uid and
        // recurrence id together have to tell the rows apart.
        QCOMPARE(countsText(importInto(state, path, personal)), QStringLiteral("3 imported, 0 updated, 0 failed"));
        const QList<Event> first = state->events->getForCalendar(personal);
        QCOMPARE(first.size(), 3);
        for (const Event &event : first)
            QCOMPARE(event.syncStatus, SyncStatus::Pending);
        // An empty recurrence id asks for the single event or the master; an override is found by
        // the exact text of its RECURRENCE-ID.
        const std::optional<Event> single = state->events->getByUidAndRecurrenceId(QStringLiteral("single"), personal, {});
        const std::optional<Event> master = state->events->getByUidAndRecurrenceId(QStringLiteral("series"), personal, {});
        const std::optional<Event> moved = state->events->getByUidAndRecurrenceId(
            QStringLiteral("series"), personal, QStringLiteral("20250317T090000Z"));
        QVERIFY(single && master && moved);
        QVERIFY(master->id != moved->id);
        // Puts two rows into the states that the second import has to respect: the master is now
        // known to the server, and the single event is deleted locally.
        QVERIFY(state->events->markSynced(master->id, QStringLiteral("/cal/series.ics"), QStringLiteral("\"e1\"")));
        QVERIFY(state->events->remove(single->id));

        QCOMPARE(countsText(importInto(state, path, personal)), QStringLiteral("0 imported, 3 updated, 0 failed"));
        // Deleted rows are counted too. If the import had added a new row beside the deleted one
        // instead of bringing it back, there would be four.
        QCOMPARE(state->events->getForCalendarIncludingDeleted(personal).size(), 3);
        const std::optional<Event> back = state->events->getById(single->id);
        QVERIFY(back && !back->deletedAt);
        QCOMPARE(back->syncStatus, SyncStatus::Pending);
        // Pending marks the imported text as a change still to be sent, while the href and ETag
        // must go on naming the copy that the server has.
        const std::optional<Event> known = state->events->getById(master->id);
        QVERIFY(known);
        QCOMPARE(known->href, QStringLiteral("/cal/series.ics"));
        QCOMPARE(known->etag, QStringLiteral("\"e1\""));
        QCOMPARE(known->syncStatus, SyncStatus::Pending);
        QCOMPARE(state->events->getByUidAndRecurrenceId(QStringLiteral("series"), personal,
                                                        QStringLiteral("20250317T090000Z"))->id,
                 moved->id);
    }

    // A row the store refuses is left out of the counts; the rest of its chunk is kept. The same
    // uid twice in one chunk is written once and then updated, as one by one.
    void invitationFromOtherZones_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Tokyo") << QByteArray("Asia/Tokyo");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }

    // Times given in another zone, however the file names it, are the instants their sender
    // meant wherever they are viewed; a series follows its own zone's clock changes; and what is
    // written back means the same.
    void invitationFromOtherZones()
    {
        QFETCH(QByteArray, zone);
        // Declared before the fixture, so it is in place when the state is opened and, as locals
        // are destroyed in reverse order, still there when the state is closed.
        const SystemZone systemZone(zone);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QString path = writeFile(files, QStringLiteral("invitation.ics"), invitationFile());
        QCOMPARE(countsText(importInto(state, path, personal)), QStringLiteral("6 imported, 0 updated, 0 failed"));
        // The import wrote by the database's name and not through this repository, so the
        // repository is told of the new rows before the occurrences are loaded.
        state->events->announceWrittenElsewhere(personal);

        // Turns a wall clock time in a named zone into its instant and leaves the clock changes to
        // QTimeZone: 10:00 in Berlin is 09:00 UTC on 23 March and 08:00 UTC on 30 March.
        const auto wall = [](int month, int day, int hour, const char *zoneId) {
            return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone(zoneId)).toUTC();
        };
        const auto utc = [](int month, int day, int hour) {
            return QDateTime(QDate(2026, month, day), QTime(hour, 0), Qt::UTC);
        };
        // The Lab Time instants are worked out by hand, as no QTimeZone id has those rules. 10:00
        // on 2 March is at +01:00 and gives 09:00 UTC; 10:00 on 16 March, after the change of 8
        // March, is at +02:00 and gives 08:00 UTC.
        const QHash<QString, QList<QDateTime>> expected{
            {"windows", {wall(3, 23, 10, "Europe/Berlin"), wall(3, 30, 10, "Europe/Berlin"), wall(4, 6, 10, "Europe/Berlin")}},
            {"office", {wall(3, 3, 10, "America/New_York"), wall(3, 10, 10, "America/New_York"),
                        wall(3, 17, 10, "America/New_York")}},
            {"prefixed", {wall(3, 24, 14, "Europe/Berlin"), wall(3, 31, 14, "Europe/Berlin")}},
            {"iana", {wall(3, 31, 9, "Pacific/Auckland"), wall(4, 7, 9, "Pacific/Auckland")}},
            {"lab-winter", {utc(3, 2, 9)}},
            {"lab-summer", {utc(3, 16, 8)}},
        };
        // Read and expanded as every view reads them.
        QHash<QString, QList<QDateTime>> starts;
        // The bounds are local times of the row's zone. They leave more than a week free before
        // the first occurrence and after the last, so no zone can push one out of the range.
        const Occurrences shown = state->occurrences->load(QDateTime(QDate(2026, 2, 20), QTime(0, 0)),
                                                           QDateTime(QDate(2026, 4, 20), QTime(0, 0)), {personal});
        for (const Event &occurrence : shown.events)
            starts[occurrence.uid].append(occurrence.startTime.toUTC());
        // The lists are compared in order, so each uid's occurrences must come sorted by time. A
        // uid that is missing altogether yields an empty list and fails as well.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(starts.value(it.key()), it.value());

        const auto stored = [&](const QString &uid) {
            return *state->events->getByUidAndRecurrenceId(uid, personal, {});
        };
        QCOMPARE(stored("windows").timezone, QString("Europe/Berlin"));
        QCOMPARE(stored("prefixed").timezone, QString("Europe/Berlin"));
        QCOMPARE(stored("iana").timezone, QString("Pacific/Auckland"));
        // Several IANA zones share the US Eastern rules, so any valid id is accepted here; the
        // instants compared above show that the rules fit. Lab Time matches no zone and keeps the
        // name from the file.
        QVERIFY(QTimeZone(stored("office").timezone.toUtf8()).isValid());
        QCOMPARE(stored("lab-summer").timezone, QString("Lab Time"));

        for (const QString &uid : expected.keys()) {
            const Event row = stored(uid);
            // Written back unchanged in its times: the lines and the zone's definition stay.
            Event renamed = row;
            renamed.title = QStringLiteral("Renamed");
            const QString kept = updateIcsEvent(row.rawIcalendar, renamed);
            // Looks for each line together with its CRLF, so a line that got something appended
            // does not pass. DTSTART also begins lines inside a VTIMEZONE, which puts the onsets
            // of the zone's rules under the same check.
            for (const QString &line : row.rawIcalendar.split(QStringLiteral("\r\n"))) {
                if (line.startsWith(QStringLiteral("DTSTART")) || line.startsWith(QStringLiteral("TZID:")))
                    QVERIFY2(kept.contains(line + QStringLiteral("\r\n")), qPrintable(uid + ": " + line));
            }
            // Written back moved by an hour, as the form and a drag write it: the same series,
            // an hour later, as another program reading the text sees it.
            Event moved = row;
            moved.startTime = row.startTime.addSecs(3600);
            moved.endTime = row.endTime->addSecs(3600);
            // Two ways of writing the same move: one takes the whole changed event, the other only
            // the new start and end. Both have to give a text with the same meaning.
            for (const QString &written : {updateIcsEvent(row.rawIcalendar, moved),
                                           rewriteIcsEventTimes(row.rawIcalendar, moved.startTime, *moved.endTime)}) {
                const QList<Event> reread = parseIcsEvents(written);
                QCOMPARE(reread.size(), 1);
                QList<QDateTime> later;
                const QDateTime rangeStart(QDate(2026, 2, 20), QTime(0, 0), Qt::UTC);
                // The text is parsed and expanded afresh, then each start is moved back an hour to
                // meet the same expected list. In Berlin the moved occurrence of 30 March is at
                // 11:00, or 09:00 UTC, and less an hour it is the expected 08:00 UTC. This works
                // because no clock change falls between an occurrence's old and new time.
                for (const Event &occurrence : expandRecurringEvent(reread.first(), rangeStart, rangeStart.addDays(60)))
                    later.append(occurrence.startTime.toUTC().addSecs(-3600));
                QCOMPARE(later, expected.value(uid));
            }
        }
    }

    void refusedRowIsLeftOutAlone()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // The refusal comes from the database itself, through a trigger that aborts the insert of
        // one uid. As it is stored in the database, it also meets the import's writes.
        QSqlQuery trigger(state->database->connection());
        QVERIFY(trigger.exec(QStringLiteral("CREATE TRIGGER refuse_marked BEFORE INSERT ON events "
                                            "WHEN NEW.uid = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QString path = writeFile(
            files, QStringLiteral("refused.ics"),
            calendarOf(vevent(QStringLiteral("first")) + vevent(QStringLiteral("refused")) + vevent(QStringLiteral("twice"))
                       + vevent(QStringLiteral("twice"))));

        // Of the four events, first and the earlier twice are inserted, refused fails, and the
        // later twice updates the row just made: 2 imported, 1 updated, 1 failed.
        QCOMPARE(countsText(importInto(state, path, personal)), QStringLiteral("2 imported, 1 updated, 1 failed"));
        QStringList uids;
        for (const Event &event : state->events->getForCalendar(personal))
            uids << event.uid;
        uids.sort();
        QCOMPARE(uids, (QStringList{"first", "twice"}));
    }

    // Events spread over many chunks are all written; a raised stop ends the import before the
    // next chunk, leaving whole chunks behind.
    void manyChunksAndStopping()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QByteArray events;
        // Three full chunks and a partial one, so the events left over at the end of the file are
        // covered as well. Every uid occurs once, so no series changes where a chunk ends.
        const int count = IcsImportChunkEvents * 3 + 7;
        for (int i = 0; i < count; ++i)
            events += vevent(QStringLiteral("e%1").arg(i));
        const QString path = writeFile(files, QStringLiteral("many.ics"), calendarOf(events));
        QCOMPARE(surveyIcsFile(path).eventCount, count);

        // The stop is raised before the import begins. That the next import counts every event as
        // new shows that this one wrote nothing.
        const std::atomic_bool stopped{true};
        const IcsImportResult none = importIcsFile(state->database->connection().databaseName(), path, personal,
                                                   IcsFileSurvey(), stopped);
        QVERIFY(none.stopped);
        QCOMPARE(none.counts.imported, 0);
        QCOMPARE(countsText(importInto(state, path, personal)),
                 QStringLiteral("%1 imported, 0 updated, 0 failed").arg(count));
        QCOMPARE(state->events->getForCalendar(personal).size(), count);
    }

    // An import stopped or killed before its end leaves a note that the next opening of the
    // window reads once, counting the events written; one that reaches the end leaves none. Each
    // series is written whole or not at all, wherever in the file its events stand.
    void cutShortImportKeepsSeriesWhole_data()
    {
        QTest::addColumn<QByteArray>("events");
        QTest::addColumn<bool>("killedAfterFirstChunk");  // otherwise stopped before the first
        QTest::addColumn<int>("writtenBeforeTheCut");

        QTest::newRow("stopped before the first chunk") << plainEvents(0, 12) << false << 0;
        QByteArray among = master(QStringLiteral("s"));
        // Ten blocks of 60 plain events, each followed by one override, spread the 11 events of
        // the series over the whole file. The first chunk still has to hold the usual number of
        // events.
        for (int i = 0; i < 10; ++i)
            among += plainEvents(60 * i, 60) + override(QStringLiteral("s"), i + 1);
        QTest::newRow("overrides among other events") << among << true << IcsImportChunkEvents;
        // The series has three events among 403, and its first one in the file is an override, so
        // the chunks cannot count on meeting the master first.
        QTest::newRow("override before its master")
            << override(QStringLiteral("s"), 3) + plainEvents(0, 300) + master(QStringLiteral("s"))
                   + plainEvents(300, 100) + override(QStringLiteral("s"), 5)
            << true << IcsImportChunkEvents;
        QByteArray interleaved = master(QStringLiteral("a")) + master(QStringLiteral("b"));
        for (int i = 0; i < 4; ++i)
            interleaved += plainEvents(100 * i, 100) + override(QStringLiteral("b"), i + 1)
                + override(QStringLiteral("a"), i + 1);
        QTest::newRow("two series interleaved") << interleaved << true << IcsImportChunkEvents;
        QTest::newRow("scattered within the first chunk")
            << master(QStringLiteral("s")) + plainEvents(0, 10) + override(QStringLiteral("s"), 1)
                   + plainEvents(10, 10) + override(QStringLiteral("s"), 2) + plainEvents(20, 400)
            << true << IcsImportChunkEvents;
        // 100 plain events, the master and 299 overrides make 400. This row expects that sum
        // rather than the chunk constant: the series starts in the first chunk and has to be in it
        // to its last override.
        QByteArray following = plainEvents(0, 100) + master(QStringLiteral("s"));
        for (int i = 0; i < 299; ++i)
            following += override(QStringLiteral("s"), i + 1);
        QTest::newRow("overrides following their master")
            << following + plainEvents(100, 100) << true << 400;
    }

    void cutShortImportKeepsSeriesWhole()
    {
        QFETCH(QByteArray, events);
        QFETCH(bool, killedAfterFirstChunk);
        QFETCH(int, writtenBeforeTheCut);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        const QString path = writeFile(files, QStringLiteral("cut.ics"), calendarOf(events));
        const QString database = state->database->connection().databaseName();
        // The whole text parsed at once is the reference: it gives the number of events of each
        // uid that the stored rows are measured against.
        const QList<Event> inFile = parseIcsEvents(QString::fromUtf8(calendarOf(events)));
        QHash<QString, int> eventsOfUid;
        for (const Event &event : inFile)
            ++eventsOfUid[event.uid];
        const IcsFileSurvey survey = surveyIcsFile(path);
        QCOMPARE(survey.eventCount, int(inFile.size()));

        // Each row ends the import in one of two ways: by the raised flag, or by the triggers,
        // which let the first chunk through and refuse what follows. Only the first counts as
        // stopped in the result.
        const std::atomic_bool stopped{!killedAfterFirstChunk};
        if (killedAfterFirstChunk)
            QVERIFY(cutAfterFirstChunk(state->database->connection(), true));
        QCOMPARE(importIcsFile(database, path, personal, survey, stopped).stopped, !killedAfterFirstChunk);
        // The triggers have to go before the report is taken. They would silently keep the note
        // from being updated or deleted, so it could be reported again, and the second import
        // below could not write its events.
        if (killedAfterFirstChunk)
            QVERIFY(cutAfterFirstChunk(state->database->connection(), false));
        const QList<Event> kept = state->events->getForCalendar(personal);
        QHash<QString, int> keptOfUid;
        for (const Event &event : kept)
            ++keptOfUid[event.uid];
        // Only uids with at least one row are looked at, since a series that was not written at
        // all is allowed. One with some of its events missing is not.
        for (auto it = keptOfUid.cbegin(); it != keptOfUid.cend(); ++it)
            QVERIFY2(it.value() == eventsOfUid.value(it.key()),
                     qPrintable(QStringLiteral("%1 of the %2 events of %3 written")
                                    .arg(it.value())
                                    .arg(eventsOfUid.value(it.key()))
                                    .arg(it.key())));
        QCOMPARE(int(kept.size()), writtenBeforeTheCut);
        QCOMPARE(takeCutShortImportReport(state->preferences),
                 QStringLiteral("The import of cut.ics stopped after %1 of %2 events")
                     .arg(writtenBeforeTheCut)
                     .arg(inFile.size()));
        // Taking the report also uses it up, so the second call finds nothing.
        QCOMPARE(takeCutShortImportReport(state->preferences), QString());

        const std::atomic_bool running{false};
        // The same file is imported again over what the cut left, this time to its end. The number
        // of rows then equals the number of events in the file, which holds only as long as no
        // data row repeats a uid together with its recurrence id.
        QVERIFY(!importIcsFile(database, path, personal, survey, running).stopped);
        QCOMPARE(takeCutShortImportReport(state->preferences), QString());
        QCOMPARE(state->events->getForCalendar(personal).size(), inFile.size());
    }

    // Chunks are parsed ahead of the one being written, yet each is matched against the rows as
    // the chunks before it left them: a uid seen again several chunks later updates the row its
    // first copy made (the later copy wins). New rows get distinct UUID texts without braces.
    void laterChunkUpdatesAnEarlierRow()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QByteArray events;
        const int count = IcsImportChunkEvents * 4;
        for (int i = 0; i < count; ++i)
            events += vevent(QStringLiteral("e%1").arg(i));
        // The last event of the file has the uid of the second one and adds a location, so it must
        // show up as the one update and not as one more row.
        events += vevent(QStringLiteral("e1"), QStringLiteral("LOCATION:Again\r\n"));
        const QString path = writeFile(files, QStringLiteral("again.ics"), calendarOf(events));

        QCOMPARE(countsText(importInto(state, path, personal)),
                 QStringLiteral("%1 imported, 1 updated, 0 failed").arg(count));
        const QList<Event> stored = state->events->getForCalendar(personal);
        QCOMPARE(stored.size(), count);
        QSet<QString> ids;
        for (const Event &event : stored) {
            // QUuid::fromString also reads a text with braces, so their absence is checked apart.
            QVERIFY2(!QUuid::fromString(event.id).isNull() && !event.id.contains(u'{'), qPrintable(event.id));
            ids.insert(event.id);
            if (event.uid == u"e1")
                QCOMPARE(event.location, QStringLiteral("Again"));
        }
        // A set keeps equal ids once, so its size matches the number of rows only if all ids
        // differ.
        QCOMPARE(ids.size(), count);
    }

    void chunkedRecordsEqualWholeFile_data()
    {
        QTest::addColumn<QString>("path");
        const QString source = QString::fromLocal8Bit(qgetenv("CALENDAR_SOURCE_DIR"));
        // The files are read where they lie in the source tree. A file added to one of these
        // folders becomes a row under its own name without a change here.
        for (const QString &folder : {QStringLiteral("/fuzz/corpus"), QStringLiteral("/tests/model/data/fuzz")}) {
            const QDir dir(source + folder);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
        }
        QTest::newRow("byte order mark") << writeFile(files, QStringLiteral("bom.ics"),
                                                      "\xEF\xBB\xBF" + vevent(QStringLiteral("bom")) + seriesFile());
        // The text mixes characters of one, two and three bytes in UTF-8, and 600 events repeated
        // 40 times make 24,000, so a block of the file can end in the middle of a character. Each
        // uid also comes back 40 times across the file.
        QByteArray mixed;
        for (int i = 0; i < 600; ++i)
            mixed += vevent(QStringLiteral("m%1").arg(i),
                            QStringLiteral("DESCRIPTION:caf\u00e9 \u65e5\u672c %1\r\n").arg(i));
        QTest::newRow("multi-byte text over many read blocks")
            << writeFile(files, QStringLiteral("mixed.ics"), calendarOf(mixed).repeated(40));
        // The series begins with an override and goes on between plain events. The uid e0 occurs
        // six times, once in the first plain block and once after each of the five overrides, so
        // plain repeats have to be gathered like a series.
        QByteArray scattered = override(QStringLiteral("s"), 2) + master(QStringLiteral("s"));
        for (int i = 0; i < 5; ++i)
            scattered += plainEvents(4 * i, 4) + override(QStringLiteral("s"), i + 3) + vevent(QStringLiteral("e0"));
        QTest::newRow("a series and a repeated event scattered over the file")
            << writeFile(files, QStringLiteral("scattered.ics"), calendarOf(scattered));
        QTest::newRow("invalid UTF-8") << writeFile(files, QStringLiteral("bad.ics"),
                                                    calendarOf(vevent(QStringLiteral("bad"), "SUMMARY:\xC3\x28\xFF\r\n")));
    }

    void chunkedRecordsEqualWholeFile()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The records of the whole text, read in one go, are what the chunks together must equal.
        const QList<Event> whole = recordsOfWholeSeries(QString::fromUtf8(file.readAll()));
        QCOMPARE(surveyIcsFile(path).eventCount, int(whole.size()));
        // The import's own chunk size would put a small file into a single chunk. With three
        // events per chunk even short files are cut in many places.
        for (int eventsPerChunk : {IcsImportChunkEvents, 3}) {
            QList<Event> all;
            QSet<QString> uidsOfEarlierChunks;
            for (const QList<Event> &chunk : chunkedRecords(path, eventsPerChunk)) {
                QSet<QString> uids;
                for (const Event &event : chunk) {
                    QVERIFY2(!uidsOfEarlierChunks.contains(event.uid), qPrintable(event.uid));
                    uids.insert(event.uid);
                }
                // Joined to the earlier uids only after the whole chunk is checked, because a uid
                // may occur several times within one chunk but never again in a later one.
                uidsOfEarlierChunks.unite(uids);
                all += chunk;
            }
            QCOMPARE(keysByUid(all), keysByUid(whole));
        }
    }

    // Files that are no calendars at all: counted as holding no event, quickly.
    void junkHoldsNoEvent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray junk(3 * 1024 * 1024, Qt::Uninitialized);
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(7);
        for (char &byte : junk)
            byte = char(generator.bounded(256));
        QTest::newRow("binary junk") << junk;
        // Four MiB without a line break: the reader cannot rely on a line end coming soon.
        QTest::newRow("one long line") << QByteArray(4 * 1024 * 1024, 'x');
        // The VTODO has a UID and the VEVENT in the next row has none. Neither counts, as an event
        // needs both the component and a UID.
        QTest::newRow("no VEVENT") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        QTest::newRow("event without UID") << calendarOf("BEGIN:VEVENT\r\nSUMMARY:x\r\nEND:VEVENT\r\n");
        QTest::newRow("empty") << QByteArray();
    }

    void junkHoldsNoEvent()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(files, QStringLiteral("junk.ics"), bytes);
        const IcsFileSurvey survey = surveyIcsFile(path);
        // Opened tells only whether the file could be read, not whether it holds a calendar: it is
        // true for junk and for an empty file, and false for the missing one below.
        QVERIFY(survey.opened);
        QCOMPARE(survey.eventCount, 0);
        QVERIFY(!surveyIcsFile(files.filePath(QStringLiteral("missing.ics"))).opened);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
CALENDAR_TEST_MAIN(TestIcsImport)
#include "tst_icsimport.moc"
