#include "app/singleinstance.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t otherUser = 65534; // "nobody"

// The second process of the hand-over tests: this binary started again with "--second-start"
// followed by the arguments of a calendar start. It does what the program entry does and exits
// with the hand-over's exit code when a running instance exists (0 once it carried the command out),
// 2 when it would have become the first instance.
int secondStart(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeAt(1);
    SingleInstance instance;
    return instance.forwardOrListen(arguments) ? instance.handOverExitCode() : 2;
}

// A process that ignores the channel's rules: connects straight to a socket path and writes a line.
int rawSend(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QLocalSocket socket;
    socket.connectToServer(arguments.value(2));
    if (!socket.waitForConnected(2000))
        return 3;
    socket.write(arguments.value(3).toUtf8() + '\n');
    socket.waitForBytesWritten(2000);
    socket.waitForDisconnected(2000);
    return 0;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void commandWithoutArgumentsIsFocus();
    void commandFromArguments_data();
    void commandFromArguments();
    void helpIsAskedFor_data();
    void helpIsAskedFor();
    void helpListsEveryOption();
    void argumentProblemsAreNamed_data();
    void argumentProblemsAreNamed();
    void refusalsReachTheLaterStart_data();
    void refusalsReachTheLaterStart();
    void serverNameCarriesHomeAndInstance();
    void endpointLivesInThePrivateRuntimeFolder();
    void dispatchEmitsTheMatchingSignal_data();
    void dispatchEmitsTheMatchingSignal();
    void secondStartHandsOverAndExits();
    void answerAfterALongWriteIsTakenAsGiven_data();
    void answerAfterALongWriteIsTakenAsGiven();
    void twoLinesInOneConnectionArriveInOrder();
    void socketOfAnotherUserIsNeverTalkedTo();
    void connectionFromAnotherUserIsRejected();
    void runtimeFolderOpenToOthersIsNotUsed();
    void startingInstanceIsWaitedForNotReplaced();
    void endlessLineIsDropped();
    void floodOfCommandsLeavesTheLoopResponsive();

private:
    QTemporaryDir icsFolder;
};

void TestSingleInstance::commandWithoutArgumentsIsFocus()
{
    QCOMPARE(SingleInstance::buildCommand({"/usr/bin/velmora-calendar"}), QByteArray("{\"cmd\":\"focus\"}\n"));
}

void TestSingleInstance::commandFromArguments_data()
{
    const QString existingIcs = icsFolder.filePath("Meeting.ICS");
    QFile file(existingIcs);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("quick-add pair") << QStringList{"--quick-add", "lunch tomorrow"}
                                    << QByteArray(R"({"cmd":"quick-add","text":"lunch tomorrow"})");
    QTest::newRow("quick-add=") << QStringList{"--quick-add=dentist"} << QByteArray(R"({"cmd":"quick-add","text":"dentist"})");
    QTest::newRow("quick-add= empty") << QStringList{"--quick-add="} << QByteArray(R"({"cmd":"quick-add","text":""})");
    QTest::newRow("quick-add last") << QStringList{"--quick-add"} << QByteArray(R"({"cmd":"focus"})");
    QTest::newRow("ics missing file") << QStringList{"--ics", "/nowhere/x.ics"}
                                      << QByteArray(R"({"cmd":"open-ics","path":"/nowhere/x.ics"})");
    QTest::newRow("ics last") << QStringList{"--background", "--ics"} << QByteArray(R"({"cmd":"focus"})");
    QTest::newRow("bare existing ics in capitals")
        << QStringList{existingIcs} << QJsonDocument(QJsonObject{{"cmd", "open-ics"}, {"path", existingIcs}}).toJson(QJsonDocument::Compact);
    QTest::newRow("bare missing ics") << QStringList{icsFolder.filePath("missing.ics")} << QByteArray(R"({"cmd":"focus"})");
    QTest::newRow("later match wins") << QStringList{"--new-event", "--show-today"} << QByteArray(R"({"cmd":"show-today"})");
    QTest::newRow("earlier key stays") << QStringList{"--quick-add", "x", "--ics", "/a.ics"}
                                       << QByteArray(R"({"cmd":"open-ics","path":"/a.ics","text":"x"})");
    QTest::newRow("case-sensitive") << QStringList{"--Show-Today", "--QUICK-ADD=x"} << QByteArray(R"({"cmd":"focus"})");
}

void TestSingleInstance::commandFromArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, line);
    arguments.prepend("/usr/bin/velmora-calendar");
    QCOMPARE(SingleInstance::buildCommand(arguments), line + '\n');
}

void TestSingleInstance::helpIsAskedFor_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("asks");

    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("after another option") << QStringList{"--background", "--help"} << true;
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("quick-add text") << QStringList{"--quick-add", "--help"} << false;
    QTest::newRow("ics path") << QStringList{"--ics", "-h"} << false;
    QTest::newRow("quick-add last, then help") << QStringList{"--quick-add=x", "--help"} << true;
    QTest::newRow("case-sensitive") << QStringList{"--HELP"} << false;
}

void TestSingleInstance::helpIsAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, asks);
    arguments.prepend("/usr/bin/velmora-calendar");
    QCOMPARE(SingleInstance::asksForHelp(arguments), asks);
}

void TestSingleInstance::helpListsEveryOption()
{
    const QString text = SingleInstance::helpText("velmora-calendar");
    QVERIFY(text.startsWith("Usage: velmora-calendar "));
    QVERIFY(text.endsWith('\n'));
    for (const char *option : {"--show-today", "--new-event", "--quick-add", "--ics", ".ics", "--background", "--help", "-h"})
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

void TestSingleInstance::argumentProblemsAreNamed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("every option") << QStringList{"--background", "--show-today", "--new-event", "--quick-add", "x", "--ics", "/a.ics", "-h"} << "";
    QTest::newRow("quick-add=") << QStringList{"--quick-add=tea at 5"} << "";
    QTest::newRow("bare file") << QStringList{"/tmp/invite.ics"} << "";
    QTest::newRow("text that looks like an option") << QStringList{"--quick-add", "--bogus"} << "";
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "Unknown option: --frobnicate";
    QTest::newRow("unknown short option") << QStringList{"-x"} << "Unknown option: -x";
    QTest::newRow("wrong case") << QStringList{"--Background"} << "Unknown option: --Background";
    QTest::newRow("quick-add last") << QStringList{"--quick-add"} << "The option --quick-add needs a value.";
    QTest::newRow("quick-add blank") << QStringList{"--quick-add", "  "} << "The option --quick-add needs a value.";
    QTest::newRow("quick-add= empty") << QStringList{"--quick-add="} << "The option --quick-add needs a value.";
    QTest::newRow("ics last") << QStringList{"--background", "--ics"} << "The option --ics needs a value.";
}

void TestSingleInstance::argumentProblemsAreNamed()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    arguments.prepend("/usr/bin/velmora-calendar");
    QCOMPARE(SingleInstance::argumentProblem(arguments), problem);
}

void TestSingleInstance::refusalsReachTheLaterStart_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("unavailable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");

    QTest::newRow("unreadable file") << QStringList{"--ics", "/nowhere/x.ics"} << false << 1 << "Couldn't open /nowhere/x.ics";
    QTest::newRow("readable file") << QStringList{"--ics", "/readable.ics"} << false << 0 << "";
    QTest::newRow("focus while unavailable") << QStringList{} << true << 1 << "No database";
    QTest::newRow("today while unavailable") << QStringList{"--show-today"} << true << 1 << "No database";
}

// What the running instance refuses makes the later start print the reason and exit 1.
void TestSingleInstance::refusalsReachTheLaterStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, unavailable);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);

    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QSignalSpy today(&first, &SingleInstance::showTodayRequested);
    first.setOpenIcsHandler([](const QString &path) {
        return path == "/readable.ics" ? QString() : QString("Couldn't open %1").arg(path);
    });
    if (unavailable)
        first.setUnavailable("No database");

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), QStringList{"--second-start"} + arguments);
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), exitCode);
    const QString errors = QString::fromLocal8Bit(second.readAllStandardError());
    if (!printed.isEmpty())
        QVERIFY2(errors.contains(printed), qPrintable(errors));
    QCOMPARE(today.size(), 0);
}

void TestSingleInstance::serverNameCarriesHomeAndInstance()
{
    const QByteArray configured = qgetenv("CALENDAR_DATA_DIR");
    qunsetenv("CALENDAR_DATA_DIR");
    qunsetenv("CALENDAR_INSTANCE");
    QCOMPARE(SingleInstance::serverName(), QString("velmora-calendar-home"));
    qputenv("CALENDAR_INSTANCE", "wörk");
    QCOMPARE(SingleInstance::serverName(), QString("velmora-calendar-home-wörk"));
    qunsetenv("CALENDAR_INSTANCE");

    // Each data folder has an instance of its own; the default folder named outright is the
    // default instance, and two spellings of one folder are one instance.
    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                                   + "/Velmora/Calendar"));
    QCOMPARE(SingleInstance::serverName(), QString("velmora-calendar-home"));
    QTemporaryDir one;
    QTemporaryDir two;
    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(one.path()));
    const QString first = SingleInstance::serverName();
    QVERIFY2(first.startsWith("velmora-calendar-home-") && first.size() > QString("velmora-calendar-home-").size(),
             qPrintable(first));
    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(one.path() + "/../" + QFileInfo(one.path()).fileName() + "/"));
    QCOMPARE(SingleInstance::serverName(), first);
    qputenv("CALENDAR_DATA_DIR", QFile::encodeName(two.path()));
    QVERIFY(SingleInstance::serverName() != first);
    qputenv("CALENDAR_DATA_DIR", configured);
}

void TestSingleInstance::endpointLivesInThePrivateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QCOMPARE(SingleInstance::endpointPath(), runtime + "/" + SingleInstance::serverName());
    QVERIFY(SingleInstance::serverName().startsWith("velmora-calendar-home"));

    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(SingleInstance::endpointPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 077, 0u);
}

void TestSingleInstance::dispatchEmitsTheMatchingSignal_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("warns");

    QTest::newRow("focus") << QByteArray(R"({"cmd":"focus"})") << "focus" << "" << false;
    QTest::newRow("show-today") << QByteArray(R"({"cmd":"show-today"})") << "show-today" << "" << false;
    QTest::newRow("new-event") << QByteArray(R"({"cmd":"new-event"})") << "new-event" << "" << false;
    QTest::newRow("quick-add") << QByteArray(R"({"cmd":"quick-add","text":"tea at 5"})") << "quick-add" << "tea at 5" << false;
    QTest::newRow("open-ics") << QByteArray(R"({"cmd":"open-ics","path":"/tmp/a.ics"})") << "open-ics" << "/tmp/a.ics" << false;
    QTest::newRow("unknown word") << QByteArray(R"({"cmd":"explode"})") << "focus" << "" << false;
    QTest::newRow("wrong case") << QByteArray(R"({"cmd":"Show-Today"})") << "focus" << "" << false;
    QTest::newRow("missing cmd") << QByteArray(R"({"text":"x"})") << "focus" << "" << false;
    QTest::newRow("not json") << QByteArray("hello") << "focus" << "" << true;
    QTest::newRow("array") << QByteArray(R"(["show-today"])") << "focus" << "" << true;
}

void TestSingleInstance::dispatchEmitsTheMatchingSignal()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, signal);
    QFETCH(QString, argument);
    QFETCH(bool, warns);

    SingleInstance instance;
    QStringList received;
    connect(&instance, &SingleInstance::focusRequested, this, [&] { received << "focus"; });
    connect(&instance, &SingleInstance::showTodayRequested, this, [&] { received << "show-today"; });
    connect(&instance, &SingleInstance::newEventRequested, this, [&] { received << "new-event"; });
    connect(&instance, &SingleInstance::quickAddRequested, this, [&](const QString &t) { received << "quick-add" << t; });
    connect(&instance, &SingleInstance::openIcsRequested, this, [&](const QString &p) { received << "open-ics" << p; });

    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[SingleInstance\\] bad command:"));
    instance.dispatchCommand(line + '\n');

    QStringList expected{signal};
    if (!argument.isEmpty())
        expected << argument;
    QCOMPARE(received, expected);
}

void TestSingleInstance::secondStartHandsOverAndExits()
{
    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QSignalSpy quickAdd(&first, &SingleInstance::quickAddRequested);

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {"--second-start", "--quick-add", "lunch with Ana"});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_COMPARE(quickAdd.count(), 1);
    QCOMPARE(quickAdd.at(0).at(0).toString(), QString("lunch with Ana"));
}

void TestSingleInstance::answerAfterALongWriteIsTakenAsGiven_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("stored") << QString() << 0;
    QTest::newRow("refused") << QStringLiteral("database is locked") << 1;
}

// The instance answers once the item is stored or refused; a write that first waited out the
// database's busy timeout for another program answers after more than 5 s, and the start that
// handed the text over reports that answer, not silence.
void TestSingleInstance::answerAfterALongWriteIsTakenAsGiven()
{
    QFETCH(QString, refusal);
    QFETCH(int, exitCode);
    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QStringList added;
    first.setQuickAddHandler([&](const QString &text, bool) {
        QThread::msleep(6000);
        added << text;
        return refusal;
    });

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {"--second-start", "--quick-add", "lunch with Ana"});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 40000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(added, QStringList{"lunch with Ana"});
    const QString printed = QString::fromLocal8Bit(second.readAllStandardError());
    QVERIFY2(!printed.contains("did not answer"), qPrintable(printed));
    QCOMPARE(second.exitCode(), exitCode);
    if (!refusal.isEmpty())
        QVERIFY2(printed.contains(refusal), qPrintable(printed));
}

void TestSingleInstance::twoLinesInOneConnectionArriveInOrder()
{
    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QStringList received;
    connect(&first, &SingleInstance::showTodayRequested, this, [&] { received << "show-today"; });
    connect(&first, &SingleInstance::newEventRequested, this, [&] { received << "new-event"; });
    connect(&first, &SingleInstance::focusRequested, this, [&] { received << "focus"; });

    QLocalSocket client;
    client.connectToServer(SingleInstance::endpointPath());
    QVERIFY(client.waitForConnected(2000));
    client.write("{\"cmd\":\"new-event\"}\n{\"cmd\":\"show-today\"}\n{\"cmd\":\"foc");
    client.flush();
    QTRY_COMPARE(received, QStringList({"new-event", "show-today"}));
    client.disconnectFromServer();
    QTest::qWait(50);
    QCOMPARE(received, QStringList({"new-event", "show-today"})); // the unfinished line is dropped
}

void TestSingleInstance::socketOfAnotherUserIsNeverTalkedTo()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give the socket to another user");

    const QString endpoint = SingleInstance::endpointPath();
    QLocalServer::removeServer(endpoint);
    QLocalServer impostor;
    QVERIFY(impostor.listen(endpoint));
    QCOMPARE(::chown(QFile::encodeName(endpoint).constData(), otherUser, otherUser), 0);

    SingleInstance starting;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[SingleInstance\\] ignoring .* not a socket of this user"));
    QVERIFY(!starting.forwardOrListen({"velmora-calendar", "--show-today"}));
    QVERIFY(!impostor.waitForNewConnection(100));

    // The starting process took the name over and is the first instance now.
    QSignalSpy focus(&starting, &SingleInstance::focusRequested);
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {"--second-start"});
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_COMPARE(focus.count(), 1);
}

void TestSingleInstance::connectionFromAnotherUserIsRejected()
{
    if (::geteuid() != 0)
        QSKIP("needs root to start a process of another user");

    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QStringList received;
    connect(&first, &SingleInstance::showTodayRequested, this, [&] { received << "show-today"; });
    connect(&first, &SingleInstance::newEventRequested, this, [&] { received << "new-event"; });

    // Open the folders and the socket as if the access rules had failed, so that only the check of
    // the peer's user stands between the other user and the channel.
    const QString endpoint = SingleInstance::endpointPath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString root = QFileInfo(runtime).path();
    QCOMPARE(::chmod(QFile::encodeName(root).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(endpoint).constData(), 0777), 0);

    QProcess foreign;
    foreign.setChildProcessModifier([] {
        if (::setgid(otherUser) != 0 || ::setuid(otherUser) != 0)
            ::_exit(125);
    });
    foreign.start(QCoreApplication::applicationFilePath(), {"--raw-send", endpoint, R"({"cmd":"new-event"})"});
    const bool finished = foreign.waitForFinished(20000);
    QTest::ignoreMessage(QtWarningMsg, "[SingleInstance] rejected a connection from another user");
    ::chmod(QFile::encodeName(root).constData(), 0700);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QVERIFY(finished);
    if (foreign.exitCode() != 0)
        QSKIP(qPrintable(QString("the other user's process could not reach the socket (exit %1): %2")
                             .arg(foreign.exitCode())
                             .arg(QString::fromLocal8Bit(foreign.readAllStandardError()))));

    // A command of this user, sent after the other one, is the only one that arrives.
    QLocalSocket own;
    own.connectToServer(endpoint);
    QVERIFY(own.waitForConnected(2000));
    own.write("{\"cmd\":\"show-today\"}\n");
    own.flush();
    QTRY_COMPARE(received, QStringList({"show-today"}));
}

void TestSingleInstance::runtimeFolderOpenToOthersIsNotUsed()
{
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                   | QFileDevice::ExeOther));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("XDG_RUNTIME_DIR is not private"));
    const QString endpoint = SingleInstance::endpointPath();
    qputenv("XDG_RUNTIME_DIR", previous);

    QVERIFY(!endpoint.startsWith(open.path()));
    QVERIFY2(endpoint.endsWith("/velmora-calendar-" + QString::number(::geteuid()) + "/" + SingleInstance::serverName()),
             qPrintable(endpoint));
    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(QFileInfo(endpoint).path()).constData(), &info), 0);
    QCOMPARE(info.st_uid, ::geteuid());
    QCOMPARE(info.st_mode & 077, 0u);
}

// While the instance holds its lock it is alive, even when its socket does not answer yet (it is
// still starting): a later start waits for it, never takes the name over, and exits 1 when no
// answer comes.
void TestSingleInstance::startingInstanceIsWaitedForNotReplaced()
{
    const QString endpoint = SingleInstance::endpointPath();
    QLocalServer::removeServer(endpoint);
    const QByteArray lockPath = QFile::encodeName(endpoint + ".lock");
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
    QVERIFY(lock >= 0);
    QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);

    QProcess second;
    second.start(QCoreApplication::applicationFilePath(), {"--second-start", "--show-today"});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 1); // not 2: it did not become a second instance
    QVERIFY(!QFile::exists(endpoint));
    ::close(lock);

    // Once the lock is free, the next start is the instance.
    SingleInstance next;
    QVERIFY(!next.forwardOrListen({"velmora-calendar"}));
}

void TestSingleInstance::endlessLineIsDropped()
{
    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    QLocalSocket client;
    client.connectToServer(SingleInstance::endpointPath());
    QVERIFY(client.waitForConnected(2000));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped a connection that sent \\d+ bytes without a line end"));
    client.write(QByteArray(70 * 1024, 'x'));
    client.flush();
    QTRY_COMPARE(client.state(), QLocalSocket::UnconnectedState);
}

// Thousands of commands in one connection are carried out a few per turn of the event loop, so the
// window stays responsive while they are worked off.
void TestSingleInstance::floodOfCommandsLeavesTheLoopResponsive()
{
    SingleInstance first;
    QVERIFY(!first.forwardOrListen({"velmora-calendar"}));
    int received = 0;
    connect(&first, &SingleInstance::showTodayRequested, this, [&] { ++received; });

    QLocalSocket client;
    client.connectToServer(SingleInstance::endpointPath());
    QVERIFY(client.waitForConnected(2000));
    const int count = 5000;
    client.write(QByteArray("{\"cmd\":\"show-today\"}\n").repeated(count));
    while (client.bytesToWrite() > 0)
        QVERIFY(client.waitForBytesWritten(2000));

    // Turn the loop by hand: a timer queued after the first commands must run long before the last.
    QElapsedTimer clock;
    clock.start();
    while (received == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    QVERIFY(received > 0);
    int seenByTimer = -1;
    QTimer::singleShot(0, this, [&] { seenByTimer = received; });
    while (seenByTimer < 0 && clock.elapsed() < 20000)
        QCoreApplication::processEvents();
    QVERIFY(seenByTimer >= 0);
    QVERIFY2(seenByTimer < count, qPrintable(QString::number(seenByTimer)));
    QTRY_COMPARE_WITH_TIMEOUT(received, count, 60000);
}

int main(int argc, char **argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--second-start") == 0)
        return secondStart(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--raw-send") == 0)
        return rawSend(argc, argv);

    TestEnvironment environment;
    QApplication app(argc, argv);
    TestSingleInstance test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
