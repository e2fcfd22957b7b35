#pragma once

#include "cloudsync/cloudsyncstores.h"
#include "storage/calendar.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace VelAccount {
class ApiClient;
}

namespace Velmora {

struct PullApplied;

// Keeps the calendars and events of the user's service account (account type "velmora") in
// step with the maker's sync service: registers calendars, pulls the service's calendar list,
// pushes calendar deletions, and per calendar pulls the service's event changes and pushes the
// pending local rows. Short-lived: its creator makes one per run and deletes it; a reply that
// arrives after that touches nothing.
//
// Nothing is lost or doubled: the sync writes only its own columns of a calendar; a pull is
// stored whole (one transaction, a refused row skipped) or not at all, and its cursor moves
// only after the commit; a pending local row is never overwritten or removed by the service's
// change (the pair goes to the conflict store), and a pushed row turns synced only when it did
// not change while its request was out. Uses `database`, `accounts`, `calendars`, `events`,
// `tasks` and `conflicts` of the stores. GUI thread only; a pull's texts are read and its rows
// written on a pool thread, on a connection of its own to the database file.
class SyncClient : public QObject
{
    Q_OBJECT

public:
    SyncClient(const CloudSyncStores &stores, VelAccount::ApiClient *syncApi, QObject *parent = nullptr);

    // One sync of one calendar: registration (not for a calendar shared with the user), event
    // pull, event push; ends in calendarSyncCompleted or calendarSyncFailed.
    void syncCalendar(const Calendar &calendar);
    // Brings the local service calendars in line with the service's list; ends in
    // calendarListPulled.
    void pullCalendarList();
    // Sends the deletions of removed service calendars; `done` runs after the last answer.
    void pushCalendarDeletions(std::function<void()> done);

signals:
    void calendarSyncStarted(const QString &calendarId);
    // `eventCount` and `taskCount`: the events and tasks this sync sent and received (written,
    // changed or removed here); a series with its moved occurrences counts once.
    void calendarSyncCompleted(const QString &calendarId, int eventCount, int taskCount);
    void calendarSyncFailed(const QString &calendarId, const QString &reason);
    void calendarListPulled(int newCount);

private:
    void ensureOnServer(const Calendar &calendar);
    void runPull(const Calendar &calendar);
    void applyPull(const Calendar &calendar, const QJsonObject &body);
    // Records the conflicts and the cursor of a stored pull and starts the push; fails the
    // calendar when the pull was not stored.
    void finishPull(const Calendar &calendar, const QString &newCursor, const PullApplied &applied);
    struct Push;
    // Sends the pending rows; `receivedCount`: the events the pull changed here.
    void runPush(const Calendar &calendar, int receivedCount);
    // Sends the push's next row: a tombstone's delete, an update, or a create.
    void sendPushRequest(const std::shared_ptr<Push> &push);
    // Counts one answer of a push; after the last one writes what is left and ends the sync.
    void pushAnswered(const std::shared_ptr<Push> &push, bool failed);
    // Marks the rows the service took synced (removes taken deletions) in one batch.
    void writePushAnswers(Push &push);
    void applyCalendarList(const QJsonObject &body, const QSet<QString> &serviceCalendarIdsAsked);
    // Drops the service calendars of the account that were on the service when the list was
    // asked for (`askedIds`), are missing from it and hold no pending row.
    void dropCalendarsGoneFromServer(const QString &accountId, const QSet<QString> &seenIds,
                                     const QSet<QString> &askedIds);

    CloudSyncStores m_stores;
    VelAccount::ApiClient *m_syncApi;
};

} // namespace Velmora
