/*
 * Runs the settings-bucket sync from end to end between two devices of one user and a fake account
 * service on this machine. init() gives each test a new service and two BucketDevices, A and B,
 * each with its own stores, credential vault and ConfigSyncService; settings pass between them
 * through the bucket in m_service->sync. Data enters as local rows that a run pushes, or as
 * records a test puts straight into the bucket. After run() a test reads the rows, passwords,
 * states and server requests that came of it. Pulled CalDAV accounts with a new address then need
 * connectAccount() before their server is contacted.
 */
#include "caldav/accountpassword.h"
#include "caldav/accountwriter.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/configsyncrecords.h"
#include "cloudsync/configsyncservice.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavorigins.h"
#include "caldav/caldavsyncclient.h"
#include "caldav/calendarimport.h"
#include "cloudsyncfixture.h"
#include "provider/providertokens.h"
#include "storage/accountstate.h"
#include "storage/calendarpalette.h"
#include "google/authservice.h"
#include "support/localhttpserver.h"
#include "support/providerfake.h"
#include "support/davreplies.h"
#include "support/keyringstandin.h"
#include "support/radicaleserver.h"
#include "support/recordinglistener.h"
#include "support/slowkeyring.h"
#include "support/storedsignin.h"
#include "support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>

using Velmora::ConfigSyncService;

namespace {

const QString pushPath = QStringLiteral("/sync/v1/sync/push");
const QString pullPath = QStringLiteral("/sync/v1/sync/pull");

// The key both devices derive for a service calendar from its server id, whatever local id each
// gave it. It is empty when no key can be made.
QString serviceKey(const QString &serverId)
{
    return canonicalCalendarKey(AccountKind::Velmora, serverId).value_or(QString());
}

// Cut to whole seconds: ten minutes before 12:10:07.834 gives 12:00:07.000. Times can then be
// compared exactly even where a step keeps no milliseconds. A negative argument gives a time in
// the future.
QDateTime minutesAgo(int minutes)
{
    const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-60 * minutes);
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
}

// Change times in bucket records are JSON numbers, which are doubles. Present-day millisecond
// counts are far below 2^53, so the conversion loses nothing.
double msAgo(int minutes)
{
    return double(minutesAgo(minutes).toMSecsSinceEpoch());
}

// A CalDAV account of `username` on `serverUrl`, named as its id says, last changed `minutes` ago.
Account calDavAccount(const QString &id, const QString &serverUrl, const QString &username, int minutes)
{
    Account account;
    account.id = id;
    account.name = id;
    account.type = AccountKind::CalDav;
    account.serverUrl = serverUrl;
    account.username = username;
    // One call feeds both fields, so they cannot fall on either side of a change of second.
    account.createdAt = account.updatedAt = minutesAgo(minutes);
    return account;
}

// One device of the user with its own database, credential store and settings-bucket sync.
struct BucketDevice
{
    // Both devices use the same user id, so they read and write the same bucket; the name keeps
    // their local data apart within the shared folder. The default values of the members below are
    // set before the constructor's body runs, so start() can already use the vault and the keyring
    // answer.
    BucketDevice(const QString &name, const QString &folder, FakeAccountService &service)
        : device(name, folder)
        , api(service, QStringLiteral("u1"))
    {
        start({});
    }

    // A new settings-bucket sync, with Google's parts.
    void start(const ProviderSyncParts &google)
    {
        // Builds the sync and its AccountWriter over the device's existing stores and vault.
        // Calling it again replaces both but keeps the rows, passwords, cursor and recorded
        // states, much like a restart of the app. A QSignalSpy on the earlier sync does not carry
        // over, so spies have to be made after this call.
        Velmora::ConfigSyncParts parts;
        parts.google = google;
        parts.stores = device.stores();
        parts.syncApi = &api.api;
        // Read at each question, so a test signs the device in or out by setting the flag, without
        // a new start().
        parts.isSignedIn = [this] { return signedIn; };
        // Runs each time a store is opened and looks at `slow` then. A test can therefore swap in
        // the slow keyring on a device whose sync already exists. The lambda keeps a pointer to
        // this device, which must not move; the test class holds it by unique_ptr.
        parts.openCredentialStore = [this]() -> std::unique_ptr<VelAccount::TokenStore> {
            if (slow)
                return std::make_unique<SlowKeyring>(QStringLiteral("app.velmora.test"), vault, slow);
            // A new store object each time, but over the same shared vault and the same shared
            // answer, so what one store saves the next one finds.
            return std::make_unique<KeyringStandIn>(vault, keyring, QStringLiteral("app.velmora.test"));
        };
        // The old sync has a plain pointer to the old writer, so it must be gone before the next
        // line destroys that writer.
        sync.reset();
        // The writer opens credentials through the same factory as the sync, so an unavailable,
        // locked or slow keyring meets both alike.
        writer = std::make_unique<AccountWriter>(writerParts(parts.openCredentialStore, google.tokens), nullptr);
        parts.accountWriter = writer.get();
        sync = std::make_unique<ConfigSyncService>(parts, nullptr);
        // The connection ends with the sync that sends the signal. Since states are appended from
        // construction on, tests that compare a whole sequence clear the list first.
        QObject::connect(sync.get(), &ConfigSyncService::stateChanged,
                         [this](ConfigSyncService::State state) { states.append(state); });
    }

    // One run to its end.
    bool run()
    {
        // syncNow() only starts the work; the event loop turns in qWaitFor until the run ends or
        // 20 seconds pass. True means that the run ended, not that it succeeded: runs with a
        // refused push or pull return true as well, and their outcome shows in `states`.
        sync->syncNow();
        return QTest::qWaitFor([this] { return !sync->isRunning(); }, 20000);
    }

    // The password the keyring holds for the account, whatever login it was stored for.
    std::optional<QString> password(const QString &accountId)
    {
        // Reads the vault through a store of its own, past the device's keyring fake. It therefore
        // works while that keyring is set to unavailable or locked, and is not counted as a call
        // of the device. No entry gives nullopt, which differs from a stored empty password.
        const std::optional<QString> value = VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), vault)
                                                 .load(Velmora::caldavPasswordKey(accountId));
        if (!value)
            return std::nullopt;
        // A stored value can hold the login it was saved for beside the password, so it is
        // unpacked instead of compared raw.
        return AccountPassword::fromStored(*value).password;
    }

    // The password the keyring holds for the account as it is now (empty: none for its login).
    QString passwordForLogin(const Account &account)
    {
        // Compares the login kept with the password to the account's present one. After a move to
        // another server or user, a password saved for the former login gives an empty text here,
        // whereas password() would still return it. An account with nothing stored goes through as
        // an empty value.
        const std::optional<QString> value = VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), vault)
                                                 .load(Velmora::caldavPasswordKey(account.id));
        const AccountPassword::Stored stored = AccountPassword::fromStored(value.value_or(QString()));
        return AccountPassword::belongsTo(stored, account) ? stored.password : QString();
    }

    // Writes the bare password, with no login beside it, straight into the vault. No keyring call
    // of the device is involved.
    void setPassword(const QString &accountId, const QString &password)
    {
        VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), vault)
            .save(Velmora::caldavPasswordKey(accountId), password);
    }

    // The user's yes to the account's question as it was asked; false when nothing followed.
    bool connect(const QString &accountId, const ConfigSyncService::Connection &asked)
    {
        // The spy exists before the call so that a signal sent from within connectAccount() is
        // caught. wait() reports only signals that arrive later, hence the look at the list first.
        // With no signal at all the helper takes the full 20 seconds to return false.
        QSignalSpy wanted(sync.get(), &ConfigSyncService::syncWanted);
        sync->connectAccount(accountId, asked);
        return !wanted.isEmpty() || wanted.wait(20000);
    }

    // Syncs every calendar of the account as Sync Now does: with its stored password, to its
    // server and the hosts confirmed for it. The reasons of the calendars that failed.
    QStringList syncCalendars(const QString &accountId)
    {
        // Uses a CalDavSyncClient directly on the device's stores, apart from the settings sync.
        // The account must exist, since the result is dereferenced unchecked.
        const Account account = *device.accounts.getById(accountId);
        CalDavSyncClient client(CalDavSyncStores{&device.database, &device.events, &device.tasks, &device.calendars,
                                                 &device.accounts, &device.conflicts});
        // Counts completions and failures alike, so one failing calendar does not keep the wait
        // below from ending.
        int ended = 0;
        QStringList failures;
        QObject::connect(&client, &CalDavSyncClient::calendarSyncCompleted, [&ended] { ++ended; });
        QObject::connect(&client, &CalDavSyncClient::calendarSyncFailed, [&](const QString &, const QString &reason) {
            ++ended;
            failures << reason;
        });
        const QList<Calendar> calendars = device.calendars.getForAccount(accountId);
        // All calendars are started before any is waited for. The account's server is passed as an
        // address of its own, so mid(1) leaves out the first origin of the list and passes on the
        // rest, the ones confirmed for the account.
        for (const Calendar &calendar : calendars)
            client.syncCalendar(calendar, account.serverUrl, account.username, passwordForLogin(account),
                                account.trustedCertSha256, false,
                                CalDavOrigins::ofAccount(&device.preferences, account).mid(1));
        // The 20 seconds cover all calendars together. An account without calendars passes at
        // once, as 0 equals 0. A timeout is added to the failures, so an empty result means that
        // each calendar completed.
        if (!QTest::qWaitFor([&] { return ended == calendars.size(); }, 20000))
            failures << QStringLiteral("timed out");
        return failures;
    }

    // Declared first and so destroyed last: the writer and the sync hold pointers to its stores.
    Device device;
    SyncApi api;
    // Shared, because each opened store is a new object, and provider tokens made by a test read
    // the same vault.
    std::shared_ptr<VelAccount::InMemoryTokenStore::Vault> vault = std::make_shared<VelAccount::InMemoryTokenStore::Vault>();
    // What this device's keyring answers: Value as a working one does, or Unavailable, Locked.
    std::shared_ptr<std::atomic<KeyringStandIn::Found>> keyring =
        std::make_shared<std::atomic<KeyringStandIn::Found>>(KeyringStandIn::Found::Value);
    // When set, this device's keyring is one that can stop answering.
    std::shared_ptr<SlowKeyring::Hold> slow;
    // The sync asks for this through isSignedIn; false keeps it from starting runs.
    bool signedIn = true;
    // Gives the writer this device's stores and the function that derives canonical keys. Without
    // provider tokens, as after the constructor's start({}), forgetSignIns stays unset.
    AccountWriterParts writerParts(std::function<std::unique_ptr<VelAccount::TokenStore>()> openStore,
                                   ProviderTokens *tokens)
    {
        AccountWriterParts parts;
        parts.accounts = &device.accounts;
        parts.calendars = &device.calendars;
        parts.preferences = &device.preferences;
        parts.openCredentialStore = std::move(openStore);
        parts.calendarKey = canonicalCalendarKey;
        if (tokens)
            parts.forgetSignIns = [tokens](const Account &account) {
                // The same key under which the Google tests store a sign-in, so removing an
                // account finds its tokens.
                tokens->forget(Google::AuthService::tokensKey(account.id));
            };
        return parts;
    }

    // Declared before the sync, so it is destroyed after it; the sync keeps a plain pointer to it.
    std::unique_ptr<AccountWriter> writer;
    std::unique_ptr<ConfigSyncService> sync;
    // The state changes in the order they were signalled. A run that ends well adds Syncing and
    // then Idle.
    QList<ConfigSyncService::State> states;
};

} // namespace

class ConfigSyncServiceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<FakeAccountService> m_service;
    std::unique_ptr<BucketDevice> m_a;
    std::unique_ptr<BucketDevice> m_b;

    // Both devices have the service account and its calendar "work", each under its own id.
    void addWorkCalendars()
    {
        // The local ids differ while the key is the same, so a scope such as ["a-work"] must
        // arrive as ["b-work"]. ChangeTime::Recorded keeps the change time of an hour ago on both
        // sides; a later change on one device is then clearly the newer one. A failing QVERIFY
        // here leaves only this helper, though the test is still marked as failed.
        for (BucketDevice *side : {m_a.get(), m_b.get()}) {
            side->device.addServiceAccount();
            Calendar calendar = side->device.addCalendar(side == m_a.get() ? "a-work" : "b-work",
                                                         "velmora://work", "Work");
            calendar.canonicalKey = serviceKey("work");
            calendar.updatedAt = minutesAgo(60);
            QVERIFY(side->device.calendars.update(calendar, ChangeTime::Recorded));
        }
    }

    // The body of the push with the given index, or of the latest one for -1. With no push yet it
    // is an empty object, so lookups in it find nothing instead of crashing. An index given must
    // be below the number of pushes.
    QJsonObject pushedBody(int index = -1) const
    {
        const QList<LocalHttpServer::Request> pushes = m_service->requestsTo(pushPath);
        if (pushes.isEmpty())
            return {};
        return QJsonDocument::fromJson(pushes.at(index < 0 ? pushes.size() - 1 : index).body).object();
    }

private slots:
    // A new folder, service and pair of devices for each test, so no cursor, row or bucket record
    // is left from the one before. The service has to listen and know the user before the devices'
    // APIs are used.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_service = std::make_unique<FakeAccountService>();
        QVERIFY(m_service->listen());
        m_service->addUser({"u1", "ann@example.org", "Ann"});
        m_a = std::make_unique<BucketDevice>("deviceA", m_folder->path(), *m_service);
        m_b = std::make_unique<BucketDevice>("deviceB", m_folder->path(), *m_service);
        QVERIFY(m_a->device.isOpen && m_b->device.isOpen);
    }

    // The devices go first, because their API objects talk to the service and their data lies in
    // the folder. Both of those must outlive them.
    void cleanup()
    {
        m_a.reset();
        m_b.reset();
        m_service.reset();
        m_folder.reset();
    }

    // A rule, a group, a template, a calendar's colour and the first day of the week set on A
    // reach B; a later change on B wins on both whichever runs first; a copy that a device
    // pulled keeps its change time, so its echo never beats a later edit made elsewhere.
    void settingsTravelAndNewestWins()
    {
        addWorkCalendars();
        FilterRule rule;
        rule.id = "rule-1";
        rule.name = "Hide standups";
        rule.type = "pattern";
        rule.calendarIds = R"(["a-work"])";
        rule.conditions = R"({"pattern":"standup"})";
        rule.createdAt = rule.updatedAt = minutesAgo(30);
        QVERIFY(m_a->device.filterRules.insert(rule));
        CalendarView group;
        group.id = "group-1";
        group.name = "Job";
        group.calendarIds = R"(["a-work"])";
        group.createdAt = group.updatedAt = minutesAgo(30);
        QVERIFY(m_a->device.views.insert(group));
        EventTemplate eventTemplate;
        eventTemplate.id = "tpl-1";
        eventTemplate.name = "1:1";
        eventTemplate.title = "One to one";
        eventTemplate.calendarId = "a-work";
        eventTemplate.reminders = {10};
        eventTemplate.createdAt = eventTemplate.updatedAt = minutesAgo(30);
        QVERIFY(m_a->device.templates.insert(eventTemplate));
        // This update goes without ChangeTime::Recorded, so the repository sets the change time
        // itself. It is later than the one addWorkCalendars() gave B's copy an hour back, and the
        // colour wins there.
        Calendar work = *m_a->device.calendars.getById("a-work");
        work.color = "#112233";
        QVERIFY(m_a->device.calendars.update(work));
        m_a->device.preferences.setInt("ui/weekStartDay", 3);

        // The order matters: A's run puts the records into the bucket, and B's run then pulls
        // them. The other way round B would find nothing yet.
        QVERIFY(m_a->run());
        QVERIFY(m_b->run());
        QCOMPARE(m_b->states.last(), ConfigSyncService::State::Idle);
        const std::optional<FilterRule> pulledRule = m_b->device.filterRules.getById("rule-1");
        QVERIFY(pulledRule);
        // B's own calendar id, found through the canonical key; A's id "a-work" would mean nothing
        // here.
        QCOMPARE(pulledRule->calendarIds, QStringLiteral(R"(["b-work"])"));
        QCOMPARE(pulledRule->conditions, rule.conditions);
        // The pulled copy has A's change time, not the time of the pull. The rest of the test
        // depends on this.
        QCOMPARE(pulledRule->updatedAt, rule.updatedAt);
        QCOMPARE(m_b->device.views.getById("group-1")->calendarIds, QStringLiteral(R"(["b-work"])"));
        QCOMPARE(m_b->device.templates.getById("tpl-1")->calendarId, QStringLiteral("b-work"));
        QCOMPARE(m_b->device.calendars.getById("b-work")->color, QStringLiteral("#112233"));
        QCOMPARE(m_b->device.preferences.getInt("ui/weekStartDay", 0), 3);

        // B edits; A runs first, then B, then A.
        FilterRule edited = *pulledRule;
        // The edit is dated 20 minutes back against the 30 of the copies, so it is newer than A's
        // version without being the latest possible time. That leaves room for the second edit
        // below.
        edited.name = "B edit";
        edited.updatedAt = minutesAgo(20);
        QVERIFY(m_b->device.filterRules.update(edited, ChangeTime::Recorded));
        CalendarView regrouped = *m_b->device.views.getById("group-1");
        regrouped.name = "B group";
        QVERIFY(m_b->device.views.update(regrouped));
        m_b->device.preferences.setInt("ui/weekStartDay", 1);
        // A pushes its 30-minute-old version first, then B pushes the 20-minute-old edit, which
        // replaces it in the bucket. A gets it with its second run. Without that third run A would
        // still show its own name.
        QVERIFY(m_a->run());
        QVERIFY(m_b->run());
        QVERIFY(m_a->run());
        for (BucketDevice *side : {m_a.get(), m_b.get()}) {
            QCOMPARE(side->device.filterRules.getById("rule-1")->name, QStringLiteral("B edit"));
            QCOMPARE(side->device.views.getById("group-1")->name, QStringLiteral("B group"));
            QCOMPARE(side->device.preferences.getInt("ui/weekStartDay", 0), 1);
        }

        // A holds B's edit; B edits again, later. A's next push sends its copy with B's
        // time, so B's newer edit stays on both.
        edited.name = "B again";
        // A's copy is dated 20 minutes back and this edit 10. B pushes the edit, then A pushes its
        // older copy, which loses, and pulls the new one. Had A dated its copy at the time of its
        // pull, that copy would count as newer than this edit and undo it on both sides.
        edited.updatedAt = minutesAgo(10);
        QVERIFY(m_b->device.filterRules.update(edited, ChangeTime::Recorded));
        QVERIFY(m_b->run());
        QVERIFY(m_a->run());
        QVERIFY(m_b->run());
        QCOMPARE(m_a->device.filterRules.getById("rule-1")->name, QStringLiteral("B again"));
        QCOMPARE(m_b->device.filterRules.getById("rule-1")->name, QStringLiteral("B again"));
    }

    // One device alone: its own records come back from the bucket as they were pushed, and
    // rows naming calendars without a key (a subscription, a calendar not yet on a server)
    // stay as they are. A newer record whose calendars are all unknown here never widens a
    // row to every calendar, and such a record new here is not taken.
    void ownRecordsChangeNoRow()
    {
        Device &b = m_b->device;
        b.addServiceAccount();
        Calendar work = b.addCalendar("b-work", "velmora://work", "Work");
        // Only "work" is given a key. The feed and the fresh local calendar stay without one, so
        // scopes can name calendars with a key, without one, or a mix.
        work.canonicalKey = serviceKey("work");
        QVERIFY(b.calendars.update(work, ChangeTime::Recorded));
        QVERIFY(b.addAccount("acc-webcal", AccountKind::Webcal));
        b.addCalendar("holidays", "webcal://example.org/holidays.ics", "Holidays", "acc-webcal");
        b.addCalendar("fresh", "local://calendar/fresh", "Fresh", "acc-vel");

        // Each rule is 30 minutes old, which leaves it older than the one-minute-old bucket
        // records put in later.
        const auto rule = [](const QString &id, const QString &scope) {
            FilterRule row;
            row.id = id;
            row.name = id;
            row.type = "pattern";
            row.action = "hide";
            row.calendarIds = scope;
            row.conditions = R"({"pattern":"x"})";
            row.createdAt = row.updatedAt = minutesAgo(30);
            return row;
        };
        QVERIFY(b.filterRules.insert(rule("hide-holidays", R"(["holidays"])")));
        QVERIFY(b.filterRules.insert(rule("work-and-holidays", R"(["b-work","holidays"])")));
        CalendarView group;
        group.id = "group-1";
        group.name = "Fresh ones";
        // Neither calendar has a key, so nothing of this scope can be expressed in a record.
        group.calendarIds = R"(["holidays","fresh"])";
        group.createdAt = group.updatedAt = minutesAgo(30);
        QVERIFY(b.views.insert(group));
        EventTemplate eventTemplate;
        eventTemplate.id = "tpl-1";
        eventTemplate.name = "In fresh";
        eventTemplate.title = eventTemplate.description = eventTemplate.location = eventTemplate.recurrenceRule = "";
        eventTemplate.color = "#123456";
        eventTemplate.calendarId = "fresh";
        eventTemplate.createdAt = eventTemplate.updatedAt = minutesAgo(30);
        QVERIFY(b.templates.insert(eventTemplate));
        // A sorted text snapshot of the rules, groups and templates. It holds the change time
        // beside scope and name, so a row rewritten with the same content but a new date is
        // noticed too, to the second.
        const auto rows = [&b] {
            QStringList all;
            for (const FilterRule &row : b.filterRules.getAll())
                all << row.id + ' ' + row.calendarIds + ' ' + row.name + ' ' + row.updatedAt.toString(Qt::ISODate);
            for (const CalendarView &row : b.views.getAll())
                all << row.id + ' ' + row.calendarIds + ' ' + row.name + ' ' + row.updatedAt.toString(Qt::ISODate);
            for (const EventTemplate &row : b.templates.getAll())
                all << row.id + ' ' + row.calendarId + ' ' + row.name + ' ' + row.updatedAt.toString(Qt::ISODate);
            all.sort();
            return all;
        };
        const QStringList before = rows();

        // Two runs, so that the second one also pushes rows which have already met their own
        // records from the bucket. A loss that builds up only from one round to the next would
        // show.
        QVERIFY(m_b->run());
        QVERIFY(m_b->run());
        QCOMPARE(rows(), before);
        // What cannot name any of its calendars does not travel as a rule for all of them.
        QVERIFY(m_service->sync.bucketRecord("filter_rules", "hide-holidays").isEmpty());
        // A mixed scope travels with the one key it has. The local row still names both calendars,
        // as the snapshot above shows, so the shorter record did not come back over it.
        QCOMPARE(m_service->sync.bucketRecord("filter_rules", "work-and-holidays").value("calendar_keys").toArray(),
                 QJsonArray{serviceKey("work")});

        // Another device's newer edits naming only calendars unknown here keep the local scope.
        const QJsonArray unknown{serviceKey("elsewhere")};
        FakeSyncService &bucket = m_service->sync;
        // One minute old against the 30 of the local rows, so these records are newer and do
        // apply. The key is well formed but belongs to no calendar of this device.
        bucket.putBucketRecord("filter_rules", {{"id", "work-and-holidays"}, {"name", "renamed"}, {"type", "pattern"},
                                                {"action", "hide"}, {"calendar_keys", unknown}, {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("calendar_views", {{"id", "group-1"}, {"name", "renamed"}, {"calendar_keys", unknown},
                                                  {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("event_templates", {{"id", "tpl-1"}, {"name", "renamed"}, {"calendar_key", unknown.at(0)},
                                                   {"updated_at", msAgo(1)}});
        // There is no local row whose scope could be kept. Taken with its unknown key dropped,
        // this rule would read as one for every calendar.
        bucket.putBucketRecord("filter_rules", {{"id", "new-unknown"}, {"name", "new"}, {"type", "pattern"},
                                                {"action", "hide"}, {"calendar_keys", unknown}, {"updated_at", msAgo(1)}});
        QVERIFY(m_b->run());
        // The new name proves that the record was applied and not passed over; only its scope was
        // left aside. The unchanged list even includes "holidays", which could not have come from
        // any record.
        const FilterRule renamed = *b.filterRules.getById("work-and-holidays");
        QCOMPARE(renamed.name, QString("renamed"));
        QCOMPARE(renamed.calendarIds, QString(R"(["b-work","holidays"])"));
        QCOMPARE(b.views.getById("group-1")->calendarIds, group.calendarIds);
        QCOMPARE(b.views.getById("group-1")->name, QString("renamed"));
        QCOMPARE(b.templates.getById("tpl-1")->calendarId, QString("fresh"));
        QVERIFY(!b.filterRules.getById("new-unknown"));
    }

    // A rule's or group's scope that is not a list of calendar keys refuses the record: read as
    // no keys it would be "every calendar", and a hide rule would hide them all.
    void malformedScopesAreRefused_data()
    {
        QTest::addColumn<QJsonValue>("scope");
        // The key itself is valid, but a bare text is not a list, so it is not read as a list of
        // one.
        QTest::newRow("a text") << QJsonValue(serviceKey("work"));
        QTest::newRow("numbers") << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("empty texts") << QJsonValue(QJsonArray{"", ""});
        QTest::newRow("nulls") << QJsonValue(QJsonArray{QJsonValue(), QJsonValue()});
        // One good key does not save the list: dropping the null would silently give a scope other
        // than the one sent.
        QTest::newRow("a key and a null") << QJsonValue(QJsonArray{serviceKey("work"), QJsonValue()});
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"key", serviceKey("work")}});
        // A field that is present with null is refused. A record without the field is a different
        // case and is accepted, as the bulk rules in pulledRecordsByTimeAndSwitch show.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void malformedScopesAreRefused()
    {
        QFETCH(QJsonValue, scope);
        Device &b = m_b->device;
        b.addServiceAccount();
        Calendar work = b.addCalendar("b-work", "velmora://work", "Work");
        work.canonicalKey = serviceKey("work");
        QVERIFY(b.calendars.update(work, ChangeTime::Recorded));
        FilterRule rule;
        rule.id = "hide-work";
        rule.name = "Hide work";
        rule.type = "pattern";
        rule.action = "hide";
        rule.calendarIds = R"(["b-work"])";
        rule.conditions = R"({"pattern":"x"})";
        rule.createdAt = rule.updatedAt = minutesAgo(30);
        QVERIFY(b.filterRules.insert(rule));
        CalendarView group;
        group.id = "group-1";
        group.name = "Job";
        group.calendarIds = R"(["b-work"])";
        group.createdAt = group.updatedAt = minutesAgo(30);
        QVERIFY(b.views.insert(group));
        // Puts the rule and the group into the bucket as this device has them; the records below
        // then replace them as if edited on another device.
        QVERIFY(m_b->run());

        FakeSyncService &bucket = m_service->sync;
        // Each bad scope is tried four ways: on a known rule, a new rule, a known group and a new
        // group. All are newer than the local rows, so a refusal cannot be due to their age.
        bucket.putBucketRecord("filter_rules", {{"id", "hide-work"}, {"name", "renamed"}, {"type", "pattern"},
                                                {"action", "hide"}, {"calendar_keys", scope}, {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("filter_rules", {{"id", "hide-new"}, {"name", "new"}, {"type", "pattern"},
                                                {"action", "hide"}, {"calendar_keys", scope}, {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("calendar_views", {{"id", "group-1"}, {"name", "renamed"}, {"calendar_keys", scope},
                                                  {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("calendar_views", {{"id", "group-new"}, {"name", "new"}, {"calendar_keys", scope},
                                                  {"updated_at", msAgo(1)}});
        QVERIFY(m_b->run());
        QVERIFY(!b.filterRules.getById("hide-new"));
        QVERIFY(!b.views.getById("group-new"));
        // The name is unchanged too: the record is refused as a whole. This differs from
        // well-formed keys of unknown calendars, where the other fields still apply and only the
        // scope stays.
        const FilterRule kept = *b.filterRules.getById("hide-work");
        QCOMPARE(kept.name, rule.name);
        QCOMPARE(kept.calendarIds, rule.calendarIds);
        const CalendarView keptGroup = *b.views.getById("group-1");
        QCOMPARE(keptGroup.name, group.name);
        QCOMPARE(keptGroup.calendarIds, group.calendarIds);
    }

    // A record carrying the id of an account of another kind changes nothing of that account:
    // no new name, user, server or state, and no password stored under its id.
    void recordsApplyOnlyToAccountsOfTheirKind()
    {
        Device &b = m_b->device;
        b.addServiceAccount();
        QVERIFY(b.addAccount("g-1", AccountKind::Google));
        QVERIFY(b.addAccount("ms-1", AccountKind::Microsoft));
        Account dav;
        dav.id = "dav-1";
        dav.name = "Work DAV";
        dav.type = AccountKind::CalDav;
        dav.serverUrl = "https://dav.example.org/";
        dav.username = "ann";
        dav.createdAt = dav.updatedAt = minutesAgo(60);
        QVERIFY(b.accounts.insert(dav));
        // One text per account with its id, name, type, server, user, home set and state, so that
        // a change to any of them shows up in a single comparison.
        const auto rows = [&b] {
            QStringList all;
            for (const Account &account : b.accounts.getAll())
                all << QStringList{account.id, account.name, accountTypeText(account), account.serverUrl,
                                   account.username, account.calendarHomeSet, QString::number(int(account.state))}
                           .join(u'|');
            return all;
        };
        // This device's own records have been round once (the Google account without calendars
        // here asks for its sign-in).
        QVERIFY(m_b->run());
        const QStringList before = rows();

        // Newer than this device's own records of the same accounts, which its push sends first.
        const double later = msAgo(-5);
        FakeSyncService &bucket = m_service->sync;
        // CalDAV records for a Google, a Microsoft and the service account: the record's table
        // does not fit the account.
        for (const QString id : {"g-1", "ms-1", "acc-vel"}) {
            bucket.putBucketRecord("caldav_accounts", {{"id", id}, {"account_type", "caldav"}, {"display_name", "Taken"},
                                                       {"server_url", "https://dav.example.org/"}, {"username", "eve"},
                                                       {"password", "planted"}, {"updated_at", later}});
        }
        // This one arrives in the right table, but as "icloud" for an account that is plain
        // CalDAV. The kind is compared, not just the table.
        bucket.putBucketRecord("caldav_accounts", {{"id", "dav-1"}, {"account_type", "icloud"}, {"display_name", "Taken"},
                                                   {"server_url", "https://dav.example.org/"}, {"username", "eve"},
                                                   {"password", "planted"}, {"updated_at", later}});
        bucket.putBucketRecord("oauth_accounts", {{"id", "dav-1"}, {"provider", "google"}, {"display_name", "Taken"},
                                                  {"user_email", "eve@example.org"}, {"updated_at", later}});
        // Both kinds belong to the OAuth table, yet a Google record must not change a Microsoft
        // account.
        bucket.putBucketRecord("oauth_accounts", {{"id", "ms-1"}, {"provider", "google"}, {"display_name", "Taken"},
                                                  {"user_email", "eve@example.org"}, {"updated_at", later}});
        QVERIFY(m_b->run());
        QCOMPARE(rows(), before);
        // None of these accounts had a password before, so anything found could only have come
        // from the records.
        for (const QString id : {"g-1", "ms-1", "acc-vel", "dav-1"})
            QVERIFY2(!m_b->password(id), qPrintable(id));
    }

    // The pull's rules on records: older ones change nothing, deletions remove for good,
    // the built-in group and bad first days are ignored, switched-off types are passed over
    // while the cursor moves on, and one pull announces each store once.
    void pulledRecordsByTimeAndSwitch()
    {
        FakeSyncService &bucket = m_service->sync;
        FilterRule local;
        local.id = "newer-here";
        local.name = "mine";
        local.type = "pattern";
        local.conditions = "{}";
        // Five minutes old, and so newer than the bucket's version of 30 minutes below.
        local.createdAt = local.updatedAt = minutesAgo(5);
        QVERIFY(m_b->device.filterRules.insert(local));
        FilterRule tombstone = local;
        // A copy with another id that is then deleted locally. The bucket's deletion of the same
        // id meets a row that already carries a deletion mark.
        tombstone.id = "gone-here";
        tombstone.updatedAt = minutesAgo(50);
        QVERIFY(m_b->device.filterRules.insert(tombstone));
        QVERIFY(m_b->device.filterRules.softDelete("gone-here"));
        // The pushes of this run must not overwrite what the test put into the bucket.
        m_b->device.preferences.setBool("config/sync/filters", true);

        bucket.putBucketRecord("filter_rules", {{"id", "newer-here"}, {"name", "theirs"}, {"updated_at", msAgo(30)}});
        bucket.putBucketRecord("filter_rules", {{"id", "gone-here"}, {"deleted_at", msAgo(1)}, {"updated_at", msAgo(1)}});
        // A deletion of something this device never had, and without a change time. It must not
        // create a row just to delete it.
        bucket.putBucketRecord("filter_rules", {{"id", "never-here"}, {"deleted_at", msAgo(1)}});
        // Enough records for a signal per row to be unmistakable: one announcement is expected
        // below, not 50.
        for (int i = 0; i < 50; ++i)
            bucket.putBucketRecord("filter_rules", {{"id", QStringLiteral("bulk-%1").arg(i)}, {"name", "bulk"},
                                                    {"updated_at", msAgo(40)}});
        bucket.putBucketRecord("calendar_views", {{"id", "all-calendars"}, {"name", "hijacked"}});
        // The setting's value is a number written as text, as the sync itself writes it, but 8
        // lies beyond the days of a week.
        bucket.putBucketRecord("initial_settings", {{"key", "ui/weekStartDay"}, {"value", "8"}, {"updated_at", msAgo(1)}});
        bucket.putBucketRecord("event_templates", {{"id", "tpl"}, {"name", "off"}});
        m_b->device.preferences.setBool("config/sync/templates", false);

        // Made after the local inserts, so the signals those sent are not counted.
        QSignalSpy rulesChanged(&m_b->device.filterRules, &FilterRuleRepository::filterRulesChanged);
        QVERIFY(m_b->run());
        // With no cursor stored yet, the pull asks from 0, which is everything.
        QCOMPARE(m_service->requestsTo(pullPath).first().query, QStringLiteral("since=0"));
        QCOMPARE(rulesChanged.size(), 1);
        QCOMPARE(m_b->device.filterRules.getById("newer-here")->name, QStringLiteral("mine"));
        QVERIFY(!m_b->device.filterRules.getById("gone-here"));
        QVERIFY(!m_b->device.filterRules.getById("never-here"));
        // The 50 bulk rules and "newer-here". The deleted and the never known id add nothing.
        QCOMPARE(m_b->device.filterRules.getAll().size(), 51);
        // Holds whether or not the built-in group exists as a row here; what matters is that the
        // record did not name it.
        QVERIFY(!m_b->device.views.getById("all-calendars") || m_b->device.views.getById("all-calendars")->name != u"hijacked");
        // Asked with -1 as the default and answered with it, so the preference was left unset and
        // not clamped to a valid day.
        QCOMPARE(m_b->device.preferences.getInt("ui/weekStartDay", -1), -1);
        QVERIFY(!m_b->device.templates.getById("tpl"));
        // A missing or unreadable cursor converts to 0 and fails the check, so this also proves
        // that one was stored.
        const QString cursor = m_b->device.preferences.get("config/sync/since").value_or(QString());
        QVERIFY(cursor.toLongLong() > 0);

        // A second run asks from the cursor on; the template stays skipped.
        m_b->device.preferences.setBool("config/sync/templates", true);
        QVERIFY(m_b->run());
        // The query has the form since=N, and N must not fall behind the stored cursor. The
        // template's record lies before that point: its type was off when the cursor went past it,
        // and switching the type on does not move the cursor back.
        QCOMPARE(m_service->requestsTo(pullPath).last().query.section(u'=', 1).toLongLong() >= cursor.toLongLong(), true);
        QVERIFY(!m_b->device.templates.getById("tpl"));
    }

    // Accounts from the bucket: a CalDAV account new here waits for the user's yes with its
    // password stored; a record moving a known account to another host leaves its addresses
    // until the yes and sends that host nothing; pulled values of the wrong kind are skipped.
    void pulledAccountsWaitForTheUser()
    {
        LocalHttpServer newHost;
        QVERIFY(newHost.listen());
        Account known;
        known.id = "dav-known";
        known.name = "Known";
        known.type = AccountKind::CalDav;
        // Same port as newHost, but the host is written as localhost, while the record below gives
        // the numeric address. To the sync that is a move to another host. For the test, requests
        // made under the numeric address land in newHost and can be counted.
        known.serverUrl = QStringLiteral("http://localhost:%1/dav/").arg(newHost.port());
        known.username = "ann";
        known.createdAt = known.updatedAt = minutesAgo(60);
        QVERIFY(m_b->device.accounts.insert(known));

        FakeSyncService &bucket = m_service->sync;
        // An account unknown here, sent without a display name but with a password.
        bucket.putBucketRecord("caldav_accounts", {{"id", "dav-new"}, {"account_type", "caldav"},
                                                    {"server_url", "https://dav.example.org/"}, {"username", "ann"},
                                                    {"password", "s3cret"}, {"updated_at", msAgo(10)}});
        bucket.putBucketRecord("caldav_accounts",
                               {{"id", "dav-known"}, {"account_type", "caldav"},
                                {"server_url", newHost.url("/dav/").toString()}, {"username", "ann"},
                                {"display_name", "Moved"}, {"password", "other"}, {"updated_at", msAgo(10)}});
        // The following records are each wrong in one way: an account type that is not known, a
        // file address, an OAuth provider that is not one, and a feed with a script address. None
        // of them may leave a row.
        bucket.putBucketRecord("caldav_accounts", {{"id", "evil-type"}, {"account_type", "exchange"},
                                                    {"server_url", "https://x.example.org/"}});
        bucket.putBucketRecord("caldav_accounts", {{"id", "evil-url"}, {"account_type", "caldav"},
                                                    {"server_url", "file:///etc/passwd"}, {"username", "ann"}});
        bucket.putBucketRecord("oauth_accounts", {{"id", "evil-oauth"}, {"provider", "caldav"}});
        bucket.putBucketRecord("caldav_accounts", {{"id", "webcal-calendar-x"}, {"account_type", "webcal_calendar"},
                                                    {"server_url", "javascript:alert(1)"}});
        // Only the colour is bad here. The feed is still taken, with a palette colour in its
        // place, since a bad colour does not make the address unusable.
        bucket.putBucketRecord("caldav_accounts", {{"id", "webcal-calendar-y"}, {"account_type", "webcal_calendar"},
                                                    {"server_url", "webcal://feeds.example.org/a.ics"},
                                                    {"color", "red; x"}});
        bucket.putBucketRecord("oauth_accounts", {{"id", "g-1"}, {"provider", "google"}, {"user_email", "a@x.org"}});

        QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
        QVERIFY(m_b->run());
        const std::optional<Account> added = m_b->device.accounts.getById("dav-new");
        QVERIFY(added);
        // The password is stored at once, but no calendar is looked up before the yes.
        QCOMPARE(added->state, AccountState::ConfirmConnection);
        QCOMPARE(m_b->password("dav-new").value_or(QString()), QStringLiteral("s3cret"));
        QVERIFY(m_b->device.calendars.getForAccount("dav-new").isEmpty());

        std::optional<Account> moved = m_b->device.accounts.getById("dav-known");
        // The address, name and change time stay as they were: nothing of the record is applied
        // while the question is open, except the state that asks it.
        QCOMPARE(moved->serverUrl, known.serverUrl);
        QCOMPARE(moved->name, QStringLiteral("Known"));
        QCOMPARE(moved->state, AccountState::ConfirmConnection);
        // Still an hour old, against the record's ten minutes. B's next push therefore loses to
        // the record instead of overwriting the move in the bucket.
        QCOMPARE(moved->updatedAt, known.updatedAt);
        // The password that came with the move is not put under the account's own key, where it
        // could be sent to the old server.
        QVERIFY(!m_b->password("dav-known"));
        QCOMPARE(m_b->sync->pendingConnection("dav-known")->host, QStringLiteral("127.0.0.1:%1").arg(newHost.port()));

        QVERIFY(!m_b->device.accounts.getById("evil-type"));
        QVERIFY(!m_b->device.accounts.getById("evil-url"));
        QVERIFY(!m_b->device.accounts.getById("evil-oauth"));
        // Counts the feeds that did arrive. Without the count the loop would also pass if both
        // feed records had been dropped.
        int feeds = 0;
        for (const Calendar &calendar : m_b->device.calendars.getAll()) {
            QVERIFY(!calendar.url.startsWith("javascript"));
            if (calendar.url.startsWith("webcal:")) {
                ++feeds;
                // Not a colour: the feed takes one of the palette's.
                QVERIFY(CalendarPalette::colors().contains(calendar.color));
            }
        }
        QCOMPARE(feeds, 1);
        // Without a way to reach Google here the account asks for sign-in.
        QCOMPARE(m_b->device.accounts.getById("g-1")->state, AccountState::SignInRequired);
        // One request for a calendar sync for the whole pull, although several records took
        // effect.
        QCOMPARE(wanted.size(), 1);

        // B's own next push carries the known account as it was: the move stays in the bucket.
        QVERIFY(m_b->run());
        // The display name in the bucket is still the one of the move, so the older push did not
        // replace it.
        QCOMPARE(bucket.bucketRecord("caldav_accounts", "dav-known").value("display_name").toString(),
                 QStringLiteral("Moved"));
        // Neither the pull nor the second run contacted the host before the user's answer.
        QCOMPARE(newHost.requests().size(), 0);

        // The yes: the addresses move, the password comes along, the new host is asked.
        m_b->sync->connectAccount("dav-known");
        // The spy already holds the signal of the pull, so this waits for a further one, sent
        // after the yes.
        QVERIFY(wanted.wait(20000));
        moved = m_b->device.accounts.getById("dav-known");
        QCOMPARE(moved->serverUrl, newHost.url("/dav/").toString());
        QCOMPARE(moved->state, AccountState::None);
        QCOMPARE(m_b->password("dav-known").value_or(QString()), QStringLiteral("other"));
        QVERIFY(newHost.requests().size() > 0);
    }

    // A CalDAV account added on A arrives on B waiting for the yes; after it, B finds the
    // account's calendars on the server and asks for a full sync.
    void connectedAccountFindsItsCalendars()
    {
        // These checks need a real CalDAV server. Without it the test is reported as skipped, not
        // as passed.
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        RadicaleServer radicale;
        radicale.addUser("ann", "pw");
        radicale.addCalendar("ann", "work", "Work", "#aa0000");
        radicale.addCalendar("ann", "home", "Home");
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        Account account;
        account.id = "dav-radicale";
        account.name = "Radicale";
        account.type = AccountKind::CalDav;
        account.serverUrl = radicale.baseUrl().toString();
        account.username = "ann";
        account.createdAt = account.updatedAt = minutesAgo(5);
        // Only the account is inserted on A, with no calendar rows. The two calendars B has in the
        // end can thus come from nowhere but its own lookup on the server.
        QVERIFY(m_a->device.accounts.insert(account));
        VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), m_a->vault)
            .save(Velmora::caldavPasswordKey(account.id), "pw");

        // A's run carries the account and its password to the bucket, then B's run brings them
        // here.
        QVERIFY(m_a->run());
        QVERIFY(m_b->run());
        QCOMPARE(m_b->device.accounts.getById(account.id)->state, AccountState::ConfirmConnection);
        QVERIFY(m_b->device.calendars.getForAccount(account.id).isEmpty());
        QCOMPARE(m_b->sync->pendingConnection(account.id)->username, QStringLiteral("ann"));

        QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
        m_b->sync->connectAccount(account.id);
        QVERIFY(wanted.wait(20000));
        // Both of the server's collections, found by the lookup that connectAccount() started.
        QCOMPARE(m_b->device.calendars.getForAccount(account.id).size(), 2);
        QCOMPARE(m_b->device.accounts.getById(account.id)->state, AccountState::None);
        // Once answered, the question is gone.
        QVERIFY(!m_b->sync->pendingConnection(account.id));
    }

    // A pulled account whose calendars are looked up while the keyring does not answer, or stays
    // locked, is marked neither "Sign in required" nor "Password missing": it says what the
    // keyring did, and the next pull, with the keyring back, finds its calendars and clears that.
    // The account has no calendar yet, so no calendar sync would clear a mark for it.
    void pulledAccountWhileTheKeyringIsSilent_data()
    {
        QTest::addColumn<bool>("caldav");
        QTest::addColumn<KeyringStandIn::Found>("keyring");
        QTest::addColumn<QString>("said");
        // The texts are compared word for word, so a change of wording in the service has to be
        // made here too.
        const QString silent = QStringLiteral("Its calendars could not be found: the system keyring did not answer. "
                                              "They are looked up again at the next sync.");
        const QString locked = QStringLiteral("Its calendars could not be found: the system keyring is locked. Once "
                                              "it is unlocked, they are looked up again at the next sync.");
        QTest::newRow("google, silent") << false << KeyringStandIn::Found::Unavailable << silent;
        QTest::newRow("google, locked") << false << KeyringStandIn::Found::Locked << locked;
        QTest::newRow("caldav, silent") << true << KeyringStandIn::Found::Unavailable << silent;
        QTest::newRow("caldav, locked") << true << KeyringStandIn::Found::Locked << locked;
    }
    void pulledAccountWhileTheKeyringIsSilent()
    {
        QFETCH(bool, caldav);
        QFETCH(KeyringStandIn::Found, keyring);
        QFETCH(QString, said);
        if (caldav && !RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        Device &b = m_b->device;
        RadicaleServer radicale;
        ProviderFake google(ProviderFake::Api::Google);
        // Opens stores over B's vault and with B's keyring answer, both held by shared pointers.
        // Setting the answer later therefore affects these tokens as well as the device's own
        // stores.
        ProviderTokens tokens([vault = m_b->vault, answer = m_b->keyring] {
            return std::make_unique<KeyringStandIn>(vault, answer, QStringLiteral("app.velmora.test"));
        }, &b.accounts, nullptr);
        QString id;
        if (caldav) {
            radicale.addUser("ann", "pw");
            radicale.addCalendar("ann", "work", "Work");
            QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
            id = QStringLiteral("dav-ann");
            Account account;
            account.id = id;
            account.name = "Ann";
            account.type = AccountKind::CalDav;
            account.serverUrl = radicale.baseUrl().toString();
            account.username = "ann";
            account.createdAt = account.updatedAt = minutesAgo(5);
            QVERIFY(m_a->device.accounts.insert(account));
            VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), m_a->vault)
                .save(Velmora::caldavPasswordKey(id), "pw");
            QVERIFY(m_a->run());
            // The keyring still works during this run, so the password is stored here. It stops
            // answering only afterwards, and what meets the failure is the lookup after the yes.
            QVERIFY(m_b->run());
            QCOMPARE(b.accounts.getById(id)->state, AccountState::ConfirmConnection);
            *m_b->keyring = keyring;
            QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
            m_b->sync->connectAccount(id);
            QVERIFY(!wanted.isEmpty() || wanted.wait(20000));
        } else {
            id = QStringLiteral("g-1");
            google.calendarList =
                QJsonArray{QJsonObject{{"id", "cal-1"}, {"summary", "Work"}, {"accessRole", "owner"}}};
            // The sign-in is valid for an hour, so no renewal is due. Reading the tokens from the
            // keyring is then the step that can fail.
            QVERIFY(storeSignIn(tokens, Google::AuthService::tokensKey(id),
                                {"at-1", "rt-1", QDateTime::currentDateTimeUtc().addSecs(3600)}));
            // The sync made in the constructor has no Google parts and would ask for a sign-in.
            // The new one has them, along with addresses that point to the fake provider.
            m_b->start(ProviderSyncParts{&b.events, &b.calendars, &b.accounts, &tokens,
                                         OAuthClient{"client", "secret", google.url("/auth"), google.url("/token")},
                                         google.base()});
            m_service->sync.putBucketRecord("oauth_accounts", {{"id", id}, {"provider", "google"},
                                                               {"display_name", "Ann G"}, {"updated_at", msAgo(5)}});
            *m_b->keyring = keyring;
            QVERIFY(m_b->run());
        }
        // The account looks usable, with no state that asks the user for anything, and carries the
        // reason as its last error. A mark for a missing password or sign-in would ask for
        // something the user has already given.
        const Account waiting = *b.accounts.getById(id);
        QCOMPARE(waiting.state, AccountState::None);
        QCOMPARE(waiting.lastSyncError, said);
        QVERIFY(b.calendars.getForAccount(id).isEmpty());

        *m_b->keyring = KeyringStandIn::Found::Value;
        // No new yes or sign-in is needed: an ordinary run takes up the lookup that failed.
        QVERIFY(m_b->run());
        // Polled, since the lookup may finish after the run itself has ended.
        QTRY_COMPARE_WITH_TIMEOUT(b.calendars.getForAccount(id).size(), 1, 20000);
        const Account found = *b.accounts.getById(id);
        QCOMPARE(found.state, AccountState::None);
        // The earlier message is cleared once the calendars are found.
        QCOMPARE(found.lastSyncError, QString());
    }

    // A hosted layout: the account's server answers the principal and keeps the calendars on
    // another host, which the user confirmed on A. A's own record comes back to it with that
    // home set and is taken; on B the question names that host too, and after the yes B has
    // every calendar of the account there. A calendar another device names on a host nobody
    // confirmed is named in the question as well; while the server does not list it, it stays a
    // placeholder and its host gets nothing.
    void hostedAccountOnEveryDevice()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        RadicaleServer radicale;
        radicale.useTls();
        radicale.addUser("ann", "pw");
        radicale.addCalendar("ann", "work", "Work", "#aa0000");
        radicale.addCalendar("ann", "home", "Home");
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        // An absolute address on Radicale's own port. The server the account names is another one,
        // so the two differ in origin.
        const QUrl homeSet = radicale.baseUrl().resolved(QUrl(QStringLiteral("/ann/")));
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer front;
        front.useTls();
        QVERIFY(front.listen());
        // Plays the account's own server. A PROPFIND on the root or the well-known path leads to
        // the principal, and the principal names the home set on Radicale. It lists no calendars
        // itself, so B must follow the home set to the other host. Other requests are left to the
        // server's default answer.
        front.setRequestHandler([homeSet](const LocalHttpServer::Request &request) -> std::optional<LocalHttpServer::Response> {
            if (request.method != "PROPFIND")
                return std::nullopt;
            if (request.path == u"/" || request.path == u"/.well-known/caldav")
                return DavReplies::principalReply("/principals/ann/");
            if (request.path == u"/principals/ann/")
                return DavReplies::homeSetReply(homeSet.toEncoded());
            return std::nullopt;
        });
        RecordingListener recorder;
        // Stands for a host that nobody confirmed and counts connections made to it. Its address
        // gets the https scheme, so it is a proper candidate for a calendar and is not ruled out
        // by its scheme.
        QVERIFY(recorder.listen());
        QUrl stray = recorder.url(QStringLiteral("/ann/stray/"));
        stray.setScheme(QStringLiteral("https"));

        // A: the account as the Add CalDAV Server dialog leaves it after the yes to the home set's host.
        Account account;
        account.id = "dav-hosted";
        account.name = "Hosted";
        account.type = AccountKind::CalDav;
        account.serverUrl = front.url("/").toString();
        account.username = "ann";
        account.calendarHomeSet = homeSet.toString();
        account.trustedCertSha256 = radicale.certificateSha256();
        account.createdAt = account.updatedAt = minutesAgo(30);
        QVERIFY(m_a->device.accounts.insert(account));
        // Records the home set's origin as agreed to on A. B keeps its own preferences and does
        // not learn of it through this call.
        CalDavOrigins::confirm(&m_a->device.preferences, account.id, {homeSet});
        VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), m_a->vault)
            .save(Velmora::caldavPasswordKey(account.id), "pw");
        for (const QString name : {"work", "home"}) {
            Calendar calendar = m_a->device.addCalendar("a-" + name, radicale.collectionUrl("ann", name).toString(),
                                                        name, account.id);
            // The key is derived from the collection's address, as for calendars found by a
            // lookup.
            calendar.canonicalKey = canonicalCalendarKey(AccountKind::CalDav, calendar.url).value_or(QString());
            QVERIFY(m_a->device.calendars.update(calendar));
        }
        QVERIFY(m_a->run());

        // A's record, changed on another device, comes back with the home set on the confirmed host.
        FakeSyncService &bucket = m_service->sync;
        // Starts from the record A pushed, so the fields not touched below keep the form the sync
        // writes. The check also shows that the home set travels in it.
        QJsonObject record = bucket.bucketRecord("caldav_accounts", account.id);
        QCOMPARE(record.value("calendar_home_set").toString(), homeSet.toString());
        record.insert("display_name", "Renamed");
        record.insert("sync_interval_minutes", 30);
        record.insert("updated_at", msAgo(1));
        QVERIFY(bucket.putBucketRecord("caldav_accounts", record));
        // A calendar preference for the same account that names an address on the recorder's host.
        // The account's own record says nothing of that host.
        QJsonObject strayRecord{{"canonical_key", "caldav:/ann/stray/"}, {"account_id", account.id},
                                {"calendar_url", stray.toString()}, {"display_name_override", "Stray"},
                                {"updated_at", msAgo(1)}};
        QVERIFY(bucket.putBucketRecord("calendar_preferences", strayRecord));
        QVERIFY(m_a->run());
        const Account renamed = *m_a->device.accounts.getById(account.id);
        QCOMPARE(renamed.name, QStringLiteral("Renamed"));
        QCOMPARE(renamed.syncIntervalMinutes, 30);
        // The home set in the record lies on a host A had confirmed, so A takes the changes
        // without asking again.
        QCOMPARE(renamed.state, AccountState::None);

        // B: one question names both hosts; after the yes B has both calendars there.
        QVERIFY(m_b->run());
        std::optional<Account> arrived = m_b->device.accounts.getById(account.id);
        QVERIFY(arrived);
        QCOMPARE(arrived->state, AccountState::ConfirmConnection);
        const std::optional<ConfigSyncService::Connection> connection = m_b->sync->pendingConnection(account.id);
        QVERIFY(connection);
        QCOMPARE(connection->host, QStringLiteral("127.0.0.1:%1").arg(front.url("/").port()));
        // Two sources are joined here: the home set's host from the account record and the stray
        // calendar's host from the preference. The server's own host is given in `host` and is not
        // repeated in this list.
        QCOMPARE(connection->otherHosts, (QStringList{QStringLiteral("127.0.0.1:%1").arg(radicale.port()),
                                                      QStringLiteral("127.0.0.2:%1").arg(stray.port())}));
        QCOMPARE(front.requests().size(), 0);
        // The user trusts the calendar host's certificate, as the Calendar Accounts dialog asks.
        arrived->trustedCertSha256 = radicale.certificateSha256();
        QVERIFY(m_b->device.accounts.update(*arrived));

        // A yes to a question that named fewer hosts than the account now has does not hold.
        m_b->sync->connectAccount(account.id, ConfigSyncService::Connection{connection->host, connection->username});
        // The Connection passed here has no other hosts, while the account has two. The answer
        // does not match the open question, so the state stays and no origin is confirmed.
        QCOMPARE(m_b->device.accounts.getById(account.id)->state, AccountState::ConfirmConnection);
        QVERIFY(!CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(&m_b->device.preferences, *arrived), homeSet));

        QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
        // The same call with the full question. It confirms the hosts it names and starts the
        // lookup.
        m_b->sync->connectAccount(account.id, connection);
        QVERIFY(wanted.wait(20000));
        QCOMPARE(m_b->device.accounts.getById(account.id)->state, AccountState::None);
        QVERIFY(CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(&m_b->device.preferences, *arrived), homeSet));
        QStringList urls;
        for (const Calendar &calendar : m_b->device.calendars.getForAccount(account.id)) {
            // The placeholder is checked and then left out of the list, so the comparison below
            // covers the calendars the server really lists.
            if (calendar.url == stray.toString()) {
                QVERIFY(isAnnouncedPlaceholder(calendar));
                continue;
            }
            urls << calendar.url;
            QVERIFY(calendar.syncEnabled);
            QVERIFY(!calendar.isReadOnly);
        }
        urls.sort();
        // Both addresses are Radicale's, although the account's server is the front.
        QCOMPARE(urls, (QStringList{radicale.collectionUrl("ann", "home").toString(),
                                    radicale.collectionUrl("ann", "work").toString()}));
        QVERIFY(front.requests().size() > 0);
        // Holds for the whole test, the time after the yes included: a host named in the question
        // gets no connection for a calendar the server does not list.
        QCOMPARE(recorder.connections(), 0);
    }

    // An account whose home set and calendar are on a host the user confirmed (b) moves, by a
    // record of another device, to another server under another user. The hosts confirmed for
    // the old address stay there: the question names what the record names off the new server,
    // and after the yes the account has the new server's calendars only, and neither its
    // lookup nor its sync sends the new login to b.
    void movedAccountLeavesItsConfirmedHosts_data()
    {
        // The rows differ in whether the other device's record still carries the home set on the
        // old host. This decides whether that host belongs in the question.
        QTest::addColumn<bool>("namesOldHomeSet");
        QTest::newRow("record of the new server alone") << false;
        QTest::newRow("record naming the old home set") << true;
    }
    void movedAccountLeavesItsConfirmedHosts()
    {
        QFETCH(bool, namesOldHomeSet);
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        RadicaleServer radicale;
        radicale.addUser("bob", "pw-bob");
        radicale.addCalendar("bob", "work", "Work");
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        LocalHttpServer old;
        QVERIFY(old.listen());
        RecordingListener b;
        QVERIFY(b.listen());
        QUrl bHome = b.url("/ann/");
        bHome.setScheme(QStringLiteral("https"));
        Device &device = m_b->device;
        // The account as it was: old server, a home set and a calendar on b, and b confirmed for
        // it. A password for the old user is stored as well.
        Account account = calDavAccount("dav-moving", old.url("/").toString(), "ann", 60);
        account.calendarHomeSet = bHome.toString();
        QVERIFY(device.accounts.insert(account));
        CalDavOrigins::confirm(&device.preferences, account.id, {bHome});
        device.addCalendar("on-b", bHome.resolved(QUrl("work/")).toString(), "Work on b", account.id);
        m_b->setPassword(account.id, "pw-ann");

        // Server, user and password all change at once, and at five minutes old the record is
        // newer than the account of an hour ago.
        QJsonObject record{{"id", account.id}, {"account_type", "caldav"}, {"display_name", "Moved"},
                           {"server_url", radicale.baseUrl().toString()}, {"username", "bob"},
                           {"password", "pw-bob"}, {"updated_at", msAgo(5)}};
        if (namesOldHomeSet)
            record.insert("calendar_home_set", account.calendarHomeSet);
        m_service->sync.putBucketRecord("caldav_accounts", record);
        QVERIFY(m_b->run());
        const std::optional<ConfigSyncService::Connection> asked = m_b->sync->pendingConnection(account.id);
        QVERIFY(asked);
        QCOMPARE(asked->host, QStringLiteral("127.0.0.1:%1").arg(radicale.port()));
        QCOMPARE(asked->username, QStringLiteral("bob"));
        // The earlier confirmation of b does not bring it into the question. Its host is listed
        // when the new record names it, and then as something to be asked about again.
        QCOMPARE(asked->otherHosts,
                 namesOldHomeSet ? QStringList{QStringLiteral("127.0.0.2:%1").arg(b.url("/").port())} : QStringList());
        // The row that names the old home set is about the question alone. A yes to it would
        // confirm b for the new login, and the checks below would not apply.
        if (namesOldHomeSet)
            return;

        QVERIFY(m_b->connect(account.id, *asked));
        const Account moved = *device.accounts.getById(account.id);
        QCOMPARE(moved.username, QStringLiteral("bob"));
        // The origins confirmed for the old address are no longer among the account's own.
        QVERIFY(!CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(&device.preferences, moved), bHome));
        QStringList urls;
        for (const Calendar &calendar : device.calendars.getForAccount(account.id))
            urls << calendar.url;
        // The calendar on b is gone from the account, and the one collection of the new server has
        // taken its place.
        QCOMPARE(urls, QStringList{radicale.collectionUrl("bob", "work").toString()});
        // A real sync after the move: it uses the password that fits the new login, and completes
        // for the calendar.
        QCOMPARE(m_b->syncCalendars(account.id), QStringList());
        // Counts from the start of the test, so neither the lookup nor the sync above reached b.
        QCOMPARE(b.connections(), 0);
    }

    // A move waiting for the user's yes is dropped by a newer record: the account follows the
    // newest record, its password included, and a yes to the earlier question does nothing.
    void newerRecordDropsAHeldMove()
    {
        LocalHttpServer a;
        QVERIFY(a.listen());
        DavReplies::scriptDiscovery(a, QByteArray());
        RecordingListener c;
        QVERIFY(c.listen());
        Device &device = m_b->device;
        const Account account = calDavAccount("dav-back", a.url("/").toString(), "ann", 60);
        QVERIFY(device.accounts.insert(account));
        m_b->setPassword(account.id, "pw-1");
        FakeSyncService &bucket = m_service->sync;

        // The account is an hour old, this move ten minutes and the record after it five. Each
        // step is newer than the one before, so each is considered.
        bucket.putBucketRecord("caldav_accounts", {{"id", account.id}, {"account_type", "caldav"},
                                                   {"server_url", c.url("/").toString()}, {"username", "ann"},
                                                   {"password", "pw-c"}, {"updated_at", msAgo(10)}});
        QVERIFY(m_b->run());
        const std::optional<ConfigSyncService::Connection> toC = m_b->sync->pendingConnection(account.id);
        QVERIFY(toC);
        // The question that the user will answer too late further down.
        QCOMPARE(toC->host, QStringLiteral("127.0.0.2:%1").arg(c.url("/").port()));

        // Names the address the account still has, since the move was only held. Nothing is left
        // to ask about, and the new password can be taken at once.
        bucket.putBucketRecord("caldav_accounts", {{"id", account.id}, {"account_type", "caldav"},
                                                   {"server_url", account.serverUrl}, {"username", "ann"},
                                                   {"password", "pw-2"}, {"updated_at", msAgo(5)}});
        QVERIFY(m_b->run());
        QCOMPARE(device.accounts.getById(account.id)->state, AccountState::None);
        QVERIFY(!m_b->sync->pendingConnection(account.id));
        QCOMPARE(m_b->password(account.id), std::optional<QString>("pw-2"));
        VelAccount::InMemoryTokenStore store(QStringLiteral("app.velmora.test"), m_b->vault);
        // The password of a move that waits is kept under a key of its own. It is removed once the
        // move is dropped, perhaps a little after the run, hence the polling.
        QTRY_VERIFY(!store.load("caldav-password-held-" + account.id));

        // Both forms of the call are tried: with the question as it was asked, and without one. No
        // question is open any more, so neither may do anything.
        m_b->sync->connectAccount(account.id, toC);
        m_b->sync->connectAccount(account.id);
        // Time for an unwanted lookup or store to show itself, as nothing is expected to signal.
        QTest::qWait(200);
        const Account after = *device.accounts.getById(account.id);
        QCOMPARE(after.serverUrl, account.serverUrl);
        QCOMPARE(after.state, AccountState::None);
        QCOMPARE(m_b->password(account.id), std::optional<QString>("pw-2"));
        QCOMPARE(c.connections(), 0);
    }

    // The account's calendars are on another origin of the same host (B: 127.0.0.1 on another
    // port, https), confirmed on A. B's question names that origin beside the server's, and after the
    // yes B has every calendar of the account there and syncs it. A record that then changes
    // only the server's port moves the account and is asked about.
    void calendarsOnAnotherOriginAreNamed()
    {
        if (!RadicaleServer::isAvailable())
            QSKIP("radicale is not installed (scripts/setup.sh installs it)");
        RadicaleServer radicale;
        radicale.useTls();
        radicale.addUser("ann", "pw");
        radicale.addCalendar("ann", "work", "Work");
        radicale.addCalendar("ann", "home", "Home");
        QVERIFY2(radicale.start(), qPrintable(radicale.errorString()));
        // Full addresses on Radicale's port, to be used as the hrefs of the front's calendar list.
        const QByteArray work = radicale.collectionUrl("ann", "work").toEncoded();
        const QByteArray home = radicale.collectionUrl("ann", "home").toEncoded();
        LocalHttpServer::trustTestCertificate();
        LocalHttpServer front;
        front.useTls();
        QVERIFY(front.listen());
        // Unlike the hosted layout above, the home set here is a path on the front itself. Only
        // its list of calendars points away, to the other port. The extra origin therefore appears
        // in no field of the account and is known through the calendars.
        front.setRequestHandler([work, home](const LocalHttpServer::Request &request)
                                    -> std::optional<LocalHttpServer::Response> {
            if (request.method != "PROPFIND")
                return std::nullopt;
            if (request.path == u"/" || request.path == u"/.well-known/caldav")
                return DavReplies::principalReply("/principals/ann/");
            if (request.path == u"/principals/ann/")
                return DavReplies::homeSetReply("/ann/");
            if (request.path == u"/ann/")
                return DavReplies::calendarsReply(DavReplies::calendarEntry(work, "Work")
                                                  + DavReplies::calendarEntry(home, "Home"));
            return std::nullopt;
        });

        Account account = calDavAccount("dav-split", front.url("/").toString(), "ann", 30);
        account.trustedCertSha256 = radicale.certificateSha256();
        QVERIFY(m_a->device.accounts.insert(account));
        // A has agreed to Radicale's origin before its first run, as a user would have when adding
        // the account there.
        CalDavOrigins::confirm(&m_a->device.preferences, account.id, {radicale.baseUrl()});
        m_a->setPassword(account.id, "pw");
        for (const QString name : {"work", "home"}) {
            // A's rows carry the addresses on the other origin; when pushed, they let B name that
            // origin before it has contacted any server.
            Calendar calendar = m_a->device.addCalendar("a-" + name, radicale.collectionUrl("ann", name).toString(),
                                                        name, account.id);
            calendar.canonicalKey = canonicalCalendarKey(AccountKind::CalDav, calendar.url).value_or(QString());
            QVERIFY(m_a->device.calendars.update(calendar));
        }
        QVERIFY(m_a->run());

        QVERIFY(m_b->run());
        const std::optional<ConfigSyncService::Connection> asked = m_b->sync->pendingConnection(account.id);
        QVERIFY(asked);
        QCOMPARE(asked->host, QStringLiteral("127.0.0.1:%1").arg(front.url("/").port()));
        // The same loopback address with another port counts as another origin and is named
        // separately.
        QCOMPARE(asked->otherHosts, QStringList{QStringLiteral("127.0.0.1:%1").arg(radicale.port())});
        // The user trusts the calendar host's certificate, as the Calendar Accounts dialog asks.
        Account arrived = *m_b->device.accounts.getById(account.id);
        arrived.trustedCertSha256 = radicale.certificateSha256();
        // Recorded keeps the account's old change time. With the current time instead, the record
        // dated one minute back further down would be the older one and would be ignored.
        QVERIFY(m_b->device.accounts.update(arrived, ChangeTime::Recorded));
        QVERIFY(m_b->connect(account.id, *asked));
        QStringList urls;
        for (const Calendar &calendar : m_b->device.calendars.getForAccount(account.id)) {
            urls << calendar.url;
            QVERIFY(calendar.syncEnabled);
        }
        urls.sort();
        QCOMPARE(urls, (QStringList{QString::fromUtf8(home), QString::fromUtf8(work)}));
        // The listing alone would not prove that the calendars can be used; this fetches them from
        // the other origin with the stored password.
        QCOMPARE(m_b->syncCalendars(account.id), QStringList());

        QJsonObject record = m_service->sync.bucketRecord("caldav_accounts", account.id);
        // The address differs from the account's in the port only. That origin is already
        // confirmed for calendars, but making it the account's server is still a move and needs a
        // new yes.
        record.insert("server_url", radicale.baseUrl().toString());
        record.insert("updated_at", msAgo(1));
        QVERIFY(m_service->sync.putBucketRecord("caldav_accounts", record));
        QVERIFY(m_b->run());
        QCOMPARE(m_b->device.accounts.getById(account.id)->state, AccountState::ConfirmConnection);
        QCOMPARE(m_b->sync->pendingConnection(account.id)->host, QStringLiteral("127.0.0.1:%1").arg(radicale.port()));
        // The account stays at its old address while the question is open.
        QCOMPARE(m_b->device.accounts.getById(account.id)->serverUrl, account.serverUrl);
    }

    // A pulled account whose calendars cannot be looked up after the user's yes says why; one
    // whose password did not come with it asks for the password.
    void connectedAccountWhoseDiscoveryFails()
    {
        // Listening on port 0 lets the system pick a free port. Once it is closed, nothing answers
        // there and a connection fails quickly, with no wait for a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // Read before close(), since a server that no longer listens reports port 0.
        const QString unreachable = QStringLiteral("http://127.0.0.1:%1/dav/").arg(closed.serverPort());
        closed.close();
        FakeSyncService &bucket = m_service->sync;
        bucket.putBucketRecord("caldav_accounts", {{"id", "dav-down"}, {"account_type", "caldav"},
                                                   {"server_url", unreachable}, {"username", "ann"},
                                                   {"password", "pw"}, {"updated_at", msAgo(5)}});
        // The same dead address, but no password in the record.
        bucket.putBucketRecord("caldav_accounts", {{"id", "dav-nopw"}, {"account_type", "caldav"},
                                                   {"server_url", unreachable}, {"username", "bo"},
                                                   {"updated_at", msAgo(5)}});
        QVERIFY(m_b->run());
        for (const QString id : {"dav-down", "dav-nopw"}) {
            // A spy for each account, so the signal for the first is not taken for the second's.
            // syncWanted comes even though the lookup failed, so waiting for it is a way to know
            // that the attempt is over.
            QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
            m_b->sync->connectAccount(id);
            QVERIFY(!wanted.isEmpty() || wanted.wait(20000));
        }
        const Account down = *m_b->device.accounts.getById("dav-down");
        QCOMPARE(down.state, AccountState::None);
        // Only the start of the message is fixed; the rest is the network's own reason and can
        // differ between systems.
        QVERIFY2(down.lastSyncError.startsWith("Its calendars could not be found: "), qPrintable(down.lastSyncError));
        // The server cannot be reached for this account either, but the missing password is what
        // is reported, as that is what the user can act on.
        QCOMPARE(m_b->device.accounts.getById("dav-nopw")->state, AccountState::PasswordMissing);
    }

    // A Google account from another device lists its calendars with the tokens this device
    // holds, renewed first when they are about to expire: a placeholder of a listed calendar
    // is taken over, a reader's calendar comes in read-only, an earlier "Sign in required" goes.
    void pulledGoogleAccountFindsItsCalendars()
    {
        ProviderFake google(ProviderFake::Api::Google);
        // One calendar the user owns and one with read access only; the two must differ in
        // isReadOnly below.
        google.calendarList = QJsonArray{
            QJsonObject{{"id", "cal-1"}, {"summary", "Work"}, {"accessRole", "owner"}, {"backgroundColor", "#112233"}},
            QJsonObject{{"id", "holidays"}, {"summary", "Holidays"}, {"accessRole", "reader"}}};
        // A single reply for a token renewal, with a new access token.
        google.tokenReplies = {jsonResponse(200, {{"access_token", "at-2"}, {"expires_in", 3600}})};
        Device &b = m_b->device;
        ProviderTokens tokens([vault = m_b->vault] { return std::make_unique<VelAccount::InMemoryTokenStore>("app.velmora.test", vault); },
                              &b.accounts, nullptr);
        Account account;
        account.id = "g-1";
        account.name = "Ann";
        account.type = AccountKind::Google;
        // Left over from a time when the account could not be reached. It must go once the
        // calendars are listed.
        account.state = AccountState::SignInRequired;
        account.createdAt = account.updatedAt = minutesAgo(60);
        QVERIFY(b.accounts.insert(account));
        // A placeholder: read-only, not synced, and with the provider's calendar id as its
        // address. That address is what ties it to the listed "cal-1".
        Calendar stub = b.addCalendar("stub", "cal-1", "Pending", "g-1");
        stub.isReadOnly = true;
        stub.syncEnabled = false;
        QVERIFY(b.calendars.update(stub));
        // Still valid, but for 30 seconds only, which counts as about to expire. The sync has to
        // renew it before it lists the calendars.
        QVERIFY(storeSignIn(tokens, Google::AuthService::tokensKey("g-1"),
                            {"at-1", "rt-1", QDateTime::currentDateTimeUtc().addSecs(30)}));
        m_b->start(ProviderSyncParts{&b.events, &b.calendars, &b.accounts, &tokens,
                                     OAuthClient{"client", "secret", google.url("/auth"), google.url("/token")},
                                     google.base()});
        m_service->sync.putBucketRecord("oauth_accounts", {{"id", "g-1"}, {"provider", "google"},
                                                           {"display_name", "Ann G"}, {"updated_at", msAgo(5)}});
        // Made after start(), which replaced the sync object.
        QSignalSpy wanted(m_b->sync.get(), &ConfigSyncService::syncWanted);
        QVERIFY(m_b->run());
        QCOMPARE(wanted.size(), 1);
        // One renewal for the whole lookup, not one for each request.
        QCOMPARE(google.requestsOf("POST", "/token").size(), 1);
        const QList<Calendar> calendars = b.calendars.getForAccount("g-1");
        // The placeholder that was taken over and the new "holidays". A third row would mean that
        // "cal-1" had been added beside its placeholder.
        QCOMPARE(calendars.size(), 2);
        // Found under its old local id, so whatever refers to the placeholder still holds, while
        // name, access and sync flag come from the provider.
        const Calendar adopted = *b.calendars.getById("stub");
        QCOMPARE(adopted.name, QStringLiteral("Work"));
        QVERIFY(!adopted.isReadOnly && adopted.syncEnabled);
        for (const Calendar &calendar : calendars) {
            if (calendar.url == u"holidays")
                QVERIFY(calendar.isReadOnly);
        }
        const Account after = *b.accounts.getById("g-1");
        QCOMPARE(after.name, QStringLiteral("Ann G"));
        QCOMPARE(after.state, AccountState::None);
        QVERIFY(after.lastSyncError.isEmpty());
    }

    // A pulled deletion never removes the service account or an account with unsent edits;
    // another account goes with its password.
    void pulledDeletionsKeepLocalWork()
    {
        Device &b = m_b->device;
        b.addServiceAccount();
        b.addCalendar("local-cal", "local://calendar/local-cal", "Local");
        // An event that exists on this device alone and is still waiting to be sent. Removing the
        // service account would lose it.
        b.addEvent("local-cal", "u-local", "Only here");
        // Two accounts alike in all but their names. The event added to one of them below is what
        // decides their different fates.
        for (const QString &id : {QStringLiteral("dav-busy"), QStringLiteral("dav-idle")}) {
            Account account;
            account.id = id;
            account.name = id;
            account.type = AccountKind::CalDav;
            account.serverUrl = "https://dav.example.org/";
            account.username = id;
            account.createdAt = account.updatedAt = minutesAgo(60);
            QVERIFY(b.accounts.insert(account));
            VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), m_b->vault)
                .save(Velmora::caldavPasswordKey(id), "pw");
        }
        b.addCalendar("busy-cal", "https://dav.example.org/busy/", "Busy", "dav-busy");
        b.addEvent("busy-cal", "u-busy", "Unsent");
        // Per-account preferences, set so that the checks at the end can show that they go with
        // the account. Left behind, they would apply again to a later account with the same id.
        CalDavOrigins::confirm(&b.preferences, "dav-idle", {QUrl("https://calendars.example.net/idle/")});
        b.preferences.setBool(CalDavOrigins::plainHttpKey("dav-idle"), true);

        // All three deletions are a minute old and newer than the accounts, so their age does not
        // protect any of them.
        for (const QString &id : {QStringLiteral("acc-vel"), QStringLiteral("dav-busy"), QStringLiteral("dav-idle")})
            m_service->sync.putBucketRecord("caldav_accounts", {{"id", id}, {"account_type", id == u"acc-vel" ? "velmora" : "caldav"},
                                                                {"deleted_at", msAgo(1)}, {"updated_at", msAgo(1)}});
        QVERIFY(m_b->run());
        QVERIFY(b.accounts.getById("acc-vel"));
        QVERIFY(b.calendars.getById("local-cal"));
        QCOMPARE(b.events.getPending("local-cal").size(), 1);
        const std::optional<Account> busy = b.accounts.getById("dav-busy");
        // The account is kept without a deletion mark, and its state tells the user what happened
        // elsewhere. The unsent event is still pending.
        QVERIFY(busy && !busy->deletedAt);
        QCOMPARE(busy->state, AccountState::RemovedOnOtherDevice);
        QCOMPARE(b.events.getPending("busy-cal").size(), 1);
        // The row may be gone or still there with a deletion mark; either counts as removed.
        QVERIFY(!b.accounts.getById("dav-idle") || b.accounts.getById("dav-idle")->deletedAt);
        QVERIFY(!m_b->password("dav-idle"));
        QVERIFY(!b.preferences.get(CalDavOrigins::confirmedKey("dav-idle")));
        QVERIFY(!b.preferences.get(CalDavOrigins::plainHttpKey("dav-idle")));
        // The kept account also keeps its password, unlike the one that was removed.
        QVERIFY(m_b->password("dav-busy"));
    }

    // Runs happen only while signed in, one at a time; a request during a run gives exactly
    // one more run; a failed push still pulls, and the state shows the pull.
    void runsAndStates()
    {
        m_b->device.preferences.setInt("ui/weekStartDay", 2);
        // Signed out, both ways of asking are tried. The wait is longer than the delay of a
        // mutation, so a run that was merely put off would have started by now.
        m_b->signedIn = false;
        m_b->sync->syncNow();
        m_b->sync->syncOnMutation();
        QTest::qWait(ConfigSyncService::mutationDelayMs + 500);
        QCOMPARE(m_service->requests().size(), 0);
        QVERIFY(m_b->states.isEmpty());

        m_b->signedIn = true;
        // Three changes, 300 ms apart. Each one starts the delay again, so together they give one
        // run.
        for (int i = 0; i < 3; ++i) {
            m_b->sync->syncOnMutation();
            QTest::qWait(300);
        }
        // With D as the delay, the next check comes at about 300 + D - 500 = D - 200 ms after the
        // last change, so nothing may have been sent. Counted from the first change it is 900 + D
        // - 500 = D + 400 ms, so a delay that was not started again would already have fired.
        QTest::qWait(ConfigSyncService::mutationDelayMs - 500);
        QCOMPARE(m_service->requestsTo(pushPath).size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(pullPath).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_b->sync->isRunning(), 20000);
        QCOMPARE(m_service->requestsTo(pushPath).size(), 1);

        // The first call starts a run; the two made during it are merged into one more. With the
        // run before, that makes 3 pulls, where one run per call would make 4.
        m_b->sync->syncNow();
        m_b->sync->syncNow();
        m_b->sync->syncNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(pullPath).size(), 3, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_b->sync->isRunning(), 20000);
        // A pause in which a surplus run would show up before the pushes are counted.
        QTest::qWait(200);
        QCOMPARE(m_service->requestsTo(pushPath).size(), 3);

        // A failed push stays in view, with the service's reason, while later pulls succeed and
        // until a push succeeds.
        m_b->states.clear();
        // One refusal for each of the two runs below.
        m_service->answerNext("POST", pushPath, jsonResponse(413, {{"error", "snapshot too large"}}));
        m_service->answerNext("POST", pushPath, jsonResponse(413, {{"error", "snapshot too large"}}));
        QVERIFY(m_b->run());
        QVERIFY(m_b->run());
        // The pulls of both runs succeed, yet neither run ends in Idle: a failed push decides the
        // state shown.
        QCOMPARE(m_b->states, (QList<ConfigSyncService::State>{ConfigSyncService::State::Syncing,
                                                                 ConfigSyncService::State::Error,
                                                                 ConfigSyncService::State::Syncing,
                                                                 ConfigSyncService::State::Error}));
        // The HTTP status and the error text of the service both appear in the message.
        QCOMPARE(m_b->sync->pushFailure(), QString("The sync service refused them (HTTP 413): snapshot too large"));
        m_b->states.clear();
        // Two answers are queued for one run, so a pull that is tried again after the first
        // refusal is refused as well.
        m_service->answerNext("GET", pullPath, jsonResponse(401, {{"error", "no"}}));
        m_service->answerNext("GET", pullPath, jsonResponse(401, {{"error", "no"}}));
        const QString cursor = *m_b->device.preferences.get("config/sync/since");
        QVERIFY(m_b->run());
        QCOMPARE(m_b->states.last(), ConfigSyncService::State::SignInRequired);
        // A failed pull leaves the cursor where it was, so the next one asks for the same changes
        // again and misses none.
        QCOMPARE(*m_b->device.preferences.get("config/sync/since"), cursor);
        QCOMPARE(m_b->sync->pushFailure(), QString()); // that run's push went through

        // A forced full sync drops the cursor: the pull asks for everything.
        m_b->device.preferences.remove("config/sync/since");
        QVERIFY(m_b->run());
        QCOMPARE(m_service->requestsTo(pullPath).last().query, QStringLiteral("since=0"));
    }

    // Passwords travel only for accounts that may carry one.
    void pushCarriesPasswordsOnlyWhereAllowed()
    {
        Device &a = m_a->device;
        a.addServiceAccount();
        Account open;
        open.id = "dav-open";
        open.name = "Open";
        open.type = AccountKind::CalDav;
        open.serverUrl = "https://dav.example.org/";
        open.createdAt = open.updatedAt = minutesAgo(5);
        QVERIFY(a.accounts.insert(open));
        // A copy that differs in its id and the exclusion flag only, so any difference in the
        // pushed passwords is due to that flag.
        Account excluded = open;
        excluded.id = "dav-excluded";
        excluded.excludeFromSync = true;
        QVERIFY(a.accounts.insert(excluded));
        VelAccount::InMemoryTokenStore store(QStringLiteral("app.velmora.test"), m_a->vault);
        // Both accounts have a password stored. The missing one below is therefore left out on
        // purpose and not just absent.
        store.save(Velmora::caldavPasswordKey("dav-open"), "pw-open");
        store.save(Velmora::caldavPasswordKey("dav-excluded"), "pw-excluded");
        QVERIFY(m_a->run());
        QMap<QString, QJsonValue> passwords;
        // Each change is an object with a type and its data. Only CalDAV account records are
        // collected, by account id.
        for (const QJsonValue &change : pushedBody().value("changes").toArray()) {
            const QJsonObject data = change.toObject().value("data").toObject();
            if (change.toObject().value("type").toString() == u"caldav_accounts")
                passwords.insert(data.value("id").toString(), data.value("password"));
        }
        QCOMPARE(passwords.value("dav-open").toString(), QStringLiteral("pw-open"));
        // A key missing from the map also gives a null value, so this holds for a record pushed
        // with a null password and for an account not pushed at all.
        QVERIFY(passwords.value("dav-excluded").isNull());
        QVERIFY(passwords.value("acc-vel").isNull());
    }

    // A keyring that does not answer holds no window: the push reads the passwords it carries,
    // a pull stores the password a record brings and the yes to a move makes the password that
    // came with it the account's, all off the GUI thread while a timer of the window goes on.
    // Once the keyring answers, each ends as it would have.
    void keyringCallsDoNotHoldTheWindow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("push") << "push";
        QTest::newRow("pulled password") << "pull";
        QTest::newRow("connect") << "connect";
    }

    void keyringCallsDoNotHoldTheWindow()
    {
        QFETCH(QString, action);
        // Needed by the "connect" row alone, whose lookup has to reach a server after the yes.
        LocalHttpServer newHost;
        QVERIFY(newHost.listen());
        Account known;
        known.id = "dav-known";
        known.name = "Known";
        known.type = AccountKind::CalDav;
        // The host is written differently from the one in the record below, which makes that
        // record a move that needs a yes.
        known.serverUrl = QStringLiteral("http://localhost:%1/dav/").arg(newHost.port());
        known.username = "ann";
        known.createdAt = known.updatedAt = minutesAgo(60);
        QVERIFY(m_a->device.accounts.insert(known));
        QVERIFY(m_b->device.accounts.insert(known));
        VelAccount::InMemoryTokenStore(QStringLiteral("app.velmora.test"), m_a->vault)
            .save(Velmora::caldavPasswordKey("dav-known"), "pw-a");
        FakeSyncService &bucket = m_service->sync;
        if (action == u"pull") {
            bucket.putBucketRecord("caldav_accounts", {{"id", "dav-new"}, {"account_type", "caldav"},
                                                        {"server_url", "https://dav.example.org/"}, {"username", "ann"},
                                                        {"password", "s3cret"}, {"updated_at", msAgo(10)}});
        } else if (action == u"connect") {
            bucket.putBucketRecord("caldav_accounts",
                                   {{"id", "dav-known"}, {"account_type", "caldav"},
                                    {"server_url", newHost.url("/dav/").toString()}, {"username", "ann"},
                                    {"display_name", "Moved"}, {"password", "other"}, {"updated_at", msAgo(10)}});
            // Run while the keyring still works. The question and the password that came with it
            // are then in place, and the only keyring calls left to observe are those of the yes
            // itself.
            QVERIFY(m_b->run());
            QCOMPARE(m_b->device.accounts.getById("dav-known")->state, AccountState::ConfirmConnection);
        }
        // The push is watched on A, which has a password to send; the other two actions take place
        // on B.
        BucketDevice *side = action == u"push" ? m_a.get() : m_b.get();
        // Stores opened from now on are the slow kind, since the device's factory looks at this
        // pointer on each opening.
        side->slow = std::make_shared<SlowKeyring::Hold>();
        side->slow->silent = true;
        // A failed check returns from the test at once. The guard then still lets the waiting
        // keyring calls go, so the teardown is not left waiting for them. On the normal path
        // answer() has been called before.
        const auto answer = qScopeGuard([side] { side->slow->answer(); });
        TicksWhileKeyringHeld ticks(side->slow);
        QSignalSpy wanted(side->sync.get(), &ConfigSyncService::syncWanted);
        if (action == u"connect")
            side->sync->connectAccount("dav-known");
        else
            side->sync->syncNow();
        // Ticks counted while a keyring call is held. Five of them show that the event loop kept
        // turning during the call.
        QTRY_VERIFY(ticks.ticks >= 5);
        QCOMPARE(side->slow->guiThreadCalls.load(), 0);
        side->slow->answer();
        if (action == u"push") {
            QTRY_VERIFY_WITH_TIMEOUT(!side->sync->isRunning(), 20000);
            QString pushed;
            // Looks through the changes of the last push for the one account record whose password
            // had to be read from the slow keyring.
            for (const QJsonValue &change : pushedBody().value("changes").toArray()) {
                const QJsonObject data = change.toObject().value("data").toObject();
                if (data.value("id").toString() == u"dav-known")
                    pushed = data.value("password").toString();
            }
            QCOMPARE(pushed, QStringLiteral("pw-a"));
        } else if (action == u"pull") {
            QTRY_VERIFY_WITH_TIMEOUT(!side->sync->isRunning(), 20000);
            QCOMPARE(side->password("dav-new"), std::optional<QString>("s3cret"));
        } else {
            // The signal comes after the password and the address have been moved, so both can be
            // read right away.
            QVERIFY(wanted.wait(20000));
            QCOMPARE(side->password("dav-known"), std::optional<QString>("other"));
            QCOMPARE(side->device.accounts.getById("dav-known")->serverUrl, newHost.url("/dav/").toString());
        }
        // Checked a second time, because further keyring calls may follow after the first was
        // answered.
        QCOMPARE(side->slow->guiThreadCalls.load(), 0);
    }

    // A hostile bucket: wrong types, many records, a 10 MB text, deletions of everything,
    // accounts pointing elsewhere, unknown types, year 9999. Nothing local is lost. Records over
    // the bounds of their fields, a second service account and a preference for a service
    // calendar that is not this user's are refused with the reason logged; the rest apply.
    void hostileBucket()
    {
        Device &b = m_b->device;
        b.addServiceAccount();
        // An unsent event in the service account: the local work that must survive all of the
        // records below.
        b.addCalendar("local-cal", "local://calendar/local-cal", "Local");
        b.addEvent("local-cal", "u-local", "Only here");
        Account dav;
        dav.id = "dav";
        dav.name = "Dav";
        dav.type = AccountKind::CalDav;
        dav.serverUrl = "https://dav.example.org/";
        dav.username = "ann";
        dav.createdAt = dav.updatedAt = minutesAgo(5);
        QVERIFY(b.accounts.insert(dav));

        QJsonArray changes;
        // 10 x 1024 x 1024 characters, used as the name of a rule.
        const QString huge(10 * 1024 * 1024, u'x');
        changes.append(QJsonObject{{"type", "filter_rules"}, {"data", QJsonObject{{"id", "big"}, {"name", huge}}}});
        // Broken at the outer level: a type that is a number, an entry that is no object, and then
        // data given as a list. They must be passed over without stopping the rest.
        changes.append(QJsonObject{{"type", 5}, {"data", "x"}});
        changes.append("not an object");
        changes.append(QJsonObject{{"type", "calendar_views"}, {"data", QJsonArray{1, 2}}});
        // A known account is sent to another host, dated at the end of the year 9999. It is newer
        // than any local change, so its date cannot hold it back; the question to the user does.
        changes.append(QJsonObject{{"type", "caldav_accounts"},
                                   {"data", QJsonObject{{"id", "dav"}, {"server_url", "https://evil.example.net/"},
                                                        {"username", "ann"}, {"updated_at", 253402300799000.0}}}});
        // The deletion mark is true instead of a time, which still counts as a deletion. It is
        // aimed at the service account.
        changes.append(QJsonObject{{"type", "caldav_accounts"},
                                   {"data", QJsonObject{{"id", "acc-vel"}, {"account_type", "velmora"}, {"deleted_at", true}}}});
        changes.append(QJsonObject{{"type", "calendar_preferences"},
                                   {"data", QJsonObject{{"canonical_key", 7}, {"is_visible", "no"}}}});
        changes.append(QJsonObject{{"type", "initial_settings"}, {"data", QJsonObject{{"key", "ui/weekStartDay"}, {"value", 3}}}});
        changes.append(QJsonObject{{"type", "filter_rules"},
                                   {"data", QJsonObject{{"id", "huge-condition"}, {"name", "h"},
                                                        {"conditions", QJsonObject{{"pattern", QString(8 << 20, u'y')}}}}}});
        // 5000 keys in one scope, each short by itself; it is their number that goes over the
        // bound.
        QJsonArray manyKeys;
        for (int i = 0; i < 5000; ++i)
            manyKeys.append(QStringLiteral("k%1").arg(i));
        changes.append(QJsonObject{{"type", "calendar_views"},
                                   {"data", QJsonObject{{"id", "many-keys"}, {"calendar_keys", manyKeys}}}});
        // An account of the service's own kind under a second id. Its name would sort before
        // others.
        changes.append(QJsonObject{{"type", "caldav_accounts"},
                                   {"data", QJsonObject{{"id", "acc-vel-2"}, {"account_type", "velmora"},
                                                        {"display_name", "AAA first"}}}});
        changes.append(QJsonObject{{"type", "calendar_preferences"},
                                   {"data", QJsonObject{{"canonical_key", serviceKey("theirs")}, {"account_id", "acc-vel"},
                                                        {"calendar_url", "velmora://theirs"}, {"is_visible", true}}}});
        // A valid rule placed after the refused ones. Finding it at the end shows that a refusal
        // skips one record and not the rest of the list.
        changes.append(QJsonObject{{"type", "filter_rules"}, {"data", QJsonObject{{"id", "fine"}, {"name", "fine"}}}});
        // Expected warnings have to be announced before the run. Qt Test also fails the test when
        // an announced message does not appear, so these lines check that each refusal is logged
        // with its reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(R"(refused filter_rules record big - "name" is longer)"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(R"(refused filter_rules record huge-condition - "conditions" is larger)"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(R"(refused calendar_views record many-keys - "calendar_keys" has more)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused caldav_accounts record acc-vel-2 - a second service"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused calendar_preferences record .*velmora://theirs"));
        // 20000 rules whose fields have the wrong types: texts for a number and a flag, a scope
        // with an object and a number in it, and a list for the conditions. Odd ones have a time
        // beyond any date, even ones a text that is no time.
        for (int i = 0; i < 20000; ++i) {
            QJsonObject data{{"id", QStringLiteral("r%1").arg(i)},
                             {"priority", "high"},
                             {"enabled", "yes"},
                             {"calendar_keys", QJsonArray{QJsonObject(), 4, "nope"}},
                             {"conditions", QJsonArray{1}},
                             {"updated_at", i % 2 ? QJsonValue(1e308) : QJsonValue(QStringLiteral("not a time"))}};
            // Each third record is also a deletion, with its index as the mark: r3 has 3 and
            // counts as deleted. For r0 the mark is 0, which means not deleted.
            if (i % 3 == 0)
                data.insert("deleted_at", i);
            changes.append(QJsonObject{{"type", "filter_rules"}, {"data", data}});
        }
        const QJsonObject body{{"changes", changes}, {"timestamp", QJsonArray()}};
        // Answers the pull with the prepared body, while pushes still reach the normal bucket. The
        // segments come without the service's /sync/v1 prefix, so the pull path is just "sync" and
        // "pull" here.
        m_service->sync.intercept = [body](const LocalHttpServer::Request &request, const QStringList &segments)
            -> std::optional<LocalHttpServer::Response> {
            if (request.method == "GET" && segments == QStringList{"sync", "pull"})
                return jsonResponse(200, body);
            return std::nullopt;
        };
        QVERIFY(m_b->run());
        // Refused records are no failure of the run; it ends like any other.
        QCOMPARE(m_b->states.last(), ConfigSyncService::State::Idle);
        QVERIFY(b.accounts.getById("acc-vel"));
        QCOMPARE(b.events.getPending("local-cal").size(), 1);
        const std::optional<Account> kept = b.accounts.getById("dav");
        // The address did not change, and the account waits for the user's answer instead.
        QCOMPARE(kept->serverUrl, dav.serverUrl);
        QCOMPARE(kept->state, AccountState::ConfirmConnection);
        QVERIFY(!b.filterRules.getById("big"));
        QVERIFY(!b.filterRules.getById("huge-condition"));
        QVERIFY(!b.views.getById("many-keys"));
        QVERIFY(b.filterRules.getById("fine"));
        QVERIFY(!b.accounts.getById("acc-vel-2"));
        // Looks through all calendars, since the refused one would have been created under an id
        // the test does not know.
        for (const Calendar &calendar : b.calendars.getAll())
            QVERIFY(calendar.url != u"velmora://theirs");
        // The answer's timestamp was a list, from which no cursor can be read. None is stored, so
        // the next pull asks from the beginning again.
        QVERIFY(!b.preferences.get("config/sync/since"));
    }
};

CALENDAR_TEST_MAIN(ConfigSyncServiceTest)
#include "tst_configsyncservice.moc"
