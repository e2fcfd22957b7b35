// test-env: TZ=America/New_York
#include "app/appstate.h"
#include "app/sampledata.h"
#include "app/statefixture.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/testmain.h"

#include <QSqlQuery>

class SampleDataTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StateFixture> fixture;
    AppState *state = nullptr;

    int count(const QString &sql)
    {
        QSqlQuery query(state->database->connection());
        return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
    }

private slots:
    void init()
    {
        fixture = std::make_unique<StateFixture>();
        state = fixture->open();
        QVERIFY(fixture->initialized);
    }

    void cleanup()
    {
        fixture.reset();
        state = nullptr;
    }

    void loadsAndClearsWithTheirCounts()
    {
        QCOMPARE(loadSampleData(state), 30);
        QCOMPARE(count("SELECT COUNT(*) FROM events WHERE id LIKE 'sample-event-%'"), 18);
        QCOMPARE(count("SELECT COUNT(*) FROM tasks WHERE id LIKE 'sample-task-%'"), 8);
        QCOMPARE(count("SELECT COUNT(*) FROM calendars WHERE id LIKE 'sample-cal-%'"), 4);
        const std::optional<Account> account = state->accounts->getById("sample-account");
        QVERIFY(account);
        QVERIFY(account->excludeFromSync);
        QCOMPARE(account->type, AccountKind::Velmora);
        QCOMPARE(loadSampleData(state), 0);
        QCOMPARE(clearSampleData(state), 31);
        QCOMPARE(count("SELECT COUNT(*) FROM calendars WHERE id LIKE 'sample-cal-%'"), 0);
        QCOMPARE(loadSampleData(state), 30);

        Event mine;
        mine.id = "my-event";
        mine.uid = "my-event";
        mine.calendarId = "velmora-personal-default";
        mine.title = "Mine";
        mine.startTime = QDateTime::currentDateTimeUtc();
        QVERIFY(state->events->insert(mine));
        QCOMPARE(clearSampleData(state), 31);
        QVERIFY(state->events->getById("my-event"));
    }

    // Sample rows never join a calendar that holds anything of the user's, not even a deletion
    // waiting to be sent.
    void refusesADatabaseWithUserData_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("event") << "event";
        QTest::newRow("deleted event") << "deleted event";
        QTest::newRow("task") << "task";
        QTest::newRow("account") << "account";
    }

    void refusesADatabaseWithUserData()
    {
        QFETCH(QString, kind);
        QVERIFY(!holdsUserData(state));
        if (kind.endsWith("event")) {
            Event mine;
            mine.id = "my-event";
            mine.uid = "my-event";
            mine.calendarId = "velmora-personal-default";
            mine.startTime = QDateTime::currentDateTimeUtc();
            QVERIFY(state->events->insert(mine));
            if (kind == "deleted event")
                QVERIFY(state->events->remove(mine.id));
        } else if (kind == "task") {
            Task mine;
            mine.id = "my-task";
            mine.uid = mine.id;
            mine.calendarId = "velmora-personal-default";
            mine.title = "Mine";
            QVERIFY(state->tasks->insert(mine));
        } else {
            Account server;
            server.id = "server";
            server.name = "Server";
            server.type = AccountKind::CalDav;
            QVERIFY(state->accounts->insert(server));
        }
        QVERIFY(holdsUserData(state));
        QCOMPARE(loadSampleData(state), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM accounts WHERE id = 'sample-account'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM events WHERE id LIKE 'sample-%'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM calendars WHERE id LIKE 'sample-%'"), 0);
    }

    void rowsAreDatedFromTheDayOfLoading()
    {
        QCOMPARE(loadSampleData(state), 30);
        const QDate today = QDate::currentDate();
        const std::optional<Event> deadline = state->events->getById("sample-event-today-deadline");
        QVERIFY(deadline);
        QVERIFY(deadline->isAllDay);
        QCOMPARE(deadline->startTime.toLocalTime(), QDateTime(today, QTime(0, 0), Qt::LocalTime));
        QCOMPARE(deadline->endTime->toLocalTime(), QDateTime(today.addDays(1), QTime(0, 0), Qt::LocalTime));
        QVERIFY(deadline->rawIcalendar.contains("DTSTART;VALUE=DATE:" + today.toString("yyyyMMdd") + "\r\n"));

        const std::optional<Event> conference = state->events->getById("sample-event-d6-conf");
        QCOMPARE(conference->endTime->toLocalTime().date(), today.addDays(9));

        const std::optional<Event> redeye = state->events->getById("sample-event-d2-redeye");
        QCOMPARE(redeye->startTime.toLocalTime(), QDateTime(today.addDays(2), QTime(21, 30), Qt::LocalTime));
        QCOMPARE(redeye->endTime->toLocalTime(), QDateTime(today.addDays(4), QTime(6, 15), Qt::LocalTime));
        // 21:30 in New York is the next day in UTC: the text carries the UTC date.
        const QString utcStart = redeye->startTime.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
        QCOMPARE(utcStart.left(8), today.addDays(3).toString("yyyyMMdd"));
        QVERIFY(redeye->rawIcalendar.contains("DTSTART:" + utcStart + "\r\n"));

        const std::optional<Task> milk = state->tasks->getById("sample-task-buy-milk");
        QVERIFY(milk);
        QVERIFY(!milk->dueDate);
        QVERIFY(!milk->rawIcalendar.contains("DUE:"));
        const std::optional<Task> done = state->tasks->getById("sample-task-old-completed");
        QCOMPARE(done->status, QString("completed"));
        QVERIFY(done->rawIcalendar.contains("STATUS:COMPLETED\r\n"));
    }

    void icsTexts()
    {
        Event event;
        event.uid = "u1";
        event.title = "Standup";
        event.startTime = QDateTime(QDate(2030, 1, 2), QTime(9, 0), Qt::UTC);
        event.endTime = event.startTime.addSecs(1800);
        event.recurrenceRule = "FREQ=DAILY";
        QCOMPARE(sampleEventIcs(event),
                 QString("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\nBEGIN:VEVENT\r\n"
                         "UID:u1\r\nSUMMARY:Standup\r\nDTSTART:20300102T090000Z\r\nDTEND:20300102T093000Z\r\n"
                         "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        Task task;
        task.uid = "t1";
        task.title = "Report";
        task.priority = 2;
        task.dueDate = QDateTime(QDate(2030, 1, 2), QTime(17, 0), Qt::UTC);
        QCOMPARE(sampleTaskIcs(task),
                 QString("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\nBEGIN:VTODO\r\n"
                         "UID:t1\r\nSUMMARY:Report\r\nSTATUS:NEEDS-ACTION\r\nPRIORITY:2\r\nDUE:20300102T170000Z\r\n"
                         "END:VTODO\r\nEND:VCALENDAR\r\n"));
    }

    void clearsSampleEventsThatGainedReminders()
    {
        QCOMPARE(loadSampleData(state), 30);
        std::optional<Event> lunch = state->events->getById("sample-event-today-lunch");
        Reminder reminder;
        reminder.minutesBefore = 10;
        lunch->reminders = {reminder};
        QVERIFY(state->events->update(*lunch));
        QCOMPARE(clearSampleData(state), 31);
        QCOMPARE(count("SELECT COUNT(*) FROM accounts WHERE id = 'sample-account'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM reminders"), 0);
    }
};

CALENDAR_TEST_MAIN(SampleDataTest)
#include "tst_sampledata.moc"
