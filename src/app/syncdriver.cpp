#include "app/syncdriver.h"

#include "account/accountpasswordread.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "app/applogging.h"
#include "app/appstate.h"
#include "app/paths.h"
#include "app/servicesync.h"
#include "app/synccoordinator.h"
#include "caldav/accountpassword.h"
#include "caldav/calendarimport.h"
#include "cloudsync/configsyncservice.h"
#include "cloudsync/syncclient.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"

#include <QDebug>
#include <QTimer>

namespace {

constexpr int autoSyncDelayMs = 300;
constexpr int dueCheckIntervalMs = 60 * 1000;
constexpr qint64 failureHoldBackSeconds = 60;
constexpr int noticeTimeoutMs = 10000;

QString passwordKey(const QString &accountId)
{
    return QStringLiteral("caldav-password-") + accountId;
}

} // namespace

// The calendars handed to one job that have not ended yet; the first end signal of a calendar
// ends it, later ones (a refused task, then the completion) are only shown.
struct SyncDriver::JobCalendars
{
    QSet<QString> running;
    QSet<QString> begun;    // running calendars whose job has reported their start
    bool starting = false;  // calendars are still being handed over
};

SyncDriver::SyncDriver(AppState *state, SyncJobFactory factory, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_factory(std::move(factory))
{
    autoSyncTimer = new QTimer(this);
    autoSyncTimer->setSingleShot(true);
    autoSyncTimer->setInterval(autoSyncDelayMs);
    connect(autoSyncTimer, &QTimer::timeout, this, &SyncDriver::runAutoSync);
    dueSyncTimer = new QTimer(this);
    dueSyncTimer->setInterval(dueCheckIntervalMs);
    connect(dueSyncTimer, &QTimer::timeout, this, &SyncDriver::checkDueAccounts);
}

SyncDriver::~SyncDriver()
{
    // The jobs go first, while the bookkeeping their destruction reports to still exists.
    const QList<SyncJob *> jobs = m_jobCalendars.keys();
    for (SyncJob *job : jobs) {
        disconnect(job, nullptr, this, nullptr);
        delete job;
    }
}

void SyncDriver::start(int firstSyncDelayMs)
{
    dueSyncTimer->start();
    QTimer::singleShot(firstSyncDelayMs, this, &SyncDriver::runSyncNow);
}

void SyncDriver::showMessage(const QString &text, int timeoutMs)
{
    m_stickyShown = timeoutMs == 0;
    emit statusMessage(text, timeoutMs);
}

void SyncDriver::showRoutineMessage(const QString &text, int timeoutMs)
{
    if (m_noticeShown.isValid() && m_noticeShown.elapsed() < noticeTimeoutMs)
        return;
    showMessage(text, timeoutMs);
}

bool SyncDriver::waitsForUser(const Account &account)
{
    return account.state == AccountState::ConfirmConnection;
}

void SyncDriver::readPasswords(const QStringList &keys,
                               std::function<void(const QHash<QString, VelAccount::TokenStore::Lookup> &,
                                                  const std::shared_ptr<VelAccount::TokenStore> &)>
                                   then)
{
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    if (!store || keys.isEmpty()) {
        then({}, store);
        return;
    }
    VelAccount::lookUpSecretsOffThread(
        this, store, keys,
        [this, store, then = std::move(then)](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            m_noKeyring = false;
            for (auto it = lookups.cbegin(); it != lookups.cend(); ++it)
                m_noKeyring = m_noKeyring || it->found == VelAccount::TokenStore::Found::NoStore;
            then(lookups, store);
        },
        VelAccount::NotStoredKeys::AreAsked);
}

void SyncDriver::readAccountPasswords(const QList<Account> &accounts, PasswordsRead then, int rereads,
                                      QHash<QString, VelAccount::AccountPasswordRead> earlier)
{
    QStringList keys;
    QHash<QString, VelAccount::AccountPasswordRead> reading;
    for (const Account &account : accounts) {
        const QString key = passwordKey(account.id);
        keys.append(key);
        reading.insert(key, VelAccount::beginAccountPasswordRead(account, key));
    }
    readPasswords(keys, [this, reading, then = std::move(then), rereads, reads = std::move(earlier)](
                            const QHash<QString, VelAccount::TokenStore::Lookup> &found,
                            const std::shared_ptr<VelAccount::TokenStore> &store) mutable {
        for (auto it = reading.begin(); it != reading.end(); ++it) {
            it->password = AccountPassword::forAccount(*it, found.value(it.key()));
            reads.insert(it.key(), *it);
        }
        // Every read is checked now, right before its password is handed on: an earlier one
        // may have been overtaken while this one waited.
        QList<Account> changed;
        for (auto it = reads.begin(); it != reads.end();) {
            const std::optional<Account> current = m_state->accounts->getById(it->row.id);
            if (VelAccount::passwordReadHolds(*it, current)) {
                ++it;
                continue;
            }
            if (current)
                changed.append(*current);
            it = reads.erase(it);
        }
        if (!changed.isEmpty() && rereads > 0) {
            readAccountPasswords(changed, std::move(then), rereads - 1, std::move(reads));
            return;
        }
        QHash<QString, QString> passwords;
        for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
            passwords.insert(it.key(), it->password);
            if (reading.contains(it.key()))
                AccountPassword::adoptBare(this, store, *it, found.value(it.key()));
        }
        then(passwords);
    });
}

void SyncDriver::notePassword(const Account &account, const QString &password, bool clearMissingState)
{
    const bool marked = account.state == AccountState::PasswordMissing;
    if (password.isEmpty() && !marked) {
        Account copy = account;
        copy.state = AccountState::PasswordMissing;
        m_state->accounts->update(copy, ChangeTime::Recorded);
    } else if (!password.isEmpty() && marked && clearMissingState) {
        Account copy = account;
        copy.state = AccountState::None;
        copy.lastSyncError = QStringLiteral("");
        m_state->accounts->update(copy, ChangeTime::Recorded);
    }
}

void SyncDriver::trackSyncClient(SyncJob *job, Mode mode, bool isCalDav)
{
    auto calendars = std::make_shared<JobCalendars>();
    AppState *state = m_state;
    m_jobCalendars.insert(job, calendars);

    auto release = [job, calendars] {
        // A chain may still run after its calendar ended (a refused task, then the rest): the
        // job goes once the last of them has reported.
        if (calendars->running.isEmpty() && !calendars->starting && !job->isBusy())
            job->deleteLater();
    };
    connect(job, &SyncJob::calendarSyncStarted, state, [state, calendars](const QString &calendarId) {
        if (calendars->running.contains(calendarId) && !calendars->begun.contains(calendarId)) {
            calendars->begun.insert(calendarId);
            state->sync->beginSync();
        }
    });
    connect(job, &SyncJob::calendarSyncProgress, this, [this](const QString &calendarId, int upserted) {
        showRoutineMessage(tr("Syncing %1: %2 events…").arg(m_calendarNames.value(calendarId)).arg(upserted), 0);
    });
    connect(job, &SyncJob::calendarSyncNotice, this, [this](const QString &, const QString &text) {
        showMessage(text, noticeTimeoutMs);
        m_noticeShown.start();
    });
    connect(job, &SyncJob::calendarSyncCompleted, this,
            [this, state, calendars, release](const QString &calendarId, int eventCount, int taskCount) {
        const bool counted = calendars->running.remove(calendarId);
        calendars->begun.remove(calendarId);
        if (counted)
            state->sync->endSync(false);
        // While a Sync Now runs, every calendar's sync adds to its count (an automatic push that
        // was running when it began, and the run that follows it, among them).
        if (m_roundRunning) {
            syncedEventTotal += eventCount;
            syncedTaskTotal += taskCount;
            if (eventCount > 0 || taskCount > 0)
                showRoundEnd();
        } else if (eventCount > 0 || taskCount > 0) {
            showRoutineMessage(syncedText(eventCount, taskCount), 3000);
        }
        if (counted)
            calendarEnded(calendarId);
        release();
    });
    connect(job, &SyncJob::calendarSyncFailed, this,
            [this, state, calendars, mode, isCalDav, release](const QString &calendarId, const QString &reason) {
        const bool counted = calendars->running.remove(calendarId);
        calendars->begun.remove(calendarId);
        if (counted) {
            state->sync->setLastSyncError(calendarId, reason);
            state->sync->endSync(true);
        }
        if (isCalDav)
            lastSyncFailure.insert(calendarId, QDateTime::currentDateTimeUtc());
        showMessage(reason, mode == Mode::Full ? 6000 : 5000);
        if (counted)
            calendarEnded(calendarId);
        release();
    });
    connect(job, &QObject::destroyed, this, [this, job, calendars] {
        m_jobCalendars.remove(job);
        for (const QString &calendarId : std::as_const(calendars->running))
            m_running.remove(calendarId);
        startQueuedSyncs();
    });
    connect(job, &QObject::destroyed, state, [state, calendars] {
        // Calendars still queued never began: only the begun ones are counted as running.
        for (const QString &calendarId : std::as_const(calendars->running)) {
            if (calendars->begun.contains(calendarId))
                state->sync->endSync(true);
        }
        calendars->running.clear();
    });
}

void SyncDriver::startCalendars(SyncJob *job, const QList<Calendar> &calendars,
                                const SyncJob::Credentials &credentials)
{
    const std::shared_ptr<JobCalendars> running = m_jobCalendars.value(job);
    QList<Calendar> started;
    for (const Calendar &calendar : calendars) {
        m_calendarNames.insert(calendar.id, calendar.name);
        if (m_syncing.contains(calendar.id)) {
            m_rerun.insert(calendar.id);
            continue;
        }
        m_syncing.insert(calendar.id);
        running->running.insert(calendar.id);
        started.append(calendar);
    }
    for (const Calendar &calendar : std::as_const(started))
        m_queue.append(QueuedSync{job, calendar, credentials});
    // Signals that arrive while the calendars are being handed over must not release the job.
    running->starting = true;
    startQueuedSyncs();
    running->starting = false;
    if (running->running.isEmpty() && !job->isBusy())
        job->deleteLater();
}

void SyncDriver::startQueuedSyncs()
{
    // A sync that ends inside syncCalendar comes back here; the loop below goes on for it.
    if (m_startingQueued)
        return;
    m_startingQueued = true;
    while (m_running.size() < maximumRunningSyncs && !m_queue.isEmpty()) {
        const QueuedSync next = m_queue.takeFirst();
        if (!next.job) {
            m_syncing.remove(next.calendar.id);
            continue;
        }
        m_running.insert(next.calendar.id);
        next.job->syncCalendar(next.calendar, next.credentials);
    }
    m_startingQueued = false;
}

namespace {

bool isServiceAccountToSync(const Account &account)
{
    return account.type == AccountKind::Velmora && account.enabled && !account.excludeFromSync;
}

} // namespace

QList<Calendar> SyncDriver::syncEnabledCalendars(const QString &accountId) const
{
    QList<Calendar> enabled;
    for (const Calendar &calendar : m_state->calendars->getForAccount(accountId)) {
        if (calendar.syncEnabled)
            enabled.append(calendar);
    }
    return enabled;
}

QList<Calendar> SyncDriver::calDavCalendarsToSync(const QString &accountId) const
{
    QList<Calendar> calendars = m_state->calendars->getForAccount(accountId);
    calendars.removeIf(isAnnouncedPlaceholder);
    return calendars;
}

int SyncDriver::startServiceChain(const QList<Account> &accounts)
{
    // Another user's sign-in waits for the user's answer; the confirmation runs its own chain.
    if (!m_state->isServiceUserConfirmed())
        return 0;
    int counted = 0;
    for (const Account &account : accounts) {
        if (isServiceAccountToSync(account) && !m_state->calendars->getForAccount(account.id).isEmpty())
            ++counted;
    }
    // One chain at a time, and none while the duplicates of the service calendars are merged
    // (that merge asks for a full sync when it ends).
    if (serviceListSyncInFlight || m_serviceChainRunning || !m_state->sync->tryBeginServiceSync())
        return counted;
    serviceListSyncInFlight = true;
    m_serviceChainRunning = true;
    auto *client = new Velmora::SyncClient(cloudSyncStoresOf(m_state), m_state->accountClient->syncApi(), this);
    connect(client, &QObject::destroyed, this, [this] {
        if (!serviceListSyncInFlight)
            return;
        serviceListSyncInFlight = false;
        endServiceChainIfIdle();
        finishRoundIfIdle();
    });
    connect(client, &Velmora::SyncClient::calendarListPulled, client, [this, client] {
        serviceListSyncInFlight = false;
        client->deleteLater();
        syncServiceCalendars();
    });
    client->pushCalendarDeletions([client] { client->pullCalendarList(); });
    return counted;
}

void SyncDriver::syncServiceCalendars()
{
    if (m_state->isServiceUserConfirmed()) {
        for (const Account &account : m_state->accounts->getAll()) {
            if (!isServiceAccountToSync(account))
                continue;
            const QList<Calendar> enabled = syncEnabledCalendars(account.id);
            if (enabled.isEmpty())
                continue;
            SyncJob *job = m_factory(account.type, this);
            if (!job)
                continue;
            trackSyncClient(job, Mode::Full, false);
            for (const Calendar &calendar : std::as_const(enabled))
                m_serviceCalendars.insert(calendar.id);
            startCalendars(job, enabled, SyncJob::Credentials{});
        }
    }
    endServiceChainIfIdle();
    finishRoundIfIdle();
}

void SyncDriver::endServiceChainIfIdle()
{
    if (!m_serviceChainRunning || serviceListSyncInFlight || !m_serviceCalendars.isEmpty())
        return;
    m_serviceChainRunning = false;
    m_state->sync->endServiceSync();
}

void SyncDriver::calendarEnded(const QString &calendarId)
{
    m_syncing.remove(calendarId);
    m_running.remove(calendarId);
    if (m_serviceCalendars.remove(calendarId))
        endServiceChainIfIdle();
    startQueuedSyncs();
    if (m_rerun.remove(calendarId)) {
        syncOneCalendar(calendarId);
        return;
    }
    finishRoundIfIdle();
}

void SyncDriver::finishRoundIfIdle()
{
    if (!m_syncing.isEmpty() || m_refreshing > 0 || serviceListSyncInFlight)
        return;
    m_roundRunning = false;
    if (!m_stickyShown)
        return;
    if (roundText().isEmpty()) {
        // Nothing was synced: the "Syncing…" text goes and nothing takes its place.
        m_stickyShown = false;
        emit statusMessage(QString(), 0);
        return;
    }
    showRoundEnd();
}

void SyncDriver::showRoundEnd()
{
    // Accounts left out for a missing password are always said, even over a notice still shown.
    if (m_skippedForPassword > 0)
        showMessage(roundText(), 8000);
    else
        showRoutineMessage(roundText(), 4000);
}

QString SyncDriver::syncedText(int events, int tasks)
{
    if (tasks == 0)
        return tr("Synced %n event(s)", nullptr, events);
    if (events == 0)
        return tr("Synced %n task(s)", nullptr, tasks);
    return tr("Synced %n event(s) and %1", nullptr, events).arg(tr("%n task(s)", nullptr, tasks));
}

QString SyncDriver::roundText() const
{
    const QString synced =
        syncedEventTotal > 0 || syncedTaskTotal > 0 ? syncedText(syncedEventTotal, syncedTaskTotal) : QString();
    if (m_skippedForPassword == 0)
        return synced;
    const QString skipped = skippedText();
    return synced.isEmpty() ? skipped : synced + QStringLiteral(" · ") + skipped;
}

QString SyncDriver::skippedText() const
{
    if (m_noKeyring)
        return tr("%n account(s) could not sync: no system keyring (Secret Service) is available to keep the "
                  "password",
                  nullptr, m_skippedForPassword);
    return tr("%n account(s) could not sync: password needed", nullptr, m_skippedForPassword);
}

void SyncDriver::runSyncNow()
{
    // The round starts once its passwords are read; a request meanwhile is that same round.
    if (m_readingRoundPasswords)
        return;
    QList<Account> calDavAccounts;
    for (const Account &account : m_state->accounts->getAll()) {
        if (account.enabled && !waitsForUser(account) && isCalDavFamily(account.type))
            calDavAccounts.append(account);
    }
    if (calDavAccounts.isEmpty()) {
        runSyncRound({});
        return;
    }
    m_readingRoundPasswords = true;
    readAccountPasswords(calDavAccounts, [this](const QHash<QString, QString> &passwords) {
        m_readingRoundPasswords = false;
        runSyncRound(passwords);
    }, 1);
}

void SyncDriver::runSyncRound(const QHash<QString, QString> &passwords)
{
    syncedEventTotal = 0;
    syncedTaskTotal = 0;
    m_skippedForPassword = 0;
    m_roundRunning = true;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<Account> accounts = m_state->accounts->getAll();
    // The last sync time is bookkeeping: the change time stays that of the user's last change.
    for (Account account : accounts) {
        if (!account.enabled || account.type == AccountKind::Velmora || account.type == AccountKind::Webcal)
            continue;
        account.lastSyncTime = now;
        m_state->accounts->update(account, ChangeTime::Recorded);
    }

    int started = 0;
    for (const Account &account : accounts) {
        if (!account.enabled || waitsForUser(account))
            continue;
        if (isCalDavFamily(account.type)) {
            // An account added, or moved to another server, while the passwords were read syncs
            // in the next round.
            if (!passwords.contains(passwordKey(account.id)))
                continue;
            const std::optional<Account> current = m_state->accounts->getById(account.id);
            const QString password = passwords.value(passwordKey(account.id));
            notePassword(current.value_or(account), password, true);
            if (password.isEmpty()) {
                qCInfo(lcApp) << "[Sync] Skipping account" << account.name << "— no password in keyring for"
                        << applicationId();
                ++m_skippedForPassword;
                continue;
            }
            SyncJob *job = m_factory(account.type, this);
            if (!job)
                continue;
            trackSyncClient(job, Mode::Full, true);
            const SyncJob::Credentials credentials =
                SyncJob::Credentials::forAccount(m_state->preferences, account, password);
            ++m_refreshing;
            ++started;
            m_jobCalendars.value(job)->starting = true;
            job->refreshCalendars(account, credentials, [this, job, account, credentials](int added) {
                --m_refreshing;
                if (added > 0)
                    showMessage(tr("Discovered %n new calendar(s).", nullptr, added), 4000);
                m_jobCalendars.value(job)->starting = false;
                // The password goes with the row it was read for: an account moved meanwhile
                // syncs in the next round.
                const std::optional<Account> current = m_state->accounts->getById(account.id);
                const bool unchanged = current && VelAccount::sameDestination(account, *current);
                startCalendars(job, unchanged ? calDavCalendarsToSync(account.id) : QList<Calendar>(), credentials);
                finishRoundIfIdle();
            });
            continue;
        }
        if (account.type == AccountKind::Velmora)
            continue;
        const QList<Calendar> calendars = m_state->calendars->getForAccount(account.id);
        if (calendars.isEmpty())
            continue;
        SyncJob *job = m_factory(account.type, this);
        if (!job)
            continue;
        trackSyncClient(job, Mode::Full, false);
        ++started;
        startCalendars(job, calendars, SyncJob::Credentials{account.serverUrl, account.username, {}, {}});
    }

    started += startServiceChain(accounts);

    if (started > 0) {
        showMessage(tr("Syncing %n account(s)…", nullptr, started), 0);
        finishRoundIfIdle();
        return;
    }
    m_roundRunning = false;
    // A round that sent nothing because it had no password is not "caught up".
    if (m_skippedForPassword > 0) {
        showMessage(skippedText(), 8000);
        return;
    }
    const bool anyRemote = std::any_of(accounts.cbegin(), accounts.cend(), [](const Account &account) {
        static const QList<AccountKind> remoteKinds = {AccountKind::CalDav, AccountKind::Google,
                                                       AccountKind::Microsoft, AccountKind::Webcal,
                                                       AccountKind::Velmora};
        return account.enabled && remoteKinds.contains(account.type);
    });
    showMessage(anyRemote ? tr("All caught up, nothing waiting to sync.")
                          : tr("No sync accounts configured. Add one in Calendar Accounts."),
                5000);
}

void SyncDriver::queueAutoSync(const QString &calendarId)
{
    // A running round, or one about to start, sends the pending changes.
    if (m_state->sync->inFlight() > 0 || m_readingRoundPasswords)
        return;
    const auto failed = lastSyncFailure.constFind(calendarId);
    if (failed != lastSyncFailure.cend()) {
        const qint64 seconds = failed->secsTo(QDateTime::currentDateTimeUtc());
        if (seconds >= 0 && seconds < failureHoldBackSeconds)
            return;
    }
    const std::optional<Calendar> calendar = m_state->calendars->getById(calendarId);
    if (!calendar)
        return;
    const std::optional<Account> account = m_state->accounts->getById(calendar->accountId);
    if (!account || account->type == AccountKind::Velmora)
        return;
    if (m_state->events->getPending(calendarId).isEmpty() && m_state->tasks->getPending(calendarId).isEmpty())
        return;
    pendingAutoSyncCalendars.insert(calendarId);
    autoSyncTimer->start();
}

void SyncDriver::queueAutoSyncForChange(const QSet<QString> &calendarIds, ChangeOrigin origin)
{
    if (origin == ChangeOrigin::Sync)
        return;
    for (const QString &calendarId : calendarIds)
        queueAutoSync(calendarId);
}

void SyncDriver::runAutoSync()
{
    const QSet<QString> queued = pendingAutoSyncCalendars;
    pendingAutoSyncCalendars.clear();
    for (const QString &calendarId : queued)
        syncOneCalendar(calendarId);
}

void SyncDriver::syncOneCalendar(const QString &calendarId)
{
    syncCalendarWithPassword(calendarId, std::nullopt);
}

void SyncDriver::syncCalendarWithPassword(const QString &calendarId, const std::optional<QString> &password)
{
    // The sync that starts once the password is read sends this change too.
    if (m_readingPassword.contains(calendarId))
        return;
    if (m_syncing.contains(calendarId)) {
        m_rerun.insert(calendarId);
        return;
    }
    const std::optional<Calendar> calendar = m_state->calendars->getById(calendarId);
    if (!calendar)
        return;
    const std::optional<Account> account = m_state->accounts->getById(calendar->accountId);
    if (!account || !account->enabled || account->type == AccountKind::Velmora || waitsForUser(*account))
        return;
    const bool caldav = isCalDavFamily(account->type);
    // A placeholder another device announced waits for discovery; nothing is sent to it.
    if (caldav && isAnnouncedPlaceholder(*calendar))
        return;
    SyncJob::Credentials credentials = SyncJob::Credentials::forAccount(m_state->preferences, *account, QString());
    if (caldav && !password) {
        m_readingPassword.insert(calendarId);
        readAccountPasswords({*account}, [this, calendarId, key = passwordKey(account->id)](
                                             const QHash<QString, QString> &passwords) {
            m_readingPassword.remove(calendarId);
            // Read for the account as it was: one that moved meanwhile waits for the next sync.
            if (!passwords.contains(key)) {
                qCInfo(lcApp) << "[AutoSync] skip — the account changed while its password was read";
                return;
            }
            syncCalendarWithPassword(calendarId, passwords.value(key));
        }, 1);
        return;
    }
    if (caldav) {
        credentials.password = *password;
        notePassword(*account, credentials.password, false);
        if (credentials.password.isEmpty()) {
            qCInfo(lcApp) << "[AutoSync] skip — no password for account" << account->id << "(" << account->name << ")";
            return;
        }
    }
    SyncJob *job = m_factory(account->type, this);
    if (!job)
        return;
    trackSyncClient(job, Mode::Automatic, caldav);
    startCalendars(job, {*calendar}, credentials);
}

void SyncDriver::checkDueAccounts()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QList<Account> accounts = m_state->accounts->getAll();
    for (const Account &account : accounts) {
        if (!account.enabled || account.syncIntervalMinutes <= 0 || account.type == AccountKind::Velmora
            || account.type == AccountKind::Webcal) {
            continue;
        }
        if (!account.lastSyncTime || account.lastSyncTime->secsTo(now) >= qint64(account.syncIntervalMinutes) * 60) {
            runSyncNow();
            return;
        }
    }
}

void SyncDriver::forceFullSync()
{
    int discarded = 0;
    int clearedCalendars = 0;
    const QList<Calendar> calendars = m_state->calendars->getAll();
    for (const Calendar &calendar : calendars) {
        // Only rows the server knows are reset: their next pull rewrites them. Rows never sent
        // and deletions stay pending, so nothing the server lacks is lost.
        const QList<Event> events = m_state->events->getPending(calendar.id);
        for (const Event &event : events) {
            if (event.deletedAt || (event.href.isEmpty() && event.providerEventId.isEmpty()))
                continue;
            m_state->events->markSynced(event.id, event.href, QString());
            ++discarded;
        }
        const QList<Task> tasks = m_state->tasks->getPending(calendar.id);
        for (const Task &task : tasks) {
            if (task.deletedAt || task.href.isEmpty())
                continue;
            m_state->tasks->markSynced(task.id, task.href, QString());
            ++discarded;
        }
        if (!calendar.ctag.isEmpty() || !calendar.syncToken.isEmpty() || !calendar.deltaSyncToken.isEmpty()) {
            std::optional<Calendar> current = m_state->calendars->getById(calendar.id);
            if (!current)
                continue;
            current->ctag.clear();
            current->syncToken.clear();
            current->deltaSyncToken.clear();
            if (m_state->calendars->update(*current, ChangeTime::Recorded))
                ++clearedCalendars;
        }
    }
    if (discarded > 0)
        qCInfo(lcApp) << "[ForceFullSync] Discarded" << discarded << "unsynced local edit(s) so the server's copy can win.";
    const QList<Account> accounts = m_state->accounts->getAll();
    for (Account account : accounts) {
        if (!account.lastSyncTime)
            continue;
        account.lastSyncTime.reset();
        m_state->accounts->update(account, ChangeTime::Recorded);
    }
    m_state->preferences->remove(QStringLiteral("config/sync/since"));
    if (m_state->configSync)
        m_state->configSync->syncNow();
    showMessage(tr("Cleared %n calendar sync token(s), running full sync…", nullptr, clearedCalendars), 4000);
    runSyncNow();
}
