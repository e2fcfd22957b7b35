/*
 * Tests how the calendar starts, at two levels. Some tests call the start-up functions inside the
 * test process on an AppState or a SingleInstance; the others run the built program as child
 * processes and judge it by exit code, error output, database rows and the sockets in its runtime
 * folder. Child starts find one another only by sharing a temporary root, so a test gives both the
 * running instance and later starts an environment built from the same root. Those tests wait for
 * a socket or a stored row before going on, because a started process is not yet a listening one.
 */
#include "app/appstate.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/statefixture.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/preferencesrepository.h"
#include "support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include <signal.h>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A private session bus whose Secret Service, a real gnome-keyring-daemon, is stopped once it
// owns its name: every call to it waits and is never answered while the object lives.
class StalledKeyring
{
public:
    // Also runs after a start() that gave up half way, so both processes are checked before they
    // are touched. The keyring ends before the bus it is connected to, and each wait is limited to
    // 5 s.
    ~StalledKeyring()
    {
        if (m_keyring.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_keyring.processId()), SIGCONT);
            m_keyring.kill();
            m_keyring.waitForFinished(5000);
        }
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(5000);
        }
    }

    // Empty once the keyring is stalled; otherwise why it could not be set up.
    QString start(const QString &home)
    {
        // All three tools are looked up before anything is launched, so a machine that lacks one
        // gets its answer with no process left to clean up.
        for (const char *tool : {"dbus-daemon", "gnome-keyring-daemon", "dbus-send"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        }
        // --nofork keeps the bus a direct child that QProcess can track and end. --print-address=1
        // writes the address to file descriptor 1, standard output, where readLine() picks it up.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        // Being started is not enough: the address can be read only once the bus has written it,
        // so the wait for output must come before readLine().
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(10000))
            return QStringLiteral("dbus-daemon did not start");
        // The line ends in a newline, which would otherwise become part of the address handed to
        // clients.
        address = QString::fromUtf8(m_bus.readLine()).trimmed();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address);
        // HOME and XDG_DATA_HOME point into the caller's folder, so the daemon makes its keyring
        // files there and leaves the keyring of the person running the tests alone.
        env.insert("HOME", home);
        env.insert("XDG_DATA_HOME", home + "/xdg-data");
        env.remove("DISPLAY");
        m_keyring.setProcessEnvironment(env);
        // --foreground keeps the daemon as the direct child, so processId() is the process that
        // SIGSTOP must reach. --unlock makes it read the keyring password from standard input.
        m_keyring.start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        if (!m_keyring.waitForStarted(5000))
            return QStringLiteral("gnome-keyring-daemon did not start");
        m_keyring.write("test-password");
        // Closing the channel gives the daemon the end of input that finishes the password; with
        // the pipe left open it would go on reading.
        m_keyring.closeWriteChannel();
        // Puts the question to the bus itself, not to the keyring, so it gets an answer whether or
        // not the service is up. A dbus-send that fails or takes over 5 s counts as "not yet", and
        // the caller asks again.
        const auto ownsName = [&env] {
            QProcess ask;
            ask.setProcessEnvironment(env);
            ask.start("dbus-send", {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
            return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
        };
        // The name must be owned before the daemon is halted. A call to a name without an owner
        // could fail at once, while a call to a halted owner is delivered and stays unanswered,
        // which is the case wanted here.
        if (!QTest::qWaitFor(ownsName, 15000))
            return QStringLiteral("gnome-keyring-daemon did not come up on the session bus");
        // SIGSTOP halts the process but leaves its bus connection open, so the bus still counts it
        // as the owner of the name and keeps routing calls to it.
        if (::kill(pid_t(m_keyring.processId()), SIGSTOP) != 0)
            return QStringLiteral("the keyring could not be stopped");
        return {};
    }

    // QProcess reports a child halted by SIGSTOP as Running, so true means that the daemon has not
    // exited. Had it exited, the bus would have dropped its name and callers would no longer be
    // kept waiting.
    bool isStopped() const { return m_keyring.state() == QProcess::Running; }

    // Empty until start() has read it from the bus. A client joins this bus by getting it as
    // DBUS_SESSION_BUS_ADDRESS.
    QString address;

private:
    QProcess m_bus;
    QProcess m_keyring;
};

} // namespace

// The slots share one process and so one environment: what qputenv sets in one test is still set
// in the next, and is copied into child processes too. programEnvironment() therefore overwrites
// the data folder instead of relying on what it inherits.
class StartUpTest : public QObject
{
    Q_OBJECT

private:
    // Looks beside the folder of the test binary: a test in /b/tests tries
    // /b/tests/../src/velmora-calendar, then /b/tests/../velmora-calendar. An empty result means
    // neither exists, and the tests that need the program skip themselves.
    QString programPath() const
    {
        const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        for (const QString &path : {build + "/src/velmora-calendar", build + "/velmora-calendar"}) {
            if (QFile::exists(path))
                return path;
        }
        return {};
    }

    // Makes `folders` under `root` and the runtime folder, which only its owner may enter, as a
    // session's is.
    static void makeProgramFolders(const QTemporaryDir &root, std::initializer_list<const char *> folders)
    {
        // mkpath creates missing parents and accepts a folder that is already there. Tests that
        // leave "data" out of the list start the program without that folder.
        for (const char *folder : folders)
            QDir(root.path()).mkpath(folder);
        QDir(root.path()).mkpath("runtime");
        // The mode is set explicitly because the one mkpath gives depends on the umask of whoever
        // runs the tests.
        QFile::setPermissions(root.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Every folder set here lies under `root`. Two starts with the same root therefore share data,
    // settings and runtime folder and can meet, while starts with different roots stay apart.
    QProcessEnvironment programEnvironment(const QTemporaryDir &root) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CALENDAR_DATA_DIR", root.path() + "/data");
        env.insert("HOME", root.path());
        env.insert("XDG_CONFIG_HOME", root.path() + "/config");
        env.insert("XDG_DATA_HOME", root.path() + "/xdg-data");
        env.insert("XDG_RUNTIME_DIR", root.path() + "/runtime");
        // Qt's offscreen platform lets the program create windows on a machine with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A loopback address keeps update checks made through this setting on the local machine.
        env.insert("UPDATE_FEED_URL", "http://127.0.0.1:9/calendar/stable/");
        // With AddressSanitizer a leak report at exit changes the exit code, and exit codes are
        // what these tests compare.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }

private slots:
    // The box says why the database cannot be used, not only that it cannot.
    void databaseFailureIsReported_data()
    {
        // `setup` picks the branch that breaks the database, and "no-folder" is the one that falls
        // through to the final else. `expected` is only a fragment, since the message also holds a
        // path that differs on each run.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not a database") << "garbage" << "is not a calendar database";
        QTest::newRow("newer version") << "newer" << "written by a newer version";
        QTest::newRow("folder missing") << "no-folder" << "does not exist and could not be created";
    }

    void databaseFailureIsReported()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QString folder = root.path() + "/data";
        QDir().mkpath(folder);
        if (setup == "garbage") {
            QFile garbage(folder + "/calendar.db");
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' lack the header that a SQLite file begins with. The file is closed
            // at the end of this branch, so the bytes are on disk before the state under test
            // opens it.
            garbage.write(QByteArray(4096, 'x'));
        } else if (setup == "newer") {
            qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder));
            {
                // A real database is made first, then given version 99 on top of the versions
                // recorded by initialize(). The inner scope destroys this state before a second
                // one opens the same file.
                AppState state;
                QVERIFY(state.initialize());
                QSqlQuery query(state.database->connection());
                QVERIFY(query.exec("INSERT INTO schema_version (version, name) VALUES (99, 'future')"));
            }
        } else {
            // A file where a parent folder should be: the data folder cannot be made.
            QFile blocker(root.path() + "/blocker");
            // Opening for writing creates the file. With "blocker" a regular file, no folder can
            // be made at "blocker/data", whatever the user's rights, so the case also holds when
            // run as root.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            folder = root.path() + "/blocker/data";
        }
        // Set again for all cases, because the folder has changed in the last one and the
        // "garbage" case has not set it yet.
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder));

        QString title;
        QString text;
        // The message box blocks initializeStateOrReport() until it is closed, so the closing has
        // to be queued beforehand. The timer fires inside the box's own event loop, copies the
        // texts while the box exists, and accepts it so that the call below can return.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            box->accept();
        });
        AppState state;
        QVERIFY(!initializeStateOrReport(&state));
        QCOMPARE(title, QString("Database Error"));
        QVERIFY2(text.contains(expected), qPrintable(text));
        // The text has to name the folder as well as the reason, so that the user can tell which
        // calendar is meant.
        QVERIFY2(text.contains(folder), qPrintable(text));
    }

    // The development instance starts with the sample data, once per data folder.
    void devInstanceLoadsSampleDataOnFirstStart()
    {
        // Set before the fixture opens its state, so that the state is set up as a development
        // instance from the beginning.
        qputenv("CALENDAR_INSTANCE", "dev");
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        loadSampleDataOnFirstDevStart(state);
        QSqlQuery query(state->database->connection());
        QVERIFY(query.exec("SELECT count(*) FROM events WHERE id LIKE 'sample-event-%'") && query.next());
        QVERIFY(query.value(0).toInt() > 0);
        QVERIFY(query.exec("DELETE FROM events WHERE id LIKE 'sample-event-%'"));
        // Releases the statement before the loader works on the same connection; the query object
        // is used again afterwards.
        query.finish();
        loadSampleDataOnFirstDevStart(state); // a later start keeps what the user did to them
        QVERIFY(query.exec("SELECT count(*) FROM events WHERE id LIKE 'sample-event-%'") && query.next());
        // Zero rows after the second call show that the loader does not go by whether sample
        // events are present: they are all gone here and still do not come back.
        QCOMPARE(query.value(0).toInt(), 0);
        // Must go before the second half, which checks a normal instance. Left set, it would also
        // reach the programs that later tests start, since their environment is copied from this
        // process.
        qunsetenv("CALENDAR_INSTANCE");

        StateFixture plain;
        AppState *other = plain.open();
        loadSampleDataOnFirstDevStart(other);
        QSqlQuery none(other->database->connection());
        QVERIFY(none.exec("SELECT count(*) FROM events WHERE id LIKE 'sample-event-%'") && none.next());
        QCOMPARE(none.value(0).toInt(), 0);
    }

    // The development instance keeps its sample data in a folder of its own: a user who starts it
    // between two normal starts finds no sample row in the calendar.
    void devInstanceNeverWritesTheUsersCalendar()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"config", "xdg-data"});
        const QString userFile = root.path() + "/xdg-data/Velmora/Calendar/calendar.db";
        const QString devFile = root.path() + "/xdg-data/Velmora/Calendar-dev/calendar.db";
        // Returns -1 when the file cannot be opened or the tables are not there yet, so a result
        // of 0 means a finished schema without samples, not a missing database. Events and the
        // sample account are added up: 5 events and 1 account would give 6.
        const auto sampleRows = [](const QString &file) {
            int rows = -1;
            {
                // The inner block ends the life of the query and the connection handle before
                // removeDatabase(), which otherwise warns that the connection is still in use. The
                // name "side" can then be registered again on the next poll.
                QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "side");
                side.setDatabaseName(file);
                QSqlQuery query(side);
                if (side.open() && query.exec("SELECT (SELECT count(*) FROM events WHERE id LIKE 'sample-%')"
                                              " + (SELECT count(*) FROM accounts WHERE id = 'sample-account')")
                    && query.next())
                    rows = query.value(0).toInt();
            }
            QSqlDatabase::removeDatabase("side");
            return rows;
        };
        // Runs the program until `ready` holds, ends it and asks `ready` once more, so the result
        // must also be on disk after the exit. False covers a failed launch, a condition not met
        // within 60 s and a program that does not end within 20 s.
        const auto start = [&](bool dev, const std::function<bool()> &ready) {
            QProcessEnvironment env = programEnvironment(root);
            // The explicit data folder would put both kinds of instance in the same place. Without
            // it the program chooses its folder under XDG_DATA_HOME, and that choice is what is
            // tested.
            env.remove("CALENDAR_DATA_DIR");
            if (dev)
                env.insert("CALENDAR_INSTANCE", "dev");
            QProcess program;
            program.setProcessEnvironment(env);
            program.start(programPath(), {"--background"});
            if (!program.waitForStarted(10000))
                return false;
            const bool wasReady = QTest::qWaitFor(ready, 60000);
            program.terminate();
            return program.waitForFinished(20000) && wasReady && ready();
        };
        // The order is the point: a normal start creates the user's calendar, a development start
        // fills its own, and after another normal start the user's file must still count 0.
        QVERIFY(start(false, [&] { return sampleRows(userFile) == 0; }));
        QVERIFY(start(true, [&] { return sampleRows(devFile) > 0; }));
        QVERIFY(start(false, [&] { return QFile::exists(userFile); }));
        QCOMPARE(sampleRows(userFile), 0);
    }

    void startsHiddenWhenAsked()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        QVERIFY(shouldShowMainWindow(state, {"velmora-calendar"}));
        QVERIFY(!shouldShowMainWindow(state, {"velmora-calendar", "--background"}));
        // Options are case-sensitive: "--Background" is not "--background", so the window is still
        // shown.
        QVERIFY(shouldShowMainWindow(state, {"velmora-calendar", "--Background"}));
        // The stored preference hides the window by itself, with no option on the command line.
        state->preferences->setBool("ui/startMinimized", true);
        QVERIFY(!shouldShowMainWindow(state, {"velmora-calendar"}));
    }

    void mergesDuplicateAccountsOnce()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        // The default passed here is false, so this check holds for a missing flag as well as one
        // stored as false. After the call the flag must really be stored as true.
        QVERIFY(!state->preferences->getBool("sync/accountsDedupedV3", false));
        mergeDuplicateAccountsOnce(state);
        QVERIFY(state->preferences->getBool("sync/accountsDedupedV3", false));
    }

    void firstCommandRunsOnceTheLoopRuns()
    {
        SingleInstance channel;
        QSignalSpy today(&channel, &SingleInstance::showTodayRequested);
        QSignalSpy focus(&channel, &SingleInstance::focusRequested);
        scheduleFirstCommand(&channel, SingleInstance::buildCommand({"velmora-calendar", "--show-today"}));
        // Checked before control returns to the event loop: scheduling must not emit the signal
        // directly. QTRY_COMPARE then runs the loop until the signal arrives.
        QCOMPARE(today.size(), 0);
        QTRY_COMPARE(today.size(), 1);

        // A plain focus request of the first instance is dropped.
        scheduleFirstCommand(&channel, SingleInstance::buildCommand({"velmora-calendar"}));
        // A signal that should not come cannot be waited for, so the loop is given 20 ms in which
        // a queued request would be delivered.
        QTest::qWait(20);
        QCOMPARE(focus.size(), 0);
    }

    void secondStartHandsOverAndExits()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"data", "config", "xdg-data"});

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root));
        first.start(programPath(), {"--background"});
        QVERIFY(first.waitForStarted(10000));
        // The first instance listens once its socket appears in the runtime folder.
        const auto listening = [&root] {
            // QDir::System is needed to list sockets, which are neither regular files nor folders.
            // Subdirectories are searched too, so the check does not depend on where below the
            // runtime folder the socket is made.
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::Files | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            return it.hasNext();
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        second.setProcessEnvironment(programEnvironment(root));
        second.start(programPath(), {"--show-today"});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The hand-over ends only the second process; the first has to survive it and is ended by
        // the test.
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // In a terminal without a display the options, their errors and the hand-over to a running
    // calendar still work; a first start says how to get a display and exits with its own code.
    void startsWithoutADisplay()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"data", "config", "xdg-data"});
        // Returns the exit code, -1 when the program does not finish in 60 s, or -2 when it
        // crashed. Real exit codes are not negative, so neither can be taken for one. After -1 the
        // two output arrays keep their earlier content.
        const auto runHeadless = [&](const QStringList &arguments, QByteArray *output, QByteArray *errors,
                                     const QList<QPair<QString, QString>> &settings = {}) {
            QProcessEnvironment env = programEnvironment(root);
            // QT_QPA_PLATFORM has to go as well, because the offscreen platform would let the
            // program start without a display. `settings` are applied after the removal, so a
            // caller can put one of these back.
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(name);
            for (const auto &[name, value] : settings)
                env.insert(name, value);
            QProcess later;
            later.setProcessEnvironment(env);
            later.start(programPath(), arguments);
            if (!later.waitForFinished(60000))
                return -1;
            *output = later.readAllStandardOutput();
            *errors = later.readAllStandardError();
            return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
        };
        QByteArray output;
        QByteArray errors;
        // These runs come before an instance exists. The same "--show-today" that gives 3 here
        // gives 0 further down, once there is a running calendar to hand it to.
        QCOMPARE(runHeadless({"--help"}, &output, &errors), 0);
        QVERIFY2(output.contains("Usage: velmora-calendar") && output.contains("--quick-add"), output.constData());
        QCOMPARE(runHeadless({"--frobnicate"}, &output, &errors), 2);
        QVERIFY2(errors.contains("--frobnicate"), errors.constData());
        QCOMPARE(runHeadless({"--show-today"}, &output, &errors), 3);
        QVERIFY2(errors.contains("DISPLAY"), errors.constData());
        QCOMPARE(runHeadless({}, &output, &errors), 3);
        // A stale DISPLAY from an old session names a display no X server holds: the same answer,
        // naming that display, instead of Qt's abort.
        int unused = 97;
        // An X server keeps its socket as /tmp/.X11-unix/X<number>. If X97 and X98 exist the loop
        // ends at 99, and the stale display becomes ":99".
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
            ++unused;
        const QString staleDisplay = QStringLiteral(":%1").arg(unused);
        QCOMPARE(runHeadless({"--show-today"}, &output, &errors, {{"DISPLAY", staleDisplay}}), 3);
        QVERIFY2(errors.contains(staleDisplay.toUtf8()) && errors.contains("Xvfb"), errors.constData());

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root));
        first.start(programPath(), {"--background"});
        QVERIFY(first.waitForStarted(10000));
        const auto listening = [&root] {
            // Only names that do not end in ".lock" count, as a lock file can be present before
            // the instance listens.
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (!it.next().endsWith(".lock"))
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);
        // The later process still has no display of its own; it succeeds because the running
        // instance carries out the command.
        QCOMPARE(runHeadless({"--show-today"}, &output, &errors), 0);
        QCOMPARE(runHeadless({"--ics", root.path() + "/missing.ics"}, &output, &errors), 1);
        QVERIFY2(errors.contains("missing.ics"), errors.constData());
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    // Starts at once on one fresh data folder: exactly one becomes the instance, the others hand
    // over and exit 0, and none reports a database error.
    void simultaneousStartsGiveOneInstance()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        for (int round = 0; round < 3; ++round) {
            QTemporaryDir root;
            // "data" is left out on purpose: the eight starts also compete to create the folder
            // and the database in it.
            makeProgramFolders(root, {"config", "xdg-data"});
            // QProcess can be neither copied nor moved, so the vector holds pointers. It is
            // declared after `root` and thus destroyed first, which ends leftover processes before
            // their folder is deleted.
            std::vector<std::unique_ptr<QProcess>> starts;
            // Eight sanitizer builds starting at once on a loaded machine take longer than a
            // user's start to listen.
            QProcessEnvironment env = programEnvironment(root);
            // Lets a start wait up to 60 s for the winner to answer. The 90 s limit below is
            // longer, so a slow hand-over can finish before the test gives up.
            env.insert("CALENDAR_HANDOVER_TIMEOUT_MS", "60000");
            for (int i = 0; i < 8; ++i) {
                starts.push_back(std::make_unique<QProcess>());
                starts.back()->setProcessEnvironment(env);
                starts.back()->start(programPath(), {"--background"});
            }
            // Counts everything except NotRunning, so a process that is still being launched is
            // included.
            const auto running = [&starts] {
                return int(std::count_if(starts.begin(), starts.end(),
                                         [](const auto &p) { return p->state() != QProcess::NotRunning; }));
            };
            // Waiting for "at most one" and then comparing with exactly one, half a second later,
            // also catches the case where the last process exits too: a count of 0 passes the wait
            // but fails the comparison.
            QTRY_VERIFY_WITH_TIMEOUT(running() <= 1, 90000);
            QTest::qWait(500);
            QCOMPARE(running(), 1);
            for (const auto &start : starts) {
                // The processes that have exited are the ones that handed over, and they must have
                // ended normally with 0. The remaining one is the instance and is asked to quit.
                if (start->state() == QProcess::NotRunning) {
                    QCOMPARE(start->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(start->exitCode(), 0);
                } else {
                    start->terminate();
                    QVERIFY(start->waitForFinished(20000));
                }
            }
        }
    }

    // A later start exits 0 only once the instance has stored its quick add; a refused text and an
    // instance that does not answer make it exit 1.
    // A keyring that does not answer is a missing one: the window comes up and takes commands
    // while the keyring is still silent, and the CalDAV account, whose password cannot be read,
    // is marked "Password missing" as it is without any keyring.
    void keyringThatDoesNotAnswerIsAMissingOne_data()
    {
        // Both rows go through the same checks, so the silent keyring is held to the behaviour of
        // the missing one.
        QTest::addColumn<bool>("stalled");
        QTest::newRow("no keyring") << false;
        QTest::newRow("keyring not answering") << true;
    }

    void keyringThatDoesNotAnswerIsAMissingOne()
    {
        QFETCH(bool, stalled);
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"data", "config", "xdg-data"});
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(root.path() + "/data"));
        {
            // Prepares the database from inside the test process. The scope closes this state
            // before the program opens the same folder.
            AppState state;
            QVERIFY(state.initialize());
            Account account;
            // The account is stored without a password being saved anywhere, and the calendar
            // below has sync switched on, so the account has something to sync and the program
            // needs the password.
            account.id = "nas";
            account.name = "NAS";
            account.type = AccountKind::CalDav;
            account.serverUrl = "https://127.0.0.1:9/";
            account.username = "me";
            account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
            QVERIFY(state.accounts->insert(account));
            Calendar calendar;
            calendar.id = "nas-home";
            calendar.accountId = "nas";
            calendar.url = "https://127.0.0.1:9/home/";
            calendar.name = "Home";
            calendar.syncEnabled = true;
            calendar.createdAt = calendar.updatedAt = account.createdAt;
            QVERIFY(state.calendars->insert(calendar));
        }

        QProcessEnvironment env = programEnvironment(root);
        env.remove("DISPLAY");
        // Without this the program could reach the session bus, and so the real keyring, of
        // whoever runs the tests. A D-Bus client may also look for a bus in the runtime folder or
        // launch one through the display, but that folder is private here and DISPLAY is removed.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        // Declared before the program's processes and after `root`, so on an early return the
        // processes go first, then the keyring, and the folder last.
        StalledKeyring keyring;
        if (stalled) {
            const QString why = keyring.start(root.path());
            // A machine without the tools skips only this row; the "no keyring" row does not need
            // them.
            if (!why.isEmpty())
                QSKIP(qPrintable("no keyring to stall: " + why));
            env.insert("DBUS_SESSION_BUS_ADDRESS", keyring.address);
        }

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(programPath());
        QVERIFY(first.waitForStarted(10000));
        const auto listening = [&root] {
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                if (!it.next().endsWith(".lock"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);

        // The window answers a later start once its start is done and the event loop runs; the
        // later start waits 20 s for that, less than the keyring's first unanswered call holds.
        QProcess later;
        later.setProcessEnvironment(env);
        later.start(programPath(), {"--show-today"});
        QVERIFY(later.waitForFinished(60000));
        QVERIFY2(later.exitCode() == 0, later.readAllStandardError().constData());
        // Shows that the answer above came while the keyring was still there and silent, not
        // because it had exited and released the waiting call.
        if (stalled)
            QVERIFY(keyring.isStopped());

        // Reads the account through a connection of its own while the program runs. A failed open
        // or query gives an empty text, which the polling below treats as "not yet".
        const auto accountText = [&root] {
            QString text;
            {
                QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "side");
                side.setDatabaseName(root.path() + "/data/calendar.db");
                QSqlQuery query(side);
                if (side.open() && query.exec("SELECT last_sync_error FROM accounts WHERE id = 'nas'") && query.next())
                    text = query.value(0).toString();
            }
            QSqlDatabase::removeDatabase("side");
            return text;
        };
        QTRY_COMPARE_WITH_TIMEOUT(accountText(), QString("Password missing"), 30000);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    void handOverIsAcknowledgedAfterItIsDone()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"data", "config", "xdg-data"});

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root));
        first.start(programPath(), {"--background"});
        QVERIFY(first.waitForStarted(10000));
        // The first instance listens once its socket appears beside its lock file.
        const auto listening = [&root] {
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                // The expected name ends in the last part of the root path: for /tmp/t-AbC it must
                // start with "velmora-calendar-t-AbC". Sockets made by others in the runtime
                // folder therefore do not count.
                const QString name = QFileInfo(it.next()).fileName();
                if (name.startsWith("velmora-calendar-" + QFileInfo(root.path()).fileName()) && !name.endsWith(".lock"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);

        // Gives the exit code of a later start, with -1 for one that does not finish within 60 s
        // and -2 for a crash, so both differ from the 0 and 1 compared below.
        const auto handOver = [&](const QStringList &arguments, QByteArray *errors) {
            QProcess later;
            later.setProcessEnvironment(programEnvironment(root));
            later.start(programPath(), arguments);
            if (!later.waitForFinished(60000))
                return -1;
            *errors = later.readAllStandardError();
            return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
        };
        QByteArray errors;
        QCOMPARE(handOver({"--quick-add", "Lunch with Ana tomorrow 1pm"}, &errors), 0);
        {
            QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "side");
            side.setDatabaseName(root.path() + "/data/calendar.db");
            QVERIFY(side.open());
            QSqlQuery query(side);
            // Queried once, without retrying: the event must already be stored when the later
            // start has exited with 0. The title shows that "tomorrow 1pm" was read as the time
            // and taken out of the text.
            QVERIFY(query.exec("SELECT count(*) FROM events WHERE title = 'Lunch with Ana'") && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
        }
        QSqlDatabase::removeDatabase("side");

        // 25 is not an hour of the day, so the running instance refuses the text, and its reason
        // has to reach the error output of the later process.
        QCOMPARE(handOver({"--quick-add", "Dentist at 25"}, &errors), 1);
        QVERIFY2(errors.contains("does not exist"), errors.constData());

        // A frozen instance never answers.
        QCOMPARE(::kill(pid_t(first.processId()), SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        // The text is a valid one, so the 1 can come only from the missing answer. The clock
        // checks that the later start gives up by itself in under 30 s, well before handOver()'s
        // own 60 s limit.
        QCOMPARE(handOver({"--quick-add", "Coffee tomorrow 9am"}, &errors), 1);
        QVERIFY(clock.elapsed() < 30000);
        // A halted process does not act on SIGTERM until it continues, so without this the
        // terminate() below would have no effect and the wait would run out.
        QCOMPARE(::kill(pid_t(first.processId()), SIGCONT), 0);

        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(10000));
    }

    // A later start that cannot be carried out says why and exits non-zero: options it does not
    // know or that lack their value (2), a file the running window cannot open and a running
    // window that could not open its database (1). A start on another data folder is an
    // instance of its own and never hands its command to the running one.
    void laterStartsSayWhatHappened()
    {
        if (programPath().isEmpty())
            QSKIP("the program is not built next to the tests");
        QTemporaryDir root;
        makeProgramFolders(root, {"data", "other", "config", "xdg-data"});
        // Gives the number of sockets in the runtime folder, ignoring lock files. All starts in
        // this test share that folder, so two instances with different data folders count as 2.
        const auto sockets = [&root] {
            int count = 0;
            QDirIterator it(root.path() + "/runtime", QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                count += it.next().endsWith(".lock") ? 0 : 1;
            return count;
        };
        // `dataFolder` replaces the default data folder for one start, which decides which
        // instance it belongs to. The result is the exit code, or -1 for a timeout and -2 for a
        // crash.
        const auto run = [&](const QStringList &arguments, QByteArray *errors, const QString &dataFolder = QString()) {
            QProcessEnvironment env = programEnvironment(root);
            if (!dataFolder.isEmpty())
                env.insert("CALENDAR_DATA_DIR", dataFolder);
            QProcess later;
            later.setProcessEnvironment(env);
            later.start(programPath(), arguments);
            if (!later.waitForFinished(60000))
                return -1;
            *errors = later.readAllStandardError();
            return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
        };
        // Lists the event titles in a database file in sorted order. The list is also empty while
        // the file cannot be read or has no events table yet, so it can be polled while an
        // instance is still starting.
        const auto titles = [](const QString &file) {
            QStringList found;
            {
                QSqlDatabase side = QSqlDatabase::addDatabase("QSQLITE", "side");
                side.setDatabaseName(file);
                QSqlQuery query(side);
                if (side.open() && query.exec("SELECT title FROM events ORDER BY title"))
                    while (query.next())
                        found << query.value(0).toString();
            }
            QSqlDatabase::removeDatabase("side");
            return found;
        };

        QByteArray errors;
        QCOMPARE(run({"--frobnicate"}, &errors), 2);
        QVERIFY2(errors.contains("--frobnicate"), errors.constData());
        QCOMPARE(run({"--quick-add"}, &errors), 2);
        QVERIFY2(errors.contains("--quick-add"), errors.constData());
        QCOMPARE(sockets(), 0); // neither became an instance

        QProcess first;
        first.setProcessEnvironment(programEnvironment(root));
        first.start(programPath(), {"--background"});
        QVERIFY(first.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(sockets() == 1, 30000);

        QCOMPARE(run({"--ics", root.path() + "/missing.ics"}, &errors), 1);
        QVERIFY2(errors.contains("missing.ics"), errors.constData());

        QProcess second;
        QProcessEnvironment otherEnv = programEnvironment(root);
        otherEnv.insert("CALENDAR_DATA_DIR", root.path() + "/other");
        second.setProcessEnvironment(otherEnv);
        // Nobody runs on "other" yet, so this start becomes an instance and carries out its own
        // quick add. The event must turn up in its own database and not in that of the first
        // instance.
        second.start(programPath(), {"--background", "--quick-add", "Tea with Ana tomorrow 5pm"});
        QVERIFY(second.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(titles(root.path() + "/other/calendar.db") == QStringList{"Tea with Ana"}, 60000);
        QCOMPARE(second.state(), QProcess::Running);
        QCOMPARE(sockets(), 2);
        QCOMPARE(titles(root.path() + "/data/calendar.db"), QStringList{});
        second.terminate();
        QVERIFY(second.waitForFinished(20000));
        first.terminate();
        QVERIFY(first.waitForFinished(20000));

        // A start that was ended leaves its socket behind; only a listening one should count.
        QDirIterator stale(root.path() + "/runtime", QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (stale.hasNext()) {
            const QString path = stale.next();
            // Lock files stay. With the old sockets gone, the count of 1 awaited below can come
            // only from the start on the broken database.
            if (!path.endsWith(".lock"))
                QFile::remove(path);
        }
        // The first start shows "Database Error" and waits for the user.
        QFile garbage(root.path() + "/other/calendar.db");
        QVERIFY(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
        garbage.write(QByteArray(4096, 'x'));
        // Closing writes out the buffered bytes; until then the program could find an empty file,
        // which SQLite accepts as a new database.
        garbage.close();
        // These side files belong to the database that was just overwritten. If they stayed,
        // SQLite could take valid pages from the old log in place of the garbage.
        QFile::remove(root.path() + "/other/calendar.db-wal");
        QFile::remove(root.path() + "/other/calendar.db-shm");
        QProcess broken;
        broken.setProcessEnvironment(otherEnv);
        broken.start(programPath(), QStringList{});
        QVERIFY(broken.waitForStarted(10000));
        // The socket has to appear although the database failed to open, because a later start
        // learns of the failure through it.
        QTRY_VERIFY_WITH_TIMEOUT(sockets() == 1, 30000);
        QCOMPARE(run({"--show-today"}, &errors, root.path() + "/other"), 1);
        QVERIFY2(errors.contains("could not open its database"), errors.constData());
        // The refused command must not close the first process, which still has its message to
        // show.
        QCOMPARE(broken.state(), QProcess::Running);
        // kill() ends the process without its cooperation, so the open message box does not need
        // to be answered first.
        broken.kill();
        QVERIFY(broken.waitForFinished(20000));
    }
};

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included here, after the
// class is complete; without it the test class does not link.
CALENDAR_TEST_MAIN(StartUpTest)
#include "tst_startup.moc"
