#pragma once

#include "account/accountpasswordread.h"
#include "account/tokenstore.h"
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
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class QTimer;

// Starts the sync of every remote account (Sync Now, the due check, the forced full sync) and
// the automatic push of calendars with pending changes (of CalDAV-family and service accounts,
// only their calendars enabled for sync), and keeps the application's busy state
// and status messages in step with the calendars it started. A calendar never syncs twice at
// once: a request for a calendar that is syncing runs it once more right after. At most
// maximumRunningSyncs calendars sync at a time; the others wait their turn in order. The CalDAV
// passwords are read off the GUI thread first; an account whose password cannot be read (none
// stored, no keyring, or one that does not answer) is skipped as "Password missing". A password
// goes only with the account row it was read for: an account whose server or user changed while
// it was read is read again, or waits for the next round. Owns the jobs it starts. GUI thread only.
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
    // Whether a sync waits for passwords being read off the GUI thread.
    bool isReadingPasswords() const { return m_readingRoundPasswords || !m_readingPassword.isEmpty(); }

    // The events and tasks the running (or last) Sync Now sent and received.
    int syncedEventTotal = 0;
    int syncedTaskTotal = 0;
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
    // A status-bar message; 0 keeps it until the next one. An empty text takes the message away.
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
    // The account's live calendars that are enabled for sync (service accounts).
    QList<Calendar> syncEnabledCalendars(const QString &accountId) const;
    // The CalDAV account's live calendars that sync: all of them but the placeholders another
    // device announced, which wait for discovery. Their service-sync flag plays no part.
    QList<Calendar> calDavCalendarsToSync(const QString &accountId) const;
    void calendarEnded(const QString &calendarId);
    // Hands queued calendars to their jobs while fewer than maximumRunningSyncs run.
    void startQueuedSyncs();
    void showMessage(const QString &text, int timeoutMs);
    // Progress and counts; they do not cover a notice shown in the last seconds.
    void showRoutineMessage(const QString &text, int timeoutMs);
    void finishRoundIfIdle();
    // "Synced 2 events and 1 task", naming only what is there; at least one count is above 0.
    static QString syncedText(int events, int tasks);
    // What the round synced so far, and which accounts it had to skip; empty when neither.
    QString roundText() const;
    // Which accounts the round skipped for want of a password, and why there is none.
    QString skippedText() const;
    // Shows roundText(); accounts skipped for a missing password are shown even over a notice.
    void showRoundEnd();
    // An account from another device whose server this device may not use before the user agrees.
    static bool waitsForUser(const Account &account);
    // A full round once the CalDAV passwords are read (`passwords`: key -> password, empty when
    // none could be read; a CalDAV account whose key was not asked for waits for the next round).
    void runSyncRound(const QHash<QString, QString> &passwords);
    // Syncs one calendar with its account's password read (`password`), or first reads it off
    // the GUI thread (no value given).
    void syncCalendarWithPassword(const QString &calendarId, const std::optional<QString> &password);
    // Reads the account passwords of `keys` off the GUI thread, then calls `then` with what the
    // keyring held (key -> its look-up) and the store read; notes whether the system has no
    // keyring to read them from.
    void readPasswords(const QStringList &keys,
                       std::function<void(const QHash<QString, VelAccount::TokenStore::Lookup> &,
                                          const std::shared_ptr<VelAccount::TokenStore> &)>
                           then);
    using PasswordsRead = std::function<void(const QHash<QString, QString> &passwords)>;
    // Reads the passwords of `accounts` off the GUI thread, then calls `then` with each one (key ->
    // password, empty when none could be read or it was stored for another login) whose account
    // still sends it where it did when the read began, and whose key was not written meanwhile.
    // An account changed meanwhile is read again up to `rereads` times, and then left out.
    // `earlier`: the reads so far. A bare password handed on is tied to the login it went with.
    void readAccountPasswords(const QList<Account> &accounts, PasswordsRead then, int rereads,
                              QHash<QString, VelAccount::AccountPasswordRead> earlier = {});
    // Records or clears the account's "Password missing" state for the password read (empty:
    // none stored, or a keyring that cannot be read or does not answer).
    void notePassword(const Account &account, const QString &password, bool clearMissingState);

    AppState *m_state;
    SyncJobFactory m_factory;
    QSet<QString> m_syncing;
    QSet<QString> m_rerun;
    QList<QueuedSync> m_queue;
    QSet<QString> m_running;  // calendars handed to their job whose sync has not ended
    bool m_serviceChainRunning = false;  // the list chain or its calendar syncs
    QSet<QString> m_serviceCalendars;    // service calendars the chain started that have not ended
    bool m_startingQueued = false;
    bool m_readingRoundPasswords = false;  // a full round waits for its passwords
    QSet<QString> m_readingPassword;       // calendars whose single sync waits for its password
    QHash<QString, QString> m_calendarNames;
    QHash<SyncJob *, std::shared_ptr<JobCalendars>> m_jobCalendars;
    int m_refreshing = 0;
    // Accounts the running Sync Now round skipped for want of a password.
    int m_skippedForPassword = 0;
    // The last password read found no system keyring (no Secret Service) to read from.
    bool m_noKeyring = false;
    bool m_stickyShown = false;
    // A Sync Now runs: from runSyncNow until its last calendar ends.
    bool m_roundRunning = false;
    QElapsedTimer m_noticeShown;
};
