// Rows that another device's app or an earlier version wrote leave `created` and `last_modified`
// to the schema's default, SQLite's datetime('now'): UTC written without an offset. Read back on
// any machine clock they are the same instants, and go to a server as such.
#include "model/icalwriter.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "support/machinezone.h"
#include "support/tempdatabase.h"
#include "support/testmain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// SQLite's own default form of a row time: date, a space, the clock, no offset, in UTC.
QDateTime sqliteDefaultAsUtc(const QString &text)
{
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime::fromString(text.mid(11), Qt::ISODate),
                     Qt::UTC);
}

} // namespace

class TestDefaultRowTimes : public QObject
{
    Q_OBJECT

private slots:
    void defaultTimesAreUtc_data()
    {
        QTest::addColumn<QByteArray>("zone");
        for (const char *zone : {"America/New_York", "Asia/Tokyo", "America/Santiago", "UTC"})
            QTest::newRow(zone) << QByteArray(zone);
    }

    void defaultTimesAreUtc()
    {
        QFETCH(QByteArray, zone);
        MachineZone machine(zone);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("calendar.db"));
        QString error;
        QVERIFY2(TestSql::buildAtVersion(path, 12, &error), qPrintable(error));
        QString created;
        QString modified;
        QString taskCreated;
        QString taskModified;
        {
            QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
            side.setDatabaseName(path);
            QVERIFY(side.open());
            QSqlQuery query(side);
            QVERIFY(query.exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Work', 'caldav')"));
            QVERIFY(query.exec("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'https://x/', 'Cal')"));
            QVERIFY(query.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, end_time, raw_icalendar) "
                               "VALUES ('ev', 'cal', 'ev', 'Lunch', '2026-03-01T12:00:00', '2026-03-01T13:00:00', '')"));
            QVERIFY(query.exec("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) "
                               "VALUES ('task', 'cal', 'task', 'Buy milk', '')"));
            QVERIFY(query.exec("SELECT created, last_modified FROM events"));
            QVERIFY(query.next());
            created = query.value(0).toString();
            modified = query.value(1).toString();
            // The two inserts can fall on either side of a second: the task keeps its own defaults.
            QVERIFY(query.exec("SELECT created, last_modified FROM tasks"));
            QVERIFY(query.next());
            taskCreated = query.value(0).toString();
            taskModified = query.value(1).toString();
            query.finish();
            side.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("older"));
        // The default's own form: date, a space, the clock, no offset.
        QCOMPARE(created.size(), 19);
        QCOMPARE(created.at(10), QLatin1Char(' '));
        const QDateTime createdUtc(QDate::fromString(created.left(10), Qt::ISODate),
                                   QTime::fromString(created.mid(11), Qt::ISODate), Qt::UTC);
        const QDateTime modifiedUtc(QDate::fromString(modified.left(10), Qt::ISODate),
                                    QTime::fromString(modified.mid(11), Qt::ISODate), Qt::UTC);
        QVERIFY(createdUtc.isValid());

        Database database;
        QVERIFY(database.open(path));
        QVERIFY2(database.migrate(), qPrintable(database.lastError()));
        EventRepository events(&database);
        TaskRepository tasks(&database);

        const std::optional<Event> byId = events.getById(QStringLiteral("ev"));
        QVERIFY(byId);
        QCOMPARE(byId->created, createdUtc);
        QCOMPARE(byId->lastModified, modifiedUtc);
        // The start has no offset either, and stays a wall time on the machine's clock.
        QCOMPARE(byId->startTime.timeSpec(), Qt::LocalTime);
        QCOMPARE(byId->startTime.time(), QTime(12, 0));
        const QString stamp = createdUtc.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        QVERIFY2(eventToIcs(*byId).contains(QStringLiteral("CREATED:") + stamp), qPrintable(eventToIcs(*byId)));

        const QList<Event> inRange = events.getInRange(QDateTime(QDate(2026, 2, 28), QTime(0, 0), Qt::UTC),
                                                       QDateTime(QDate(2026, 3, 3), QTime(0, 0), Qt::UTC),
                                                       {QStringLiteral("cal")});
        QCOMPARE(inRange.size(), 1);
        QCOMPARE(inRange.first().created, createdUtc);
        QCOMPARE(inRange.first().lastModified, modifiedUtc);

        const std::optional<Task> task = tasks.getById(QStringLiteral("task"));
        QVERIFY(task);
        QCOMPARE(task->created, sqliteDefaultAsUtc(taskCreated));
        QCOMPARE(task->lastModified, sqliteDefaultAsUtc(taskModified));

        // A time this program stored on the machine's clock (a "T" text, no offset) stays that
        // local time; only the default's own form is UTC.
        Task ours = *task;
        ours.id = QStringLiteral("ours");
        ours.uid = ours.id;
        ours.lastModified = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        QVERIFY(tasks.insert(ours));
        QCOMPARE(tasks.getById(ours.id)->lastModified, ours.lastModified);
    }
};

CALENDAR_TEST_MAIN(TestDefaultRowTimes)
#include "tst_defaultrowtimes.moc"
