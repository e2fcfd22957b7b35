// A sync killed with SIGKILL at any point loses no local edit: the sync runs in a child
// process (this binary, started again) against Radicale behind a relay that freezes one
// request, or is killed while it writes the pulled rows; the file must then be intact, every
// local change still there, and a new sync must bring server and rows to one state with no
// duplicate.
#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
#include "caldav/caldavsyncclient.h"
#include "model/icalreader.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/radicaleserver.h"
#include "support/stallingproxy.h"
#include "support/tempdatabase.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// The name also stands as literal text in the storage folder path of init() and in the calendar
// URL and hrefs of seedLocalChanges(), so a change here has to be made there too.
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("kill nine");
const QString calendarId = QStringLiteral("cal");
// Must be at least 2, because the seeded edit and deletion belong to server events e1 and e2.
// verifyConverged() derives its expected totals from this number.
constexpr int serverEventCount = 60;

// Set only in the environment handed to the child process. main() reads it to decide between
// running one sync and running the tests; an empty value counts as not set.
const char childDatabaseVariable[] = "CALENDAR_SYNC_CHILD_DATABASE";

QByteArray vevent(const QByteArray &uid, const QByteArray &summary)
{
    // The result depends on the two arguments alone, so a second call with the same arguments
    // gives the same bytes. The seeded deletion of e2 relies on this: its stored text equals the
    // file init() wrote for the server.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
        + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260301T100000Z\r\nDTEND:20260301T110000Z\r\nSUMMARY:" + summary
        + "\r\nX-OTHER-CLIENT:kept\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The child: one sync of the calendar in the given file; a line on standard output for each
// progress notice, so the parent can kill it while it writes.
int runChild(int argc, char **argv, const QString &path)
{
    // The exit code tells how the child ended: 0 sync completed, 1 sync failed, 3 database not
    // opened or migrated, 4 calendar row not found. The test does not look at the code, because a
    // killed child has none of these.
    QCoreApplication app(argc, argv);
    Database database;
    if (!database.open(path) || !database.migrate())
        return 3;
    EventRepository events(&database);
    TaskRepository tasks(&database);
    CalendarRepository calendars(&database);
    AccountRepository accounts(&database);
    // Declared after the database and the repositories it points to, so it is destroyed before
    // them.
    CalDavSyncClient client(CalDavSyncStores{&database, &events, &tasks, &calendars, &accounts});
    QObject::connect(&client, &CalDavSyncClient::calendarSyncProgress, &app, [] {
        std::fputs("progress\n", stdout);
        // Standard output is a pipe here and therefore block buffered. Without the flush the line
        // would wait in the buffer, and the parent would learn of the first progress too late to
        // kill the child while it writes.
        std::fflush(stdout);
    });
    QObject::connect(&client, &CalDavSyncClient::calendarSyncCompleted, &app, [&app] { app.exit(0); });
    QObject::connect(&client, &CalDavSyncClient::calendarSyncFailed, &app, [&app] { app.exit(1); });
    // The row was stored by the parent and its URL leads to the parent's relay, so the child's
    // requests pass through the proxy without the child knowing of it.
    const std::optional<Calendar> calendar = calendars.getById(calendarId);
    if (!calendar)
        return 4;
    client.syncCalendar(*calendar, QString(), user, password, QString());
    return app.exec();
}

// What the test expects of one seeded event row after the kill, looked up by its row id.
struct LocalChange
{
    QString id;
    QString title;  // empty: a deletion
};

} // namespace

// Each data row gets a fresh server, relay and database from init(), which also seeds the local
// changes. The test function then runs the child against that database, kills it, checks the rows
// through the parent's own repositories, and finishes with a second sync in this process that
// verifyConverged() compares with the server. The child shares nothing with the parent but the
// database file and the relay's address.
class TestCalDavSyncKill : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_radicale.reset();
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        m_radicale = std::make_unique<RadicaleServer>();
        m_radicale->addUser(user, password);
        m_radicale->addCalendar(user, QStringLiteral("home"), QStringLiteral("Home"), QString(),
                                {QStringLiteral("VEVENT"), QStringLiteral("VTODO")});
        // Writing the files into the storage folder before start() fills the collection without
        // sending a request per event. The file names matter: e1.ics and e2.ics are the resources
        // the seeded hrefs point to.
        const QString folder = m_radicale->storageFolder() + QStringLiteral("/collection-root/alice/home/");
        for (int i = 1; i <= serverEventCount; ++i) {
            QFile file(folder + QStringLiteral("e%1.ics").arg(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(vevent("e" + QByteArray::number(i), "Server " + QByteArray::number(i)));
        }
        // The order counts from here on: the proxy is given the port of the started server, and
        // seedLocalChanges() stores the address of the listening proxy in the calendar row.
        QVERIFY2(m_radicale->start(), qPrintable(m_radicale->errorString()));
        m_proxy = std::make_unique<StallingProxy>(m_radicale->port());
        QVERIFY(m_proxy->listen());

        m_database = std::make_unique<TempDatabase>();
        QVERIFY(m_database->isValid());
        m_events = std::make_unique<EventRepository>(m_database->database());
        m_tasks = std::make_unique<TaskRepository>(m_database->database());
        m_calendars = std::make_unique<CalendarRepository>(m_database->database());
        m_accounts = std::make_unique<AccountRepository>(m_database->database());
        seedLocalChanges();
    }

    void cleanup()
    {
        // Taken down in reverse order of creation: the repositories use the database, and the
        // proxy forwards to the server.
        m_accounts.reset();
        m_calendars.reset();
        m_tasks.reset();
        m_events.reset();
        m_database.reset();
        m_proxy.reset();
        m_radicale.reset();
    }

    void killedSyncLosesNothing_data()
    {
        // The number of the request to freeze; 0 is used by the rows that freeze none and are
        // killed by time or progress instead.
        QTest::addColumn<int>("stallAt");
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("killAfterMs");  // -1: at the stall; 0: at the first progress line
        // Requests: 1 PROPFIND, 2 event query, 3-6 pushes (new event, edit, deletion, series),
        // 7 task query, 8 task PUT.
        for (int request = 1; request <= 8; ++request) {
            // A held reply is tried just for requests 3 to 6 and 8, the ones that change the
            // server. There the server may have carried out the change while the child never heard
            // of it, so the next sync must not send it as a second copy. With 8 held requests, 5
            // held replies, the progress row and two delays this makes 16 rows.
            QTest::addRow("request %d held", request) << request << int(StallingProxy::Stall::HoldRequest) << -1;
            if (request >= 3 && request != 7)
                QTest::addRow("reply %d held", request) << request << int(StallingProxy::Stall::HoldReply) << -1;
        }
        QTest::newRow("while writing pulled rows") << 0 << 0 << 0;
        // These kills land wherever the sync happens to be, so the checks after the kill may not
        // assume that a certain step was reached.
        for (int delay : {150, 400})
            QTest::addRow("after %d ms", delay) << 0 << 0 << delay;
    }

    void killedSyncLosesNothing()
    {
        QFETCH(int, stallAt);
        QFETCH(int, how);
        QFETCH(int, killAfterMs);
        // Set before the child starts, so that even its first request can be caught.
        m_proxy->stallAt(stallAt, StallingProxy::Stall(how));

        QProcess child;
        // Starting from the system environment keeps the paths the child needs to load its
        // libraries; the added variable stays out of this process.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childDatabaseVariable), m_database->path());
        child.setProcessEnvironment(environment);
        child.setProgram(QCoreApplication::applicationFilePath());
        bool stalled = false;
        // The child object as context ends the connection when it is destroyed at the end of this
        // function, since the lambda writes to a local variable.
        connect(m_proxy.get(), &StallingProxy::stalled, &child, [&] { stalled = true; });
        child.start();
        QVERIFY(child.waitForStarted());
        if (killAfterMs < 0) {
            // qWaitFor() keeps the event loop running, which the stalled signal and the process
            // state need. A child that ends by itself also ends the wait, instead of using up the
            // 30 seconds.
            QVERIFY2(QTest::qWaitFor([&] { return stalled || child.state() == QProcess::NotRunning; }, 30000),
                     "the child never reached the frozen request");
        } else if (killAfterMs == 0) {
            QVERIFY(QTest::qWaitFor([&] {
                return child.readAllStandardOutput().contains("progress") || child.state() == QProcess::NotRunning;
            }, 30000));
        } else {
            QTest::qWait(killAfterMs);
        }
        // On Unix this is SIGKILL: no destructor, rollback or flush runs in the child, and the
        // database file stays as the last write left it.
        child.kill();
        // waitForFinished() answers false for a child already reaped (one that ended on its own
        // while the test waited), and a killed sanitizer process can take many seconds to be torn
        // down on a busy machine: neither is a failure of the sync.
        QVERIFY2(child.state() == QProcess::NotRunning || child.waitForFinished(120000),
                 "the killed child did not end");

        // The file is whole and every local change is still there, pending unless the server
        // confirmed it.
        QCOMPARE(m_database->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        for (const LocalChange &change : std::as_const(m_changes)) {
            const std::optional<Event> row = m_events->getById(change.id);
            if (change.title.isEmpty()) {
                // Either the row is gone, because the server confirmed the deletion, or it is
                // still marked as deleted and Pending. A marked row in another state would no
                // longer be sent, and the deletion would be lost.
                QVERIFY(!row || (row->deletedAt && row->syncStatus == SyncStatus::Pending));
                continue;
            }
            QVERIFY2(row, qPrintable(change.id));
            // For edit-1 a lost edit would show here as "Server 1", the title the server holds
            // until the edit is pushed.
            QCOMPARE(row->title, change.title);
            QVERIFY(!row->deletedAt);
        }
        // Checked apart from m_changes, whose ids are looked up among the events.
        const std::optional<Task> task = m_tasks->getById(QStringLiteral("task-1"));
        QVERIFY(task);
        QCOMPARE(task->title, QStringLiteral("Local task"));

        // A new sync converges: nothing pending, one resource per series, the changes on the
        // server, the rows equal to it.
        m_proxy->stallAt(0, StallingProxy::Stall::HoldRequest);
        QVERIFY2(syncInProcess(), "the sync after the kill did not complete");
        verifyConverged();
    }

private:
    void seedLocalChanges()
    {
        // A failed QVERIFY leaves just this helper, not its caller. init() therefore calls it as
        // its last step, so that nothing there runs on after half a seeding.
        Account account;
        account.id = QStringLiteral("acc");
        account.name = QStringLiteral("Server");
        account.type = AccountKind::CalDav;
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_accounts->insert(account));
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = account.id;
        // The address of the relay, not of the server. Both the child and the later sync in this
        // process read it from the row.
        calendar.url = m_proxy->url(QStringLiteral("/alice/home/")).toString();
        calendar.name = QStringLiteral("Home");
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        QVERIFY(m_calendars->insert(calendar));

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Builds a pending row without href and ETag, which is a new event. Rows that stand for
        // known server events get both added afterwards.
        auto event = [&](const QString &id, const QString &uid, const QString &title) {
            Event row;
            row.id = id;
            row.calendarId = calendarId;
            row.uid = uid;
            row.title = title;
            row.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
            row.endTime = row.startTime.addSecs(3600);
            row.syncStatus = SyncStatus::Pending;
            row.created = row.lastModified = now;
            return row;
        };
        // A new event, an edit and a deletion of server events known from an earlier sync
        // (their ETags outdated), and a new series with one moved instance.
        QVERIFY(m_events->insert(event(QStringLiteral("new-1"), QStringLiteral("new-1@test"), QStringLiteral("New here"))));
        // The uid and href are those of the server's e1, while the ETag matches no version there,
        // so the push meets a resource that differs from what the row claims to have seen.
        Event edited = event(QStringLiteral("edit-1"), QStringLiteral("e1"), QStringLiteral("Edited here"));
        edited.href = QStringLiteral("/alice/home/e1.ics");
        edited.etag = QStringLiteral("outdated");
        QVERIFY(m_events->insert(edited));
        Event deleted = event(QStringLiteral("delete-2"), QStringLiteral("e2"), QStringLiteral("Server 2"));
        deleted.href = QStringLiteral("/alice/home/e2.ics");
        deleted.etag = QStringLiteral("outdated");
        // Unchanged on the server since (its text of the last sync is the server's): the
        // deletion goes out. A server change would bring the event back instead.
        deleted.rawIcalendar = QString::fromUtf8(vevent("e2", "Server 2"));
        // Stored as Synced and then deleted with remove(), so that the pending deletion is made by
        // the repository itself, as it would be for a deletion by the user.
        deleted.syncStatus = SyncStatus::Synced;
        QVERIFY(m_events->insert(deleted));
        QVERIFY(m_events->remove(deleted.id));
        Event master = event(QStringLiteral("series-1"), QStringLiteral("series@test"), QStringLiteral("Weekly"));
        // Four Mondays at 09:00 UTC: 2, 9, 16 and 23 March 2026.
        master.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=4");
        QVERIFY(m_events->insert(master));
        Event moved = event(QStringLiteral("series-1-moved"), master.uid, QStringLiteral("Weekly (moved)"));
        // The recurrence id names the original start of the second occurrence, 9 March 09:00,
        // while the row itself starts at 11:00. It shares the uid of the series, so both rows
        // belong in one resource on the server.
        moved.masterEventUid = master.uid;
        moved.recurrenceId = QStringLiteral("20260309T090000Z");
        moved.startTime = QDateTime(QDate(2026, 3, 9), QTime(11, 0), Qt::UTC);
        moved.endTime = moved.startTime.addSecs(3600);
        QVERIFY(m_events->insert(moved));
        // Assigned, not appended, so that each data row starts from the same five expectations.
        m_changes = {{QStringLiteral("new-1"), QStringLiteral("New here")},
                     {QStringLiteral("edit-1"), QStringLiteral("Edited here")},
                     {QStringLiteral("delete-2"), QString()},
                     {QStringLiteral("series-1"), QStringLiteral("Weekly")},
                     {QStringLiteral("series-1-moved"), QStringLiteral("Weekly (moved)")}};

        Task task;
        task.id = QStringLiteral("task-1");
        task.calendarId = calendarId;
        task.uid = QStringLiteral("task-1@test");
        task.title = QStringLiteral("Local task");
        task.syncStatus = SyncStatus::Pending;
        task.created = task.lastModified = now;
        QVERIFY(m_tasks->insert(task));
    }

    bool syncInProcess()
    {
        // Uses the parent's open database and repositories, so verifyConverged() reads the rows
        // this client wrote.
        CalDavSyncClient client(CalDavSyncStores{m_database->database(), m_events.get(), m_tasks.get(),
                                                 m_calendars.get(), m_accounts.get()});
        bool completed = false;
        bool ended = false;
        connect(&client, &CalDavSyncClient::calendarSyncCompleted, this, [&] { completed = ended = true; });
        connect(&client, &CalDavSyncClient::calendarSyncFailed, this, [&](const QString &, const QString &reason) {
            qWarning() << "sync failed:" << reason;
            ended = true;
        });
        client.syncCalendar(*m_calendars->getById(calendarId), QString(), user, password, QString());
        // True needs the completed signal; a reported failure and a timeout after 60 seconds both
        // give false.
        return QTest::qWaitFor([&] { return ended; }, 60000) && completed;
    }

    QList<CalDavParse::CalendarObject> serverObjects(const QString &component)
    {
        CalDavClient transport;
        transport.setCredentials(user, password);
        QList<CalDavParse::CalendarObject> objects;
        bool done = false;
        // Asks the server directly and not through the relay, so the listing does not depend on
        // the proxy. Without an answer in 20 seconds the list stays empty, and the counts in
        // verifyConverged() fail.
        const QUrl url = m_radicale->collectionUrl(user, QStringLiteral("home"));
        transport.report(url, CalDavParse::calendarQueryBody({}, {}, component), 1,
                         [&](const CalDavClient::Response &response) {
            objects = CalDavParse::parseCalendarObjects(response.body, url);
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning() << "the server did not answer the listing";
        return objects;
    }

    void verifyConverged()
    {
        QVERIFY(m_events->getPending(calendarId).isEmpty());
        QVERIFY(m_tasks->getPending(calendarId).isEmpty());

        const QList<CalDavParse::CalendarObject> objects = serverObjects(QStringLiteral("VEVENT"));
        // A series and its moved instance have the same uid, so the recurrence id has to be part
        // of the key: "series@test|" and "series@test|20260309T090000Z". An event without one
        // gives a key such as "e1|".
        QHash<QString, QString> summaryByKey;  // uid + recurrence id -> summary
        QSet<QString> resourceUids;
        for (const CalDavParse::CalendarObject &object : objects) {
            const QList<Event> parsed = parseIcsEvents(object.calendarData);
            QVERIFY(!parsed.isEmpty());
            // Two resources with one uid would mean that the second sync sent a change again that
            // the server had already taken.
            QVERIFY2(!resourceUids.contains(parsed.first().uid), qPrintable(parsed.first().uid));
            resourceUids.insert(parsed.first().uid);
            for (const Event &event : parsed)
                summaryByKey.insert(event.uid + u'|' + event.recurrenceId, event.title);
        }
        // The server events, one deleted, plus the new event and the series (two VEVENTs).
        QCOMPARE(objects.size(), serverEventCount - 1 + 2);
        QCOMPARE(summaryByKey.value(QStringLiteral("e1|")), QStringLiteral("Edited here"));
        QVERIFY(!summaryByKey.contains(QStringLiteral("e2|")));
        QCOMPARE(summaryByKey.value(QStringLiteral("new-1@test|")), QStringLiteral("New here"));
        QCOMPARE(summaryByKey.value(QStringLiteral("series@test|")), QStringLiteral("Weekly"));
        QCOMPARE(summaryByKey.value(QStringLiteral("series@test|20260309T090000Z")), QStringLiteral("Weekly (moved)"));

        const QList<Event> rows = m_events->getForCalendar(calendarId);
        // 62 rows against 61 resources: 60 - 1 + 2 resources, of which the series holds two
        // events.
        QCOMPARE(rows.size(), summaryByKey.size());
        QSet<QString> rowKeys;
        for (const Event &row : rows) {
            const QString key = row.uid + u'|' + row.recurrenceId;
            // Equal counts, no key twice and the same title under each key together prove that
            // rows and server events match one to one. A row unknown to the server would be
            // compared with an empty title.
            QVERIFY2(!rowKeys.contains(key), qPrintable(key));
            rowKeys.insert(key);
            QCOMPARE(row.title, summaryByKey.value(key));
        }

        const QList<CalDavParse::CalendarObject> todos = serverObjects(QStringLiteral("VTODO"));
        // One resource and one row: a task sent twice would show here as two.
        QCOMPARE(todos.size(), 1);
        QVERIFY(todos.first().calendarData.contains(QLatin1StringView("SUMMARY:Local task")));
        QCOMPARE(m_tasks->getForCalendar(calendarId).size(), 1);
    }

    // Declared in the order of use, so that even without cleanup() the repositories go before the
    // database and the proxy before the server.
    std::unique_ptr<RadicaleServer> m_radicale;
    std::unique_ptr<StallingProxy> m_proxy;
    std::unique_ptr<TempDatabase> m_database;
    std::unique_ptr<EventRepository> m_events;
    std::unique_ptr<TaskRepository> m_tasks;
    std::unique_ptr<CalendarRepository> m_calendars;
    std::unique_ptr<AccountRepository> m_accounts;
    QList<LocalChange> m_changes;
};

int main(int argc, char **argv)
{
    // Decided before the test environment and the QApplication are made, because runChild()
    // creates its own application object and a process can have just one.
    const QString childDatabase = qEnvironmentVariable(childDatabaseVariable);
    if (!childDatabase.isEmpty())
        return runChild(argc, argv, childDatabase);
    TestEnvironment environment;
    QApplication app(argc, argv);
    TestCalDavSyncKill test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_caldavsynckill.moc"
