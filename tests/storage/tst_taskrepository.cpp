// test-env: TZ=America/New_York
#include "model/icalreader.h"
#include "storage/database.h"
#include "storage/taskrepository.h"
#include "support/machinezone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC();
}

Task makeTask(const QString &id, const QString &calendarId = QStringLiteral("cal-a"))
{
    Task task;
    task.id = id;
    task.uid = id;
    task.calendarId = calendarId;
    task.title = QStringLiteral("Task ") + id;
    task.rawIcalendar = QStringLiteral("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    return task;
}

Reminder makeReminder(const QString &id, int minutesBefore)
{
    Reminder reminder;
    reminder.id = id;
    reminder.minutesBefore = minutesBefore;
    return reminder;
}

QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &task : tasks)
        ids.append(task.id);
    return ids;
}

} // namespace

class TestTaskRepository : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<TaskRepository> m_tasks;

private slots:
    void init()
    {
        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        QVERIFY(m_database->exec(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Local', 'velmora')")));
        QVERIFY(m_database->exec(QStringLiteral("INSERT INTO calendars (id, account_id, url, name) VALUES "
                                                "('cal-a', 'acc', 'local://a', 'A'), ('cal-b', 'acc', 'local://b', 'B')")));
        m_tasks = std::make_unique<TaskRepository>(m_database->database());
    }

    void cleanup()
    {
        m_tasks.reset();
        m_database.reset();
    }

    void roundTrip()
    {
        Task task = makeTask(QStringLiteral("t1"));
        task.dueDate = utc("2024-05-06T00:00:00Z");
        task.categories = {QStringLiteral("home"), QStringLiteral("a, b")};
        task.repeatMode.clear();
        task.itemType.clear();
        task.syncStatus = SyncStatus::Synced;
        Reminder noTrigger = makeReminder(QString(), 30);
        Reminder withTrigger = makeReminder(QStringLiteral("r2"), 10);
        withTrigger.triggerTime = utc("2024-05-05T23:50:00Z");
        task.reminders = {noTrigger, withTrigger};
        QVERIFY(m_tasks->insert(task));

        QCOMPARE(m_database->scalar(QStringLiteral("SELECT categories FROM tasks")).toString(),
                 QStringLiteral("[\"home\",\"a, b\"]"));
        QVERIFY(m_database->scalar(QStringLiteral("SELECT trigger_time FROM task_reminders WHERE minutes_before = 30")).isNull());
        const std::optional<Task> stored = m_tasks->getById(QStringLiteral("t1"));
        QVERIFY(stored);
        QCOMPARE(stored->repeatMode, QStringLiteral("fromDueDate"));
        QCOMPARE(stored->itemType, QStringLiteral("task"));
        QCOMPARE(stored->syncStatus, SyncStatus::Synced);
        QCOMPARE(stored->dueDate, utc("2024-05-06T00:00:00Z"));
        QCOMPARE(stored->categories.size(), 2);
        QCOMPARE(stored->reminders.size(), 2);

        QVERIFY(m_database->exec(QStringLiteral("UPDATE tasks SET categories = 'not json', repeat_mode = '', item_type = ''")));
        const std::optional<Task> odd = m_tasks->getByUid(QStringLiteral("t1"));
        QVERIFY(odd->categories.isEmpty());
        QCOMPARE(odd->repeatMode, QStringLiteral("fromDueDate"));
        QCOMPARE(odd->itemType, QStringLiteral("task"));

        QVERIFY(m_tasks->remove(QStringLiteral("t1")));
        QVERIFY(!m_tasks->getByUid(QStringLiteral("t1")));
        QVERIFY(m_tasks->getByUid(QStringLiteral("t1"), QStringLiteral("cal-a")));
        QVERIFY(m_tasks->hasPending());
        QVERIFY(m_tasks->hardDelete(QStringLiteral("t1")));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM task_reminders")).toInt(), 0);
    }

    void listingOrder()
    {
        Task late = makeTask(QStringLiteral("late"));
        late.dueDate = utc("2024-06-01T00:00:00Z");
        Task none = makeTask(QStringLiteral("none"));
        Task early = makeTask(QStringLiteral("early"));
        early.dueDate = utc("2024-05-01T00:00:00Z");
        QVERIFY(m_tasks->insert(late));
        QVERIFY(m_tasks->insert(none));
        QVERIFY(m_tasks->insert(early));
        QCOMPARE(idsOf(m_tasks->getForCalendar(QStringLiteral("cal-a"))),
                 (QStringList{QStringLiteral("early"), QStringLiteral("late"), QStringLiteral("none")}));
    }

    // The machine runs at -04:00 in May: a local day is [04:00Z, 04:00Z next day).
    void rangeTakesDatesAsDaysAndTimesAsInstants_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<bool>("expected");
        QTest::newRow("date-only due on the day") << utc("2024-05-06T00:00:00Z") << true << true;
        QTest::newRow("date-only due on the day before") << utc("2024-05-05T00:00:00Z") << true << false;
        QTest::newRow("timed due late in the local evening") << utc("2024-05-07T02:00:00Z") << false << true;
        QTest::newRow("timed due before local midnight the day before") << utc("2024-05-06T03:00:00Z") << false << false;
        QTest::newRow("timed +10:00 due") << QDateTime(QDate(2024, 5, 6), QTime(23, 0), Qt::OffsetFromUTC, 10 * 3600)
                                          << false << true;
    }

    void rangeTakesDatesAsDaysAndTimesAsInstants()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, dateOnly);
        QFETCH(bool, expected);
        Task task = makeTask(QStringLiteral("r"));
        task.dueDate = due;
        task.dueIsDateOnly = dateOnly;
        QVERIFY(m_tasks->insert(task));
        const QDateTime from(QDate(2024, 5, 6), QTime(0, 0), Qt::LocalTime);
        QCOMPARE(m_tasks->getInRange(from, from.addDays(1), {}).size(), expected ? 1 : 0);
        QCOMPARE(m_tasks->getInRange(from, from.addDays(1), {QStringLiteral("cal-b")}).size(), 0);
    }

    void completing_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<std::optional<QDateTime>>("due");
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QDateTime>>("nextDue");

        const std::optional<QDateTime> none;
        QTest::newRow("plain task") << QString() << QStringLiteral("fromDueDate") << std::optional(utc("2024-05-06T00:00:00Z"))
                                    << QStringLiteral("completed") << std::optional(utc("2024-05-06T00:00:00Z"));
        QTest::newRow("weekly from due date")
            << QStringLiteral("FREQ=WEEKLY") << QStringLiteral("fromDueDate") << std::optional(utc("2024-05-06T00:00:00Z"))
            << QStringLiteral("needs-action") << std::optional(utc("2024-05-13T00:00:00Z"));
        QTest::newRow("series ended") << QStringLiteral("FREQ=WEEKLY;COUNT=1") << QStringLiteral("fromDueDate")
                                      << std::optional(utc("2024-05-06T00:00:00Z")) << QStringLiteral("completed")
                                      << std::optional(utc("2024-05-06T00:00:00Z"));
        QTest::newRow("from due date without dates")
            << QStringLiteral("FREQ=DAILY") << QStringLiteral("fromDueDate") << none << QStringLiteral("completed") << none;
        QTest::newRow("from completion date without dates")
            << QStringLiteral("FREQ=DAILY") << QStringLiteral("fromCompletionDate") << none << QStringLiteral("completed")
            << none;
    }

    void completing()
    {
        QFETCH(QString, rule);
        QFETCH(QString, mode);
        QFETCH(std::optional<QDateTime>, due);
        QFETCH(QString, status);
        QFETCH(std::optional<QDateTime>, nextDue);
        Task task = makeTask(QStringLiteral("c"));
        task.recurrenceRule = rule;
        task.repeatMode = mode;
        task.dueDate = due;
        task.sequence = 3;
        QVERIFY(m_tasks->insert(task));

        QVERIFY(m_tasks->setCompleted(QStringLiteral("c"), true));
        const Task stored = *m_tasks->getById(QStringLiteral("c"));
        QCOMPARE(stored.status, status);
        QCOMPARE(stored.dueDate, nextDue);
        QCOMPARE(stored.sequence, 4);
        QCOMPARE(stored.syncStatus, SyncStatus::Pending);
        QCOMPARE(stored.completedDate.has_value(), status == QLatin1String("completed"));
        QCOMPARE(stored.percentComplete, status == QLatin1String("completed") ? 100 : 0);
        QVERIFY(stored.rawIcalendar.contains(QStringLiteral("BEGIN:VTODO")));

        QVERIFY(m_tasks->setCompleted(QStringLiteral("c"), false));
        const Task reopened = *m_tasks->getById(QStringLiteral("c"));
        QCOMPARE(reopened.status, QStringLiteral("needs-action"));
        QVERIFY(!reopened.completedDate);
        QCOMPARE(reopened.percentComplete, 0);
        QVERIFY(!m_tasks->setCompleted(QStringLiteral("missing"), true));
    }

    void completingRepeatingTaskRemindsAgain()
    {
        // A weekly task whose reminder already fired: its next date reminds again.
        Task task = makeTask(QStringLiteral("w"));
        task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        task.dueDate = utc("2024-05-06T09:00:00Z");
        task.dueIsDateOnly = false;
        Reminder fired = makeReminder(QStringLiteral("w-r"), 30);
        fired.acknowledged = true;
        fired.triggerTime = utc("2024-05-06T08:30:00Z");
        task.reminders = {fired};
        QVERIFY(m_tasks->insert(task));

        QVERIFY(m_tasks->setCompleted(QStringLiteral("w"), true));
        const Task next = *m_tasks->getById(QStringLiteral("w"));
        QCOMPARE(next.dueDate, std::optional(utc("2024-05-13T09:00:00Z")));
        QCOMPARE(next.reminders.size(), 1);
        QVERIFY(!next.reminders.first().acknowledged);
        QCOMPARE(next.reminders.first().triggerTime, std::optional(utc("2024-05-13T08:30:00Z")));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT acknowledged FROM task_reminders WHERE id = 'w-r'")).toInt(), 0);
    }

    // A timed repeating task repeats on the user's clock, across a change of the clocks too, and
    // its next due is stored as the instant it names, whatever zone the machine is in later.
    void completingTimedRepeatingTaskKeepsItsClockTime()
    {
        // 9:00 EST on Monday 8 March 2027; the clocks go forward on 14 March.
        Task task = makeTask(QStringLiteral("t"));
        task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        task.dueDate = utc("2027-03-08T14:00:00Z");
        task.dueIsDateOnly = false;
        task.startDate = utc("2027-03-08T13:00:00Z");
        task.startIsDateOnly = false;
        QVERIFY(m_tasks->insert(task));
        QVERIFY(m_tasks->setCompleted(QStringLiteral("t"), true));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT due_date FROM tasks")).toString(),
                 QStringLiteral("2027-03-15T13:00:00Z"));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT start_date FROM tasks")).toString(),
                 QStringLiteral("2027-03-15T12:00:00Z"));
    }

    // Repeating from the completion date, a date-only due becomes the day a week after today on
    // the user's clock, held as a date (00:00 UTC) like every date-only value.
    void completingFromCompletionDateKeepsADate()
    {
        Task task = makeTask(QStringLiteral("cd"));
        task.recurrenceRule = QStringLiteral("FREQ=WEEKLY");
        task.repeatMode = QStringLiteral("fromCompletionDate");
        task.dueDate = utc("2020-01-01T00:00:00Z");
        QVERIFY(m_tasks->insert(task));
        QVERIFY(m_tasks->setCompleted(QStringLiteral("cd"), true));
        const QDate expected = QDate::currentDate().addDays(7);
        const QString stored = m_database->scalar(QStringLiteral("SELECT due_date FROM tasks")).toString();
        QCOMPARE(stored, expected.toString(Qt::ISODate) + QStringLiteral("T00:00:00Z"));
    }

    // A repeating task whose text names a zone steps on that zone's clock wherever the machine
    // is (Santiago goes back an hour on 4 April 2027), and a floating one stays a wall time, also
    // repeating from completion: the row and its text keep the form the text gave.
    void completingKeepsTheClockOfItsText_data()
    {
        QTest::addColumn<QString>("dueLine");
        QTest::addColumn<bool>("fromCompletion");
        QTest::addColumn<QString>("storedDue"); // a pattern
        QTest::addColumn<QString>("writtenDue"); // a pattern
        QTest::newRow("Santiago's zone") << "DUE;TZID=America/Santiago:20270403T090000" << false
                                         << "2027-04-10T13:00:00Z" << "DUE;TZID=America/Santiago:20270410T090000";
        QTest::newRow("floating") << "DUE:20270403T090000" << false << "2027-04-10T09:00:00" << "DUE:20270410T090000";
        QTest::newRow("floating, from completion")
            << "DUE:20270403T090000" << true << "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d" << "DUE:\\d{8}T\\d{6}";
    }

    void completingKeepsTheClockOfItsText()
    {
        QFETCH(QString, dueLine);
        QFETCH(bool, fromCompletion);
        QFETCH(QString, storedDue);
        QFETCH(QString, writtenDue);
        MachineZone machine("America/Santiago");
        Task task = parseIcsTasks(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:z\r\nSUMMARY:Bins\r\n") + dueLine
                                  + QStringLiteral("\r\nRRULE:FREQ=WEEKLY\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"))
                        .value(0);
        task.id = task.uid;
        task.calendarId = QStringLiteral("cal-a");
        task.repeatMode = fromCompletion ? QStringLiteral("fromCompletionDate") : QStringLiteral("fromDueDate");
        QVERIFY(m_tasks->insert(task));

        machine.set("Asia/Tokyo");
        QVERIFY(m_tasks->setCompleted(task.id, true));
        const QString stored = m_database->scalar(QStringLiteral("SELECT due_date FROM tasks")).toString();
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(storedDue)).match(stored).hasMatch(),
                 qPrintable(stored));
        const QStringList lines = unfoldIcsLines(m_tasks->getById(task.id)->rawIcalendar);
        QVERIFY2(!lines.filter(QRegularExpression(QRegularExpression::anchoredPattern(writtenDue))).isEmpty(),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    void failedWriteKeepsReminders()
    {
        Task task = makeTask(QStringLiteral("f"));
        task.reminders = {makeReminder(QStringLiteral("r1"), 10)};
        QVERIFY(m_tasks->insert(task));
        Task broken = task;
        broken.title = QStringLiteral("Changed");
        broken.reminders = {makeReminder(QStringLiteral("dup"), 5), makeReminder(QStringLiteral("dup"), 10)};
        QVERIFY(!m_tasks->update(broken));
        const Task stored = *m_tasks->getById(QStringLiteral("f"));
        QCOMPARE(stored.title, QStringLiteral("Task f"));
        QCOMPARE(stored.reminders.size(), 1);
    }

    void batchAndSignals()
    {
        QSignalSpy changed(m_tasks.get(), &TaskRepository::tasksChanged);
        QVERIFY(m_tasks->insert(makeTask(QStringLiteral("1"))));
        QVERIFY(m_tasks->insert(makeTask(QStringLiteral("2"), QStringLiteral("cal-b"))));
        QVERIFY(m_tasks->insert(makeTask(QStringLiteral("3"))));
        // The notice waits for the event loop, however long the writes took.
        QCOMPARE(changed.size(), 0);
        QVERIFY(changed.wait(1000));
        QTest::qWait(200);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<QSet<QString>>(),
                 (QSet<QString>{QStringLiteral("cal-a"), QStringLiteral("cal-b")}));

        changed.clear();
        QVERIFY(!m_tasks->writeBatch([&] {
            return m_tasks->insert(makeTask(QStringLiteral("4"))) && m_tasks->insert(makeTask(QStringLiteral("1")));
        }));
        QCOMPARE(m_database->scalar(QStringLiteral("SELECT COUNT(*) FROM tasks")).toInt(), 3);
        QTest::qWait(250);
        QCOMPARE(changed.size(), 0);

        // A missing row is a failed write and announces nothing; a stored one is the sync's change.
        QVERIFY(!m_tasks->markSynced(QStringLiteral("missing"), QString(), QString()));
        QVERIFY(!changed.wait(300));
        QVERIFY(m_tasks->markSynced(QStringLiteral("1"), QString(), QString()));
        QVERIFY(changed.wait(1000));
        QCOMPARE(changed.first().first().value<QSet<QString>>(), QSet<QString>{QStringLiteral("cal-a")});
        QCOMPARE(changed.first().at(1).value<ChangeOrigin>(), ChangeOrigin::Sync);
    }

    // The read by id, kept prepared between calls, sees every write of another connection and
    // holds no snapshot of the file after it returns, so the other connection can still check
    // its log into the file.
    void readByIdKeepsUpWithOtherConnections()
    {
        Task task = makeTask(QStringLiteral("k"));
        task.reminders = {makeReminder(QStringLiteral("r1"), 10), makeReminder(QStringLiteral("r2"), 20)};
        QVERIFY(m_tasks->insert(task));
        QCOMPARE(m_tasks->getById(QStringLiteral("k"))->reminders.size(), 2);

        Database second(QStringLiteral("second"));
        QVERIFY(second.open(m_database->path()));
        TaskRepository secondTasks(&second);
        task.title = QStringLiteral("Changed elsewhere");
        task.reminders = {makeReminder(QStringLiteral("r3"), 30)};
        QVERIFY(secondTasks.update(task));
        QVERIFY(second.checkpointFully());

        const std::optional<Task> read = m_tasks->getById(QStringLiteral("k"));
        QVERIFY(read);
        QCOMPARE(read->title, task.title);
        QCOMPARE(read->reminders.size(), 1);
        QCOMPARE(read->reminders.first().id, QStringLiteral("r3"));
        QCOMPARE(read->reminders.first().taskId, QStringLiteral("k"));
        QVERIFY(!m_tasks->getById(QStringLiteral("missing")));
        QVERIFY(second.checkpointFully());

        QVERIFY(secondTasks.hardDelete(QStringLiteral("k")));
        QVERIFY(!m_tasks->getById(QStringLiteral("k")));
    }

    // More tasks than SQLite's default variable limit (32766) keep their reminders.
    void largeListKeepsReminders()
    {
        QVERIFY(m_database->connection().transaction());
        QVERIFY(m_database->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32800) "
            "INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) SELECT 't' || i, 'cal-a', 't' || i, 'T', '' FROM n")));
        QVERIFY(m_database->exec(QStringLiteral("INSERT INTO task_reminders (id, task_id, minutes_before) "
                                                "SELECT 'r' || id, id, 5 FROM tasks")));
        QVERIFY(m_database->connection().commit());
        const QList<Task> tasks = m_tasks->getForCalendar(QStringLiteral("cal-a"));
        QCOMPARE(tasks.size(), 32800);
        QVERIFY(std::all_of(tasks.cbegin(), tasks.cend(), [](const Task &t) { return t.reminders.size() == 1; }));
    }
};

CALENDAR_TEST_MAIN(TestTaskRepository)
#include "tst_taskrepository.moc"
