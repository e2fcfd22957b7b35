#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running calendar per user and instance name. A later start hands its command line, as one
// compact JSON object followed by "\n", to the running instance over a local socket and exits; the
// first start listens and turns each received command into a signal.
//
// Only the same user can reach the channel: on Unix the socket lives in the user's private runtime
// folder with user-only access, a start hands its command only to a socket owned by its own user,
// and the listener drops connections from processes of other users. On Windows the pipe is
// restricted to the user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Returns true when a running instance took the command built from `arguments` (program path
    // first); false when this process is the first one, whether or not it could listen.
    bool forwardOrListen(const QStringList &arguments);

    // The command line for `arguments` (program path first), with its trailing "\n".
    static QByteArray buildCommand(const QStringList &arguments);
    // "velmora-calendar-" plus the home folder's name, plus "-" and the instance name when one is set.
    static QString serverName();
    // Where the channel lives: on Unix the socket file in the user's private runtime folder (empty
    // when no such folder can be had); elsewhere the server name.
    static QString endpointPath();

    // Emits the signal matching one received command line.
    Q_INVOKABLE void dispatchCommand(const QByteArray &jsonLine);

signals:
    void focusRequested();
    void showTodayRequested();
    void newEventRequested();
    void quickAddRequested(const QString &text);
    void openIcsRequested(const QString &path);

private:
    void acceptConnections();
    void readCommands(QLocalSocket *socket);

    QLocalServer *server = nullptr;
};
