// Two-way CalDAV sync of a large calendar against Radicale on loopback (plain http).
//
// 5,000 generated events (one in ten a weekly series with a moved instance in the same
// resource, every one with a description, a location and an alarm) are written into Radicale's
// storage folder before it starts. Timed: a first sync into an empty database, and a sync with
// nothing new; the longest stretch the event loop (the GUI thread) was kept busy during the
// first sync is reported as `longest_block_ms`. For comparison, in the same run, vdirsyncer
// syncs the same collection to a local folder, first and with nothing new (its discovery is
// not timed); those two are skipped when vdirsyncer is not installed.
//
// A second collection holds one daily series with 2,000 changed instances (about 250 KB): its
// first sync reports how much the database grew and how much text its rows store, against
// the resource's size.
#include "caldav/caldavsyncclient.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// These counts set the size of the generated data: 5,000 separate .ics files for the home
// collection, and 2,000 changed instances inside the single series resource.
constexpr int eventCount = 5000;
constexpr int overrideCount = 2000;
// The user name is also a path segment, both under collection-root on disk and in collectionUrl(),
// so the files and the requests have to agree on it.
const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("bench password");
// The ids of the two calendar rows. BM_LargeSeriesFirstSync spells 'series' out in its SQL, so a
// new value for seriesCalendarId has to be carried over there.
const QString calendarId = QStringLiteral("home");
const QString seriesCalendarId = QStringLiteral("series");

// True when the file opened and write() took every byte; a failed open ends the expression before
// the write. The parent folder must already exist, which is why callers run mkpath first.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The quoted Z is copied as a plain letter and nothing is converted, so the caller must pass a UTC
// time. 08:00 UTC on 5 January 2026 becomes 20260105T080000Z.
QByteArray stamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// Builds the text from n alone, so every run writes the same bytes for the same number. Of the
// 5,000 resources 500 hold two VEVENTs, which makes 5,500 VEVENTs in total.
QByteArray resourceText(int n)
{
    // Starts are five hours apart: n = 10 begins 50 hours after the first, on 7 January at 10:00
    // UTC.
    const QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC).addSecs(qint64(n) * 5 * 3600);
    // A series and its moved instance share this UID; together with RECURRENCE-ID it ties the
    // instance to its series.
    const QByteArray uid = "bench-" + QByteArray::number(n) + "@example.test";
    const QByteArray filler(200, 'x');
    // The extra argument is inserted as whole lines, so it must be empty or end in CRLF. It lands
    // before BEGIN:VALARM, which keeps the RRULE or RECURRENCE-ID a property of the event and not
    // of its alarm.
    const auto vevent = [&](const QDateTime &at, const QByteArray &extra, const QByteArray &summary) {
        return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + stamp(at)
            + "\r\nDTEND:" + stamp(at.addSecs(3600)) + "\r\nSUMMARY:" + summary + "\r\nLOCATION:Room "
            + QByteArray::number(n % 40) + "\r\nDESCRIPTION:Agenda " + QByteArray::number(n) + ' ' + filler + "\r\n"
            + extra + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
            + "END:VEVENT\r\n";
    };
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//CalDAV//EN\r\n";
    if (n % 10 == 0) {
        text += vevent(start, "RRULE:FREQ=WEEKLY;COUNT=8\r\n", "Weekly review " + QByteArray::number(n));
        // Fourteen days on is the third of the eight weekly occurrences. RECURRENCE-ID has to name
        // the original start while DTSTART gives the new one: for n = 0 the occurrence of 19
        // January at 08:00 moves to 09:00.
        const QDateTime moved = start.addDays(14);
        text += vevent(moved.addSecs(3600), "RECURRENCE-ID:" + stamp(moved) + "\r\n",
                       "Weekly review moved " + QByteArray::number(n));
    } else {
        text += vevent(start, QByteArray(), "Meeting " + QByteArray::number(n));
    }
    return text + "END:VCALENDAR\r\n";
}

// One daily series with `overrideCount` changed instances, each with its own alarm.
QByteArray seriesText()
{
    // The rule has neither COUNT nor UNTIL, so the series has no end and every changed instance
    // below falls on a real occurrence, however large overrideCount gets.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//CalDAV//EN\r\nBEGIN:VEVENT\r\n"
                      "UID:series@example.test\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260105T090000Z\r\n"
                      "DTEND:20260105T100000Z\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Stand-up\r\nEND:VEVENT\r\n";
    const QDateTime first(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    // Counting from 1 leaves the first occurrence, on 5 January, as the series defines it. The
    // last changed one is 2,000 days later, on 28 June 2031.
    for (int i = 1; i <= overrideCount; ++i) {
        const QDateTime at = first.addDays(i);
        // RECURRENCE-ID keeps the regular 09:00 start, while the instance itself runs from 09:30
        // to 10:00, half as long as the hour in the series.
        text += "BEGIN:VEVENT\r\nUID:series@example.test\r\nDTSTAMP:20260101T000000Z\r\nRECURRENCE-ID:" + stamp(at)
            + "\r\nDTSTART:" + stamp(at.addSecs(1800)) + "\r\nDTEND:" + stamp(at.addSecs(3600))
            + "\r\nSUMMARY:Stand-up " + QByteArray::number(i) + "\r\nLOCATION:Room " + QByteArray::number(i % 7)
            + "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
              "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

// Listening on port 0 lets the system choose a free port. The probe closes when the function
// returns, which frees the port for the server; a result of 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Radicale on a free loopback port with its storage in a temporary folder.
class Radicale
{
public:
    // Writes both collections and the user file, then launches the server and waits until it
    // accepts connections. Returns false if an .ics file cannot be written, the program does not
    // launch, or no connection succeeds within 30 seconds.
    bool start()
    {
        // Radicale maps the folder path below collection-root to the URL path, so this folder is
        // served as /bench/home/, the path that collectionUrl() builds.
        const QString collection = m_dir.filePath(QStringLiteral("collection-root/") + user + QStringLiteral("/home"));
        QDir().mkpath(collection);
        // The properties file is what makes Radicale treat the folder as a calendar collection;
        // the tag gives its kind.
        writeFile(collection + QStringLiteral("/.Radicale.props"),
                  R"({"tag":"VCALENDAR","D:displayname":"Home","C:supported-calendar-component-set":"VEVENT,VTODO"})");
        for (int n = 0; n < eventCount; ++n) {
            if (!writeFile(collection + QStringLiteral("/bench-%1.ics").arg(n), resourceText(n)))
                return false;
        }
        const QString series = m_dir.filePath(QStringLiteral("collection-root/") + user + QStringLiteral("/series"));
        QDir().mkpath(series);
        writeFile(series + QStringLiteral("/.Radicale.props"),
                  R"({"tag":"VCALENDAR","D:displayname":"Series","C:supported-calendar-component-set":"VEVENT"})");
        if (!writeFile(series + QStringLiteral("/series.ics"), seriesText()))
            return false;
        // One "name:password" line in clear text, which matches the plain encryption setting
        // passed on the command line below.
        writeFile(m_dir.filePath(QStringLiteral("users")), (user + u':' + password + u'\n').toUtf8());
        // Kept in the member because collectionUrl() needs the same port later.
        m_port = freeLoopbackPort();
        // With owner_only rights a logged-in user can reach just the collections below the path of
        // that user's own name, so the login and the folder name must be the same.
        m_process.start(QStringLiteral("radicale"),
                        {QStringLiteral("--config"), QString(),
                         QStringLiteral("--server-hosts"), QStringLiteral("127.0.0.1:%1").arg(m_port),
                         QStringLiteral("--storage-filesystem-folder"), m_dir.path(),
                         QStringLiteral("--auth-type"), QStringLiteral("htpasswd"),
                         QStringLiteral("--auth-htpasswd-filename"), m_dir.filePath(QStringLiteral("users")),
                         QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                         QStringLiteral("--auth-delay"), QStringLiteral("0"),
                         QStringLiteral("--rights-type"), QStringLiteral("owner_only"),
                         QStringLiteral("--web-type"), QStringLiteral("none"),
                         QStringLiteral("--logging-level"), QStringLiteral("warning")});
        // This tells only that the program was launched. It may still be loading, so the loop
        // below checks whether the port answers.
        if (!m_process.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            // Each attempt uses a new socket and waits up to 200 ms, with a 50 ms pause after a
            // failure. An accepted TCP connection is enough; no request is sent.
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            if (socket.waitForConnected(200))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // Asks the server to end, and kills it if it is still running after five seconds. The last
    // wait lets the process be gone before the members are destroyed.
    ~Radicale()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Valid once start() has chosen the port; before that the port in the URL is 0. The path ends
    // in a slash because it names a collection.
    QString collectionUrl(const QString &name = QStringLiteral("home")) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2/%3/").arg(m_port).arg(user, name);
    }

private:
    // Declared before the process, so it is destroyed after it: the folder is removed once the
    // server no longer uses it.
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

// The longest gap between ticks of a short timer on the current thread's event loop.
class BlockMeter
{
public:
    // Measuring starts with construction, so the object should be created right before the work it
    // is to watch. The tick handler holds a pointer to this object and ends with the timer member.
    BlockMeter()
    {
        // Qt's default coarse timers may shift a timeout by some percent to group wake-ups; a
        // precise one keeps to the millisecond.
        m_timer.setTimerType(Qt::PreciseTimer);
        // An idle loop already gives gaps of about 2 ms, so that is the floor of the result. If a
        // handler runs for 40 ms, the next tick comes late and records at least 40.
        m_timer.setInterval(2);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // restart() returns the milliseconds since the previous tick and begins the next gap
            // in the same call.
            m_longest = std::max(m_longest, m_clock.restart());
        });
        // The clock must run before the first tick, because restart() on a clock that was never
        // started has no defined result.
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// The server, the database and the sync client that the benchmarks share. Members are destroyed in
// reverse order, so the client goes before the stores it points to, these before the database, and
// the database before its folder.
struct Fixture
{
    QTemporaryDir folder;
    Radicale radicale;
    std::unique_ptr<Database> database;
    std::unique_ptr<EventRepository> events;
    std::unique_ptr<TaskRepository> tasks;
    std::unique_ptr<CalendarRepository> calendars;
    std::unique_ptr<AccountRepository> accounts;
    std::unique_ptr<CalDavSyncClient> client;

    Fixture()
    {
        // Comes first because the calendar URLs stored below contain the port that start() picks.
        // A failure in this constructor ends the program, as no benchmark could run without the
        // setup.
        if (!radicale.start())
            qFatal("radicale did not start (scripts/setup.sh installs it)");
        database = std::make_unique<Database>();
        if (!database->open(folder.filePath(QStringLiteral("bench.db"))) || !database->migrate())
            qFatal("cannot open the benchmark database");
        events = std::make_unique<EventRepository>(database.get());
        tasks = std::make_unique<TaskRepository>(database.get());
        calendars = std::make_unique<CalendarRepository>(database.get());
        accounts = std::make_unique<AccountRepository>(database.get());
        QSqlQuery query(database->connection());
        // Both calendar rows below refer to this account through the id 'acc'.
        query.prepare(QStringLiteral("INSERT INTO accounts (id, name, type) VALUES ('acc', 'Server', 'caldav')"));
        query.exec();
        Calendar calendar;
        calendar.id = calendarId;
        calendar.accountId = QStringLiteral("acc");
        calendar.url = radicale.collectionUrl();
        calendar.name = QStringLiteral("Home");
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!calendars->insert(calendar))
            qFatal("cannot store the calendar");
        // The same object is stored a second time under another id; the account and the timestamps
        // carry over from the first calendar.
        calendar.id = seriesCalendarId;
        calendar.url = radicale.collectionUrl(QStringLiteral("series"));
        calendar.name = QStringLiteral("Series");
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\"]");
        if (!calendars->insert(calendar))
            qFatal("cannot store the series calendar");
        // The client receives plain pointers, and ownership stays with the members above.
        client = std::make_unique<CalDavSyncClient>(
            CalDavSyncStores{database.get(), events.get(), tasks.get(), calendars.get(), accounts.get()});
        // Radicale reads a whole listing before it sends a byte of it.
        client->setTransferTimeout(30 * 60 * 1000);
    }

    // Removes the rows of both calendars but resets the sync state of the home calendar alone.
    // BM_LargeSeriesFirstSync resets the series calendar itself before it syncs.
    void emptyDatabase()
    {
        QSqlQuery query(database->connection());
        // Reminders refer to events by event_id, so the events are deleted last.
        for (const QString &table : {QStringLiteral("reminders"), QStringLiteral("attendees"), QStringLiteral("events")})
            query.exec(QStringLiteral("DELETE FROM ") + table);
        calendars->updateSyncState(calendarId, QString(), QString(), QString());
    }

    // The database file's size once its journal is written back, in bytes.
    qint64 fileSize()
    {
        // In WAL mode new pages first go to a separate file next to the database. The checkpoint
        // copies them into bench.db and cuts that file to zero; without it the size read below
        // would miss them.
        QSqlQuery query(database->connection());
        query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return QFileInfo(folder.filePath(QStringLiteral("bench.db"))).size();
    }

    // One sync of the calendar; the event count it reported.
    int sync(const QString &id = calendarId)
    {
        // Turns the asynchronous client into a blocking call: it starts the sync and runs a local
        // event loop until one of the two signals arrives.
        QEventLoop loop;
        // Minus one marks a sync that never completed, since 0 is a valid event count.
        int count = -1;
        // The loop is also the context object of both connections. They vanish with it on return,
        // so a later sync on the same client cannot call a lambda whose captured locals are gone.
        QObject::connect(client.get(), &CalDavSyncClient::calendarSyncCompleted, &loop,
                         [&](const QString &, int eventCount) {
                             count = eventCount;
                             loop.quit();
                         });
        QObject::connect(client.get(), &CalDavSyncClient::calendarSyncFailed, &loop,
                         [&](const QString &, const QString &reason) {
                             qWarning() << reason;
                             loop.quit();
                         });
        // The calendar row must exist, because the result of getById is dereferenced unchecked.
        // The signals have to come from inside exec(): a quit() before the loop runs has no
        // effect, and exec() would then wait on.
        client->syncCalendar(*calendars->getById(id), QString(), user, password, QString());
        loop.exec();
        if (count < 0)
            qFatal("sync failed");
        return count;
    }
};

// Created in main() once the application object exists and released there before that object goes.
std::unique_ptr<Fixture> theFixture;

// Each round starts from no stored events. The event count comes from the last round, the longest
// block from the worst of all rounds.
void BM_FirstSync(benchmark::State &state)
{
    Fixture &f = *theFixture;
    qint64 longestBlock = 0;
    int count = 0;
    for (auto _ : state) {
        // Deleting the rows of the previous round is setup, so the clock stands still meanwhile.
        state.PauseTiming();
        f.emptyDatabase();
        state.ResumeTiming();
        // A new meter for each round keeps the deletion above from counting as a gap.
        BlockMeter meter;
        count = f.sync();
        longestBlock = std::max(longestBlock, meter.longestMs());
    }
    state.counters["events"] = count;
    state.counters["longest_block_ms"] = double(longestBlock);
}

void BM_UnchangedSync(benchmark::State &state)
{
    Fixture &f = *theFixture;
    // Empties and fills the database before the timed loop, so the result does not depend on which
    // benchmarks ran earlier or were filtered out.
    f.emptyDatabase();
    f.sync();
    for (auto _ : state)
        f.sync();
}

// The series with 2,000 changed instances: database growth and stored text against its size.
void BM_LargeSeriesFirstSync(benchmark::State &state)
{
    Fixture &f = *theFixture;
    // Both values are overwritten in each round, so the counters report the last one.
    double grownKb = 0;
    double storedKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QSqlQuery query(f.database->connection());
        // The subquery finds the reminders through the event rows, so they must be deleted while
        // those rows still exist.
        query.exec(QStringLiteral("DELETE FROM reminders WHERE event_id IN (SELECT id FROM events WHERE calendar_id = 'series')"));
        query.exec(QStringLiteral("DELETE FROM events WHERE calendar_id = 'series'"));
        f.calendars->updateSyncState(seriesCalendarId, QString(), QString(), QString());
        // Deleted rows leave free pages inside the file. Without VACUUM the next sync would refill
        // them, and the file would hardly seem to grow.
        query.exec(QStringLiteral("VACUUM"));
        const qint64 before = f.fileSize();
        state.ResumeTiming();
        f.sync(seriesCalendarId);
        state.PauseTiming();
        grownKb = double(f.fileSize() - before) / 1024;
        query.exec(QStringLiteral("SELECT SUM(LENGTH(CAST(raw_icalendar AS BLOB))) FROM events WHERE calendar_id = 'series'"));
        storedKb = query.next() ? query.value(0).toDouble() / 1024 : 0;
        // The clock has to run again here, because the next round begins with PauseTiming().
        state.ResumeTiming();
    }
    // seriesText() gives the same bytes each time, so its length equals that of the file written
    // to the server's folder. If the database grew by 500 KB for a resource of 250 KB, the ratio
    // would be 2.
    const double resourceKb = double(seriesText().size()) / 1024;
    state.counters["resource_kb"] = resourceKb;
    state.counters["db_growth_kb"] = grownKb;
    state.counters["stored_text_kb"] = storedKb;
    state.counters["db_growth_per_resource"] = grownKb / resourceKb;
}

// vdirsyncer between the collection and a local folder.
class Vdirsyncer
{
public:
    static bool isAvailable() { return !QStandardPaths::findExecutable(QStringLiteral("vdirsyncer")).isEmpty(); }

    // Only writes the configuration; reset() has to run before the first sync(). Each object has
    // its own folder, so no status is shared between benchmarks.
    explicit Vdirsyncer(const QString &collectionUrl)
    {
        // The four values are filled in by one arg() call, which puts the folder into both places
        // marked %1. With collections set to null the pair syncs the two storages themselves, so
        // the URL must be that of the calendar collection.
        const QString config = QStringLiteral("[general]\nstatus_path = \"%1/status/\"\n\n"
                                              "[pair bench]\na = \"bench_local\"\nb = \"bench_remote\"\n"
                                              "collections = null\nconflict_resolution = \"b wins\"\n\n"
                                              "[storage bench_local]\ntype = \"filesystem\"\npath = \"%1/local/\"\n"
                                              "fileext = \".ics\"\n\n"
                                              "[storage bench_remote]\ntype = \"caldav\"\nurl = \"%2\"\n"
                                              "username = \"%3\"\npassword = \"%4\"\n")
                                   .arg(m_dir.path(), collectionUrl, user, password);
        writeFile(m_dir.filePath(QStringLiteral("config")), config.toUtf8());
    }

    // Forgets everything synced: an empty local folder and no status, then discovery.
    bool reset()
    {
        // The files and the status have to go together. With the status kept, vdirsyncer would
        // take the missing files for local deletions.
        QDir(m_dir.filePath(QStringLiteral("local"))).removeRecursively();
        QDir(m_dir.filePath(QStringLiteral("status"))).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("local")));
        return run({QStringLiteral("discover"), QStringLiteral("bench")});
    }

    bool sync() { return run({QStringLiteral("sync"), QStringLiteral("bench")}); }

private:
    // Runs one command to its end and returns true for exit code 0. Otherwise it logs the last
    // 2,000 bytes of the output, which include the error stream because the channels are merged.
    bool run(const QStringList &command)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("vdirsyncer"), QStringList{QStringLiteral("-c"), m_dir.filePath(QStringLiteral("config"))} + command);
        // Answers yes to up to two questions. Closing the channel then gives end of input, so a
        // further question cannot wait for an answer.
        process.write("y\ny\n");
        process.closeWriteChannel();
        // The wait returns false after ten minutes or if the program could not be started; the
        // exit code is looked at only once the process has finished.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            qWarning().noquote() << "vdirsyncer" << command.join(u' ') << "failed:" << process.readAll().right(2000);
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
};

void BM_VdirsyncerFirstSync(benchmark::State &state)
{
    if (!Vdirsyncer::isAvailable()) {
        state.SkipWithError("vdirsyncer is not installed (scripts/setup.sh installs it)");
        return;
    }
    Vdirsyncer vdirsyncer(theFixture->radicale.collectionUrl());
    for (auto _ : state) {
        state.PauseTiming();
        // Clears the local copy and runs discovery while the clock is stopped, so the timed part
        // is a full download.
        if (!vdirsyncer.reset()) {
            state.SkipWithError("vdirsyncer discovery failed");
            // SkipWithError marks the run as failed but does not leave the loop, hence the break.
            break;
        }
        state.ResumeTiming();
        if (!vdirsyncer.sync()) {
            state.SkipWithError("vdirsyncer sync failed");
            break;
        }
    }
}

void BM_VdirsyncerUnchangedSync(benchmark::State &state)
{
    if (!Vdirsyncer::isAvailable()) {
        state.SkipWithError("vdirsyncer is not installed (scripts/setup.sh installs it)");
        return;
    }
    Vdirsyncer vdirsyncer(theFixture->radicale.collectionUrl());
    // The first full sync happens before the timed loop, which leaves the repeated syncs with
    // nothing to transfer.
    if (!vdirsyncer.reset() || !vdirsyncer.sync()) {
        state.SkipWithError("vdirsyncer first sync failed");
        return;
    }
    for (auto _ : state) {
        if (!vdirsyncer.sync()) {
            state.SkipWithError("vdirsyncer sync failed");
            break;
        }
    }
}

} // namespace

// Wall-clock time is used because much of the work happens in other processes, whose CPU time is
// not counted here. The fixed number of rounds bounds the run time of these slow benchmarks.
BENCHMARK(BM_FirstSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UnchangedSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LargeSeriesFirstSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_VdirsyncerFirstSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_VdirsyncerUnchangedSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    // Timers, sockets and event loops need the application object, so it is created before the
    // fixture.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    theFixture = std::make_unique<Fixture>();
    // Radicale reads and caches every item on its first listing; neither side pays for that.
    theFixture->sync();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Released by hand because a global would otherwise be destroyed after main() returns, when
    // the application object is already gone.
    theFixture.reset();
    return 0;
}
