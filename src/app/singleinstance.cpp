#include "app/singleinstance.h"

#include "app/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr int connectTimeoutMs = 800;
constexpr int writeTimeoutMs = 800;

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
        qWarning().noquote() << "[SingleInstance] XDG_RUNTIME_DIR is not private to this user; not using"
                             << QFile::decodeName(runtime);
    }
    const QByteArray fallback
        = QFile::encodeName(QDir::tempPath()) + "/velmora-calendar-" + QByteArray::number(::geteuid());
    ::mkdir(fallback.constData(), 0700); // an existing folder is checked below
    if (isPrivateDirectory(fallback))
        return QFile::decodeName(fallback);
    qWarning().noquote() << "[SingleInstance] no private runtime folder:" << QFile::decodeName(fallback)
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

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QString name = QStringLiteral("velmora-calendar-") + QFileInfo(home).fileName();
    const QString instance = instanceName();
    if (!instance.isEmpty())
        name += QLatin1Char('-') + instance;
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
            command[QStringLiteral("path")] = arguments.at(++i);
        } else if (argument.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive) && QFileInfo(argument).isFile()) {
            command[QStringLiteral("cmd")] = QStringLiteral("open-ics");
            command[QStringLiteral("path")] = argument;
        }
    }
    return QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n';
}

bool SingleInstance::forwardOrListen(const QStringList &arguments)
{
    const QString endpoint = endpointPath();
    if (endpoint.isEmpty()) {
        qWarning().noquote() << "[SingleInstance] running without the single-instance channel";
        return false;
    }

    bool mayConnect = true;
#ifdef Q_OS_UNIX
    bool ownedByUser = false;
    if (endpointExists(endpoint, &ownedByUser) && !ownedByUser) {
        qWarning().noquote() << "[SingleInstance] ignoring" << endpoint << "which is not a socket of this user";
        mayConnect = false;
    }
#endif

    if (mayConnect) {
        QLocalSocket socket;
        socket.connectToServer(endpoint, QIODevice::ReadWrite);
        if (socket.waitForConnected(connectTimeoutMs)) {
            if (peerIsThisUser(socket)) {
                socket.write(buildCommand(arguments));
                socket.flush();
                socket.waitForBytesWritten(writeTimeoutMs);
                socket.disconnectFromServer();
                return true;
            }
            qWarning().noquote() << "[SingleInstance] the process listening on" << endpoint
                                 << "belongs to another user; not handing over";
            socket.abort();
        }
    }

    QLocalServer::removeServer(endpoint);
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    if (!server->listen(endpoint))
        qWarning().noquote() << "[SingleInstance] failed to listen on" << endpoint + QLatin1Char(':')
                             << server->errorString();
    return false;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            qWarning().noquote() << "[SingleInstance] rejected a connection from another user";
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
    while (socket->canReadLine())
        dispatchCommand(socket->readLine());
}

void SingleInstance::dispatchCommand(const QByteArray &jsonLine)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(jsonLine, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        const QString reason
            = error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
        qWarning().noquote() << "[SingleInstance] bad command:" << reason;
        emit focusRequested();
        return;
    }
    const QJsonObject command = document.object();
    const QString cmd = command.value(QStringLiteral("cmd")).toString();
    if (cmd == QLatin1String("show-today"))
        emit showTodayRequested();
    else if (cmd == QLatin1String("new-event"))
        emit newEventRequested();
    else if (cmd == QLatin1String("quick-add"))
        emit quickAddRequested(command.value(QStringLiteral("text")).toString());
    else if (cmd == QLatin1String("open-ics"))
        emit openIcsRequested(command.value(QStringLiteral("path")).toString());
    else
        emit focusRequested();
}
