// The sync driver with fake jobs: what runs, what is counted and what the status bar says.
#include "account/credentialmanagertokenstore.h"
#include "account/inmemorytokenstore.h"
#include "app/caldavaccountaccess.h"
#include "caldav/caldavorigins.h"
#include "app/paths.h"
#include "app/syncdriver.h"
#include "radicalehome.h"
#include "statefixture.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "support/davreplies.h"
#include "support/localhttpserver.h"
#include "support/recordinglistener.h"
#include "support/keyringstandin.h"
#include "support/slowkeyring.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Stands in for a calendar's real sync: it notes what the driver hands over and sends nothing. A
// started calendar stays in flight until the test calls complete() or fail() for it, so each test
// decides when and in what order syncs end.
class FakeJob : public SyncJob
{
public:
    using SyncJob::SyncJob;

    // The lists grow in step, one entry for each call, so passwords.at(i) belongs to synced.at(i).
    // Both are filled before the signal goes out, so a slot called directly from it already finds
    // the entry.
    void syncCalendar(const Calendar &calendar, const Credentials &credentials) override
    {
        synced.append(calendar.id);
        passwords.append(credentials.password);
        emit calendarSyncStarted(calendar.id);
    }
    // A busy job still has work of its own after a calendar ended. The driver must then keep the
    // object alive; failureThenCompletionCountsOnce() relies on this.
    bool isBusy() const override { return busy; }

    // The tests read inFlight() and the last message straight after this call, with no event loop
    // between, so the driver has to do its bookkeeping while the signal is being delivered.
    void complete(const QString &calendarId, int events, int tasks = 0)
    {
        emit calendarSyncCompleted(calendarId, events, tasks);
    }
    void fail(const QString &calendarId, const QString &reason) { emit calendarSyncFailed(calendarId, reason); }

    QStringList synced;
    QStringList passwords;
    bool busy = false;
};

} // namespace

// Qt Test runs init() and cleanup() around every test and every data row, so each starts with new
// state, an empty vault and a new driver. Tests of the driver's own rules use m_driver with
// FakeJob and end the syncs by hand. Those that need real requests build a second, local
// SyncDriver on the same m_state with defaultSyncJobFactory() and wait with timeouts.
class TestSyncDriver : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each store the factory makes gets this same vault. That is how a password saved by
        // setPassword() through one store object is found by the separate store that the driver's
        // read creates.
        m_vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault = m_vault](const QString &serviceId) {
            return std::make_unique<VelAccount::InMemoryTokenStore>(serviceId, vault);
        });
        m_fixture = std::make_unique<StateFixture>();
        m_state = m_fixture->open();
        QVERIFY(m_fixture->initialized);
        m_jobs.clear();
        // A null job means that this kind of account has no client. The factory's parent is handed
        // on to the job, and the test keeps only a guarded pointer to it.
        m_driver = std::make_unique<SyncDriver>(m_state, [this](AccountKind type, QObject *parent) -> SyncJob * {
            if (type == AccountKind::Google || type == AccountKind::Microsoft)
                return nullptr;
            auto *job = new FakeJob(parent);
            m_jobs.append(job);
            m_jobTypes.append(type);
            return job;
        });
        // The spy can only be attached once the driver exists, so messages sent while it is being
        // constructed are not recorded.
        m_messages = std::make_unique<QSignalSpy>(m_driver.get(), &SyncDriver::statusMessage);
    }

    void cleanup()
    {
        // The driver works on m_state, which came from the fixture, so it has to be gone before
        // the fixture is. The spy that watches the driver goes first.
        m_messages.reset();
        m_driver.reset();
        m_fixture.reset();
        // The factory is set through a static call and so outlives this object's members. Taking
        // it out also drops the vault reference that its lambda holds.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting({});
        m_jobTypes.clear();
    }

    // A CalDAV account without a stored password is skipped and marked; one with it is synced
    // and the mark goes. Google accounts, whose client is not here, are neither run nor counted.
    void passwordDecidesWhatRuns()
    {
        addAccount(QStringLiteral("g"), AccountKind::Google);
        addCalendar(QStringLiteral("g-cal"), QStringLiteral("g"));
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        addCalendar(QStringLiteral("c-cal"), QStringLiteral("c"));

        // Both accounts are enabled and have a calendar, but neither leads to a job: the factory
        // returns null for Google, and the CalDAV account has no password in the vault.
        m_driver->runSyncNow();
        settle();
        QVERIFY(m_jobs.isEmpty());
        QCOMPARE(m_state->accounts->getById(QStringLiteral("c"))->state, AccountState::PasswordMissing);
        QVERIFY(!lastMessage().startsWith(QLatin1StringView("Syncing")));
        // A round that sent nothing for want of a password says so; it is not "caught up".
        QVERIFY2(lastMessage().contains(QLatin1StringView("could not sync: password needed")), qPrintable(lastMessage()));

        setPassword(QStringLiteral("c"), QStringLiteral("secret"));
        m_driver->runSyncNow();
        settle();
        // One job in all shows that the round without a password did not even create one.
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(job(0)->synced, QStringList{QStringLiteral("c-cal")});
        QCOMPARE(job(0)->passwords, QStringList{QStringLiteral("secret")});
        QCOMPARE(lastMessage(), QStringLiteral("Syncing 1 account(s)…"));
        // In Qt's status bar a timeout of 0 keeps a message until another replaces it, which suits
        // a sync of unknown length.
        QCOMPARE(lastTimeout(), 0);
        QCOMPARE(m_state->accounts->getById(QStringLiteral("c"))->state, AccountState::None);
        QCOMPARE(m_state->sync->inFlight(), 1);

        // The only running calendar ends, so the round ends too: in flight goes from 1 to 0 and
        // the 7 reported events become both the total and the closing message.
        job(0)->complete(QStringLiteral("c-cal"), 7);
        QCOMPARE(m_state->sync->inFlight(), 0);
        QCOMPARE(m_driver->syncedEventTotal, 7);
        QCOMPARE(lastMessage(), QStringLiteral("Synced 7 event(s)"));
        // The finished job is deleted later, by the event loop, so the guarded pointer has to be
        // waited for.
        QTRY_VERIFY(m_jobs.first().isNull());

        // One account synced and one skipped: the round's end names the skipped one.
        addAccount(QStringLiteral("d"), AccountKind::CalDav);
        addCalendar(QStringLiteral("d-cal"), QStringLiteral("d"));
        // This round covers "c", which has a password, and "d", which has none. The list keeps the
        // null entry of the deleted first job, so the new job has index 1.
        m_driver->runSyncNow();
        settle();
        QCOMPARE(m_jobs.size(), 2);
        job(1)->complete(QStringLiteral("c-cal"), 2);
        // The text only has to begin with the count, since the note about the skipped account
        // follows in the same message.
        QVERIFY2(lastMessage().startsWith(QLatin1StringView("Synced 2 event(s)")), qPrintable(lastMessage()));
        QVERIFY2(lastMessage().contains(QLatin1StringView("could not sync: password needed")), qPrintable(lastMessage()));
    }

    // Without a system keyring the round says so, rather than only that a password is needed;
    // the account waits for its password as before.
    void missingKeyringIsSaid()
    {
        auto answer = std::make_shared<std::atomic<KeyringStandIn::Found>>(KeyringStandIn::Found::NoStore);
        // This takes the place of the factory from init() but keeps the same vault. cleanup()
        // removes it like the other.
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault = m_vault, answer](const QString &serviceId) {
            return std::make_unique<KeyringStandIn>(vault, answer, serviceId);
        });
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        addCalendar(QStringLiteral("c-cal"), QStringLiteral("c"));
        m_driver->runSyncNow();
        settle();
        QVERIFY(m_jobs.isEmpty());
        QCOMPARE(m_state->accounts->getById(QStringLiteral("c"))->state, AccountState::PasswordMissing);
        QCOMPARE(lastMessage(), QStringLiteral("1 account(s) could not sync: no system keyring (Secret Service) is "
                                               "available to keep the password"));

        // A keyring that is there again, without the password: only the password is needed.
        *answer = KeyringStandIn::Found::Value;
        m_driver->runSyncNow();
        settle();
        QCOMPARE(lastMessage(), QStringLiteral("1 account(s) could not sync: password needed"));
    }

    // An account from another device waiting for the user's yes is never synced, and no sync
    // moves an account's change time: that dates the user's last change for the settings bucket.
    void syncLeavesAccountsAsTheUserLeftThem()
    {
        // Three days back is far enough that a sync which wrote the current time into the row
        // could not pass for the old value.
        const QDateTime changed = QDateTime::currentDateTimeUtc().addDays(-3);
        for (const QString &id : {QStringLiteral("c"), QStringLiteral("waiting")}) {
            Account account = addAccount(id, AccountKind::CalDav);
            addCalendar(id + QStringLiteral("-cal"), id);
            setPassword(id, QStringLiteral("secret"));
            // Going through whole seconds drops the milliseconds. The comparison at the end is in
            // seconds as well, so precision lost in storage cannot make it fail.
            account.updatedAt = QDateTime::fromSecsSinceEpoch(changed.toSecsSinceEpoch(), Qt::UTC);
            if (id == u"waiting")
                account.state = AccountState::ConfirmConnection;
            // The update has to keep the updatedAt given here. If it put the current time in its
            // place, the comparison below would fail before any sync was at fault.
            QVERIFY(m_state->accounts->update(account, ChangeTime::Recorded));
        }
        m_driver->runSyncNow();
        settle();
        // Both accounts have a calendar and a stored password, so only the ConfirmConnection state
        // can be what keeps "waiting" out of the round.
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(job(0)->synced, QStringList{QStringLiteral("c-cal")});
        job(0)->complete(QStringLiteral("c-cal"), 1);
        // A forced sync writes to calendars and events before it starts, so it is checked as well:
        // none of that may touch the account rows.
        m_driver->forceFullSync();
        settle();
        for (const QString &id : {QStringLiteral("c"), QStringLiteral("waiting")})
            QCOMPARE(m_state->accounts->getById(id)->updatedAt.toSecsSinceEpoch(), changed.toSecsSinceEpoch());
        QCOMPARE(m_state->accounts->getById(QStringLiteral("waiting"))->state, AccountState::ConfirmConnection);
    }

    // Many calendars: at most a few sync at a time, the rest wait their turn and all run once.
    void manyCalendarsTakeTurns()
    {
        // No password is stored for this account. A webcal subscription syncs without one, so
        // nothing is skipped here.
        addAccount(QStringLiteral("w"), AccountKind::Webcal);
        // Three full batches and one more calendar: with a limit of 4 this would be 13. The extra
        // one makes sure that a last batch which is not full also runs.
        const int count = 3 * SyncDriver::maximumRunningSyncs + 1;
        for (int i = 0; i < count; ++i)
            addCalendar(QStringLiteral("w%1").arg(i), QStringLiteral("w"));
        m_driver->runSyncNow();
        settle();
        QCOMPARE(m_jobs.size(), 1);
        QStringList done;
        while (done.size() < count) {
            // Calendars are completed in the order they were started, so the first done.size()
            // entries of synced are the finished ones and the rest are running. With 2 done and 6
            // started, mid(2) gives the 4 in flight.
            const QStringList running = job(0)->synced.mid(done.size());
            // An empty list here would mean that calendars are left but nothing was started in
            // their place. Without this check running.first() would be called on an empty list.
            QVERIFY(!running.isEmpty());
            QVERIFY(running.size() <= SyncDriver::maximumRunningSyncs);
            QCOMPARE(m_state->sync->inFlight(), int(running.size()));
            done.append(running.first());
            // Completing one calendar has to start the next waiting one at once, because the loop
            // looks at synced again without running the event loop.
            job(0)->complete(running.first(), 1);
        }
        QCOMPARE(job(0)->synced.size(), count);
        // Size alone would not notice one calendar run twice and another left out. The set shows
        // that all the ids differ.
        QCOMPARE(QSet<QString>(done.cbegin(), done.cend()).size(), count);
        QCOMPARE(m_state->sync->inFlight(), 0);
        // Each calendar reported one event, so the total must equal the number of calendars.
        QCOMPARE(m_driver->syncedEventTotal, count);
    }

    // Two Sync Now requests and an automatic push at once run each calendar once; the request
    // that found it busy runs it once more right after.
    void calendarNeverSyncsTwiceAtOnce()
    {
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        addPendingEvent(QStringLiteral("a"), QStringLiteral("e1"), QString());

        // The first round starts the only sync of "a", which stays open until job 0 is completed
        // further down.
        m_driver->runSyncNow();
        settle();
        m_driver->runSyncNow();
        // Passwords are read in the background, so the round is still waiting when runSyncNow()
        // returns. That gap is what lets the next request join it.
        QVERIFY(m_driver->isReadingPasswords());
        m_driver->runSyncNow(); // joins the round that waits for its passwords
        settle();
        m_driver->queueAutoSync(QStringLiteral("a"));
        QVERIFY(!m_driver->autoSyncTimer->isActive()); // a sync runs: nothing is queued
        int runs = 0;
        // A job the driver has deleted leaves a null pointer in the list and counts as no run. A
        // live one adds the number of calendars it was given.
        for (const QPointer<FakeJob> &job : std::as_const(m_jobs))
            runs += job ? int(job->synced.size()) : 0;
        QCOMPARE(runs, 1);
        QCOMPARE(m_state->sync->inFlight(), 1);

        job(0)->complete(QStringLiteral("a"), 1);
        // The repeat is a round of its own and reads the password again, so its job exists only
        // after another wait.
        settle();
        QCOMPARE(m_jobs.size(), 3);
        // The repeat goes to the third job created, not to job 0 again.
        QCOMPARE(job(2)->synced, QStringList{QStringLiteral("a")});
        job(2)->complete(QStringLiteral("a"), 0);
        QCOMPARE(m_state->sync->inFlight(), 0);
        // Two further requests were made while "a" was busy, yet only one repeat followed. Ending
        // that repeat starts nothing more.
        QCOMPARE(m_jobs.size(), 3);
    }

    // A refused task reports a failure before the calendar completes: the calendar ends once,
    // the job stays while its chain runs, and the completion is still shown.
    void failureThenCompletionCountsOnce()
    {
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        addCalendar(QStringLiteral("b"), QStringLiteral("c"));
        m_driver->runSyncNow();
        settle();
        QCOMPARE(m_state->sync->inFlight(), 2);

        // This makes isBusy() answer true, as a real job would while requests for the calendar are
        // still to come.
        job(0)->busy = true;
        job(0)->fail(QStringLiteral("a"), QStringLiteral("\"Milk\" was moved to your local task list"));
        // The failure alone ends "a", so in flight goes from 2 to 1. The completion below must
        // leave it at 1: counted again it would reach 0 while "b" still runs.
        QCOMPARE(m_state->sync->inFlight(), 1);
        // The time noted here is what later holds back an automatic push for this calendar.
        QVERIFY(m_driver->lastSyncFailure.contains(QStringLiteral("a")));
        job(0)->complete(QStringLiteral("a"), 3);
        QCOMPARE(m_state->sync->inFlight(), 1);
        QCOMPARE(lastMessage(), QStringLiteral("Synced 3 event(s)"));

        job(0)->complete(QStringLiteral("b"), 2);
        QCOMPARE(m_state->sync->inFlight(), 0);
        // Deferred deletes are normally carried out by the event loop. Forcing them now means that
        // a job wrongly handed to deleteLater() would already be null in the next check, instead
        // of passing only because the loop had not run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_jobs.first().isNull()); // its chain still runs
        job(0)->busy = false;
        // "b" has ended already, so this is not a new result. It gives the driver a further signal
        // at which it finds the job idle and can let it go.
        job(0)->complete(QStringLiteral("b"), 0);
        QTRY_VERIFY(m_jobs.first().isNull());
    }

    // The automatic push: held back after a CalDAV failure, never for the local account,
    // iCloud like CalDAV, a disabled account dropped when the timer fires.
    void automaticPush()
    {
        addAccount(QStringLiteral("c"), AccountKind::ICloud);
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        addCalendar(QStringLiteral("b"), QStringLiteral("c"));
        // The last argument disables the account. It also has no password, but it must be dropped
        // before that could matter.
        addAccount(QStringLiteral("off"), AccountKind::CalDav, false);
        addCalendar(QStringLiteral("off-cal"), QStringLiteral("off"));
        const QString personal = localCalendarId();
        // All four calendars get something to send, so none can be left out merely for having no
        // pending change.
        for (const QString &calendar : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("off-cal"), personal})
            addPendingEvent(calendar, QStringLiteral("e-") + calendar, QString());

        // The failure is written straight into the driver's map with a chosen time, which saves
        // the test from waiting for real seconds to pass.
        m_driver->lastSyncFailure.insert(QStringLiteral("b"), QDateTime::currentDateTimeUtc().addSecs(-30));
        for (const QString &calendar : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("off-cal"), personal})
            m_driver->queueAutoSync(calendar);
        // "b" is missing because of its failure 30 seconds ago and the local calendar because of
        // its account. "off-cal" is still in the set: whether an account is enabled is looked at
        // when the push runs, not when it is queued.
        QCOMPARE(m_driver->pendingAutoSyncCalendars,
                 QSet<QString>({QStringLiteral("a"), QStringLiteral("off-cal")}));
        QVERIFY(m_driver->autoSyncTimer->isActive());

        // Called directly instead of waiting for the timer; this is the step that leaves out
        // "off-cal".
        m_driver->runAutoSync();
        settle();
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(job(0)->synced, QStringList{QStringLiteral("a")});
        job(0)->complete(QStringLiteral("a"), 0);
        // Neither a start message nor a count may appear: the push was not asked for by the user
        // and it reported 0 events.
        QVERIFY(m_messages->isEmpty()); // an automatic sync of nothing says nothing

        // A failure 61 seconds old no longer holds the push back, while one of 30 seconds did, so
        // the limit lies between the two values.
        m_driver->lastSyncFailure.insert(QStringLiteral("b"), QDateTime::currentDateTimeUtc().addSecs(-61));
        m_driver->queueAutoSync(QStringLiteral("b"));
        QVERIFY(m_driver->pendingAutoSyncCalendars.contains(QStringLiteral("b")));
    }

    // An account is due when its interval is above 0 and either it has never synced or the
    // interval has passed. With an interval of 15, a sync 16 minutes ago is due and one 5 minutes
    // ago is not. An interval of 0 wins over "never synced".
    void dueCheck_data()
    {
        QTest::addColumn<AccountKind>("type");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("minutesSinceSync"); // -1: never synced
        QTest::addColumn<bool>("due");
        QTest::newRow("never synced") << AccountKind::CalDav << 15 << -1 << true;
        QTest::newRow("interval passed") << AccountKind::CalDav << 15 << 16 << true;
        QTest::newRow("interval not passed") << AccountKind::CalDav << 15 << 5 << false;
        QTest::newRow("manual only") << AccountKind::CalDav << 0 << -1 << false;
        // The same values make a CalDAV account due in the first row, so here only the account's
        // kind decides.
        QTest::newRow("webcal never") << AccountKind::Webcal << 15 << -1 << false;
    }

    // The account has neither a calendar nor a password, so no job can show that a round began.
    // The status message is used as the sign instead: a started round says something, and a check
    // that finds nothing due stays silent.
    void dueCheck()
    {
        QFETCH(AccountKind, type);
        QFETCH(int, interval);
        QFETCH(int, minutesSinceSync);
        QFETCH(bool, due);
        Account account = addAccount(QStringLiteral("x"), type);
        account.syncIntervalMinutes = interval;
        // For -1 the last sync time is left unset, which is how an account that never synced is
        // stored.
        if (minutesSinceSync >= 0)
            account.lastSyncTime = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesSinceSync);
        QVERIFY(m_state->accounts->update(account));
        m_messages->clear();
        m_driver->checkDueAccounts();
        // A due account starts a background read of passwords and the message may come only after
        // it, so the check has to wait for that.
        settle();
        QCOMPARE(!m_messages->isEmpty(), due);
    }

    // Every calendar of a CalDAV account syncs, in a full sync and by a push of its pending
    // changes, whatever its service-sync flag (off by default in the shared schema, and in rows
    // the connection dialog, earlier versions and the mobile app wrote); only the placeholder
    // another device announced (read-only, sync off, with a canonical key) waits for discovery.
    void calDavCalendarsSyncWhateverTheServiceFlag_data()
    {
        // Only the last row has all three marks of a placeholder. The two rows before it each lack
        // one, the read-only mark or the canonical key, and must sync, so a rule that looked at
        // fewer marks would fail there.
        QTest::addColumn<bool>("syncEnabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("canonicalKey");
        QTest::addColumn<bool>("syncs");
        QTest::newRow("service flag on") << true << false << QString() << true;
        QTest::newRow("service flag off") << false << false << QString() << true;
        QTest::newRow("service flag off, with a canonical key") << false << false << QStringLiteral("k") << true;
        QTest::newRow("read-only, service flag off") << false << true << QString() << true;
        QTest::newRow("placeholder announced by another device") << false << true << QStringLiteral("k") << false;
    }

    void calDavCalendarsSyncWhateverTheServiceFlag()
    {
        QFETCH(bool, syncEnabled);
        QFETCH(bool, readOnly);
        QFETCH(QString, canonicalKey);
        QFETCH(bool, syncs);
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        // This plain calendar syncs in every row, so a job is always created and a skipped "other"
        // shows as a missing entry instead of a missing job.
        addCalendar(QStringLiteral("on"), QStringLiteral("c"));
        Calendar other = addCalendar(QStringLiteral("other"), QStringLiteral("c"));
        other.syncEnabled = syncEnabled;
        other.isReadOnly = readOnly;
        other.canonicalKey = canonicalKey;
        QVERIFY(m_state->calendars->update(other));
        // The push in the second half needs a pending change to send; without one, a push that did
        // nothing would prove nothing.
        addPendingEvent(QStringLiteral("other"), QStringLiteral("e1"), QString());

        m_driver->runSyncNow();
        settle();
        QCOMPARE(m_jobs.size(), 1);
        QStringList synced = job(0)->synced;
        // The order in which the two calendars start is not what is tested. Sorted, "on" comes
        // before "other" as in the expected list.
        synced.sort();
        QCOMPARE(synced, syncs ? QStringList({QStringLiteral("on"), QStringLiteral("other")})
                               : QStringList{QStringLiteral("on")});
        for (const QString &id : std::as_const(synced))
            job(0)->complete(id, 0);
        // While a calendar syncs, queueAutoSync() queues nothing for it, so the push may only be
        // asked for once both are idle.
        QTRY_VERIFY(!m_driver->isSyncing(QStringLiteral("on")) && !m_driver->isSyncing(QStringLiteral("other")));

        m_driver->queueAutoSync(QStringLiteral("other"));
        m_driver->runAutoSync();
        settle();
        // If the calendar is to be left out, the push must not even create a job, and the count
        // stays at the one from the full sync.
        QCOMPARE(m_jobs.size(), syncs ? 2 : 1);
        if (syncs)
            QCOMPARE(job(1)->synced, QStringList{QStringLiteral("other")});
    }

    // The same with the real CalDAV job and Radicale: a calendar whose service-sync flag is off
    // pulls everything the server holds, sends what waits here, and a later edit is pushed.
    void calDavCalendarWithServiceFlagOffSyncsBothWays()
    {
        const QString user = QStringLiteral("alice");
        const QString password = QStringLiteral("pw");
        const std::unique_ptr<RadicaleServer> radicale = startRadicaleWithHome(user, password);
        // Without a server there is nothing to test against, so the test ends here before any
        // check.
        if (!radicale)
            return;
        Calendar calendar;
        // The false is the service-sync flag of the new calendar. On success the stored row comes
        // back in calendar.
        QVERIFY(addHomeAccount(*radicale, user, password, false, calendar));

        QNetworkAccessManager network;
        // Talks to the server directly, as another device would, without touching the local
        // database. The name is appended to the calendar's address, so that address has to end in
        // a slash.
        const auto request = [&](const QByteArray &verb, const QString &name, const QByteArray &body) {
            QNetworkRequest put(QUrl(calendar.url + name));
            put.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar"));
            // The login goes out with the first request instead of after a challenge: "alice:pw"
            // in Base64 behind the word Basic.
            put.setRawHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
            QNetworkReply *reply = network.sendCustomRequest(put, verb, body);
            // On a timeout the caller gets an empty array. The checks that look for a SUMMARY in
            // the answer then fail instead of hanging.
            if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
                return QByteArray();
            // deleteLater() only marks the reply; it lives until the event loop runs again, so its
            // body can still be read on the next line.
            reply->deleteLater();
            return reply->readAll();
        };
        // The loop below puts i + 1 behind "2026030" as the last digit of the date, giving 1 to 5
        // March. That works for at most 9 events, since a tenth would make the date one digit too
        // long.
        const int onServer = 5;
        for (int i = 0; i < onServer; ++i) {
            const QByteArray uid = "elsewhere-" + QByteArray::number(i);
            request("PUT", QString::fromLatin1(uid) + QStringLiteral(".ics"),
                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other device//EN\r\nBEGIN:VEVENT\r\nUID:" + uid
                        + "\r\nDTSTAMP:20260301T080000Z\r\nDTSTART:2026030" + QByteArray::number(i + 1)
                        + "T140000Z\r\nDTEND:2026030" + QByteArray::number(i + 1)
                        + "T150000Z\r\nSUMMARY:Elsewhere\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        }
        addPendingEvent(calendar.id, QStringLiteral("here"), QString());

        // A driver with the real jobs, next to the idle m_driver from init(). Both use the same
        // database state.
        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        driver.runSyncNow();
        // Five events from the server and the one created here make six. The row count alone does
        // not show that the local one was sent, which the wait for an empty pending list covers.
        QTRY_COMPARE_WITH_TIMEOUT(m_state->events->getForCalendar(calendar.id).size(), onServer + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_state->events->getPending(calendar.id).isEmpty(), 20000);
        QVERIFY(request("GET", QStringLiteral("here@test.ics"), {}).contains("SUMMARY:here"));
        // The push below would not be queued while this sync still runs, so the test waits for the
        // driver to be idle and not only for the data to be there.
        QTRY_VERIFY_WITH_TIMEOUT(m_state->sync->inFlight() == 0 && !driver.isSyncing(calendar.id), 20000);

        // The row is read again instead of being rebuilt, so the edit keeps what the sync stored
        // in it.
        Event edited = *m_state->events->getById(QStringLiteral("here"));
        edited.title = QStringLiteral("Edited here");
        edited.syncStatus = SyncStatus::Pending;
        QVERIFY(m_state->events->update(edited));
        driver.queueAutoSync(calendar.id);
        // Runs the queued push at once instead of waiting for the timer.
        driver.runAutoSync();
        QTRY_VERIFY_WITH_TIMEOUT(m_state->events->getPending(calendar.id).isEmpty(), 20000);
        QVERIFY(request("GET", QStringLiteral("here@test.ics"), {}).contains("SUMMARY:Edited here"));
    }

    // Whatever a stored calendar row says, the account's password goes only to its server and
    // to hosts the user confirmed for it: a calendar elsewhere fails without a request.
    void calendarElsewhereGetsNoPassword_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("not confirmed") << false;
        QTest::newRow("confirmed by the user") << true;
    }

    void calendarElsewhereGetsNoPassword()
    {
        QFETCH(bool, confirmed);
        LocalHttpServer server;
        QVERIFY(server.listen());
        // The account's own server answers discovery but lists no calendars, so the planted row is
        // the only one in play.
        DavReplies::scriptDiscovery(server, QByteArray());
        // This listener keeps what it receives and counts connections, so the test can also tell
        // when no one connected.
        RecordingListener elsewhere;
        QVERIFY(elsewhere.listen());
        Account account = addAccount(QStringLiteral("c"), AccountKind::CalDav);
        account.serverUrl = server.url(QStringLiteral("/")).toString();
        QVERIFY(m_state->accounts->update(account));
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        Calendar planted = addCalendar(QStringLiteral("planted"), QStringLiteral("c"));
        planted.url = elsewhere.url(QStringLiteral("/planted/")).toString();
        QVERIFY(m_state->calendars->update(planted));
        // The confirmation is stored for this account and this calendar's address; the row itself
        // is the same in both cases.
        if (confirmed)
            CalDavOrigins::confirm(m_state->preferences, QStringLiteral("c"), {QUrl(planted.url)});

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        driver.runSyncNow();
        if (confirmed) {
            // The request line is enough proof that the job went to the confirmed host. What comes
            // back does not matter, so this case ends here.
            QTRY_VERIFY_WITH_TIMEOUT(elsewhere.received().contains(" /planted/ HTTP/1.1"), 20000);
            return;
        }
        // Waiting for both the error and the end of the sync makes the count below final: no
        // request can still be on its way when it is read.
        QTRY_VERIFY_WITH_TIMEOUT(!m_state->sync->lastSyncError().isEmpty() && !driver.isSyncing(QStringLiteral("planted")),
                                 20000);
        QVERIFY2(m_state->sync->lastSyncError().contains(QStringLiteral("password goes only to its own server")),
                 qPrintable(m_state->sync->lastSyncError()));
        // Connections are counted, not requests, so even opening a socket to the other host would
        // fail the test.
        QCOMPARE(elsewhere.connections(), 0);
    }

    // A password read before the account moved to another server never goes there: the read
    // that overlapped the edit is done again, and the new server gets the new password only.
    // The new server is a recorder on another loopback address; the keyring answers late.
    void passwordGoesWithTheRowItWasReadFor_data()
    {
        QTest::addColumn<bool>("syncNow");
        QTest::newRow("Sync Now") << true;
        QTest::newRow("automatic push") << false;
    }

    void passwordGoesWithTheRowItWasReadFor()
    {
        QFETCH(bool, syncNow);
        // Shared by the test and every store the factory makes, so the test can stop a read
        // half-way and let it go on later.
        auto hold = std::make_shared<SlowKeyring::Hold>();
        VelAccount::CredentialManagerTokenStore::setFactoryForTesting([vault = m_vault, hold](const QString &serviceId) {
            return std::make_unique<SlowKeyring>(serviceId, vault, hold);
        });
        // A failed check returns from the test at once. The guard then still releases the waiting
        // read, which would otherwise stay blocked. On success the hold is released twice, here
        // and in the body.
        const auto letGo = qScopeGuard([hold] { hold->release(); });
        LocalHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(addCalDavCalendarWithTwoPending(server));
        // Replaces the "pw" that the helper stored, so the old and the new login can be told apart
        // in what is received.
        setPassword(QStringLiteral("c"), QStringLiteral("old-pw"));
        RecordingListener moved;
        QVERIFY(moved.listen());

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        // Set only now, after the setup, so that only the driver's own read is held.
        hold->holding = true;
        if (syncNow) {
            driver.runSyncNow();
        } else {
            driver.queueAutoSync(QStringLiteral("a"));
            driver.runAutoSync();
        }
        // The edit must fall inside the read. Only when the keyring reports one waiting reader is
        // it certain that the old password has been looked up and not yet delivered.
        QTRY_COMPARE(hold->waiting.load(), 1);

        // The account and its calendar move to the new server, with its own password, while
        // the keyring still holds the answer it found before.
        Account account = *m_state->accounts->getById(QStringLiteral("c"));
        account.serverUrl = moved.url(QStringLiteral("/")).toString();
        QVERIFY(m_state->accounts->update(account));
        // The calendar has to move together with the account. On the old address it would lie
        // outside the account's new server and be refused, and no login would be seen at all.
        Calendar calendar = *m_state->calendars->getById(QStringLiteral("a"));
        calendar.url = moved.url(QStringLiteral("/a/")).toString();
        QVERIFY(m_state->calendars->update(calendar));
        // Saving works while a read is held; if it did not, the test would block here before it
        // reached the release.
        setPassword(QStringLiteral("c"), QStringLiteral("new-pw"));
        hold->release();

        // "me" is the user name that addAccount() gives every account.
        const QByteArray oldLogin = "Basic " + QByteArray("me:old-pw").toBase64();
        const QByteArray newLogin = "Basic " + QByteArray("me:new-pw").toBase64();
        // A login must have arrived first. Before that, the check that the old one is absent would
        // pass on an empty recording.
        QTRY_VERIFY_WITH_TIMEOUT(moved.received().contains("Authorization:"), 20000);
        QVERIFY2(!moved.received().contains(oldLogin), moved.received().constData());
        QVERIFY2(moved.received().contains(newLogin), moved.received().constData());
        // The old server must not be asked either: the outdated read is thrown away as a whole,
        // not used for the address it was made for.
        QCOMPARE(server.requests().size(), 0);
    }

    // The forced full sync resets edits the server knows, keeps never-sent rows and deletions
    // pending, clears the tokens and syncs.
    void forcedFullSync()
    {
        addAccount(QStringLiteral("c"), AccountKind::CalDav);
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        Calendar calendar = addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        // A calendar that still had these would let the server answer that little or nothing
        // changed. They are set so that the test can see them cleared.
        calendar.ctag = QStringLiteral("ctag-1");
        calendar.syncToken = QStringLiteral("token-1");
        QVERIFY(m_state->calendars->update(calendar));
        // The href decides each row's fate: one with an address on the server counts as known
        // there, one without was never sent.
        addPendingEvent(QStringLiteral("a"), QStringLiteral("edited"), QStringLiteral("/a/edited.ics"));
        addPendingEvent(QStringLiteral("a"), QStringLiteral("new"), QString());
        addPendingEvent(QStringLiteral("a"), QStringLiteral("gone"), QStringLiteral("/a/gone.ics"));
        // Removing an event the server knows does not drop its row. It is found again below, still
        // pending, because the deletion has yet to be sent.
        QVERIFY(m_state->events->remove(QStringLiteral("gone")));

        m_driver->forceFullSync();
        settle();
        const std::optional<Event> edited = m_state->events->getById(QStringLiteral("edited"));
        QCOMPARE(edited->syncStatus, SyncStatus::Synced);
        // Without its etag the row no longer passes for the server's current version, so the full
        // sync can fetch it again.
        QVERIFY(edited->etag.isEmpty());
        // addPendingEvent() gave the event one reminder. Resetting the row must not lose it.
        QCOMPARE(edited->reminders.size(), 1);
        QCOMPARE(m_state->events->getById(QStringLiteral("new"))->syncStatus, SyncStatus::Pending);
        QCOMPARE(m_state->events->getById(QStringLiteral("gone"))->syncStatus, SyncStatus::Pending);
        const std::optional<Calendar> stored = m_state->calendars->getById(QStringLiteral("a"));
        QVERIFY(stored->ctag.isEmpty());
        QVERIFY(stored->syncToken.isEmpty());
        // The first message is checked, not the last, because the sync that follows sends its own
        // afterwards.
        QCOMPARE(m_messages->first().at(0).toString(),
                 QStringLiteral("Cleared 1 calendar sync token(s), running full sync…"));
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(job(0)->synced, QStringList{QStringLiteral("a")});
    }

    // With the real CalDAV jobs: two Sync Now requests and an automatic push at once send
    // one PUT per pending row, and the busy state ends.
    void concurrentRequestsPushEachRowOnce()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(addCalDavCalendarWithTwoPending(server));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        // No wait stands between these three calls, so they overlap before the first password has
        // been read.
        driver.runSyncNow();
        driver.runSyncNow();
        driver.queueAutoSync(QStringLiteral("a"));
        // Adds 1 for each recorded request whose method is PUT. Discovery and listing requests are
        // in the same record and do not count.
        const auto putCount = [&server] {
            int puts = 0;
            for (const LocalHttpServer::Request &request : server.requests())
                puts += request.method == "PUT";
            return puts;
        };
        // The wait ends as soon as two PUTs are there, so it cannot notice a third. The checks
        // after the pause do that.
        QTRY_COMPARE_WITH_TIMEOUT(putCount(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_state->sync->inFlight() == 0 && !driver.isSyncing(QStringLiteral("a")), 20000);
        // Leaves time for a late duplicate, such as a repeated round or the automatic push, to
        // arrive before the count is read again.
        QTest::qWait(200);
        QCOMPARE(putCount(), 2);
        QCOMPARE(m_state->sync->inFlight(), 0);
        QVERIFY(m_state->events->getPending(QStringLiteral("a")).isEmpty());
    }

    // With the real CalDAV job: a Sync Now that only sent events counts them; nothing came back.
    void roundCountsWhatWasSent()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        QVERIFY(addCalDavCalendarWithTwoPending(server));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        // m_messages listens to m_driver, so a driver made in the test needs a spy of its own.
        QSignalSpy messages(&driver, &SyncDriver::statusMessage);
        driver.runSyncNow();
        QTRY_VERIFY_WITH_TIMEOUT(m_state->events->getPending(QStringLiteral("a")).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_state->sync->inFlight() == 0 && !driver.isSyncing(QStringLiteral("a")), 20000);
        // The server's listing is empty, so both counted events can only be the two that were
        // sent.
        QCOMPARE(driver.syncedEventTotal, 2);
        QVERIFY(!messages.isEmpty());
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Synced 2 event(s)"));
    }

    // With the real CalDAV jobs: the calendar list's refresh before a Sync Now adds only the
    // calendars of the account's host; one listed on another host is neither added nor asked.
    void rediscoveryAddsOnlyTheAccountHost()
    {
        // Has to come before the first request, since the servers' test certificate would
        // otherwise be refused.
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer server;
        LocalHttpServer other;
        server.useTls();
        other.useTls();
        QVERIFY(server.listen());
        QVERIFY(other.listen());
        // The first entry has an absolute address on the other server. The second is only a path
        // and is resolved against the server that sent it.
        DavReplies::scriptDiscovery(server, DavReplies::calendarEntry(other.url(QStringLiteral("/home/c/")).toEncoded(), "Elsewhere")
                                                + DavReplies::calendarEntry("/p/ok/", "Here"));
        Account account = addAccount(QStringLiteral("c"), AccountKind::CalDav);
        account.serverUrl = server.url(QStringLiteral("/")).toString();
        QVERIFY(m_state->accounts->update(account));
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        driver.runSyncNow();
        // The test adds no calendar itself, so the single row found here must come from the
        // refresh of the list.
        QTRY_COMPARE_WITH_TIMEOUT(m_state->calendars->getForAccount(QStringLiteral("c")).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_state->sync->inFlight() == 0, 20000);
        QCOMPARE(m_state->calendars->getForAccount(QStringLiteral("c")).first().url,
                 server.url(QStringLiteral("/p/ok/")).toString());
        // The foreign calendar was named in the reply, but not even a request to look at it may be
        // made.
        QCOMPARE(other.requests().size(), 0);
    }

    // A stored plain-http account on a host that is not loopback syncs only while the user's yes
    // is stored: without it the sync fails in words and sends nothing; with it the requests
    // go out. Every request would go to a local proxy, so nothing leaves this machine.
    void plainHttpFollowsTheStoredYes()
    {
        LocalHttpServer proxy;
        QVERIFY(proxy.listen());
        // The application proxy is a setting of the whole process and would reach into later
        // tests, so the guard below puts it back however this test ends.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        const auto restoreProxy = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); });
        Account account = addAccount(QStringLiteral("c"), AccountKind::CalDav);
        // Names under .invalid are reserved and never resolve, so a request can only be seen if it
        // goes through the proxy.
        account.serverUrl = QStringLiteral("http://dav.example.invalid/");
        QVERIFY(m_state->accounts->update(account));
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        Calendar calendar = addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        calendar.url = QStringLiteral("http://dav.example.invalid/a/");
        QVERIFY(m_state->calendars->update(calendar));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        QSignalSpy messages(&driver, &SyncDriver::statusMessage);
        // Each round here ends in the calendar's failure.
        const auto syncOnce = [&] {
            // The error of the round before would satisfy the wait at once, so it is cleared
            // before each start.
            m_state->sync->setLastSyncError(QString(), QString());
            driver.runSyncNow();
            QTRY_VERIFY_WITH_TIMEOUT(!m_state->sync->lastSyncError().isEmpty() && m_state->sync->inFlight() == 0
                                         && !driver.isSyncing(QStringLiteral("a")),
                                     20000);
        };
        const QString refusal = QStringLiteral("Plain http:// would send your password unencrypted. Use an https:// address.");

        syncOnce();
        QCOMPARE(proxy.requests().size(), 0);
        // The message may begin with other words, such as which calendar failed, so only its end
        // is compared.
        QVERIFY2(m_state->sync->lastSyncError().endsWith(refusal), qPrintable(m_state->sync->lastSyncError()));
        // The same words must also reach the status bar. Other messages may come before or after,
        // so any one of them will do.
        QVERIFY(std::any_of(messages.cbegin(), messages.cend(),
                            [&](const QList<QVariant> &message) { return message.at(0).toString().endsWith(refusal); }));

        // The key is made from the account's id, so the yes counts for this account only.
        m_state->preferences->setBool(CalDavAccountAccess::plainHttpKey(QStringLiteral("c")), true);
        syncOnce();
        // Both the calendar list's refresh and the calendar's own sync went out.
        const auto sent = proxy.requests();
        // Requests to the same address can be repeated, so only the distinct targets are kept. A
        // client that talks to an HTTP proxy sends the full address as its target, which is why
        // whole URLs are looked up.
        QSet<QByteArray> targets;
        for (const LocalHttpServer::Request &request : sent)
            targets.insert(request.target);
        QVERIFY(targets.contains("http://dav.example.invalid/"));
        QVERIFY(targets.contains("http://dav.example.invalid/a/"));

        // Withdrawn (as the account form does): the next sync is refused again.
        m_state->preferences->remove(CalDavAccountAccess::plainHttpKey(QStringLiteral("c")));
        syncOnce();
        // Compared with the number taken before the yes was withdrawn: the refused round may add
        // no request to it.
        QCOMPARE(proxy.requests().size(), sent.size());
        QVERIFY2(m_state->sync->lastSyncError().endsWith(refusal), qPrintable(m_state->sync->lastSyncError()));
    }

    // With the real CalDAV job and Radicale: the status bar counts the events and the tasks a
    // Sync Now sent and received, names each, and says nothing once nothing was synced.
    void statusBarCountsWhatWasSynced_data()
    {
        // Each word names a step carried out by the loop in the test, in list order. "push now" is
        // only noted there and carried out after all the others.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("expected");  // empty: no count is shown
        QTest::newRow("nothing changed since the last sync") << QStringList{} << QString();
        // The series is two rows in the database, the master and its moved occurrence, but it
        // counts as one event. The last row follows the same rule: one received and one series
        // sent make 2.
        QTest::newRow("a changed series is sent") << QStringList{"change series"} << "Synced 1 event(s)";
        QTest::newRow("a changed series sent by the push under way when Sync Now begins")
            << QStringList{"change series", "push now"} << "Synced 1 event(s)";
        QTest::newRow("a new task is sent") << QStringList{"add task"} << "Synced 1 task(s)";
        QTest::newRow("an event from another device is received") << QStringList{"put event"} << "Synced 1 event(s)";
        QTest::newRow("events and tasks both ways")
            << QStringList{"put event", "change series", "add task"} << "Synced 2 event(s) and 1 task(s)";
    }

    void statusBarCountsWhatWasSynced()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, expected);
        const QString user = QStringLiteral("alice");
        const QString password = QStringLiteral("pw");
        const std::unique_ptr<RadicaleServer> radicale = startRadicaleWithHome(user, password);
        if (!radicale)
            return;
        Calendar calendar;
        QVERIFY(addHomeAccount(*radicale, user, password, true, calendar));

        // A series with a moved occurrence, on the server since the first sync.
        Event master;
        // Both rows of the series will carry this uid, which is what makes them one event for the
        // server. The ids differ because each is a row of its own.
        master.id = master.uid = QStringLiteral("standup");
        master.calendarId = calendar.id;
        master.title = QStringLiteral("Standup");
        master.startTime = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
        master.endTime = master.startTime.addSecs(1800);
        master.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=10");
        master.syncStatus = SyncStatus::Pending;
        master.created = master.lastModified = QDateTime::currentDateTimeUtc();
        QVERIFY(m_state->events->insert(master));
        // The copy takes over uid, calendar and status. What must differ is set below: its own id,
        // the link to the master, no rule, and its own times.
        Event moved = master;
        moved.id = QStringLiteral("standup-moved");
        moved.masterEventUid = master.uid;
        moved.recurrenceRule.clear();
        // Names the occurrence by its original start. The series runs daily from 2 March at 09:00
        // UTC, so this is the third one, moved to 11:00 on the same day.
        moved.recurrenceId = QStringLiteral("20260304T090000Z");
        moved.startTime = QDateTime(QDate(2026, 3, 4), QTime(11, 0), QTimeZone::utc());
        moved.endTime = moved.startTime.addSecs(1800);
        QVERIFY(m_state->events->insert(moved));

        SyncDriver driver(m_state, defaultSyncJobFactory(m_state));
        QSignalSpy messages(&driver, &SyncDriver::statusMessage);
        // Clears the messages first, so that a later look at them finds this round only. The end
        // is reached when something other than "Syncing" was said last and no sync is left.
        const auto syncNow = [&] {
            messages.clear();
            driver.runSyncNow();
            QTRY_VERIFY_WITH_TIMEOUT(!messages.isEmpty() && !messages.last().at(0).toString().startsWith(u"Syncing")
                                         && m_state->sync->inFlight() == 0 && !driver.isSyncing(calendar.id),
                                     20000);
            QTest::qWait(300);  // nothing more comes
        };
        // Brings the series to the server, so that the changes below start from a synced state.
        // Its two rows are already counted as one here.
        syncNow();
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Synced 1 event(s)"));
        QVERIFY(m_state->events->getPending(calendar.id).isEmpty());

        bool pushNow = false;
        for (const QString &change : std::as_const(changes)) {
            if (change == u"change series") {
                // Both rows are marked pending, so a count by rows would give 2 where 1 is
                // expected.
                for (const QString &id : {master.id, moved.id}) {
                    Event row = *m_state->events->getById(id);
                    row.title = QStringLiteral("Daily standup");
                    row.syncStatus = SyncStatus::Pending;
                    QVERIFY(m_state->events->update(row));
                }
            } else if (change == u"add task") {
                Task task;
                task.id = task.uid = QStringLiteral("plants");
                task.calendarId = calendar.id;
                task.title = QStringLiteral("Water the plants");
                task.syncStatus = SyncStatus::Pending;
                task.created = task.lastModified = QDateTime::currentDateTimeUtc();
                QVERIFY(m_state->tasks->insert(task));
            } else if (change == u"put event") {
                // Goes straight to the server, so the local database learns of it only through the
                // sync.
                const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other device//EN\r\nBEGIN:VEVENT\r\n"
                                       "UID:elsewhere\r\nDTSTAMP:20260301T080000Z\r\nDTSTART:20260305T140000Z\r\n"
                                       "DTEND:20260305T150000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
                QNetworkAccessManager network;
                QNetworkRequest request(QUrl(calendar.url + QStringLiteral("elsewhere.ics")));
                request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar"));
                request.setRawHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
                QNetworkReply *reply = network.put(request, ics);
                QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
                // 201 means that the resource was newly created, so the sync really has an unknown
                // event to receive.
                QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
                reply->deleteLater();
            } else if (change == u"push now") {
                pushNow = true;
            }
        }
        // The push is started only when all changes are in place, and Sync Now follows without a
        // wait, so the two overlap.
        if (pushNow) {
            driver.queueAutoSync(calendar.id);
            driver.runAutoSync();
        }
        syncNow();
        // Only messages that give a count are collected. An error or an empty message would
        // otherwise be taken for one.
        QStringList counts;
        for (const QList<QVariant> &message : std::as_const(messages)) {
            if (message.at(0).toString().startsWith(u"Synced"))
                counts << message.at(0).toString();
        }
        if (expected.isEmpty()) {
            QCOMPARE(counts, QStringList());
            // An empty text clears the status bar; without it, "Syncing" would stay there, as that
            // message has no timeout.
            QCOMPARE(messages.last().at(0).toString(), QString());  // "Syncing…" is taken away
        } else {
            QVERIFY2(!counts.isEmpty(), qPrintable(messages.last().at(0).toString()));
            // More than one count may be shown when a push and a round overlap. The last one is
            // what the user is left with.
            QCOMPARE(counts.last(), expected);
            // A sync that moved nothing must stay silent instead of reporting zero, also when it
            // runs beside one that did.
            for (const QString &count : std::as_const(counts))
                QVERIFY2(!count.startsWith(u"Synced 0"), qPrintable(count));
        }
        QVERIFY(m_state->events->getPending(calendar.id).isEmpty());
        QVERIFY(m_state->tasks->getPending(calendar.id).isEmpty());
    }

private:
    // Waits until the passwords the driver asked for are read and its syncs have started.
    void settle() { QTRY_VERIFY(!m_driver->isReadingPasswords()); }
    // The index follows the order of creation and must be in range. The result is null once the
    // driver has deleted that job.
    FakeJob *job(int index) { return m_jobs.at(index).data(); }
    QString lastMessage() const { return m_messages->isEmpty() ? QString() : m_messages->last().at(0).toString(); }
    // With no message at all this gives -1, so a check for timeout 0 cannot pass by mistake.
    int lastTimeout() const { return m_messages->isEmpty() ? -1 : m_messages->last().at(1).toInt(); }

    // Stores an account and returns the same values, so a test can change some of them and write
    // them back with update(). If the insert fails there is only a warning, and the test fails
    // later at its own checks.
    Account addAccount(const QString &id, AccountKind type, bool enabled = true)
    {
        Account account;
        account.id = id;
        account.name = id;
        account.type = type;
        account.enabled = enabled;
        // A placeholder on the local machine. FakeJob never uses it, and tests with real jobs
        // replace it with their own server.
        account.serverUrl = QStringLiteral("https://127.0.0.1:1/");
        account.username = QStringLiteral("me");
        account.createdAt = account.updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_state->accounts->insert(account))
            qWarning() << "account insert failed";
        return account;
    }

    // CalDAV account "acc" of `user` on `radicale` with its "home" calendar for events and tasks,
    // whose service-sync flag is `syncEnabled`.
    bool addHomeAccount(const RadicaleServer &radicale, const QString &user, const QString &password,
                        bool syncEnabled, Calendar &calendar)
    {
        // The account is first stored with the placeholder address and then updated, because
        // addAccount() has no parameter for the server.
        Account account = addAccount(QStringLiteral("acc"), AccountKind::CalDav);
        account.serverUrl = radicale.baseUrl().toString();
        account.username = user;
        if (!m_state->accounts->update(account))
            return false;
        setPassword(account.id, password);
        calendar = homeCalendar(radicale, user, QStringLiteral("home"));
        calendar.syncEnabled = syncEnabled;
        // The supported kinds are stored as the text of a JSON array: events and tasks, so that
        // the same calendar can take both.
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        return m_state->calendars->insert(calendar);
    }

    // The service-sync flag is on here. Tests that need it off, or another address, change the
    // returned row and update it.
    Calendar addCalendar(const QString &id, const QString &accountId)
    {
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = accountId;
        calendar.name = id;
        calendar.url = QStringLiteral("https://127.0.0.1:1/") + id + QLatin1Char('/');
        calendar.syncEnabled = true;
        calendar.createdAt = calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (!m_state->calendars->insert(calendar))
            qWarning() << "calendar insert failed";
        return calendar;
    }

    // An empty href stands for an event that was never sent, and then there is no etag either.
    // With an href the event looks like an edit of something the server already holds.
    void addPendingEvent(const QString &calendarId, const QString &id, const QString &href)
    {
        Event event;
        event.id = id;
        event.uid = id + QStringLiteral("@test");
        event.calendarId = calendarId;
        event.title = id;
        event.href = href;
        event.etag = href.isEmpty() ? QString() : QStringLiteral("etag-1");
        event.startTime = QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC);
        event.syncStatus = SyncStatus::Pending;
        event.created = event.lastModified = QDateTime::currentDateTimeUtc();
        // Every event gets a reminder, so tests can see whether rewriting an event's row keeps
        // what belongs to it.
        Reminder reminder;
        reminder.id = id + QStringLiteral("-r");
        reminder.minutesBefore = 10;
        event.reminders = {reminder};
        if (!m_state->events->insert(event))
            qWarning() << "event insert failed";
    }

    // CalDAV account "c" on `server` with calendar "a" holding two pending events, e1 and e2; the
    // server lists the calendar empty and takes each PUT.
    bool addCalDavCalendarWithTwoPending(LocalHttpServer &server)
    {
        Account account = addAccount(QStringLiteral("c"), AccountKind::CalDav);
        account.serverUrl = server.url(QStringLiteral("/")).toString();
        if (!m_state->accounts->update(account))
            return false;
        setPassword(QStringLiteral("c"), QStringLiteral("pw"));
        Calendar calendar = addCalendar(QStringLiteral("a"), QStringLiteral("c"));
        // The calendar lies on the same server as the account, so the account's password may be
        // used for it.
        calendar.url = server.url(QStringLiteral("/a/")).toString();
        if (!m_state->calendars->update(calendar))
            return false;
        addPendingEvent(QStringLiteral("a"), QStringLiteral("e1"), QString());
        addPendingEvent(QStringLiteral("a"), QStringLiteral("e2"), QString());
        const QByteArray multistatus = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                       "xmlns:cs=\"http://calendarserver.org/ns/\"><d:response><d:href>/a/</d:href>"
                                       "<d:propstat><d:prop><cs:getctag>c1</cs:getctag></d:prop>"
                                       "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
        server.addResponse("PROPFIND", QStringLiteral("/a/"), {207, multistatus, {}});
        // An empty multistatus is a valid listing with no events in it. Whatever a test counts was
        // therefore sent and not received.
        server.addResponse("REPORT", QStringLiteral("/a/"),
                           {207, "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"/>", {}});
        // These paths are built from the event's uid and ".ics", so they must change together with
        // addPendingEvent(). The ETag gives the sync a version to store for the sent event.
        for (const char *name : {"/a/e1@test.ics", "/a/e2@test.ics"})
            server.addResponse("PUT", QString::fromLatin1(name), {201, QByteArray(), {{"ETag", "\"t1\""}}});
        return true;
    }

    // Saves through whichever factory is installed at that moment, so a test that replaces the
    // factory decides where this goes. The key joins a fixed prefix and the account id, as in
    // "caldav-password-c", and must match the one the driver reads.
    void setPassword(const QString &accountId, const QString &password)
    {
        VelAccount::CredentialManagerTokenStore::make(applicationId())
            ->save(QStringLiteral("caldav-password-") + accountId, password);
    }

    // Finds the calendar by its account's kind, since no test here creates it and its id is not
    // fixed. Without one the result is an empty string.
    QString localCalendarId() const
    {
        const QList<Calendar> calendars = m_state->calendars->getAll();
        for (const Calendar &calendar : calendars) {
            const std::optional<Account> account = m_state->accounts->getById(calendar.accountId);
            if (account && account->type == AccountKind::Velmora)
                return calendar.id;
        }
        return {};
    }

    // Kept as a member so that a test can build another kind of store on the same vault.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> m_vault;
    std::unique_ptr<StateFixture> m_fixture;
    AppState *m_state = nullptr;
    std::unique_ptr<SyncDriver> m_driver;
    std::unique_ptr<QSignalSpy> m_messages;
    // Guarded pointers, because the driver decides when a job is deleted. An entry then turns null
    // but stays in the list, so later indexes do not shift.
    QList<QPointer<FakeJob>> m_jobs;
    QList<AccountKind> m_jobTypes;
};

CALENDAR_TEST_MAIN(TestSyncDriver)
#include "tst_syncdriver.moc"
