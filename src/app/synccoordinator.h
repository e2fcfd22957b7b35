#pragma once

#include "storage/changeorigin.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class EventRepository;
class TaskRepository;
class QTimer;

// The sync side of the application state: requests for a sync, the fallback that asks for one
// 2 s after the user's last change when rows wait to be pushed (a sync's own writes do not
// restart it), the count of syncs in flight and the last failure. GUI thread only; the stores
// are not owned and must outlive it.
class SyncCoordinator : public QObject
{
    Q_OBJECT

public:
    explicit SyncCoordinator(QObject *parent = nullptr);
    ~SyncCoordinator() override;

    // Follows the stores' change notices for the fallback.
    void watch(EventRepository *events, TaskRepository *tasks);

    void requestSync();
    // Called by the sync drivers for every calendar sync they run.
    void beginSync();
    void endSync(bool failed);
    void setLastSyncError(const QString &calendarId, const QString &reason);

    // The service calendars' syncs and the merge of their duplicates never run at once. A sync
    // driver asks before it starts the service chain (false while a merge runs) and says when
    // the chain and its calendar syncs have ended.
    bool tryBeginServiceSync();
    void endServiceSync();
    // Runs `merge` now, or once the last service sync has ended; until endServiceMerge no
    // service sync starts.
    void runServiceMergeWhenIdle(std::function<void()> merge);
    void endServiceMerge();

    int inFlight() const { return m_inFlight; }
    bool isBusy() const { return m_inFlight > 0; }
    bool lastSyncErrored() const { return m_lastSyncErrored; }
    QString lastSyncError() const { return m_lastSyncError; }
    QString lastSyncErrorCalendarId() const { return m_lastSyncErrorCalendarId; }
    QTimer *fallbackTimer() const { return m_fallbackTimer; }

signals:
    void syncNowRequested();
    void syncBusyChanged(bool busy);
    void lastSyncErroredChanged(bool errored);

private:
    void onStoreChanged(ChangeOrigin origin);
    void checkPending();

    EventRepository *m_events = nullptr;
    TaskRepository *m_tasks = nullptr;
    QTimer *m_fallbackTimer;
    int m_inFlight = 0;
    int m_serviceSyncs = 0;
    bool m_serviceMerging = false;
    std::function<void()> m_waitingMerge;
    bool m_roundFailed = false;
    bool m_lastSyncErrored = false;
    QString m_lastSyncError;
    QString m_lastSyncErrorCalendarId;
};
