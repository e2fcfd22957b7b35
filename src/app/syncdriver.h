#pragma once

#include "app/syncjob.h"
#include "storage/changeorigin.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class AppState;
class QTimer;

// Starts the sync of every remote account (Sync Now, the due check, the forced full sync) and
// the automatic push of calendars with pending changes (of CalDAV-family and service accounts,
// only their calendars enabled for sync), and keeps the application's busy state
// and status messages in step with the calendars it started. A calendar never syncs twice at
// once: a request for a calendar that is syncing runs it once more right after. At most
// maximumRunningSyncs calendars sync at a time; the others wait their turn in order. Owns the
// jobs it starts. GUI thread only.
class SyncDriver : public QObject
{
    Q_OBJECT

public:
    static constexpr int maximumRunningSyncs = 4;

    SyncDriver(AppState *state, SyncJobFactory factory, QObject *parent = nullptr);
    ~SyncDriver() override;

    // Starts the 60 s due check and one full sync after `firstSyncDelayMs`.
    void start(int firstSyncDelayMs = 3000);

    // Whether a calendar's sync is running now.
    bool isSyncing(const QString &calendarId) const { return m_syncing.contains(calendarId); }

    int syncedEventTotal = 0;
    QHash<QString, QDateTime> lastSyncFailure;  // calendar id -> UTC time of its last CalDAV failure
    bool serviceListSyncInFlight = false;       // the service's calendar-list chain runs (at most one)
    QSet<QString> pendingAutoSyncCalendars;
    QTimer *autoSyncTimer = nullptr;
    QTimer *dueSyncTimer = nullptr;

public slots:
    void runSyncNow();
    void queueAutoSync(const QString &calendarId);
    // A change notice of the event or task store: the user's changes are queued, the syncs' not.
    void queueAutoSyncForChange(const QSet<QString> &calendarIds, ChangeOrigin origin);
    void runAutoSync();
    void checkDueAccounts();
    // Resets what the servers sent so the next sync pulls everything, then syncs. The caller
    // asks the user first.
    void forceFullSync();

signals:
    // A status-bar message; 0 keeps it until the next one.
    void statusMessage(const QString &text, int timeoutMs);

private:
    struct JobCalendars;
    enum class Mode { Full, Automatic };

    // A calendar handed to the driver whose sync has not started yet.
    struct QueuedSync
    {
        QPointer<SyncJob> job;
        Calendar calendar;
        SyncJob::Credentials credentials;
    };

    void trackSyncClient(SyncJob *job, Mode mode, bool isCalDav);
    void startCalendars(SyncJob *job, const QList<Calendar> &calendars, const SyncJob::Credentials &credentials);
    // The maker's service while signed in: pushes calendar deletions, pulls the calendar list,
    // then syncs every sync-enabled service calendar; returns the service accounts to count.
    int startServiceChain(const QList<Account> &accounts);
    void syncServiceCalendars();
    void endServiceChainIfIdle();
    void syncOneCalendar(const QString &calendarId);
    // The account's live calendars that are enabled for sync.
    QList<Calendar> syncEnabledCalendars(const QString &accountId) const;
    void calendarEnded(const QString &calendarId);
    // Hands queued calendars to their jobs while fewer than maximumRunningSyncs run.
    void startQueuedSyncs();
    void showMessage(const QString &text, int timeoutMs);
    // Progress and counts; they do not cover a notice shown in the last seconds.
    void showRoutineMessage(const QString &text, int timeoutMs);
    void finishRoundIfIdle();
    // "Synced %1 events" for the round so far, saying which accounts it had to skip.
    QString roundText() const;
    // Shows roundText(); accounts skipped for a missing password are shown even over a notice.
    void showRoundEnd();
    // An account from another device whose server this device may not use before the user agrees.
    static bool waitsForUser(const Account &account);
    // The stored CalDAV password of an account, empty when there is none; records or clears
    // the account's "Password missing" state.
    QString caldavPassword(const Account &account, bool clearMissingState);

    AppState *m_state;
    SyncJobFactory m_factory;
    QSet<QString> m_syncing;
    QSet<QString> m_rerun;
    QList<QueuedSync> m_queue;
    QSet<QString> m_running;  // calendars handed to their job whose sync has not ended
    bool m_serviceChainRunning = false;  // the list chain or its calendar syncs
    QSet<QString> m_serviceCalendars;    // service calendars the chain started that have not ended
    bool m_startingQueued = false;
    QHash<QString, QString> m_calendarNames;
    QHash<SyncJob *, std::shared_ptr<JobCalendars>> m_jobCalendars;
    int m_refreshing = 0;
    // Accounts the running Sync Now round skipped for want of a password.
    int m_skippedForPassword = 0;
    bool m_stickyShown = false;
    QElapsedTimer m_noticeShown;
};
