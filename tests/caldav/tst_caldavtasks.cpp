// CalDAV sync of tasks against Radicale on loopback: repeating tasks completed to their end, and
// what a server sends or holds that the task record does not say by itself.
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "model/event.h"
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "model/tasktree.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/machinezone.h"
#include "support/radicaleserver.h"
#include "support/storestest.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QUuid>

#include <ctime>
#include <memory>

namespace {

const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder land");

// The result of one sync. A sync that did not end in time keeps the defaults: not completed and no
// reason.
struct Outcome
{
    bool completed = false;
    QString reason;
    QStringList notices;
};

// Sets the process's zone for the life of the object.
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &zone) : m_earlier(qgetenv("TZ"))
    {
        // The C library keeps the zone it has read, so tzset() must follow the change of the
        // variable for local time to be converted in the new zone.
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        // Runs on each way out of a test function, including the early return of a failed
        // QCOMPARE, so the zone of one data row does not reach the next.
        qputenv("TZ", m_earlier);
        tzset();
    }

private:
    QByteArray m_earlier;
};

// The occurrences a series holds from its first one on (at most 100 within ten years).
int occurrencesOf(const QString &rule, const QDateTime &first)
{
    // A probe event of no length carries the rule, so tasks are counted with the same expansion as
    // events. The window opens one second early, so that the first occurrence lies inside it:
    // COUNT=2 gives 2.
    Event probe;
    probe.startTime = first;
    probe.endTime = first;
    probe.recurrenceRule = rule;
    return int(expandRecurringEvent(probe, first.addSecs(-1), first.addYears(10)).size());
}

// The instant a task's date stands for: a date-only value is its day, taken at 00:00 UTC.
QDateTime instantOf(const std::optional<QDateTime> &value, bool dateOnly)
{
    // A missing date becomes an invalid QDateTime, so that two missing dates compare as equal and
    // a missing one differs from a set one.
    if (!value)
        return {};
    // A date-only value keeps its UTC day and loses its time: 2026-03-25 is 2026-03-25T00:00Z in
    // Tokyo as in New York. Converting it to local time first could change the day.
    return dateOnly ? QDateTime(value->toUTC().date(), QTime(0, 0), QTimeZone::utc()) : value->toUTC();
}

} // namespace

// One server runs for the whole class, while the stores and the sync client are new for each test
// function and data row. The tests put objects on the server through a plain CalDavClient, in the
// role of another client, run sync() for the program's side, and read the result back from both
// the rows and the server. Objects stay on the server between tests, so tests use separate
// collections, and data rows that share one use random uids.
class TestCalDavTasks : public StoresTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        m_radicale.addUser(user, password);
        // Each test has its own collection, because several of them count the objects they find
        // there.
        for (const char *collection : {"repeat", "deleted", "duration", "series", "loops", "carried", "forms"})
            m_radicale.addCalendar(user, QLatin1StringView(collection), QLatin1StringView(collection), QString(),
                                   {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
        QVERIFY2(m_radicale.start(), qPrintable(m_radicale.errorString()));
    }

    void cleanupTestCase() { m_radicale.stop(); }

    void init() { openStores(); }

    void cleanup()
    {
        // The client holds pointers to the stores, so it has to go before they are closed.
        m_client.reset();
        closeStores();
    }

    // A repeating task completed again and again ends with its series. After each completion the
    // server holds the rest of one series: its start and due moved by the same step, the
    // occurrences left counted from there, the alarm as it was, and the day the pane shows.
    void repeatingTaskEndsWithItsSeries_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("rule"); // "%1" stands for the UNTIL value
        QTest::addColumn<int>("untilDays"); // from the first due (or today, repeating from completion)
        QTest::addColumn<bool>("fromCompletion");
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<int>("completions");

        // Due on 25, 26 and 27 March, so the third completion is the last.
        QTest::newRow("Tokyo, daily COUNT, date-only with a start")
            << QByteArray("Asia/Tokyo") << "FREQ=DAILY;COUNT=3" << 0 << false << true << true << 3;
        // Berlin's clock goes forward on 29 March 2026, between the two occurrences. 09:00 on the
        // user's clock is 08:00 UTC on 25 March and 07:00 UTC on 1 April.
        QTest::newRow("Berlin, weekly COUNT over the clock change, timed")
            << QByteArray("Europe/Berlin") << "FREQ=WEEKLY;COUNT=2" << 0 << false << false << false << 2;
        // The series ends with the last second of 27 March in New York, so 25, 26 and 27 March are
        // left to complete.
        QTest::newRow("New York, daily UNTIL, timed with a start")
            << QByteArray("America/New_York") << "FREQ=DAILY;UNTIL=%1" << 2 << false << true << false << 3;
        // Fourteen days after 25 March is 8 April, and that day still counts: 25 March, 1 April
        // and 8 April.
        QTest::newRow("Auckland, weekly UNTIL, date-only")
            << QByteArray("Pacific/Auckland") << "FREQ=WEEKLY;UNTIL=%1" << 14 << false << false << true << 3;
        QTest::newRow("UTC, daily COUNT from completion, timed with a start")
            << QByteArray("UTC") << "FREQ=DAILY;COUNT=2" << 0 << true << true << false << 2;
        QTest::newRow("Berlin, daily COUNT from completion, date-only with a start")
            << QByteArray("Europe/Berlin") << "FREQ=DAILY;COUNT=3" << 0 << true << true << true << 3;
        QTest::newRow("Tokyo, weekly COUNT from completion, date-only")
            << QByteArray("Asia/Tokyo") << "FREQ=WEEKLY;COUNT=2" << 0 << true << false << true << 2;
        // The end is today. The next occurrence after a completion today would be due tomorrow,
        // beyond the end, so one completion finishes the series.
        QTest::newRow("Auckland, UNTIL today from completion, timed")
            << QByteArray("Pacific/Auckland") << "FREQ=DAILY;UNTIL=%1" << 0 << true << true << false << 1;
        QTest::newRow("New York, weekly COUNT from completion, timed")
            << QByteArray("America/New_York") << "FREQ=WEEKLY;COUNT=3" << 0 << true << false << false << 3;
    }

    void repeatingTaskEndsWithItsSeries()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, rule);
        QFETCH(int, untilDays);
        QFETCH(bool, fromCompletion);
        QFETCH(bool, hasStart);
        QFETCH(bool, dateOnly);
        QFETCH(int, completions);
        // Must stand before the first use of the system zone, because the dates below are built
        // from it.
        const ZoneScope zoneScope(zone);
        // Makes sure Qt has taken up the new zone; otherwise the row would test the machine's own
        // zone under another name.
        QCOMPARE(QTimeZone::systemTimeZoneId(), zone);
        const QTimeZone here = QTimeZone::systemTimeZone();
        const Calendar calendar = addCalendar(QStringLiteral("repeat"));

        // The first due: 2026-03-25 (before the clock changes of New York's and Berlin's spring
        // and Auckland's autumn), 09:00 on the user's clock.
        const QDate firstDay(2026, 3, 25);
        Task task;
        // The data rows share one collection on the server and their tasks stay there, so a fixed
        // uid would make one row find the task of another.
        task.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        task.id = task.uid;
        task.calendarId = calendar.id;
        task.title = QStringLiteral("Water the plants");
        task.repeatMode = fromCompletion ? QStringLiteral("fromCompletionDate") : QStringLiteral("fromDueDate");
        task.dueIsDateOnly = task.startIsDateOnly = dateOnly;
        // A date-only due is stored as 00:00 UTC of its day in each zone; a timed one is 09:00 on
        // the local clock.
        task.dueDate = dateOnly ? QDateTime(firstDay, QTime(0, 0), QTimeZone::utc()) : QDateTime(firstDay, QTime(9, 0), here);
        // The start lies one day before a date-only due, and three hours before a timed one, at
        // 06:00.
        if (hasStart)
            task.startDate = dateOnly ? task.dueDate->addDays(-1) : task.dueDate->addSecs(-3 * 3600);
        // A series that repeats from completion moves on from today and not from the first due, so
        // its end has to be counted from today as well.
        const QDate untilDay = (fromCompletion ? QDate::currentDate() : firstDay).addDays(untilDays);
        task.recurrenceRule = rule;
        // A date-only rule ends with a plain date, a timed one with the last local second of that
        // day in UTC. For New York, two days after 25 March, that is UNTIL=20260328T035959Z.
        if (rule.contains(u"%1")) {
            task.recurrenceRule = rule.arg(dateOnly ? untilDay.toString(u"yyyyMMdd")
                                                    : QDateTime(untilDay, QTime(23, 59, 59), here).toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"));
        }
        Reminder reminder;
        reminder.id = QStringLiteral("r-") + task.id;
        reminder.minutesBefore = 15;
        task.reminders = {reminder};
        task.syncStatus = SyncStatus::Pending;
        task.created = task.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_tasks->insert(task));
        // The first sync creates the task on the server. The trigger line read from there below is
        // what later versions are compared with.
        Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        // In seconds: 86400 for the date-only rows with a start, 10800 for the timed ones.
        const std::optional<qint64> gap = hasStart ? std::optional(task.startDate->secsTo(*task.dueDate)) : std::nullopt;
        const QString firstTrigger = triggerLine(serverTask(calendar, task.uid)->rawIcalendar);
        QVERIFY(!firstTrigger.isEmpty());

        int done = 0;
        // One round more than expected puts a bound on a series that does not end, and lets the
        // count after the loop show the difference.
        while (done < completions + 1) {
            // While occurrences are left, completing moves the same row on to the next one and
            // leaves it open. The row becomes completed when the series has no further occurrence.
            QVERIFY(m_tasks->setCompleted(task.id, true));
            ++done;
            outcome = sync(calendar);
            QVERIFY2(outcome.completed, qPrintable(outcome.reason));
            const Task row = *m_tasks->getById(task.id);
            const std::optional<Task> onServer = serverTask(calendar, task.uid);
            QVERIFY(onServer);
            QCOMPARE(onServer->status, row.status);
            // The end of the series. The checks below apply to an open occurrence and would not
            // hold for the finished task.
            if (row.status == QLatin1String("completed"))
                break;
            QCOMPARE(row.status, QStringLiteral("needs-action"));
            // The pane and the server show the same day (and the same instant when timed).
            QCOMPARE(instantOf(onServer->dueDate, onServer->dueIsDateOnly), instantOf(row.dueDate, row.dueIsDateOnly));
            QCOMPARE(instantOf(onServer->startDate, onServer->startIsDateOnly), instantOf(row.startDate, row.startIsDateOnly));
            // The day is read in UTC, so a due that came back as local time could show the
            // neighbouring day.
            if (dateOnly)
                QCOMPARE(row.dueDate->timeSpec(), Qt::UTC);
            // However far the first due is from today, the next one is counted from the day of
            // completion: tomorrow, or today plus 7 for a weekly rule.
            if (dateOnly && fromCompletion)
                QCOMPARE(row.dueDate->toUTC().date(), QDate::currentDate().addDays(rule.contains(u"WEEKLY") ? 7 : 1));
            // Start and due moved together; the alarm still says what it said.
            if (gap) {
                // If the due alone had moved, the gap would have grown by a day or a week with
                // each completion.
                QCOMPARE(onServer->startDate->secsTo(*onServer->dueDate), *gap);
            }
            QCOMPARE(triggerLine(onServer->rawIcalendar), firstTrigger);
            QCOMPARE(onServer->reminders.size(), 1);
            QCOMPARE(onServer->reminders.first().minutesBefore, 15);
            // What the server holds is the rest of the series, from the occurrence now open.
            const QDateTime seriesStart = onServer->startDate ? *onServer->startDate : *onServer->dueDate;
            // The occurrences done must no longer be in the rule the server holds. With COUNT=3
            // two are left after the first completion and one after the second; the same holds for
            // UNTIL, as the start moves towards the end.
            QCOMPARE(occurrencesOf(onServer->recurrenceRule, seriesStart), completions - done);
        }
        // Fails both for a series that ended early and for one that went on.
        QCOMPARE(done, completions);
        const Task last = *m_tasks->getById(task.id);
        QCOMPARE(last.syncStatus, SyncStatus::Synced);
        // The last completion has to reach the server with its time, not just with its status.
        QVERIFY(serverTask(calendar, task.uid)->completedDate);
    }

    // An edit of a task another client deleted from the server goes back as a new resource in
    // one sync, and the user is told; the next sync has nothing left to send.
    void editOfServerDeletedTaskGoesBack()
    {
        const Calendar calendar = addCalendar(QStringLiteral("deleted"));
        QVERIFY(putObject(calendar, QStringLiteral("gone.ics"), vtodo("gone-task", "Call the bank")));
        // The task must be pulled before it is deleted, so that the row knows its resource. A row
        // without one would go out as a new task and not test this case.
        QVERIFY(sync(calendar).completed);
        Task task = *m_tasks->getByUid(QStringLiteral("gone-task"), calendar.id);
        // Deleted behind the sync client's back, so the row still refers to the removed resource
        // when the edit is sent.
        QVERIFY(deleteObject(calendar, QStringLiteral("gone.ics")));
        task.title = QStringLiteral("Call the bank today");
        QVERIFY(m_tasks->updateLocalChange(task));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        QCOMPARE(outcome.notices,
                 QStringList{QStringLiteral("\"Call the bank today\" was deleted on the server; your changes put it back.")});
        const std::optional<Task> onServer = serverTask(calendar, task.uid);
        QVERIFY(onServer);
        QCOMPARE(onServer->title, task.title);
        const Task row = *m_tasks->getById(task.id);
        QCOMPARE(row.syncStatus, SyncStatus::Synced);
        // The row must be tied to the new resource; without an href the next sync would treat it
        // as not yet uploaded.
        QVERIFY(!row.href.isEmpty());
        const Outcome again = sync(calendar);
        QVERIFY2(again.completed, qPrintable(again.reason));
        // No second notice and a single object show that the first sync finished the matter, with
        // no repeated upload.
        QVERIFY(again.notices.isEmpty());
        QCOMPARE(serverObjects(calendar).size(), 1);
    }

    // A start with a DURATION is due when the duration has passed; a due set here replaces the
    // DURATION, so the server takes the edit and later syncs go on.
    void durationGivesTheDue()
    {
        const Calendar calendar = addCalendar(QStringLiteral("duration"));
        QVERIFY(putObject(calendar, QStringLiteral("lasting.ics"),
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:lasting\r\n"
                          "DTSTAMP:20260101T000000Z\r\nSUMMARY:Paint the fence\r\nDTSTART:20260310T090000Z\r\n"
                          "DURATION:PT2H30M\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        QVERIFY(sync(calendar).completed);
        Task task = *m_tasks->getByUid(QStringLiteral("lasting"), calendar.id);
        // 09:00 plus 2 hours 30 minutes is 11:30 UTC. The text has no DUE line, so the value can
        // come from the duration alone.
        QCOMPARE(task.dueDate, std::optional(QDateTime(QDate(2026, 3, 10), QTime(11, 30), QTimeZone::utc())));
        QVERIFY(!task.dueIsDateOnly);

        task.dueDate = QDateTime(QDate(2026, 3, 11), QTime(17, 0), QTimeZone::utc());
        QVERIFY(m_tasks->updateLocalChange(task));
        Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const QString text = serverObjects(calendar).value(0).calendarData;
        // iCalendar allows a task either DUE or DURATION but not both, so writing the new due has
        // to remove the old duration.
        QVERIFY2(text.contains(u"DUE:20260311T170000Z") && !text.contains(u"DURATION"), qPrintable(text));
        QCOMPARE(m_tasks->getById(task.id)->syncStatus, SyncStatus::Synced);
        // Repeated because the text written by the program is now what the server holds, and it
        // has to pass a further sync.
        outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
    }

    // A resource whose completed occurrence stands before the open series: the series is the
    // row, and an edit made here goes to the series, leaving the occurrence as it was.
    void seriesIsFoundBehindItsOccurrence()
    {
        const Calendar calendar = addCalendar(QStringLiteral("series"));
        // The order of the two components is the point: a reader that takes the first one would
        // make a completed task without a rule out of this resource.
        QVERIFY(putObject(calendar, QStringLiteral("weekly.ics"),
                          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
                          "BEGIN:VTODO\r\nUID:weekly\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID;VALUE=DATE:20260302\r\n"
                          "SUMMARY:Bins\r\nDTSTART;VALUE=DATE:20260302\r\nDUE;VALUE=DATE:20260302\r\nSTATUS:COMPLETED\r\nCOMPLETED:20260302T080000Z\r\n"
                          "END:VTODO\r\n"
                          "BEGIN:VTODO\r\nUID:weekly\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Bins\r\n"
                          "DTSTART;VALUE=DATE:20260302\r\nDUE;VALUE=DATE:20260302\r\nRRULE:FREQ=WEEKLY\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                          "END:VCALENDAR\r\n"));
        QVERIFY(sync(calendar).completed);
        const QList<Task> rows = m_tasks->getForCalendar(calendar.id);
        // Both components have the same uid, and the occurrence must not become a row of its own.
        QCOMPARE(rows.size(), 1);
        Task task = rows.first();
        QCOMPARE(task.status, QStringLiteral("needs-action"));
        QCOMPARE(task.recurrenceRule, QStringLiteral("FREQ=WEEKLY"));

        task.title = QStringLiteral("Bins out");
        QVERIFY(m_tasks->updateLocalChange(task));
        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        const QList<Task> onServer = parseIcsTasks(serverObjects(calendar).value(0).calendarData);
        // parseIcsTasks() returns both components, so this also proves that the edit did not drop
        // the occurrence from the resource.
        QCOMPARE(onServer.size(), 2);
        for (const Task &component : onServer) {
            // The components are told apart by status, because uid and dates are the same in both.
            const bool isOccurrence = component.status == QLatin1String("completed");
            QCOMPARE(component.title, isOccurrence ? QStringLiteral("Bins") : QStringLiteral("Bins out"));
        }
    }

    // Tasks whose parents form a loop, and one that is its own parent, are all listed.
    void parentLoopsFromTheServerAreListed()
    {
        const Calendar calendar = addCalendar(QStringLiteral("loops"));
        // Builds a task with its uid as title and a parent given by uid, so the titles in the list
        // tell which tasks were shown.
        const auto child = [](const char *uid, const char *parent) {
            return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:" + QByteArray(uid)
                + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + uid + "\r\nRELATED-TO;RELTYPE=PARENT:" + parent
                + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        };
        // A and B are each other's parent, C hangs below the loop and S points to itself. None of
        // the four is without a parent, so a listing that starts from parentless tasks alone would
        // show nothing.
        QVERIFY(putObject(calendar, QStringLiteral("a.ics"), child("A", "B")));
        QVERIFY(putObject(calendar, QStringLiteral("b.ics"), child("B", "A")));
        QVERIFY(putObject(calendar, QStringLiteral("c.ics"), child("C", "A")));
        QVERIFY(putObject(calendar, QStringLiteral("s.ics"), child("S", "S")));
        QVERIFY(sync(calendar).completed);
        const QList<TreeTask> tree = TaskTree::flatten(m_tasks->getForCalendar(calendar.id));
        QStringList titles;
        for (const TreeTask &row : tree)
            titles.append(row.task.title);
        // Sorted because just the presence of each task, exactly once, is checked here and not its
        // place in the tree.
        titles.sort();
        QCOMPARE(titles, QStringList({"A", "B", "C", "S"}));
    }

    // A task moved here from another calendar goes out with the text it brought: what the program
    // does not keep in the record (attachments, a place, other clients' properties, alarms, zones)
    // reaches the new server.
    void carriedTextGoesOut()
    {
        const Calendar calendar = addCalendar(QStringLiteral("carried"));
        const QString carried = QStringLiteral(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n"
            "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
            "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
            "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
            "BEGIN:VTODO\r\nUID:moved-task\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Survey\r\n"
            "DUE;TZID=Europe/Berlin:20260305T170000\r\nATTACH:https://files.example.org/plan.pdf\r\n"
            "GEO:52.52;13.40\r\nX-OTHER-CLIENT-FLAG:starred\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Survey\r\nTRIGGER;RELATED=END:-PT30M\r\nEND:VALARM\r\n"
            "END:VTODO\r\nEND:VCALENDAR\r\n");
        // The record is read from the text and the whole text is kept beside it. The row has no
        // href, so it goes out as a new resource.
        Task task = parseIcsTasks(carried).value(0);
        task.id = QStringLiteral("moved-row");
        task.calendarId = calendar.id;
        task.rawIcalendar = carried;
        // Differs from the SUMMARY in the text, so the upload has to put the record's title into
        // the carried text and leave the other lines as they are.
        task.title = QStringLiteral("Site survey");
        task.syncStatus = SyncStatus::Pending;
        task.created = task.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_tasks->insert(task));

        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));
        // Long lines may be folded when written; unfolding them first lets whole lines be
        // compared.
        const QStringList lines = unfoldIcsLines(serverObjects(calendar).value(0).calendarData);
        // The plain TZID line belongs to the time zone definition, which has to go along because
        // the due refers to it.
        for (const char *line : {"SUMMARY:Site survey", "DUE;TZID=Europe/Berlin:20260305T170000",
                                 "ATTACH:https://files.example.org/plan.pdf", "GEO:52.52;13.40",
                                 "X-OTHER-CLIENT-FLAG:starred", "TRIGGER;RELATED=END:-PT30M", "TZID:Europe/Berlin"})
            QVERIFY2(lines.contains(QLatin1StringView(line)), line);
    }

    // A repeating task another client made, pulled in Santiago, then left, renamed or completed
    // here, in some rows after the machine moved to Tokyo: the server gets back the form of its
    // times. A floating time stays floating, a zoned one steps on its own zone's clock (Santiago
    // goes back an hour on 4 April 2027), a UTC one on the user's clock, a date stays a date; the
    // row and the server agree on the new due.
    void completedSeriesKeepsTheFormOfItsTimes_data()
    {
        QTest::addColumn<QString>("start"); // the other client's DTSTART line
        QTest::addColumn<QString>("due");
        QTest::addColumn<QByteArray>("editZone");
        QTest::addColumn<QString>("action"); // "leave", "rename" or "complete"
        QTest::addColumn<QString>("expectedStart");
        QTest::addColumn<QString>("expectedDue");

        const QByteArray santiago("America/Santiago");
        const QByteArray tokyo("Asia/Tokyo");
        const QString floatingStart = QStringLiteral("DTSTART:20270402T090000");
        const QString floatingDue = QStringLiteral("DUE:20270403T090000");
        const QString santiagoStart = QStringLiteral("DTSTART;TZID=America/Santiago:20270402T090000");
        const QString santiagoDue = QStringLiteral("DUE;TZID=America/Santiago:20270403T090000");
        QTest::newRow("floating, completed in Santiago")
            << floatingStart << floatingDue << santiago << "complete" << "DTSTART:20270409T090000"
            << "DUE:20270410T090000";
        // A floating 09:00 means 09:00 wherever the user is, so the date moves by a week and the
        // time stays, although the same text is another instant in Tokyo.
        QTest::newRow("floating, completed in Tokyo")
            << floatingStart << floatingDue << tokyo << "complete" << "DTSTART:20270409T090000"
            << "DUE:20270410T090000";
        // Stepping on Tokyo's clock would keep 12:00 UTC, which is 08:00 in Santiago after the
        // change. The expected 09:00 comes from stepping on the clock of the task's own zone.
        QTest::newRow("Santiago's zone, completed in Tokyo")
            << santiagoStart << santiagoDue << tokyo << "complete"
            << "DTSTART;TZID=America/Santiago:20270409T090000" << "DUE;TZID=America/Santiago:20270410T090000";
        QTest::newRow("Santiago's zone, completed in Santiago")
            << santiagoStart << santiagoDue << santiago << "complete"
            << "DTSTART;TZID=America/Santiago:20270409T090000" << "DUE;TZID=America/Santiago:20270410T090000";
        // The reverse case: 21:00 in Tokyo is 09:00 in Santiago before the change there. Stepping
        // on the user's clock would give 22:00 in Tokyo; the zone of the task keeps it at 21:00.
        QTest::newRow("Tokyo's zone, completed in Santiago")
            << "DTSTART;TZID=Asia/Tokyo:20270402T210000" << "DUE;TZID=Asia/Tokyo:20270403T210000" << santiago
            << "complete" << "DTSTART;TZID=Asia/Tokyo:20270409T210000" << "DUE;TZID=Asia/Tokyo:20270410T210000";
        // 12:00 UTC is 09:00 in Santiago at first. A week later the clock there is four hours
        // behind UTC, so 09:00 is 13:00 UTC.
        QTest::newRow("UTC, completed in Santiago")
            << "DTSTART:20270402T120000Z" << "DUE:20270403T120000Z" << santiago << "complete"
            << "DTSTART:20270409T130000Z" << "DUE:20270410T130000Z";
        // 12:00 UTC is 21:00 in Tokyo, which has no clock change, so the UTC time stays the same.
        QTest::newRow("UTC, completed in Tokyo")
            << "DTSTART:20270402T120000Z" << "DUE:20270403T120000Z" << tokyo << "complete"
            << "DTSTART:20270409T120000Z" << "DUE:20270410T120000Z";
        QTest::newRow("dates, completed in Tokyo")
            << "DTSTART;VALUE=DATE:20270402" << "DUE;VALUE=DATE:20270403" << tokyo << "complete"
            << "DTSTART;VALUE=DATE:20270409" << "DUE;VALUE=DATE:20270410";
        // A change of the title alone must not rewrite the times, even though the machine's zone
        // is no longer the one they were read in.
        QTest::newRow("floating, renamed in Tokyo")
            << floatingStart << floatingDue << tokyo << "rename" << floatingStart << floatingDue;
        QTest::newRow("Santiago's zone, renamed in Tokyo")
            << santiagoStart << santiagoDue << tokyo << "rename" << santiagoStart << santiagoDue;
        // Nothing is sent in this row. It checks that the stored instant follows the machine: 3
        // April 09:00 was 12:00 UTC when pulled in Santiago and is 00:00 UTC in Tokyo.
        QTest::newRow("floating, left in Tokyo")
            << floatingStart << floatingDue << tokyo << "leave" << floatingStart << floatingDue;
    }

    void completedSeriesKeepsTheFormOfItsTimes()
    {
        QFETCH(QString, start);
        QFETCH(QString, due);
        QFETCH(QByteArray, editZone);
        QFETCH(QString, action);
        QFETCH(QString, expectedStart);
        QFETCH(QString, expectedDue);
        // The first sync has to run in Santiago, so the zone is set before the pull and changed
        // between the pull and the edit.
        MachineZone machine("America/Santiago");
        const Calendar calendar = addCalendar(QStringLiteral("forms"));
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // No zone definition is included, also for the rows with a TZID; the zone is given by its
        // name alone.
        const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:")
            + uid + QStringLiteral("\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Bins out\r\n") + start + QStringLiteral("\r\n")
            + due + QStringLiteral("\r\nRRULE:FREQ=WEEKLY\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        // The uid serves as file name too, so the data rows do not overwrite each other's
        // resource.
        QVERIFY(putObject(calendar, uid + QStringLiteral(".ics"), text.toUtf8()));
        QVERIFY(sync(calendar).completed);
        Task task = *m_tasks->getByUid(uid, calendar.id);

        machine.set(editZone);
        if (action == u"rename") {
            task.title = QStringLiteral("Bins and recycling out");
            QVERIFY(m_tasks->updateLocalChange(task));
        } else if (action == u"complete") {
            QVERIFY(m_tasks->setCompleted(task.id, true));
        }
        const Outcome outcome = sync(calendar);
        QVERIFY2(outcome.completed, qPrintable(outcome.reason));

        const std::optional<Task> onServer = serverTask(calendar, uid);
        QVERIFY(onServer);
        const QString written = onServer->rawIcalendar;
        // The whole line is compared, with its parameters, because the same instant in another
        // form would be an error here.
        QVERIFY2(taskLine(written, u"DTSTART") == expectedStart, qPrintable(written));
        QVERIFY2(taskLine(written, u"DUE") == expectedDue, qPrintable(written));
        const Task row = *m_tasks->getById(task.id);
        QCOMPARE(row.syncStatus, SyncStatus::Synced);
        // serverTask() reads the text in the zone the machine has now, so a floating time agrees
        // with the row just when the row was brought to that zone as well.
        QCOMPARE(instantOf(row.dueDate, row.dueIsDateOnly), instantOf(onServer->dueDate, onServer->dueIsDateOnly));
        QCOMPARE(instantOf(row.startDate, row.startIsDateOnly),
                 instantOf(onServer->startDate, onServer->startIsDateOnly));
    }

private:
    Calendar addCalendar(const QString &collection)
    {
        Calendar calendar;
        calendar.id = QStringLiteral("cal-") + collection;
        calendar.accountId = QStringLiteral("acc");
        // Leads straight to the server. putObject() and deleteObject() resolve their file names
        // against it.
        calendar.url = m_radicale.collectionUrl(user, collection).toString();
        calendar.name = collection;
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_calendars->insert(calendar))
            qWarning() << "calendar insert failed";
        return calendar;
    }

    static QByteArray vtodo(const QByteArray &uid, const QByteArray &summary)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\nUID:" + uid
            + "\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:" + summary + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }

    // The TRIGGER line of the text's first alarm.
    static QString triggerLine(const QString &text)
    {
        // Takes the first line that starts with TRIGGER anywhere in the text; the tasks read with
        // it carry one alarm.
        for (const QString &line : unfoldIcsLines(text)) {
            if (line.startsWith(u"TRIGGER"))
                return line;
        }
        return {};
    }

    // The first line named `name` among the VTODO's own properties (not its alarms'), unfolded.
    static QString taskLine(const QString &text, QStringView name)
    {
        // The depth is 0 outside the task, 1 among its own properties and 2 inside an alarm. At
        // depth 0 just BEGIN:VTODO raises it, so the DTSTART lines of a time zone definition are
        // not taken for the task's.
        int depth = 0;
        for (const QString &line : unfoldIcsLines(text)) {
            if (line.startsWith(u"BEGIN:")) {
                depth += depth > 0 || line == u"BEGIN:VTODO" ? 1 : 0;
            } else if (line.startsWith(u"END:")) {
                // The END lines of components that were not counted, such as VCALENDAR, would take
                // the depth below zero without the lower limit.
                depth = std::max(0, depth - 1);
            } else if (depth == 1 && line.startsWith(name)) {
                const QChar after = line.at(name.size());
                // The name must be followed by a colon or by parameters, so that a longer property
                // name with the same beginning does not match.
                if (after == u':' || after == u';')
                    return line;
            }
        }
        return {};
    }

    CalDavSyncClient *client()
    {
        // Made on first use and kept until cleanup(), so that repeated syncs in a test go through
        // the same client, as in a running program.
        if (!m_client) {
            m_client = std::make_unique<CalDavSyncClient>(CalDavSyncStores{
                m_database->database(), m_events.get(), m_tasks.get(), m_calendars.get(), m_accounts.get()});
        }
        return m_client.get();
    }

    Outcome sync(const Calendar &calendar)
    {
        // The spies must exist before syncCalendar() is called, or a signal sent early would be
        // missed and the wait would run to its end.
        QSignalSpy completed(client(), &CalDavSyncClient::calendarSyncCompleted);
        QSignalSpy failed(client(), &CalDavSyncClient::calendarSyncFailed);
        QSignalSpy notices(client(), &CalDavSyncClient::calendarSyncNotice);
        // The calendar is read again from the store, because the caller's copy dates from before
        // the earlier syncs and lacks what they may have saved.
        client()->syncCalendar(*m_calendars->getById(calendar.id), QString(), user, password, QString());
        Outcome outcome;
        if (!QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 20000))
            return outcome;
        outcome.completed = !completed.isEmpty();
        // The second argument of the failure signal is the reason; for a notice it is likewise the
        // text shown to the user.
        if (!failed.isEmpty())
            outcome.reason = failed.first().at(1).toString();
        for (const QList<QVariant> &notice : std::as_const(notices))
            outcome.notices.append(notice.at(1).toString());
        return outcome;
    }

    QList<CalDavParse::CalendarObject> serverObjects(const Calendar &calendar)
    {
        const QUrl url(calendar.url);
        CalDavClient transport;
        transport.setCredentials(user, password);
        QList<CalDavParse::CalendarObject> objects;
        bool done = false;
        // Asks for tasks only, so the counts in the tests leave out events. Without an answer in
        // 10 seconds the list is empty.
        transport.report(url, CalDavParse::calendarQueryBody({}, {}, QStringLiteral("VTODO")), 1,
                         [&](const CalDavClient::Response &response) {
            objects = CalDavParse::parseCalendarObjects(response.body, url);
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return {};
        return objects;
    }

    // The server's task of the uid, as the program reads it.
    std::optional<Task> serverTask(const Calendar &calendar, const QString &uid)
    {
        for (const CalDavParse::CalendarObject &object : serverObjects(calendar)) {
            // Read as the program reads rows, so a series with a separate occurrence is matched by
            // its open series. parseIcsTasks() would offer each component.
            for (Task task : parseIcsTaskRows(object.calendarData)) {
                if (task.uid == uid) {
                    // The text of the whole object is attached, so that callers can check the
                    // lines as the server holds them with triggerLine() and taskLine().
                    task.rawIcalendar = object.calendarData;
                    return task;
                }
            }
        }
        return std::nullopt;
    }

    bool putObject(const Calendar &calendar, const QString &name, const QByteArray &body)
    {
        return writeOnServer([&](CalDavClient &transport, const CalDavClient::Callback &done) {
            // resolved() replaces what follows the last slash, so the collection's URL has to end
            // in one for the object to land inside the collection.
            transport.put(QUrl(calendar.url).resolved(QUrl(name)), body, QStringLiteral("text/calendar; charset=utf-8"), done);
        });
    }

    bool deleteObject(const Calendar &calendar, const QString &name)
    {
        return writeOnServer([&](CalDavClient &transport, const CalDavClient::Callback &done) {
            transport.deleteResource(QUrl(calendar.url).resolved(QUrl(name)), done);
        });
    }

    // Sends one change straight to the server, outside the sync client.
    template<typename Send>
    bool writeOnServer(Send send)
    {
        // Its own transport for each change, apart from the sync client, which therefore learns of
        // the change at its next sync like that of any other client.
        CalDavClient transport;
        transport.setCredentials(user, password);
        CalDavClient::Response last;
        bool answered = false;
        send(transport, [&](const CalDavClient::Response &response) {
            last = response;
            answered = true;
        });
        if (!QTest::qWaitFor([&] { return answered; }, 60000))
            return false;
        // Any 2xx counts as success, since creating, replacing and deleting a resource are
        // answered with different codes of that range.
        if (last.status >= 200 && last.status < 300)
            return true;
        qWarning("server write failed: status %d, %s\n%s", last.status, qPrintable(last.error), m_radicale.log().constData());
        return false;
    }

    // A plain member, started once in initTestCase(); what a test stores there is still present in
    // the next.
    RadicaleServer m_radicale;
    std::unique_ptr<CalDavSyncClient> m_client;
};

CALENDAR_TEST_MAIN(TestCalDavTasks)
#include "tst_caldavtasks.moc"
