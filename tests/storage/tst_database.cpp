/*
 * Runs the Database class against real SQLite files and checks its migrations, statement
 * splitting, refusals and crash recovery. A typical test builds a file in a temporary folder,
 * changes it through a SideConnection, closes that, then opens and migrates the file with Database
 * and compares rows, signals or the failure kind. The executable is also its own helper: main()
 * looks at the first argument and either does one job on the given path or runs the test suite.
 * Tests start such helpers where they need another process, and read the outcome from the exit
 * code or from standard output.
 */
#include "storage/database.h"
#include "support/tempdatabase.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// main() honours these flags only when exactly one more argument, the path, follows. Other command
// lines go to QTest.
const QString crashWriterArgument = QStringLiteral("--crash-writer");
const QString openerArgument = QStringLiteral("--open");
const QString migratorArgument = QStringLiteral("--migrate");
// Serves as both user id and group id when the read-only test gives up root.
constexpr uid_t nobody = 65534;

// Runs in a child process: opens the file and exits with the failure kind (0 for success).
int runOpener(const QString &path)
{
    // The result of open() can be ignored because failure() carries it. The parent casts the exit
    // code back to DatabaseFailure, so the kinds must stay below 125, the code it reads as a
    // failed change of user.
    Database database;
    database.open(path);
    return int(database.failure());
}

// Runs in a child process: opens and migrates the file; 0 on success, else 10 + the failure kind.
int runMigrator(const QString &path)
{
    // The offset of 10 keeps the exit code nonzero whatever the failure kind is, so a parent that
    // compares with 0 cannot mistake a failed run for a good one.
    Database database;
    if (!database.open(path) || !database.migrate()) {
        // The parent forwards this channel, so the reason appears in the test output next to the
        // bare exit code.
        QFile err;
        err.open(stderr, QIODevice::WriteOnly);
        err.write(database.lastError().toUtf8() + '\n');
        return 10 + int(database.failure());
    }
    return 0;
}

// Keeps the nine permission bits, so a regular file with mode 0100600 gives 0600. The -1 for a
// failed stat matches no real mode, so a comparison with 0600 also fails when the file does not
// exist.
int permissionsOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// Runs in a child process: commits one account, then writes a large transaction and waits,
// holding it open, until the parent kills the process.
int runCrashWriter(const QString &path)
{
    // Each step that can fail has its own exit code, 2 to 5. The parent does not read them; it
    // waits for the word on standard output.
    Database database;
    if (!database.open(path) || !database.migrate())
        return 2;
    QSqlQuery query(database.connection());
    // Runs outside an explicit transaction, so SQLite commits it at once. This is the row that has
    // to survive the kill.
    if (!query.exec(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('kept', 'Kept', 'velmora')")))
        return 3;
    if (!database.connection().transaction())
        return 4;
    query.prepare(QStringLiteral("INSERT INTO settings (key, value) VALUES (?, ?)"));
    // 4000 rows of 1024 characters make about 4 MB of uncommitted data. SQLite's default page
    // cache holds about 2 MB, so with that size part of the transaction reaches the disk before
    // any commit.
    const QString filler(1024, QLatin1Char('x'));
    for (int i = 0; i < 4000; ++i) {
        // exec() restarts the positional binding, so the same prepared statement takes two new
        // values on each pass.
        query.addBindValue(QStringLiteral("fill/%1").arg(i));
        query.addBindValue(filler);
        if (!query.exec())
            return 5;
    }
    // Written after the last insert, so the parent kills the process while the whole transaction
    // is pending. Without the flush the word would stay in the buffer, because the loop below
    // never ends and the file is never closed.
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write("ready\n");
    out.flush();
    // Never returning keeps the Database destructor from running, so the transaction is neither
    // committed nor rolled back by this process.
    for (;;)
        QThread::sleep(1);
}

// Describes the schema as one string per object, in a fixed order, so two files can be compared
// with ==. The full SQL text is part of it, so a different column order or even different spacing
// counts as a difference. SQLite's internal objects are left out.
QStringList schemaOf(QSqlDatabase &connection)
{
    QStringList schema;
    QSqlQuery query(connection);
    query.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                              "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    // The form of arg() with several strings replaces all places in one pass, so a percent sign
    // inside the SQL text is not taken for another place marker.
    while (query.next())
        schema << QStringLiteral("%1 %2 %3 %4").arg(query.value(0).toString(), query.value(1).toString(),
                                                    query.value(2).toString(), query.value(3).toString());
    return schema;
}

// Hashes the main file alone, not a journal beside it. A file that cannot be opened gives an empty
// array, which differs from any real hash taken earlier.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A plain connection of its own to a file, for setting up or inspecting it beside Database.
class SideConnection
{
public:
    // Qt identifies connections by name, and adding a name already in use replaces the older
    // connection, so two that live at once need different names. Foreign keys are not switched on
    // here, which lets tests insert rows whose parent does not exist.
    explicit SideConnection(const QString &path, const QString &name = QStringLiteral("side"))
        : m_name(name)
    {
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_connection.setDatabaseName(path);
        m_connection.open();
    }
    ~SideConnection()
    {
        // The order matters: removeDatabase() warns that the connection is still in use while a
        // QSqlDatabase refers to it, so the member is replaced by an empty handle first.
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Logs the error with the statement, since a failing QVERIFY around the call shows only the
    // C++ expression. The query is local, so no statement stays active on the connection after the
    // return.
    bool exec(const QString &statement)
    {
        QSqlQuery query(m_connection);
        if (query.exec(statement))
            return true;
        qWarning().noquote() << query.lastError().text() << statement;
        return false;
    }
    // Gives the first column of the first row. An error and an empty result both give an invalid
    // QVariant, which toInt() turns into 0, so a caller that expects 0 cannot tell these cases
    // apart.
    QVariant scalar(const QString &statement)
    {
        QSqlQuery query(m_connection);
        if (!query.exec(statement) || !query.next())
            return {};
        return query.value(0);
    }
    QSqlDatabase &connection() { return m_connection; }

private:
    QString m_name;
    QSqlDatabase m_connection;
};

} // namespace

// QTest calls the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. Tests take their database files from newPath() or from a folder of their
// own, so none relies on rows left by another.
class DatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void freshFileMigratesToLatest();
    void upToDateFileRunsNothing();
    void upgradeKeepsRowsAndMatchesFreshSchema_data();
    void upgradeKeepsRowsAndMatchesFreshSchema();
    void onlyTheHighestRecordedVersionCounts();
    void uidMigrationRemovesDuplicatesWithTheirChildren();
    void reapMigrationRemovesOrphanedCalendars();
    void localCalendarsGainTasks();
    void foreignKeysAreEnforced_data();
    void foreignKeysAreEnforced();
    void splitStatements_data();
    void splitStatements();
    void migrationThatCannotBeginIsNotApplied();
    void migrationWhoseCommitFailsIsNotApplied();
    void unusableFilesAreRefusedUntouched_data();
    void unusableFilesAreRefusedUntouched();
    void newerSchemaVersionIsRefusedUntouched();
    void lockedFileIsRefused();
    void readOnlyFileIsRefused();
    void killedWriterLeavesAnIntactFile();
    void missingFolderIsNamed();
    void fileAndJournalsArePrivate();
    void simultaneousMigrationsAgree();

private:
    QTemporaryDir m_dir;
    int m_fileCounter = 0;
    // Only makes a name; the file does not exist until something opens it. Counting up before use
    // gives db1.sqlite first, and each data row of a test gets a new file too.
    QString newPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_fileCounter)); }
};

// Pins down the result of a full migration from nothing: the recorded steps, the tables, the
// number of indexes, the connection settings and the seeded rows.
void DatabaseTest::freshFileMigratesToLatest()
{
    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QVERIFY(database.open(newPath()));
    QVERIFY(database.migrate());

    // One signal is expected per step. A new migration needs this number, the list of names and
    // the loop bound changed together, as well as the counts based on 16 in the other tests.
    QCOMPARE(applied.count(), 16);
    const QStringList names = {"initial", "event_sync", "tasks_sync", "accounts_sort_order",
                               "provider_event_idx", "events_uid_unique", "tasks_dateonly_repeat",
                               "accounts_soft_delete", "event_related_to", "task_reminders",
                               "task_item_type", "reap_orphaned_calendars",
                               "calendar_allow_tasks_override", "local_calendars_support_tasks",
                               "drop_sync_queue", "calendars_soft_delete"};
    QSqlQuery query(database.connection());
    QVERIFY(query.exec("SELECT version, name, applied_at FROM schema_version ORDER BY version"));
    // Versions start at 1 and the lists at 0, so version 6 is checked against names.at(5),
    // "events_uid_unique", and against the sixth signal. Its first argument is the version and its
    // second the name.
    for (int version = 1; version <= 16; ++version) {
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), version);
        QCOMPARE(query.value(1).toString(), names.at(version - 1));
        QVERIFY(!query.value(2).toString().isEmpty());
        QCOMPARE(applied.at(version - 1).at(0).toInt(), version);
        QCOMPARE(applied.at(version - 1).at(1).toString(), names.at(version - 1));
    }
    QVERIFY(!query.next());

    // sync_queue is not expected, although a file at version 11 still has it, as the test for
    // orphaned calendars shows by inserting into it.
    QVERIFY(query.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                       "AND name <> 'schema_version' ORDER BY name"));
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    QCOMPARE(tables, QStringList({"accounts", "attachments", "attendees", "calendar_views", "calendars",
                                  "event_templates", "events", "filter_rules", "reminders", "settings",
                                  "task_reminders", "tasks"}));

    QVERIFY(query.exec("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 25);

    // The journal mode is stored in the file, but foreign key enforcement belongs to a connection,
    // so it has to be asked on Database's own connection; another one would tell nothing.
    QVERIFY(query.exec("PRAGMA journal_mode"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    QVERIFY(query.exec("PRAGMA foreign_keys"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);

    // A fresh file is not empty: the migrations leave exactly one view, which is the default one.
    QVERIFY(query.exec("SELECT id, name, calendar_ids, is_default, sync_status FROM calendar_views"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("all-calendars"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("All Calendars"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("[]"));
    QCOMPARE(query.value(3).toInt(), 1);
    QCOMPARE(query.value(4).toString(), QStringLiteral("synced"));
    QVERIFY(!query.next());

    // The insert names no type, so the value read back is the column's default.
    QVERIFY(query.exec("INSERT INTO settings (key, value) VALUES ('a/b', 'x')"));
    QVERIFY(query.exec("SELECT type FROM settings WHERE key = 'a/b'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("string"));
}

void DatabaseTest::upToDateFileRunsNothing()
{
    // The inner block closes the first Database before the second one opens, so the second has to
    // learn the version from the file.
    const QString path = newPath();
    {
        Database database;
        QVERIFY(database.open(path));
        QVERIFY(database.migrate());
    }
    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QSignalSpy failed(&database, &Database::migrationError);
    QVERIFY(database.open(path));
    QVERIFY(database.migrate());
    QCOMPARE(applied.count(), 0);
    QCOMPARE(failed.count(), 0);
}

void DatabaseTest::upgradeKeepsRowsAndMatchesFreshSchema_data()
{
    QTest::addColumn<int>("version");
    // Stops at 15, since a file at version 16 has nothing to apply and the test reads the first
    // migrationApplied signal.
    for (int version = 1; version <= 15; ++version)
        QTest::addRow("from %d", version) << version;
}

void DatabaseTest::upgradeKeepsRowsAndMatchesFreshSchema()
{
    QFETCH(int, version);

    // Kept across the data rows, so the reference schema is built once. If building it fails the
    // list stays empty, and the next row tries again.
    static QStringList freshSchema;
    if (freshSchema.isEmpty()) {
        TempDatabase fresh;
        QVERIFY(fresh.isValid());
        freshSchema = schemaOf(fresh.connection());
    }

    const QString path = newPath();
    QString error;
    QVERIFY2(TestSql::buildAtVersion(path, version, &error), qPrintable(error));
    {
        // The same inserts run on every version from 1 to 15, so they may name only columns that
        // all of these versions have. With foreign keys on, parents must come before their
        // children. The block closes the connection before Database opens the file.
        SideConnection side(path);
        QVERIFY(side.exec("PRAGMA foreign_keys=ON"));
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Work', 'caldav')"));
        QVERIFY(side.exec("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'https://x/', 'Cal')"));
        QVERIFY(side.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) "
                          "VALUES ('ev', 'cal', 'uid-1', 'Lunch', '2026-03-01T12:00:00Z', '')"));
        QVERIFY(side.exec("INSERT INTO reminders (id, event_id, minutes_before) VALUES ('rem', 'ev', 10)"));
        QVERIFY(side.exec("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) "
                          "VALUES ('task', 'cal', 'uid-t', 'Buy milk', '')"));
        QVERIFY(side.exec("INSERT INTO filter_rules (id, name, type, conditions) VALUES ('rule', 'R', 'keyword', '{}')"));
        QVERIFY(side.exec("INSERT INTO settings (key, value) VALUES ('ui/theme', 'dark')"));
    }

    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QVERIFY(database.open(path));
    QVERIFY2(database.migrate(), qPrintable(database.lastError()));
    // From version 5, for example, 11 signals are expected and the first one carries 6.
    QCOMPARE(applied.count(), 16 - version);
    QCOMPARE(applied.first().at(0).toInt(), version + 1);

    // Compares the SQL text too, so a step that alters a table must leave the same definition in
    // an upgraded file as in a fresh one.
    QCOMPARE(schemaOf(database.connection()), freshSchema);
    QSqlQuery query(database.connection());
    // Packs all counts and the setting into one string. Joining with NULL gives NULL in SQL, so a
    // lost setting would empty the whole result rather than just its last part.
    QVERIFY(query.exec("SELECT (SELECT count(*) FROM accounts) || ',' || (SELECT count(*) FROM calendars) || ',' "
                       "|| (SELECT count(*) FROM events) || ',' || (SELECT count(*) FROM reminders) || ',' "
                       "|| (SELECT count(*) FROM tasks) || ',' || (SELECT count(*) FROM filter_rules) || ',' "
                       "|| (SELECT value FROM settings WHERE key = 'ui/theme')"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("1,1,1,1,1,1,dark"));
    // The insert above did not name this column, so its value comes from a default or from a
    // migration.
    QVERIFY(query.exec("SELECT sync_status FROM events"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("synced"));
}

void DatabaseTest::onlyTheHighestRecordedVersionCounts()
{
    const QString path = newPath();
    QVERIFY(TestSql::buildAtVersion(path, 5));
    {
        SideConnection side(path);
        // Leaves the records 1, 2 and 5, while the tables still have the shape of version 5.
        QVERIFY(side.exec("DELETE FROM schema_version WHERE version IN (3, 4)"));
    }
    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QVERIFY(database.open(path));
    QVERIFY(database.migrate());
    // Migration goes on after the highest record: 6 to 16 makes 11 steps. The gap at 3 and 4 is
    // neither run again nor filled in, as the final list shows.
    QCOMPARE(applied.count(), 11);
    QCOMPARE(applied.first().at(0).toInt(), 6);
    QSqlQuery query(database.connection());
    QVERIFY(query.exec("SELECT group_concat(version) FROM (SELECT version FROM schema_version ORDER BY version)"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("1,2,5,6,7,8,9,10,11,12,13,14,15,16"));
}

void DatabaseTest::uidMigrationRemovesDuplicatesWithTheirChildren()
{
    const QString path = newPath();
    // Version 5 is the last one that accepts duplicate events; the next step removes them and
    // makes the key unique.
    QVERIFY(TestSql::buildAtVersion(path, 5));
    {
        SideConnection side(path);
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'A', 'caldav')"));
        QVERIFY(side.exec("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'u', 'C')"));
        // Key 1: the older row survives although its id sorts last.
        QVERIFY(side.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, created) VALUES "
                          "('z-old', 'cal', 'dup', 'Old', '2026-01-01T10:00:00Z', '', '2025-01-01 00:00:00'),"
                          "('a-new', 'cal', 'dup', 'New', '2026-01-01T10:00:00Z', '', '2025-06-01 00:00:00')"));
        // Key 2: equal creation times, the smaller id survives; NULL and '' recurrence ids collide.
        QVERIFY(side.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, created, recurrence_id) VALUES "
                          "('b', 'cal', 'same', 'B', '2026-01-02T10:00:00Z', '', '2025-01-01 00:00:00', NULL),"
                          "('c', 'cal', 'same', 'C', '2026-01-02T10:00:00Z', '', '2025-01-01 00:00:00', '')"));
        // An override with its own recurrence id is a distinct row.
        QVERIFY(side.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, recurrence_id) VALUES "
                          "('d', 'cal', 'same', 'D', '2026-01-09T10:00:00Z', '', '20260109T100000Z')"));
        // Gives each of the four colliding events one child in each of three tables. 'd' gets
        // none, so the child tables must end with just 'b' and 'z-old', while the events also keep
        // 'd'.
        for (const char *event : {"z-old", "a-new", "b", "c"}) {
            const QString id = QString::fromLatin1(event);
            QVERIFY(side.exec(QStringLiteral("INSERT INTO attendees (id, event_id, email) VALUES ('att-%1', '%1', 'x@y')").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO reminders (id, event_id, minutes_before) VALUES ('rem-%1', '%1', 5)").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO attachments (id, event_id, filename) VALUES ('file-%1', '%1', 'f')").arg(id)));
        }
    }

    Database database;
    QVERIFY(database.open(path));
    QVERIFY2(database.migrate(), qPrintable(database.lastError()));
    QSqlQuery query(database.connection());
    // All calls share one query, so each replaces the previous result. A failing statement gives
    // an empty list, which cannot match the non-empty lists expected below.
    const auto ids = [&](const QString &statement) {
        QStringList result;
        query.exec(statement);
        while (query.next())
            result << query.value(0).toString();
        return result;
    };
    QCOMPARE(ids("SELECT id FROM events ORDER BY id"), QStringList({"b", "d", "z-old"}));
    QCOMPARE(ids("SELECT event_id FROM attendees ORDER BY event_id"), QStringList({"b", "z-old"}));
    QCOMPARE(ids("SELECT event_id FROM reminders ORDER BY event_id"), QStringList({"b", "z-old"}));
    QCOMPARE(ids("SELECT event_id FROM attachments ORDER BY event_id"), QStringList({"b", "z-old"}));

    // 'b' was stored with a NULL recurrence id and this row has ''. A plain UNIQUE constraint
    // would accept both, so the refusal shows that the migrated table treats them as the same key.
    QVERIFY(!query.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, recurrence_id) "
                        "VALUES ('e', 'cal', 'same', 'E', '2026-01-02T10:00:00Z', '', '')"));
}

// Three calendars cover the cases: a live account, a soft-deleted account, and an account id that
// does not exist. Only the first calendar and the rows below it may remain.
void DatabaseTest::reapMigrationRemovesOrphanedCalendars()
{
    const QString path = newPath();
    QVERIFY(TestSql::buildAtVersion(path, 11));
    {
        SideConnection side(path);
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type) VALUES ('live', 'L', 'caldav')"));
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type, deleted_at) VALUES ('gone', 'G', 'caldav', '2025-01-01T00:00:00Z')"));
        // 'orphan' names an account that does not exist. The insert works because SideConnection
        // leaves foreign keys off.
        QVERIFY(side.exec("INSERT INTO calendars (id, account_id, url, name) VALUES "
                          "('keep', 'live', 'u1', 'K'), ('soft', 'gone', 'u2', 'S'), ('orphan', 'nobody', 'u3', 'O')"));
        // Each calendar gets one row at every level below it, including grandchildren such as
        // attendees and task reminders, so a leftover in any of these tables would show.
        for (const char *calendar : {"keep", "soft", "orphan"}) {
            const QString id = QString::fromLatin1(calendar);
            QVERIFY(side.exec(QStringLiteral("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) "
                                             "VALUES ('ev-%1', '%1', 'u-%1', 'T', '2026-01-01T00:00:00Z', '')").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO attendees (id, event_id, email) VALUES ('att-%1', 'ev-%1', 'a@b')").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO attachments (id, event_id, filename) VALUES ('file-%1', 'ev-%1', 'f')").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO reminders (id, event_id, minutes_before) VALUES ('rem-%1', 'ev-%1', 5)").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) VALUES ('task-%1', '%1', 't-%1', 'T', '')").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO task_reminders (id, task_id, minutes_before) VALUES ('trem-%1', 'task-%1', 5)").arg(id)));
            QVERIFY(side.exec(QStringLiteral("INSERT INTO sync_queue (id, operation, entity_type, entity_id, calendar_id, payload) "
                                             "VALUES ('q-%1', 'put', 'event', 'ev-%1', '%1', '{}')").arg(id)));
        }
    }

    Database database;
    QVERIFY(database.open(path));
    QVERIFY2(database.migrate(), qPrintable(database.lastError()));
    QSqlQuery query(database.connection());
    // Each table must hold exactly one row, the one of the kept calendar. An id list such as
    // "ev-keep" ends with "keep" and has no comma; "ev-keep,ev-soft" would fail. A table name
    // cannot be bound as a value, so it is put into the text.
    for (const char *table : {"calendars", "events", "attendees", "attachments", "reminders", "tasks", "task_reminders"}) {
        QVERIFY(query.exec(QStringLiteral("SELECT group_concat(id) FROM %1").arg(QLatin1String(table))));
        QVERIFY(query.next());
        QVERIFY2(query.value(0).toString().endsWith(QLatin1String("keep")), table);
        QVERIFY2(!query.value(0).toString().contains(QLatin1Char(',')), table);
    }
    // The soft-deleted account loses its calendars, but its own row stays.
    QVERIFY(query.exec("SELECT count(*) FROM accounts"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
}

void DatabaseTest::localCalendarsGainTasks()
{
    const QString path = newPath();
    QVERIFY(TestSql::buildAtVersion(path, 13));
    {
        SideConnection side(path);
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type) VALUES ('local', 'Local', 'velmora'), ('dav', 'D', 'caldav')"));
        // Three cases: 'l1' lacks VTODO and gets it appended, 'l2' already has it and keeps its
        // order, and 'd1' belongs to a caldav account and stays as it was.
        QVERIFY(side.exec("INSERT INTO calendars (id, account_id, url, name, supported_components) VALUES "
                          "('l1', 'local', 'a', 'A', '[\"VEVENT\"]'), "
                          "('l2', 'local', 'b', 'B', '[\"VTODO\",\"VEVENT\"]'), "
                          "('d1', 'dav', 'c', 'C', '[\"VEVENT\"]')"));
    }
    Database database;
    QVERIFY(database.open(path));
    QVERIFY(database.migrate());
    QSqlQuery query(database.connection());
    QVERIFY(query.exec("SELECT id, supported_components FROM calendars ORDER BY id"));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    QCOMPARE(rows, QStringList({"d1=[\"VEVENT\"]", "l1=[\"VEVENT\",\"VTODO\"]", "l2=[\"VTODO\",\"VEVENT\"]"}));
}

void DatabaseTest::foreignKeysAreEnforced_data()
{
    // Each statement runs against the rows that the test below inserts, so the ids 'ev', 'cal',
    // 'acc', 'soft' and 'task' must match them.
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("succeeds");
    // The reminder 'r' refers to this event and blocks the delete. Events do not cascade, so code
    // that deletes one must remove its children first.
    QTest::newRow("event with children") << "DELETE FROM events WHERE id = 'ev'" << false;
    QTest::newRow("calendar with events") << "DELETE FROM calendars WHERE id = 'cal'" << false;
    QTest::newRow("account with calendars") << "DELETE FROM accounts WHERE id = 'acc'" << false;
    QTest::newRow("calendar of no account")
        << "INSERT INTO calendars (id, account_id, url, name) VALUES ('x', 'nobody', 'u', 'X')" << false;
    QTest::newRow("event of no calendar")
        << "INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) VALUES ('x', 'none', 'u', 'T', 's', '')"
        << false;
    // Soft deletion only fills deleted_at. The account row still exists, so the foreign key is
    // satisfied.
    QTest::newRow("calendar of a soft-deleted account")
        << "INSERT INTO calendars (id, account_id, url, name) VALUES ('x', 'soft', 'u', 'X')" << true;
    QTest::newRow("task cascades to its reminders") << "DELETE FROM tasks WHERE id = 'task'" << true;
}

void DatabaseTest::foreignKeysAreEnforced()
{
    QFETCH(QString, statement);
    QFETCH(bool, succeeds);
    // A new database for each data row, so a delete that succeeds does not affect the next row.
    TempDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(db.exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'A', 'caldav')"));
    QVERIFY(db.exec("INSERT INTO accounts (id, name, type, deleted_at) VALUES ('soft', 'S', 'caldav', '2025-01-01T00:00:00Z')"));
    QVERIFY(db.exec("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'u', 'C')"));
    QVERIFY(db.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar) "
                    "VALUES ('ev', 'cal', 'u', 'T', '2026-01-01T00:00:00Z', '')"));
    QVERIFY(db.exec("INSERT INTO reminders (id, event_id, minutes_before) VALUES ('r', 'ev', 5)"));
    QVERIFY(db.exec("INSERT INTO tasks (id, calendar_id, uid, title, raw_icalendar) VALUES ('task', 'cal', 't', 'T', '')"));
    QVERIFY(db.exec("INSERT INTO task_reminders (id, task_id, minutes_before) VALUES ('tr', 'task', 5)"));

    QSqlQuery query(db.connection());
    QCOMPARE(query.exec(statement), succeeds);
    // Only this row expects a cascade, so only here is the child table checked as well.
    if (statement.startsWith(QLatin1String("DELETE FROM tasks")))
        QCOMPARE(db.scalar("SELECT count(*) FROM task_reminders").toInt(), 0);
}

void DatabaseTest::splitStatements_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");
    // The splitter works by lines: a statement ends where a line ends with a semicolon outside a
    // BEGIN block, and that last semicolon is removed. What is left at the end of the script
    // counts as a statement too.
    QTest::newRow("last statement without semicolon")
        << "CREATE TABLE a (x);\nCREATE TABLE b (y)" << QStringList({"CREATE TABLE a (x)", "CREATE TABLE b (y)"});
    // The further lone semicolons would make empty statements, and these are dropped.
    QTest::newRow("semicolon alone ends the statement")
        << "CREATE TABLE a (\n x\n)\n;\n;\n" << QStringList({"CREATE TABLE a (\n x\n)"});
    QTest::newRow("comment line inside a statement is dropped")
        << "CREATE TABLE a (\n-- the key\n x\n);" << QStringList({"CREATE TABLE a (\n x\n)"});
    // The line ends with the semicolon of its comment, and that one ends the statement. The
    // earlier semicolon stays in the text because it is not at the end of the line.
    QTest::newRow("trailing comment stays, statement ends")
        << "CREATE TABLE a (x); -- done;\nSELECT 1;" << QStringList({"CREATE TABLE a (x); -- done", "SELECT 1"});
    QTest::newRow("two statements on one line stay together")
        << "SELECT 1; SELECT 2;" << QStringList({"SELECT 1; SELECT 2"});
    // BEGIN raises the depth to 1, so the semicolons after both updates do not split. END brings
    // it back to 0, and its own semicolon then ends the trigger.
    QTest::newRow("trigger body is one statement")
        << "CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  UPDATE a SET x = 1;\n  UPDATE a SET x = 2;\nEND;\nSELECT 1;"
        << QStringList({"CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  UPDATE a SET x = 1;\n  UPDATE a SET x = 2;\nEND",
                        "SELECT 1"});
    // The name end_time contains "end". If that took the depth below zero, the closing semicolon
    // would no longer be at depth 0 and the two statements would run together.
    QTest::newRow("END at depth zero does nothing")
        << "CREATE TABLE e (\n  start_time TEXT,\n  end_time TEXT\n);\nSELECT 1;"
        << QStringList({"CREATE TABLE e (\n  start_time TEXT,\n  end_time TEXT\n)", "SELECT 1"});
    // "beginning" counts as a BEGIN, so the depth is 1 until END, and SELECT 1 is joined to the
    // table definition. A migration script that uses such a name would have its following
    // statements joined in the same way.
    QTest::newRow("begin inside a name raises the depth")
        << "CREATE TABLE b (beginning TEXT);\nSELECT 1;\nEND;\nSELECT 2;"
        << QStringList({"CREATE TABLE b (beginning TEXT);\nSELECT 1;\nEND", "SELECT 2"});
    QTest::newRow("empty script") << "\n\n-- nothing\n" << QStringList();
}

void DatabaseTest::splitStatements()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QCOMPARE(Database::splitStatements(script), statements);
}

void DatabaseTest::migrationThatCannotBeginIsNotApplied()
{
    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QSignalSpy failed(&database, &Database::migrationError);
    QVERIFY(database.open(newPath()));
    // A transaction left open on the connection makes the migration's own begin fail.
    QSqlQuery query(database.connection());
    // SQLite does not nest transactions, so a second BEGIN on this connection is an error.
    QVERIFY(query.exec("BEGIN"));

    QVERIFY(!database.migrate());
    QCOMPARE(applied.count(), 0);
    QCOMPARE(failed.count(), 1);
    // The first argument of migrationError is the version of the step that failed, here the very
    // first.
    QCOMPARE(failed.first().at(0).toInt(), 1);
    QVERIFY(!database.lastError().isEmpty());

    // ROLLBACK fails when no transaction is open, so its success shows that migrate() left the
    // caller's transaction alone.
    QVERIFY(query.exec("ROLLBACK"));
    QVERIFY(query.exec("SELECT count(*) FROM sqlite_master WHERE name = 'accounts'"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

void DatabaseTest::migrationWhoseCommitFailsIsNotApplied()
{
    // A table of another program points at a duplicate event through a deferred foreign key,
    // so the de-duplication only fails at its commit.
    const QString path = newPath();
    QVERIFY(TestSql::buildAtVersion(path, 5));
    {
        SideConnection side(path);
        QVERIFY(side.exec("INSERT INTO accounts (id, name, type) VALUES ('acc', 'A', 'caldav')"));
        QVERIFY(side.exec("INSERT INTO calendars (id, account_id, url, name) VALUES ('cal', 'acc', 'u', 'C')"));
        QVERIFY(side.exec("INSERT INTO events (id, calendar_id, uid, title, start_time, raw_icalendar, created) VALUES "
                          "('old', 'cal', 'dup', 'O', '2026-01-01T00:00:00Z', '', '2025-01-01 00:00:00'),"
                          "('new', 'cal', 'dup', 'N', '2026-01-01T00:00:00Z', '', '2025-02-01 00:00:00')"));
        // An immediate foreign key would already stop the DELETE. A deferred one is checked at
        // COMMIT, which is the failure wanted here.
        QVERIFY(side.exec("CREATE TABLE notes (event_id TEXT REFERENCES events(id) DEFERRABLE INITIALLY DEFERRED)"));
        // Refers to the duplicate that step 6 removes: 'old' was created in January and 'new' in
        // February, so 'new' goes.
        QVERIFY(side.exec("INSERT INTO notes VALUES ('new')"));
    }

    Database database;
    QSignalSpy applied(&database, &Database::migrationApplied);
    QSignalSpy failed(&database, &Database::migrationError);
    QVERIFY(database.open(path));
    QVERIFY(!database.migrate());
    QCOMPARE(applied.count(), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), 6);
    // After a COMMIT refused for a deferred key, SQLite keeps the transaction open. migrate() has
    // to roll it back itself, or this rollback would succeed.
    QVERIFY(!database.connection().rollback()); // nothing left open

    QSqlQuery query(database.connection());
    // Both the version record and the deleted event are back, so the step and its record stand or
    // fall together.
    QVERIFY(query.exec("SELECT MAX(version) FROM schema_version"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 5);
    QVERIFY(query.exec("SELECT count(*) FROM events"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 2);
}

void DatabaseTest::unusableFilesAreRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("truncated") << "truncated";
}

void DatabaseTest::unusableFilesAreRefusedUntouched()
{
    QFETCH(QString, kind);
    const QString path = newPath();
    // 200 copies of a 42-byte line give 8400 bytes of text, without the signature with which an
    // SQLite file begins.
    if (kind == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("This is my shopping list, not a calendar.\n").repeated(200));
    } else {
        {
            Database database;
            QVERIFY(database.open(path));
            QVERIFY(database.migrate());
            QSqlQuery query(database.connection());
            // Leaving WAL mode moves all content into the main file and removes the log, so
            // cutting that file really loses data and the hash covers everything.
            QVERIFY(query.exec("PRAGMA journal_mode=DELETE"));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With more than 8192 bytes, the remaining half is longer than one page of SQLite's
        // default 4096 bytes. The header survives, so the file is still recognised as a database
        // and has to be reported as damaged.
        QVERIFY(file.size() > 8192);
        QVERIFY(file.resize(file.size() / 2));
    }
    const QByteArray before = fileHash(path);

    Database database;
    // Either call may be the one that refuses; migrate() runs only if open() accepted the file.
    QVERIFY(!database.open(path) || !database.migrate());
    QVERIFY(!database.lastError().isEmpty());
    QCOMPARE(database.failure(), kind == QLatin1String("garbage") ? DatabaseFailure::NotADatabase
                                                                   : DatabaseFailure::Damaged);
    QCOMPARE(fileHash(path), before);
}

void DatabaseTest::newerSchemaVersionIsRefusedUntouched()
{
    const QString path = newPath();
    {
        Database database;
        QVERIFY(database.open(path));
        QVERIFY(database.migrate());
        QSqlQuery query(database.connection());
        // One above the latest version, 16. Switching the journal mode afterwards puts this row
        // into the main file before the hash is taken.
        QVERIFY(query.exec("INSERT INTO schema_version (version, name) VALUES (17, 'future')"));
        QVERIFY(query.exec("PRAGMA journal_mode=DELETE"));
    }
    const QByteArray before = fileHash(path);
    {
        Database database;
        // open() itself must refuse, so a caller never reaches migrate() with a file from a newer
        // program.
        QVERIFY(!database.open(path));
        QVERIFY(database.lastError().contains(QLatin1String("17")));
        QCOMPARE(database.failure(), DatabaseFailure::NewerVersion);
    }
    QCOMPARE(fileHash(path), before);
}

void DatabaseTest::lockedFileIsRefused()
{
    const QString path = newPath();
    {
        Database database;
        QVERIFY(database.open(path));
        QVERIFY(database.migrate());
    }
    SideConnection other(path, QStringLiteral("other-writer"));
    // Takes the write lock at once. The file is in WAL mode, where a writer does not block
    // readers, so reading alone would not reveal the lock.
    QVERIFY(other.exec("BEGIN IMMEDIATE"));
    QVERIFY(other.exec("INSERT INTO settings (key, value) VALUES ('held', '1')"));

    Database database;
    QVERIFY(!database.open(path));
    QVERIFY(database.lastError().contains(QLatin1String("locked")));
    QCOMPARE(database.failure(), DatabaseFailure::Locked);
    QVERIFY(other.exec("ROLLBACK"));
}

// A file its user may only read opens read-only in SQLite, where even BEGIN IMMEDIATE succeeds and
// only the first real write fails. It is refused at once, before a journal is created beside it.
// File modes do not bind the superuser: as root the file is opened by a child that runs as nobody.
void DatabaseTest::readOnlyFileIsRefused()
{
    // Uses a folder of its own because its owner and mode may be changed below, which should not
    // touch the folder shared by the other tests.
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/calendar.db");
    {
        Database database;
        QVERIFY(database.open(path));
        QVERIFY(database.migrate());
    }
    // Closing the last connection removes the log. Checking this now makes the check for journals
    // at the end meaningful.
    QVERIFY(!QFile::exists(path + "-wal"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QByteArray before = fileHash(path);

    // Starts as 0, the value for success, which cannot pass the comparison with ReadOnly below.
    int failure = 0;
    if (::geteuid() == 0) {
        // QTemporaryDir creates its folder for the owner alone, so another user could not even
        // reach the file inside.
        QCOMPARE(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        // The child owns the folder and could create journals there. Their absence afterwards
        // therefore shows that Database did not try, not that it was prevented.
        QCOMPARE(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), nobody, nobody), 0);
        QProcess child;
        // Runs in the child before the program starts. The group must change first, because a
        // process that has given up root may no longer change it. _exit() leaves without running
        // the cleanup code copied from the parent.
        child.setChildProcessModifier([] {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(125);
        });
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {openerArgument, path});
        QVERIFY(child.waitForFinished(60000));
        // 125 comes from the modifier above when the user could not be changed. That says nothing
        // about Database, so the test is skipped rather than failed.
        if (child.exitCode() == 125 || child.exitStatus() != QProcess::NormalExit)
            QSKIP("cannot run a process as nobody here");
        failure = child.exitCode();
    } else {
        Database database;
        QVERIFY(!database.open(path));
        failure = int(database.failure());
    }
    QCOMPARE(DatabaseFailure(failure), DatabaseFailure::ReadOnly);
    QCOMPARE(fileHash(path), before);
    QVERIFY(!QFile::exists(path + "-wal"));
    QVERIFY(!QFile::exists(path + "-shm"));
}

void DatabaseTest::missingFolderIsNamed()
{
    Database database;
    QVERIFY(!database.open(m_dir.filePath(QStringLiteral("no-such-folder/calendar.db"))));
    QCOMPARE(database.failure(), DatabaseFailure::FolderMissing);
    // A refused open must not create the folder as a side effect.
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("no-such-folder"))));
}

void DatabaseTest::fileAndJournalsArePrivate()
{
    // With this mask a newly created file would normally get 0666 without 022, that is 0644. A
    // result of 0600 must then come from Database and not from a strict mask in the environment.
    const mode_t previous = ::umask(022);
    const QString path = newPath();
    {
        Database database;
        QVERIFY(database.open(path));
        QVERIFY(database.migrate());
        // Checked while the database is open, because SQLite removes both side files when the last
        // connection closes.
        QCOMPARE(permissionsOf(path), 0600);
        QCOMPARE(permissionsOf(path + "-wal"), 0600);
        QCOMPARE(permissionsOf(path + "-shm"), 0600);
    }
    // A file left readable by others is closed to them at the next open.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    {
        Database database;
        QVERIFY(database.open(path));
        QCOMPARE(permissionsOf(path), 0600);
    }
    ::umask(previous);
}

// Several programs starting at once on a fresh file: each migration step reads the version inside
// its own write transaction, so the later ones wait and find the work done instead of failing.
void DatabaseTest::simultaneousMigrationsAgree()
{
    // Whether the processes really collide depends on timing, so several rounds on new files raise
    // the chance.
    for (int round = 0; round < 3; ++round) {
        const QString path = newPath();
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> children;
        // All six are started before the first is waited for; waiting inside this loop would run
        // them one after another.
        for (int i = 0; i < 6; ++i) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            children.back()->start(QCoreApplication::applicationFilePath(), {migratorArgument, path});
        }
        for (const auto &child : children) {
            QVERIFY(child->waitForFinished(60000));
            QCOMPARE(child->exitCode(), 0);
        }
        SideConnection side(path, QStringLiteral("check"));
        // With 16 steps and six processes there must still be 16 records. A step recorded twice
        // would raise the count, and a lost one would lower it.
        QCOMPARE(side.scalar("SELECT count(*) FROM schema_version").toInt(), Database::LatestVersion);
    }
}

void DatabaseTest::killedWriterLeavesAnIntactFile()
{
    const QString path = newPath();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {crashWriterArgument, path});
    QVERIFY(child.waitForStarted());
    QByteArray output;
    // Output may arrive in pieces, so it is collected until the word is complete. The loop also
    // ends when the child exits early or stays silent for 60 seconds, and the check below then
    // reports it.
    while (!output.contains("ready") && child.state() == QProcess::Running) {
        if (child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        else
            break;
    }
    QVERIFY2(output.contains("ready"), "the writer did not reach its open transaction");
    // On Unix this sends SIGKILL, which the child cannot catch, so it gets no chance to roll back
    // or close the file.
    child.kill();
    QVERIFY(child.waitForFinished());

    Database database;
    QVERIFY(database.open(path));
    QVERIFY(database.migrate());
    QSqlQuery query(database.connection());
    // Returns a single row "ok" for a sound file, and otherwise descriptions of the problems.
    QVERIFY(query.exec("PRAGMA integrity_check"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
    // The separately committed account must be there and none of the 4000 settings rows. Any other
    // number would mean that part of the open transaction became visible.
    QVERIFY(query.exec("SELECT (SELECT count(*) FROM accounts WHERE id = 'kept'), (SELECT count(*) FROM settings)"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toInt(), 0);
}

int main(int argc, char **argv)
{
    // The helper modes come before the test setup. They create a QCoreApplication, which needs no
    // display, and return without touching QTest.
    if (argc == 3 && openerArgument == QLatin1String(argv[1])) {
        QCoreApplication app(argc, argv);
        return runOpener(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && migratorArgument == QLatin1String(argv[1])) {
        QCoreApplication app(argc, argv);
        return runMigrator(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && crashWriterArgument == QLatin1String(argv[1])) {
        QCoreApplication app(argc, argv);
        return runCrashWriter(QString::fromLocal8Bit(argv[2]));
    }
    // Declared before the application object, so it is set up earlier and destroyed later.
    TestEnvironment environment;
    QApplication app(argc, argv);
    DatabaseTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_database.moc"
