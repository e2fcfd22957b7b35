#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
//
// The instance role is taken atomically: the first start holds a lock file beside the socket for
// its whole life and only then listens, so a socket whose lock nobody holds is stale. The
// instance answers each command line with one line, {"ok":true} once it was carried out or
// {"error":"…","ok":false}, and a later start exits 0 only on the first.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Returns true when a running instance exists and this process should exit with
    // handOverExitCode(); false when this process is the first one, whether or not it could listen.
    bool forwardOrListen(const QStringList &arguments);
    // After a hand-over: 0 when the instance reported the command carried out, 1 when it refused
    // it (its reason was printed), when no instance could be reached within 5 s, or when the
    // instance took the command but did not answer within 20 s (the outcome is then unknown).
    int handOverExitCode() const { return m_handOverExitCode; }

    // Runs a quick-add command (text, and whether the window may show) and returns the reason it
    // was refused, empty when the item was stored. Without one, quickAddRequested is emitted.
    using QuickAddHandler = std::function<QString(const QString &text, bool showWindow)>;
    void setQuickAddHandler(QuickAddHandler handler) { m_quickAdd = std::move(handler); }
    // Opens an iCalendar file named by a command and returns the reason it could not, empty when
    // the import started. Without one, openIcsRequested is emitted.
    using OpenIcsHandler = std::function<QString(const QString &path)>;
    void setOpenIcsHandler(OpenIcsHandler handler) { m_openIcs = std::move(handler); }
    // While a reason is set (the database could not be opened), every command is refused with it.
    void setUnavailable(const QString &reason) { m_unavailable = reason; }

    // True when `arguments` (program path first) ask for the list of options ("--help" or "-h").
    static bool asksForHelp(const QStringList &arguments);
    // Why `arguments` (program path first) cannot be carried out, translated: an option the
    // program does not know, or one that needs a value without it. Empty when they can.
    static QString argumentProblem(const QStringList &arguments);
    // The usage line and the options the program understands, translated, ending in "\n".
    static QString helpText(const QString &programName);

    // The command line for `arguments` (program path first), with its trailing "\n".
    static QByteArray buildCommand(const QStringList &arguments);
    // "velmora-calendar-" plus the home folder's name, plus "-" and the instance name when one is
    // set, plus "-" and a digest of the data folder when CALENDAR_DATA_DIR names another folder
    // than the default one: each data folder has an instance of its own.
    static QString serverName();
    // Where the channel lives: on Unix the socket file in the user's private runtime folder (empty
    // when no such folder can be had); elsewhere the server name.
    static QString endpointPath();

    // Emits the signal matching one received command line (or runs the quick-add handler).
    Q_INVOKABLE void dispatchCommand(const QByteArray &jsonLine);
    // Dispatches one command line and returns the reason it was refused, empty when carried out.
    QString carryOut(const QByteArray &jsonLine);

signals:
    void focusRequested();
    void showTodayRequested();
    void newEventRequested();
    void quickAddRequested(const QString &text);
    void openIcsRequested(const QString &path);

private:
    void acceptConnections();
    void readCommands(QLocalSocket *socket);
    bool takeInstanceLock(const QString &endpoint);
    bool listenOn(const QString &endpoint);
    bool handOver(const QString &endpoint, const QByteArray &command);

    QLocalServer *server = nullptr;
    int m_lockDescriptor = -1;
    int m_handOverExitCode = 0;
    QuickAddHandler m_quickAdd;
    OpenIcsHandler m_openIcs;
    QString m_unavailable;
    QString m_refusal;
};
