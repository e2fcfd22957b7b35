#include "app/singleinstance.h"

#include "app/applogging.h"
#include "app/paths.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int connectTimeoutMs = 800;
constexpr int writeTimeoutMs = 800;
// How long a later start waits for the running instance to listen, and then for its answer:
// 5 s, or CALENDAR_HANDOVER_TIMEOUT_MS (tests that start many instances on a loaded machine).
int handOverTimeoutMs()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("CALENDAR_HANDOVER_TIMEOUT_MS", &ok);
    return ok && fromEnvironment > 0 ? fromEnvironment : 5000;
}
// How long a start that handed its command over waits for the answer. The instance answers once
// the command is carried out, and a write it makes may wait the database's whole busy timeout
// (5 s) for another program's writer first; the caller waits well past that, so that an answer
// that comes is never taken for silence.
int answerTimeoutMs()
{
    return std::max(handOverTimeoutMs(), 20000);
}
// A connection that sends this much without a line end is dropped.
constexpr qint64 maxLineBytes = 64 * 1024;
// Commands carried out per turn of the event loop and connection, so that a flood of them cannot
// freeze the window.
constexpr int commandsPerTurn = 4;

QByteArray answerLine(const QString &refusal)
{
    QJsonObject answer{{QStringLiteral("ok"), refusal.isEmpty()}};
    if (!refusal.isEmpty())
        answer.insert(QStringLiteral("error"), refusal);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
}

void printError(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

#ifdef Q_OS_UNIX
// A folder that exists, is not a link, belongs to this user and is closed to everyone else.
bool isPrivateDirectory(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString privateRuntimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        if (isPrivateDirectory(runtime))
            return QFile::decodeName(runtime);
        qCWarning(lcApp).noquote() << "[SingleInstance] XDG_RUNTIME_DIR is not private to this user; not using"
                             << QFile::decodeName(runtime);
    }
    const QByteArray fallback
        = QFile::encodeName(QDir::tempPath()) + "/velmora-calendar-" + QByteArray::number(::geteuid());
    ::mkdir(fallback.constData(), 0700); // an existing folder is checked below
    if (isPrivateDirectory(fallback))
        return QFile::decodeName(fallback);
    qCWarning(lcApp).noquote() << "[SingleInstance] no private runtime folder:" << QFile::decodeName(fallback)
                         << "is not a folder owned by and private to this user";
    return {};
}

// True when `path` exists; `ownedByUser` then tells whether it is a socket of this user.
bool endpointExists(const QString &path, bool *ownedByUser)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    *ownedByUser = S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
    return true;
}
#endif

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(const QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials;
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket.socketDescriptor()), &uid, &gid) != 0)
        return false;
    return uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true; // the pipe's access list admits only this user
#endif
}

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{
}

SingleInstance::~SingleInstance()
{
    // The server goes first: a lock that nobody holds means the socket is stale.
    delete server;
    server = nullptr;
#ifdef Q_OS_UNIX
    if (m_lockDescriptor >= 0)
        ::close(m_lockDescriptor);
#endif
}

namespace {

// The folder as the file system names it, so that two spellings of one folder are one instance.
QString comparablePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A short digest of the configured data folder, empty when none is configured or it is the
// default one.
QString dataFolderTag()
{
    const QString configured = qEnvironmentVariable("CALENDAR_DATA_DIR");
    if (configured.isEmpty())
        return {};
    const QString path = comparablePath(configured);
    if (path == comparablePath(standardDataDirectory()))
        return {};
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(12));
}

} // namespace

QString SingleInstance::serverName()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QString name = QStringLiteral("velmora-calendar-") + QFileInfo(home).fileName();
    const QString instance = instanceName();
    if (!instance.isEmpty())
        name += QLatin1Char('-') + instance;
    const QString tag = dataFolderTag();
    if (!tag.isEmpty())
        name += QLatin1Char('-') + tag;
    return name;
}

QString SingleInstance::endpointPath()
{
#ifdef Q_OS_UNIX
    const QString folder = privateRuntimeDirectory();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + serverName();
#else
    return serverName();
#endif
}

bool SingleInstance::asksForHelp(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return true;
        // The value of an option that takes one is text, not an option.
        if ((argument == QLatin1String("--quick-add") || argument == QLatin1String("--ics")) && i + 1 < arguments.size())
            ++i;
    }
    return false;
}

QString SingleInstance::argumentProblem(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--quick-add") || argument == QLatin1String("--ics")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).trimmed().isEmpty())
                return tr("The option %1 needs a value.").arg(argument);
            ++i;
        } else if (argument.startsWith(QLatin1String("--quick-add="))) {
            if (argument.mid(int(qstrlen("--quick-add="))).trimmed().isEmpty())
                return tr("The option %1 needs a value.").arg(QStringLiteral("--quick-add"));
        } else if (argument.startsWith(QLatin1Char('-'))
                   && !QStringList{QStringLiteral("--show-today"), QStringLiteral("--new-event"),
                                   QStringLiteral("--background"), QStringLiteral("--help"), QStringLiteral("-h")}
                           .contains(argument)) {
            return tr("Unknown option: %1").arg(argument);
        }
    }
    return {};
}

QString SingleInstance::helpText(const QString &programName)
{
    const QList<std::pair<QString, QString>> options{
        {QStringLiteral("--show-today"), tr("Show today's date")},
        {QStringLiteral("--new-event"), tr("Open the form for a new event")},
        {tr("--quick-add TEXT"), tr("Add an event, task or reminder from one line of text")},
        {tr("--ics FILE"), tr("Import the events of an iCalendar file")},
        {tr("FILE.ics"), tr("Import the events of an iCalendar file")},
        {QStringLiteral("--background"), tr("Start without showing the window")},
        {QStringLiteral("--help, -h"), tr("Show these options and exit")},
    };
    qsizetype width = 0;
    for (const auto &option : options)
        width = std::max(width, option.first.size());
    QString text = tr("Usage: %1 [options] [FILE.ics]").arg(programName) + QLatin1String("\n\n")
        + tr("Options:") + QLatin1Char('\n');
    for (const auto &[name, meaning] : options)
        text += QLatin1String("  ") + name.leftJustified(width + 2) + meaning + QLatin1Char('\n');
    text += QLatin1Char('\n')
        + tr("When the calendar is already running, the command goes to that window.") + QLatin1Char('\n');
    return text;
}

QByteArray SingleInstance::buildCommand(const QStringList &arguments)
{
    QJsonObject command{{QStringLiteral("cmd"), QStringLiteral("focus")}};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool hasNext = i + 1 < arguments.size();
        if (argument == QLatin1String("--show-today")) {
            command[QStringLiteral("cmd")] = QStringLiteral("show-today");
        } else if (argument == QLatin1String("--new-event")) {
            command[QStringLiteral("cmd")] = QStringLiteral("new-event");
        } else if (argument == QLatin1String("--quick-add") && hasNext) {
            command[QStringLiteral("cmd")] = QStringLiteral("quick-add");
            command[QStringLiteral("text")] = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--quick-add="))) {
            command[QStringLiteral("cmd")] = QStringLiteral("quick-add");
            command[QStringLiteral("text")] = argument.mid(int(qstrlen("--quick-add=")));
        } else if (argument == QLatin1String("--ics") && hasNext) {
            command[QStringLiteral("cmd")] = QStringLiteral("open-ics");
            // The running instance has a working folder of its own.
            command[QStringLiteral("path")] = QFileInfo(arguments.at(++i)).absoluteFilePath();
        } else if (argument.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive) && QFileInfo(argument).isFile()) {
            command[QStringLiteral("cmd")] = QStringLiteral("open-ics");
            command[QStringLiteral("path")] = QFileInfo(argument).absoluteFilePath();
        }
    }
    // A quick add of a start in the background stores the item without showing the window.
    if (command.value(QStringLiteral("cmd")).toString() == QLatin1String("quick-add")
        && arguments.contains(QStringLiteral("--background")))
        command[QStringLiteral("background")] = true;
    return QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n';
}

bool SingleInstance::forwardOrListen(const QStringList &arguments)
{
    const QString endpoint = endpointPath();
    if (endpoint.isEmpty()) {
        qCWarning(lcApp).noquote() << "[SingleInstance] running without the single-instance channel";
        return false;
    }
    const QByteArray command = buildCommand(arguments);
#ifndef Q_OS_UNIX
    // Without a lock file, a pipe that answers is the instance.
    if (handOver(endpoint, command))
        return true;
    listenOn(endpoint);
    return false;
#endif

    // Whoever holds the lock is the instance. While it is held by another process, that process
    // is starting or running: wait for it to listen, then hand the command over. The lock is tried
    // again on every round, since the instance may be quitting meanwhile.
    const QDeadlineTimer deadline(handOverTimeoutMs());
    for (;;) {
        if (takeInstanceLock(endpoint)) {
            listenOn(endpoint);
            return false;
        }
        if (handOver(endpoint, command))
            return true;
        if (deadline.hasExpired()) {
            printError(tr("The running calendar did not answer; the command was not carried out."));
            m_handOverExitCode = 1;
            return true;
        }
        QThread::msleep(50);
    }
}

bool SingleInstance::takeInstanceLock(const QString &endpoint)
{
#ifdef Q_OS_UNIX
    if (m_lockDescriptor < 0) {
        const QByteArray path = QFile::encodeName(endpoint + QStringLiteral(".lock"));
        m_lockDescriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_lockDescriptor < 0) {
            qCWarning(lcApp).noquote() << "[SingleInstance] cannot open the lock file" << QFile::decodeName(path);
            return true; // without a lock, behave as the only start
        }
    }
    return ::flock(m_lockDescriptor, LOCK_EX | LOCK_NB) == 0;
#else
    Q_UNUSED(endpoint);
    return true;
#endif
}

bool SingleInstance::listenOn(const QString &endpoint)
{
#ifdef Q_OS_UNIX
    bool ownedByUser = false;
    if (endpointExists(endpoint, &ownedByUser) && !ownedByUser)
        qCWarning(lcApp).noquote() << "[SingleInstance] ignoring" << endpoint << "which is not a socket of this user";
#endif
    // This process holds the lock, so no live instance listens here: what is left is stale.
    QLocalServer::removeServer(endpoint);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!server->listen(endpoint)) {
        qCWarning(lcApp).noquote() << "[SingleInstance] failed to listen on" << endpoint + QLatin1Char(':')
                             << server->errorString();
        return false;
    }
    return true;
}

// One attempt to give the command to the instance and read its answer. False when no instance
// could be reached (yet); true once one was reached, with the exit code set.
bool SingleInstance::handOver(const QString &endpoint, const QByteArray &command)
{
#ifdef Q_OS_UNIX
    bool ownedByUser = false;
    if (!endpointExists(endpoint, &ownedByUser))
        return false;
    if (!ownedByUser) {
        qCWarning(lcApp).noquote() << "[SingleInstance] ignoring" << endpoint << "which is not a socket of this user";
        return false;
    }
#endif
    QLocalSocket socket;
    socket.connectToServer(endpoint, QIODevice::ReadWrite);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    if (!peerIsThisUser(socket)) {
        qCWarning(lcApp).noquote() << "[SingleInstance] the process listening on" << endpoint
                             << "belongs to another user; not handing over";
        socket.abort();
        return false;
    }
    socket.write(command);
    socket.flush();
    socket.waitForBytesWritten(writeTimeoutMs);

    const QDeadlineTimer deadline(answerTimeoutMs());
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    if (!socket.canReadLine()) {
        // The command reached the instance; it may still be carried out, so a retry could
        // carry it out twice.
        printError(tr("The running calendar did not answer in time; whether the command was carried out is unknown."));
        m_handOverExitCode = 1;
        return true;
    }
    const QJsonObject answer = QJsonDocument::fromJson(socket.readLine(maxLineBytes).trimmed()).object();
    socket.disconnectFromServer();
    if (answer.value(QStringLiteral("ok")).toBool()) {
        m_handOverExitCode = 0;
        return true;
    }
    const QString reason = answer.value(QStringLiteral("error")).toString();
    printError(reason.isEmpty() ? tr("The running calendar refused the command.") : reason);
    m_handOverExitCode = 1;
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcApp).noquote() << "[SingleInstance] rejected a connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommands(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readCommands(socket);
    }
}

void SingleInstance::readCommands(QLocalSocket *socket)
{
    int carried = 0;
    while (socket->canReadLine() && carried < commandsPerTurn) {
        const QString refusal = carryOut(socket->readLine());
        ++carried;
        if (socket->state() == QLocalSocket::ConnectedState)
            socket->write(answerLine(refusal));
    }
    if (socket->canReadLine()) {
        // The rest waits for the next turn of the event loop.
        QPointer<QLocalSocket> guarded(socket);
        QMetaObject::invokeMethod(this, [this, guarded] {
            if (guarded)
                readCommands(guarded);
        }, Qt::QueuedConnection);
        return;
    }
    if (socket->bytesAvailable() > maxLineBytes) {
        qCWarning(lcApp).noquote() << "[SingleInstance] dropped a connection that sent" << socket->bytesAvailable()
                             << "bytes without a line end";
        socket->abort();
    }
}

QString SingleInstance::carryOut(const QByteArray &jsonLine)
{
    if (!m_unavailable.isEmpty())
        return m_unavailable;
    m_refusal.clear();
    dispatchCommand(jsonLine);
    return m_refusal;
}

void SingleInstance::dispatchCommand(const QByteArray &jsonLine)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonLine, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason
            = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
        qCWarning(lcApp).noquote() << "[SingleInstance] bad command:" << reason;
        emit focusRequested();
        return;
    }
    const QJsonObject command = document.object();
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("show-today"))
        emit showTodayRequested();
    else if (cmd == QLatin1String("new-event"))
        emit newEventRequested();
    else if (cmd == QLatin1String("quick-add") && m_quickAdd)
        m_refusal = m_quickAdd(command.value(QStringLiteral("text")).toString(),
                               !command.value(QStringLiteral("background")).toBool());
    else if (cmd == QLatin1String("quick-add"))
        emit quickAddRequested(command.value(QStringLiteral("text")).toString());
    else if (cmd == QLatin1String("open-ics") && m_openIcs)
        m_refusal = m_openIcs(command.value(QStringLiteral("path")).toString());
    else if (cmd == QLatin1String("open-ics"))
        emit openIcsRequested(command.value(QStringLiteral("path")).toString());
    else
        emit focusRequested();
}
