#pragma once

#include "caldav/caldavclient.h"
#include "caldav/caldavparse.h"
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
struct Event;
struct Task;

namespace Sync {
class ConflictResolutionService;
}

// The stores a two-way CalDAV sync reads and writes; none is owned.
struct CalDavSyncStores
{
    Database *database = nullptr;
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    CalendarRepository *calendars = nullptr;
    AccountRepository *accounts = nullptr;  // finds the local task list for tasks a server refuses
    Sync::ConflictResolutionService *conflicts = nullptr;  // may be null: server versions a merge replaced
};

// Keeps CalDAV calendars in step with their server, both ways: one syncCalendar call pulls the
// calendar's events, pushes its pending events, then pulls and pushes its tasks, and ends in
// exactly one calendarSyncCompleted or calendarSyncFailed (a task the server refuses with 403
// also reports calendarSyncFailed, and the sync goes on). Several calendars may sync at once on
// one client; deleting the client drops every sync in flight without a signal.
//
// Nothing local is lost: rows with local changes stay pending until the server confirms the
// version the user still has (an edit made while its push is in flight goes out next time), a
// reply or resource that cannot be read removes nothing, and what other clients stored in a
// resource (its time zones, other properties, the series' other instances) goes back unchanged
// with an edit. Nothing of the server's is lost either: a pending row that meets a newer server
// copy (in the pull, or as a 412 to its write, after which the calendar is read once more) is
// merged with it property by property against the text of the last sync, and where both sides
// changed a property the user's stays and the server's version goes to the conflict store; a
// row edited here and deleted there is created again, a row deleted here and changed there
// comes back. A resource that cannot be written (its address is not inside the calendar, a
// conflict) holds back no other; the sync then ends failed, with the reason.
//
// For a resource of several events (a series with changed instances), the master (else the
// first event) keeps the resource's whole text in `rawIcalendar` and every other row its own
// VEVENT. A row the server holds keeps the text of the last sync until its push: the push
// merges the record into it. GUI thread only; replies and resources are read on pool threads,
// and a pull's rows are written there too, on a connection of their own to the database file.
class CalDavSyncClient : public QObject
{
    Q_OBJECT

public:
    CalDavSyncClient(const CalDavSyncStores &stores, QObject *parent = nullptr);
    ~CalDavSyncClient() override;

    // Starts the sync of one calendar and returns at once. Every request goes to the calendar's
    // own url, and only when that lies on the origin of the account's `serverUrl` or one of
    // `confirmedOrigins` (the other hosts the user confirmed); a calendar elsewhere fails
    // without a request. An empty `serverUrl` sets no such limit. A calendar whose server moved
    // from http to https on the same host (the account's `serverUrl` is now https there, or
    // the calendar's read is redirected so) moves with it, its stored url too. `allowPlainHttp`: the user's
    // yes to plain http to a host that is not loopback (see CalDavClient::setAllowPlainHttp).
    void syncCalendar(const Calendar &calendar, const QString &serverUrl, const QString &username,
                      const QString &password, const QString &pinnedFingerprint, bool allowPlainHttp = false,
                      const QList<QUrl> &confirmedOrigins = {});

    // The calendars whose sync has started and not yet ended.
    int activeSyncs() const { return m_activeSyncs; }

    // Applied to the transport of every later sync.
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    void setRequestDeadline(int milliseconds) { m_requestDeadlineMs = milliseconds; }

signals:
    void calendarSyncStarted(const QString &calendarId);
    void calendarSyncProgress(const QString &calendarId, int upserted);
    // `eventCount` and `taskCount`: the events and tasks this sync sent and received (written,
    // changed or removed here); a series with its moved occurrences counts once.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);
    // Something the user should know about a sync that ended (a server change replaced, a
    // deletion not sent); follows the calendar's end signal.
    void calendarSyncNotice(const QString &calendarId, const QString &text);

private:
    struct Apply;
    struct Run;
    using RunPtr = std::shared_ptr<Run>;

    // From now on the calendar is reached at `url`, in this sync and (stored) in every later one.
    void moveCalendar(const RunPtr &run, const QUrl &url);
    void runPull(const RunPtr &run);
    void runQuery(const RunPtr &run);
    void runSyncCollection(const RunPtr &run);
    void queried(const RunPtr &run, QList<CalDavParse::CalendarObject> &&objects, const CalDavParse::ReadStatus &read);
    void multigetRead(const RunPtr &run, const QList<CalDavParse::CalendarObject> &fetched,
                      const CalDavParse::ReadStatus &read);
    void fetchChanged(const RunPtr &run, const QStringList &hrefs);
    void changesRead(const RunPtr &run, const QStringList &hrefs, QList<CalDavParse::CalendarObject> &&objects,
                     const CalDavParse::ReadStatus &read);
    // Reads the pulled resources and writes their rows off the GUI thread, on a connection of its
    // own in one transaction; then merges the rows changed here, removes what the server no
    // longer holds and stores the collection's state.
    void applyEvents(const RunPtr &run);
    bool finishApply(const RunPtr &run);
    void mergePendingEvent(const RunPtr &run, const QString &id, const Event &server);
    void recreateOnServer(const RunPtr &run, const QString &id, bool edited);
    void runPush(const RunPtr &run);
    void pushNext(const RunPtr &run);
    // The task stage (caldavtasksync.cpp): after the events, the calendar's tasks are pulled (a
    // calendar that answers the task query with an error keeps its tasks as they are), then its
    // pending tasks are pushed one by one; a task the calendar refuses moves to a local task list.
    void runTaskPull(const RunPtr &run);
    void runTaskPush(const RunPtr &run);
    void pushNextTask(const RunPtr &run);
    void sendTask(const RunPtr &run, const Task &task);
    void mergePendingTask(const RunPtr &run, const Task &local, const Task &server);
    enum class WriteOutcome { Written, Conflict, Failed };
    // Ends the sync on a failed write; a 412 is a conflict that holds back nothing else.
    WriteOutcome checkWrite(const RunPtr &run, const CalDavClient::Response &r, const QString &title, bool isDelete);
    bool moveRefusedTask(const RunPtr &run, const Task &task);
    void fail(const RunPtr &run, const QString &reason);
    void complete(const RunPtr &run);

    CalDavSyncStores m_stores;
    int m_transferTimeoutMs = 0;
    int m_requestDeadlineMs = 0;
    int m_activeSyncs = 0;
};
