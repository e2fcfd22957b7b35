#pragma once

#include "storage/calendar.h"

#include <QObject>
#include <QString>

#include <memory>

class AccountRepository;
class CalDavClient;
class CalendarRepository;
class Database;
class EventRepository;
class TaskRepository;
struct Task;

// The stores a two-way CalDAV sync reads and writes; none is owned.
struct CalDavSyncStores
{
    Database *database = nullptr;
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;  // finds the local task list for tasks a server refuses
};

// Keeps CalDAV calendars in step with their server, both ways: one syncCalendar call pulls the
// calendar's events, pushes its pending events, then pulls and pushes its tasks, and ends in
// exactly one calendarSyncCompleted or calendarSyncFailed (a task the server refuses with 403
// also reports calendarSyncFailed, and the sync goes on). Several calendars may sync at once on
// one client; deleting the client drops every sync in flight without a signal.
//
// Nothing local is lost: rows with local changes stay pending until the server confirms them, a
// reply that cannot be read removes nothing, and what other clients stored in a resource (its
// time zones, other properties, the series' other instances) goes back unchanged with an edit.
// GUI thread only.
class CalDavSyncClient : public QObject
{
    Q_OBJECT

public:
    CalDavSyncClient(const CalDavSyncStores &stores, QObject *parent = nullptr);
    ~CalDavSyncClient() override;

    // Starts the sync of one calendar and returns at once. `serverUrl` is not used: every
    // request goes to the calendar's own url. `allowPlainHttp`: the user's yes to plain http to
    // a host that is not loopback (see CalDavClient::setAllowPlainHttp).
    void syncCalendar(const Calendar &calendar, const QString &serverUrl, const QString &username,
                      const QString &password, const QString &pinnedFingerprint, bool allowPlainHttp = false);

    // The calendars whose sync has started and not yet ended.
    int activeSyncs() const { return m_activeSyncs; }

    // Applied to the transport of every later sync.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }

    // Whether the calendar takes tasks: it lists VTODO, or the user allowed tasks on it.
    static bool supportsTasks(const Calendar &calendar);

signals:
    void calendarSyncStarted(const QString &calendarId);
    void calendarSyncProgress(const QString &calendarId, int upserted);
    void calendarSyncCompleted(const QString &calendarId, int eventCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);

private:
    struct Run;
    using RunPtr = std::shared_ptr<Run>;

    void runPull(const RunPtr &run);
    void runQuery(const RunPtr &run);
    void runSyncCollection(const RunPtr &run);
    void fetchChanged(const RunPtr &run, const QStringList &hrefs);
    void applyEvents(const RunPtr &run);
    void runPush(const RunPtr &run);
    void pushNext(const RunPtr &run);
    void runTaskPull(const RunPtr &run);
    void runTaskPush(const RunPtr &run);
    void pushNextTask(const RunPtr &run);
    void sendTask(const RunPtr &run, const Task &task, bool retried);
    bool moveRefusedTask(const RunPtr &run, const Task &task);
    void fail(const RunPtr &run, const QString &reason);
    void complete(const RunPtr &run);

    CalDavSyncStores m_stores;
    int m_transferTimeoutMs = 0;
    int m_activeSyncs = 0;
};
