/*
 * Runs the settings sync as one sequence: read the accounts' passwords, push the syncable local
 * rows, pull what changed since the stored cursor, apply the accounts, look up the calendars of
 * accounts that need it, then apply the rest and move the cursor. Accounts and calendars come
 * first because preferences, rules, groups and templates find their calendars by canonical key.
 * The push and pull replies and the final step check that the sign-in is still the one the run
 * began with. PullApply gathers what a pull wrote, and PullBatch turns it into one notice per
 * store after the commit.
 */
#include "cloudsync/configsyncservice.h"

#include "account/accountpasswordread.h"
#include "account/apiclient.h"
#include "account/secretreads.h"
#include "account/secretwrites.h"
#include "account/tokenstore.h"
#include "caldav/accountpassword.h"
#include "caldav/accountwriter.h"
#include "caldav/caldavclient.h"
#include "caldav/caldavdiscovery.h"
#include "caldav/caldavorigins.h"
#include "caldav/calendarimport.h"
#include "caldav/webcalaccount.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/cloudsynclogging.h"
#include "cloudsync/configsyncrecords.h"
#include "google/authservice.h"
#include "google/calendarclient.h"
#include "microsoft/authservice.h"
#include "microsoft/calendarclient.h"
#include "provider/providertokens.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/sqltransaction.h"
#include "storage/storedtext.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"

#include <QDebug>
#include <QJsonDocument>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace Velmora {

namespace {

// The pull cursor as the service last gave it; without one the pull starts from "0". It is written
// together with the last records of a pull, so a run that stops earlier asks for the same records
// again.
const QString sinceKey = QStringLiteral("config/sync/since");
// When the first day of the week last changed on this device (bucket milliseconds).
const QString weekStartChangedKey = QStringLiteral("config/sync/weekStartChangedAt");

// Set while an account's calendars wait to be looked up because the keyring did not answer or
// stayed locked when its password or sign-in was read; the next pull looks them up again.
QString keyringWaitKey(const QString &accountId)
{
    // One entry per account; its presence is what counts, not its value. noteKeyringSilent sets
    // it, and keyringAnswered or the removal of the account takes it away.
    return QStringLiteral("config/sync/waitsForKeyring/") + accountId;
}

// The two kinds that travel as "oauth_accounts" records and whose calendars are listed with an
// access token instead of a password.
bool isOAuthType(AccountKind type)
{
    return type == AccountKind::Google || type == AccountKind::Microsoft;
}

// Seconds are what the stores keep of a change time.
bool isOlder(const QDateTime &incoming, const QDateTime &local)
{
    // Times within one second are equal: an incoming 5.100 s is not older than a local 5.900 s, so
    // the record still applies. A row without a valid time is newer than nothing. Accounts and
    // calendar preferences use this test, which lets a record of the same second through.
    return local.isValid() && incoming.toSecsSinceEpoch() < local.toSecsSinceEpoch();
}

// A pulled change no newer than the local row changes nothing: of the same time it is this
// row's own record coming back (or one made alongside it), and the row wins.
bool isNotNewer(const QDateTime &incoming, const QDateTime &local)
{
    // Unlike isOlder this also turns away the same second: an incoming 8.900 s against a local
    // 8.200 s compares 8 with 8 and is skipped. Rules, groups and templates use it.
    return local.isValid() && incoming.toSecsSinceEpoch() <= local.toSecsSinceEpoch();
}

// A deletion in the bucket of a row this device holds only as a deletion: the row can go.
bool isTombstoneGone(const QJsonObject &data, const std::optional<QDateTime> &localDeletedAt)
{
    // Such a deletion must get past isNotNewer, since the echo of a deletion pushed from here may
    // bear a time no newer than the row's.
    return localDeletedAt.has_value() && isDeletionChange(data);
}

// Two invalid times are not the same time. Callers use this to keep the stored time, milliseconds
// included, when a record differs from it by less than a second.
bool isSameTime(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() && b.isValid() && a.toSecsSinceEpoch() == b.toSecsSinceEpoch();
}

// A bare path such as "/dav/jo/" has no scheme or host and fails here, so callers resolve a home
// set or principal against the server before they ask.
bool isServerUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// Feeds may also use the two webcal schemes, which isServerUrl does not take for an account's
// server.
bool isFeedUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("webcal"),
                                     QStringLiteral("webcals")};
    return url.isValid() && schemes.contains(url.scheme()) && !url.host().isEmpty();
}

QString hostOf(const QString &url)
{
    return CalDavClient::comparableHost(QUrl(url));
}

// The addresses of an account's home set and principal (absolute, or relative to its server)
// that are not on the origin of its server nor on `confirmed`: where the account would also
// send its password.
QList<QUrl> addressesElsewhere(const QString &serverUrl, const QString &homeSet, const QString &principalUrl,
                               const QList<QUrl> &confirmed = {})
{
    // Relative addresses are resolved against the server first: a home set "/cal/jo/" lands on the
    // server's own origin and is not listed. If home set and principal share one other host, the
    // list holds both, and pendingConnection folds them into one origin.
    const QUrl server(serverUrl);
    QList<QUrl> elsewhere;
    for (const QString &address : {homeSet, principalUrl}) {
        if (address.isEmpty())
            continue;
        const QUrl url = server.resolved(QUrl(address));
        if (!CalDavClient::isOnOrigins(QList<QUrl>{server} + confirmed, url))
            elsewhere.append(url);
    }
    return elsewhere;
}

// A host as the user reads it, with its port when the address names one.
QString displayHost(const QUrl &url)
{
    // QUrl gives -1 when the address names no port, so such a host stands alone, while a port of
    // 8443 gives "host:8443".
    const QString host = CalDavClient::comparableHost(url);
    return url.port() == -1 ? host : QStringLiteral("%1:%2").arg(host).arg(url.port());
}

// Whether a record with these addresses keeps the account at the address the hosts confirmed
// for it were agreed for: the same server origin and user name.
bool keepsAddress(const Account &stored, const QString &serverUrl, const QString &username)
{
    // Only the server and the user name are replaced in the copy, so those two alone decide the
    // answer; a new name, colour or home set does not end what was confirmed.
    Account pulled = stored;
    pulled.serverUrl = serverUrl;
    pulled.username = username;
    return CalDavOrigins::holdFor(stored, pulled);
}

// Whether the user may be asked to send the password to `url`, another host than the server:
// https, and no login in the address.
bool isAskable(const QUrl &url)
{
    return url.scheme() == u"https" && !url.host().isEmpty() && url.userInfo().isEmpty();
}

// A text of the record; text columns hold no NULL, so an absent text is empty, not null.
QString text(const QJsonObject &data, const char *key, const QString &fallback = QStringLiteral(""))
{
    // The fallback stands in for an absent value or one that is not a text. A present empty text
    // stays empty: a "display_name" of "" gives "", not "CalDAV".
    const QJsonValue value = data.value(QLatin1String(key));
    const QString found = value.isString() ? value.toString() : fallback;
    return found.isNull() ? QStringLiteral("") : found;
}

// Only a JSON boolean counts; a number such as 1 or the text "true" gives the fallback.
bool flag(const QJsonObject &data, const char *key, bool fallback)
{
    return data.value(QLatin1String(key)).toBool(fallback);
}

// The account's fields a CalDAV account record sets.
AccountPatch recordFields(const QJsonObject &data)
{
    // connectAccount reads both the held record and the account as it was when held through this
    // one function, so defaults and bounds fall the same way on both sides and a difference
    // between them is a real one. The state and the change time are left unset; the caller adds
    // them.
    AccountPatch patch;
    patch.name = text(data, "display_name", QStringLiteral("CalDAV"));
    patch.serverUrl = text(data, "server_url");
    patch.username = text(data, "username");
    patch.calendarHomeSet = text(data, "calendar_home_set");
    patch.principalUrl = text(data, "principal_url");
    // Keeps the interval between 0 and 1440 minutes: 5000 becomes 1440, -3 becomes 0, and an
    // absent value becomes 15. applyCalDavAccountChange bounds it the same way, and the two must
    // stay alike.
    patch.syncIntervalMinutes = qBound(0, data.value(QLatin1String("sync_interval_minutes")).toInt(15), 1440);
    patch.color = CalendarRepository::normalizeColor(text(data, "color", QStringLiteral("#4285F4")));
    patch.excludeFromSync = flag(data, "exclude_from_sync", false);
    return patch;
}

// Where a held move keeps the account as it was when the move was held.
const QLatin1String heldOverKey("account_when_held");

} // namespace

// Which stores a pull wrote to; each announces its change once, after the transaction.
// One pass of a pull over its records: the stores it wrote to (each announces its change once,
// after the transaction) and the rows it read, each store read once and kept up to date.
struct ConfigSyncService::PullApply
{
    // Each flag asks PullBatch::announce for one store's signal. It has to be raised along with
    // the write, because the store's own signal is blocked at that moment and would otherwise be
    // lost to the listeners.
    bool accounts = false;
    bool calendars = false;
    bool filterRules = false;
    bool views = false;
    bool templates = false;
    bool weekStart = false;

    // Unset until the first rule record of the pass needs it. Every write must be repeated here,
    // because a later record of the same id is compared with this copy: after a record of time 100
    // is stored, one of time 90 for the same rule is found not newer and skipped.
    std::optional<QHash<QString, FilterRule>> ruleRows;  // tombstones included
    std::optional<QHash<QString, CalendarView>> viewRows;  // tombstones included
    // Deleted templates are not in here, so a template deleted on this device counts as absent,
    // and a deletion record for it changes nothing.
    std::optional<QHash<QString, EventTemplate>> templateRows;  // live rows
    // Read when the first calendar preference has to be found by its account. The accounts of the
    // pull are stored by then, in an earlier pass with a PullApply of its own, so this copy does
    // not go stale.
    std::optional<QHash<QString, Account>> liveAccounts;
};

namespace {

template<typename Row>
QHash<QString, Row> &rowsById(std::optional<QHash<QString, Row>> &rows, const std::function<QList<Row>()> &read)
{
    // The optional tells "not read yet" from "read and empty": an empty store is asked once, not
    // again for each record. The reference points into the caller's PullApply and is good as long
    // as that lives.
    if (!rows) {
        rows.emplace();
        const QList<Row> list = read();
        for (const Row &row : list)
            rows->insert(row.id, row);
    }
    return *rows;
}

} // namespace

// Silences the stores' own notices while a pull writes and sends one per store afterwards.
class PullBatch
{
public:
    // The blockers hold from here until announce() or the end of the batch. A batch that ends
    // without announce(), as after a failed commit, lifts the blocks and sends nothing. All
    // signals of these stores are held back, among them the preferences' changed(), so writes in
    // between do not reach onPreferenceChanged.
    explicit PullBatch(const CloudSyncStores &stores)
        : m_stores(stores)
        , m_accounts(stores.accounts)
        , m_calendars(stores.calendars)
        , m_filterRules(stores.filterRules)
        , m_views(stores.views)
        , m_templates(stores.templates)
        , m_preferences(stores.preferences)
    {
    }

    template<typename Notices>
    void announce(const Notices &pull)
    {
        // All blocks are lifted before the first signal goes out, since a slot that answers one
        // store's notice may write to another store, whose own signal must get through.
        m_accounts.unblock();
        m_calendars.unblock();
        m_filterRules.unblock();
        m_views.unblock();
        m_templates.unblock();
        m_preferences.unblock();
        if (pull.accounts)
            emit m_stores.accounts->accountsChanged();
        if (pull.calendars)
            emit m_stores.calendars->calendarsChanged();
        if (pull.filterRules)
            emit m_stores.filterRules->filterRulesChanged();
        if (pull.views)
            emit m_stores.views->viewsChanged();
        if (pull.templates)
            emit m_stores.templates->templatesChanged();
        // This signal reaches onPreferenceChanged too, so the caller must still have m_applying
        // set; otherwise the pulled value would be stamped as a change made here and now.
        if (pull.weekStart)
            emit m_stores.preferences->changed(weekStartDayKey);
    }

private:
    CloudSyncStores m_stores;
    QSignalBlocker m_accounts;
    QSignalBlocker m_calendars;
    QSignalBlocker m_filterRules;
    QSignalBlocker m_views;
    QSignalBlocker m_templates;
    QSignalBlocker m_preferences;
};

// Both timers end in syncNow but are created stopped: startAutoSync starts the repeating one,
// syncOnMutation the single-shot one.
ConfigSyncService::ConfigSyncService(const ConfigSyncParts &parts, QObject *parent)
    : QObject(parent)
    , m_parts(parts)
    , m_autoSyncTimer(new QTimer(this))
    , m_debounceTimer(new QTimer(this))
{
    m_autoSyncTimer->setInterval(autoSyncIntervalMs);
    m_debounceTimer->setInterval(mutationDelayMs);
    m_debounceTimer->setSingleShot(true);
    connect(m_autoSyncTimer, &QTimer::timeout, this, &ConfigSyncService::syncNow);
    connect(m_debounceTimer, &QTimer::timeout, this, &ConfigSyncService::syncNow);
    if (m_parts.stores.preferences)
        connect(m_parts.stores.preferences, &PreferencesRepository::changed, this,
                &ConfigSyncService::onPreferenceChanged);
    // A removed account's calendars no longer wait for the keyring.
    connect(m_parts.accountWriter, &AccountWriter::accountRemoved, this, [this](const QString &accountId) {
        // Looks before it removes, so an account that was not waiting causes no write to the
        // preferences.
        if (m_parts.stores.preferences->get(keyringWaitKey(accountId)))
            m_parts.stores.preferences->remove(keyringWaitKey(accountId));
    });
}

// The switches of this group count as on until they are set. Each works in both directions: with
// it off, a push leaves the kind out and a pull passes over its records, while the cursor still
// moves on.
bool ConfigSyncService::syncFiltersEnabled() const
{
    return m_parts.stores.preferences->getBool(QStringLiteral("config/sync/filters"), true);
}

bool ConfigSyncService::syncViewsEnabled() const
{
    return m_parts.stores.preferences->getBool(QStringLiteral("config/sync/views"), true);
}

bool ConfigSyncService::syncTemplatesEnabled() const
{
    return m_parts.stores.preferences->getBool(QStringLiteral("config/sync/templates"), true);
}

// Covers more than the account rows: subscribed feeds and calendar preferences follow this switch,
// and with it off no password is read from the keyring for a push.
bool ConfigSyncService::syncAccountsEnabled() const
{
    return m_parts.stores.preferences->getBool(QStringLiteral("config/sync/accounts"), true);
}

bool ConfigSyncService::syncSettingsEnabled() const
{
    return m_parts.stores.preferences->getBool(QStringLiteral("config/sync/settings"), true);
}

// Sets the member before it emits, so a slot that asks the service sees the new state. Repeating
// the current state is silent.
void ConfigSyncService::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

// A service built without the sign-in callback counts as signed out, and syncNow then does
// nothing.
bool ConfigSyncService::isSignedIn() const
{
    return m_parts.isSignedIn && m_parts.isSignedIn();
}

// May return null, which callers handle in their own ways: a push goes on without passwords, and a
// CalDAV discovery marks the account as missing its password.
std::unique_ptr<VelAccount::TokenStore> ConfigSyncService::openCredentialStore() const
{
    return m_parts.openCredentialStore ? m_parts.openCredentialStore() : nullptr;
}

// The start of every run, whether by timer, by request or as the repeat of an earlier run. From
// here the steps hand on to each other through callbacks, and m_running stays set until endRun().
void ConfigSyncService::syncNow()
{
    if (!isSignedIn()) {
        qCInfo(lcConfigSync) << "[ConfigSync] syncNow skipped — not signed in";
        return;
    }
    if (m_running) {
        qCInfo(lcConfigSync) << "[ConfigSync] syncNow skipped — already syncing";
        // However many requests arrive during a run, they set one flag and lead to one further
        // run, which picks up all that changed in the meantime.
        m_runAgain = true;
        return;
    }
    if (!m_parts.syncApi) {
        qCInfo(lcConfigSync) << "[ConfigSync] syncNow skipped — no api client";
        return;
    }
    qCInfo(lcConfigSync) << "[ConfigSync] syncNow → running";
    m_running = true;
    // Remembers which sign-in this run belongs to; dropsRunOfEarlierSignIn compares it after each
    // wait.
    m_runSession = m_parts.syncApi->session();
    setState(State::Syncing);
    // The push comes first, and its reply starts the pull, also when the push failed.
    runPush();
}

void ConfigSyncService::syncOnMutation()
{
    if (!isSignedIn())
        return;
    // Starting a running timer begins its delay anew, so a burst of edits gives one sync, counted
    // from the last of them.
    m_debounceTimer->start();
}

void ConfigSyncService::startAutoSync()
{
    // A start on an active timer would set its interval back to the beginning, and frequent calls
    // could put the next sync off again and again.
    if (!m_autoSyncTimer->isActive())
        m_autoSyncTimer->start();
}

void ConfigSyncService::stopAutoSync()
{
    m_autoSyncTimer->stop();
    m_debounceTimer->stop();
    // Forgets a repeat that was asked for, so a run still under way is not followed by another.
    // The run itself is not cut off here; it ends at its own checks.
    m_runAgain = false;
}

// Every way out of a run has to pass here. If one did not, m_running would stay set and syncNow
// would do no more than note further requests.
void ConfigSyncService::endRun()
{
    m_running = false;
    if (!m_runAgain)
        return;
    m_runAgain = false;
    // The repeat goes through the event loop, so the callback that ended this run, with its
    // transaction and signal blocks, has returned before the next run begins.
    QTimer::singleShot(0, this, &ConfigSyncService::syncNow);
}

// When this returns true the run is already over and the caller must return at once. If the run
// began in session 4 and the client is now in session 5, the reply is dropped; a sync asked for in
// the meantime then starts through endRun() under the new sign-in.
bool ConfigSyncService::dropsRunOfEarlierSignIn()
{
    if (m_parts.syncApi->session() == m_runSession)
        return false;
    qCInfo(lcConfigSync) << "[ConfigSync] reply dropped — it answers an earlier sign-in";
    setState(State::Idle);
    endRun();
    return true;
}

void ConfigSyncService::onPreferenceChanged(const QString &key)
{
    // Stamps a change made on this device, so that the next push can say when it was made. A
    // pulled value is left out, as applyInitialSettingChange stores the record's own time for it.
    // Setting the stamp may announce another key, which this test lets go by.
    if (key == weekStartDayKey && !m_applying)
        m_parts.stores.preferences->set(weekStartChangedKey, QString::number(QDateTime::currentMSecsSinceEpoch()));
}

// ---- push -------------------------------------------------------------------------------

void ConfigSyncService::runPush()
{
    // Passwords leave the device only in a signed-in request to the sync service. They are read
    // off the GUI thread first; each goes only with the account row it was read for.
    std::shared_ptr<VelAccount::TokenStore> store =
        isSignedIn() && syncAccountsEnabled() ? openCredentialStore() : nullptr;
    // Keyed by the credential key, because the lookup answers by that key; each read also carries
    // the account row it was begun for, which is checked again when the answer is in.
    QHash<QString, VelAccount::AccountPasswordRead> reading;
    if (store) {
        const QList<Account> accounts = m_parts.stores.accounts->getAll();
        for (const Account &account : accounts) {
            // An excluded account still travels as a record, so that other devices learn of the
            // exclusion, but its password is not even read.
            if (isCalDavFamily(account.type) && !account.excludeFromSync)
                reading.insert(caldavPasswordKey(account.id),
                               VelAccount::beginAccountPasswordRead(account, caldavPasswordKey(account.id)));
        }
    }
    // No store, no suitable account or accounts not synced: there is nothing to wait for, and the
    // push goes on in the same call.
    if (reading.isEmpty()) {
        pushWithPasswords({});
        return;
    }
    VelAccount::lookUpSecretsOffThread(this, std::move(store), reading.keys(),
                                       [this, reading](const QHash<QString, VelAccount::TokenStore::Lookup> &found) {
        // The keyring may have taken its time; the passwords of an earlier sign-in must not go out
        // under the present one.
        if (dropsRunOfEarlierSignIn())
            return;
        // A password goes out only with the login it was stored for.
        QHash<QString, QString> passwords;
        // Stops gathering as soon as the user is signed out.
        for (auto it = reading.cbegin(); it != reading.cend() && isSignedIn(); ++it) {
            const QString password = AccountPassword::forAccount(*it, found.value(it.key()));
            // Compares with the account as it is now. If it was edited or removed during the read,
            // its password is left out, and the record travels without one.
            if (!password.isEmpty() && VelAccount::passwordReadHolds(*it, findLiveAccount(it->row.id)))
                passwords.insert(it->row.id, password);
        }
        pushWithPasswords(passwords);
    }, VelAccount::NotStoredKeys::AreAsked);
}

// Builds a whole snapshot, not a list of differences: the rows of each enabled kind go out on
// every push, deleted rules, groups, templates and accounts as tombstones. Receivers sort out what
// is news by the change times.
void ConfigSyncService::pushWithPasswords(const QHash<QString, QString> &passwords)
{
    const CloudSyncStores &stores = m_parts.stores;
    const QList<Calendar> calendars = stores.calendars->getAll();
    const CalendarKeyIndex calendarKeys(calendars);
    // Deleted accounts are needed as well, both to send their tombstones and so that a calendar
    // whose account was deleted is matched with that account.
    const QList<Account> accounts = stores.accounts->getAllIncludingDeleted();

    QJsonArray changes;
    QMap<QString, int> counts;
    const auto append = [&](QLatin1StringView type, const QJsonObject &data) {
        changes.append(QJsonObject{{"type", type}, {"data", data}});
        ++counts[type];
    };

    if (syncFiltersEnabled()) {
        const QList<FilterRule> rules = stores.filterRules->getAllIncludingDeleted();
        for (const FilterRule &rule : rules) {
            // A scope of two calendars passes if one of them has a key; if neither has, the rule
            // stays on this device.
            if (isScopeExpressible(rule.calendarIds, calendarKeys))
                append(BucketType::filterRules, filterRuleRecord(rule, calendarKeys));
        }
    }
    if (syncViewsEnabled()) {
        const QList<CalendarView> views = stores.views->getAllIncludingDeleted();
        for (const CalendarView &view : views) {
            // The group with this fixed id exists on each device by itself;
            // applyCalendarViewChange turns it away in the other direction.
            if (view.id != u"all-calendars" && isScopeExpressible(view.calendarIds, calendarKeys))
                append(BucketType::calendarViews, calendarViewRecord(view, calendarKeys));
        }
    }
    if (syncTemplatesEnabled()) {
        // Templates go without a scope test: they name a single calendar, and a missing one does
        // not widen them to every calendar.
        const QList<EventTemplate> templates = stores.templates->getAllIncludingDeleted();
        for (const EventTemplate &eventTemplate : templates)
            append(BucketType::eventTemplates, eventTemplateRecord(eventTemplate, calendarKeys));
    }
    // The deleted accounts this push reports. Their rows are given up only once the service has
    // accepted the push; after a failure they stay and are reported again next time.
    QStringList reapIds;
    if (syncAccountsEnabled()) {
        QHash<QString, Account> accountById;
        for (const Account &account : accounts) {
            accountById.insert(account.id, account);
            if (!isCalDavFamily(account.type) && account.type != AccountKind::Velmora)
                continue;
            std::optional<QString> password;
            // The map was filled from rows read before the keyring was asked, so exclusion and
            // deletion are tested again on the row as it is now.
            if (!account.excludeFromSync && !account.deletedAt && passwords.contains(account.id))
                password = passwords.value(account.id);
            append(BucketType::caldavAccounts, caldavAccountRecord(account, password));
            if (account.deletedAt && !account.id.isEmpty())
                reapIds.append(account.id);
        }
        for (const Account &account : accounts) {
            if (!isOAuthType(account.type))
                continue;
            append(BucketType::oauthAccounts, oauthAccountRecord(account));
            if (account.deletedAt && !account.id.isEmpty())
                reapIds.append(account.id);
        }
        // The account that holds the subscriptions does not travel itself; each of its calendars
        // goes as a record of its own, and the receiver puts it under its own subscriptions
        // account.
        for (const Calendar &calendar : calendars) {
            const auto account = accountById.constFind(calendar.accountId);
            if (account != accountById.constEnd() && account->type == AccountKind::Webcal && !account->excludeFromSync
                && !account->deletedAt)
                append(BucketType::caldavAccounts, webcalCalendarRecord(calendar, *account));
        }
        for (const Calendar &calendar : calendars) {
            // Without a canonical key another device could not tell which calendar the preference
            // is for.
            if (calendar.canonicalKey.isEmpty())
                continue;
            const auto account = accountById.constFind(calendar.accountId);
            // Holds back the calendars of excluded accounts. A calendar whose account row is not
            // found still goes, with no account given.
            if (account != accountById.constEnd() && account->excludeFromSync)
                continue;
            append(BucketType::calendarPreferences,
                   calendarPreferenceRecord(calendar, account != accountById.constEnd()
                                                          ? std::optional<Account>(*account)
                                                          : std::nullopt));
        }
    }
    if (syncSettingsEnabled()) {
        const int weekStartDay = stores.preferences->getInt(QString(weekStartDayKey), -1);
        // An unset first day reads as -1 and falls outside 1 to 7, so a device on which it was
        // never set sends nothing.
        if (weekStartDay >= 1 && weekStartDay <= 7) {
            const std::optional<QString> changedAt = stores.preferences->get(weekStartChangedKey);
            const QDateTime changed = changedAt ? QDateTime::fromMSecsSinceEpoch(changedAt->toLongLong(), Qt::UTC)
                                                : QDateTime();
            append(BucketType::initialSettings, initialSettingRecord(weekStartDay, changed));
        }
    }

    // With nothing to tell, the run goes straight to the pull, which does not depend on a push
    // having taken place.
    if (changes.isEmpty()) {
        qCDebug(lcConfigSync) << "[ConfigSync] push: no local changes, skipping";
        runPull();
        return;
    }
    qCDebug(lcConfigSync) << "[ConfigSync] push:" << changes.size() << "changes" << counts;
    // The reply may come after this object is gone; the guarded pointer then turns it into
    // nothing.
    QPointer<ConfigSyncService> self(this);
    m_parts.syncApi->post(QStringLiteral("/sync/push"), QJsonObject{{"changes", changes}},
                          [self, reapIds](bool ok, int status, const QJsonObject &body) {
                              if (self)
                                  self->onPushReply(ok, status, body, reapIds);
                          });
}

// Settles the push and starts the pull in either case, so a refused push does not keep changes
// from other devices away.
void ConfigSyncService::onPushReply(bool ok, int status, const QJsonObject &body, const QStringList &reapIds)
{
    if (dropsRunOfEarlierSignIn())
        return;
    if (ok) {
        qCDebug(lcConfigSync) << "[ConfigSync] push ok";
        m_pushFailure.clear();
        // The service has the tombstones now, so the rows kept for their sake can go.
        for (const QString &id : reapIds)
            m_parts.accountWriter->reapTombstone(id);
    } else {
        // The body is cut to 500 characters, so a long error page does not flood the log.
        qCWarning(lcConfigSync).noquote() << "[ConfigSync] push FAILED status=" << status << "body="
                             << QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)).left(500);
        // The service's own words, where it gave some, say why (a snapshot too large, say).
        QString said;
        // "message" is preferred, and "error" counts when the first is missing or blank: a blank
        // "message" beside an "error" of "too large" gives "too large". Line breaks and runs of
        // spaces are folded, as the text becomes part of one sentence.
        for (const char *member : {"message", "error"}) {
            const QJsonValue value = body.value(QLatin1String(member));
            if (said.isEmpty() && value.isString())
                said = value.toString().simplified().left(200);
        }
        // Status 0 stands for no HTTP answer at all. The text is kept beyond this run's pull,
        // because applyRemainingAndFinish looks at it to choose the final state.
        m_pushFailure = status == 0 ? tr("The sync service did not answer.")
                        : said.isEmpty() ? tr("The sync service refused them (HTTP %1).").arg(status)
                                         : tr("The sync service refused them (HTTP %1): %2").arg(status).arg(said);
        setState(status == 401 ? State::SignInRequired : State::Error);
    }
    runPull();
}

// ---- pull -------------------------------------------------------------------------------

void ConfigSyncService::runPull()
{
    // Without a stored cursor the pull asks from "0", the whole bucket.
    const QString since = m_parts.stores.preferences->get(sinceKey).value_or(QStringLiteral("0"));
    qCDebug(lcConfigSync) << "[ConfigSync] pull since=" << since;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("since"), since);
    QPointer<ConfigSyncService> self(this);
    m_parts.syncApi->get(
        QStringLiteral("/sync/pull"),
        [self](bool ok, int status, const QJsonObject &body) {
            if (self)
                self->onPullReply(ok, status, body);
        },
        query);
}

// First half of a pull: it applies the accounts alone, then has missing calendars looked up, and
// leaves the other records to applyRemainingAndFinish, which needs those calendars.
void ConfigSyncService::onPullReply(bool ok, int status, const QJsonObject &body)
{
    // What arrives after the user signed out (or another user signed in) is not applied.
    if (dropsRunOfEarlierSignIn())
        return;
    // The session can still be the same while the user has already signed out, so both are
    // checked.
    if (!isSignedIn()) {
        qCInfo(lcConfigSync) << "[ConfigSync] pull dropped — signed out meanwhile";
        setState(State::Idle);
        endRun();
        return;
    }
    // The cursor stays where it was, so the next run asks for the same changes again.
    if (!ok) {
        qCWarning(lcConfigSync) << "[ConfigSync] pull FAILED status=" << status;
        setState(status == 401 ? State::SignInRequired : State::Error);
        endRun();
        return;
    }
    const QJsonArray changes = body.value(QLatin1String("changes")).toArray();
    QMap<QString, int> counts;
    for (const QJsonValue &change : changes)
        ++counts[change.toObject().value(QLatin1String("type")).toString()];
    qCDebug(lcConfigSync) << "[ConfigSync] pull received" << changes.size() << "changes" << counts
                          << "ts=" << body.value(QLatin1String("timestamp"));

    // Accounts whose calendars must be looked up before the other records can be applied.
    QStringList discoverIds;
    PullApply pull;
    {
        // The batch is made before the transaction and both end with this block, so the notices go
        // out and the transaction is over before any lookup starts.
        PullBatch batch(m_parts.stores);
        SqlTransaction transaction(m_parts.stores.database->connection());
        m_applying = true;
        for (const QJsonValue &value : changes) {
            const QJsonObject change = value.toObject();
            const QString type = change.value(QLatin1String("type")).toString();
            if (type != BucketType::caldavAccounts && type != BucketType::oauthAccounts)
                continue;
            if (!syncAccountsEnabled())
                continue;
            const QJsonObject data = change.value(QLatin1String("data")).toObject();
            // A refused record is passed over by itself; the rest of the pull still applies.
            if (!isAcceptable(type, data))
                continue;
            QString discoverId;
            const bool applied = type == BucketType::caldavAccounts
                                     ? applyCalDavAccountChange(data, &discoverId, pull)
                                     : applyOAuthAccountChange(data, &discoverId, pull);
            if (applied && !discoverId.isEmpty())
                discoverIds.append(discoverId);
        }
        m_applying = false;
        // Ends the run before the cursor is touched, so the same account records come again with
        // the next pull.
        if (!transaction.commit()) {
            qCWarning(lcConfigSync).noquote() << "[ConfigSync] pull could not store the accounts:" << transaction.error();
            setState(State::Error);
            endRun();
            return;
        }
        // Announced after the commit, so listeners that read the stores find the stored rows.
        batch.announce(pull);
    }
    // Accounts whose calendars waited for the keyring are looked up again.
    for (const Account &account : m_parts.stores.accounts->getAll()) {
        // An account waiting for the user's yes is not contacted, marked or not. One already
        // listed is not added twice, since each entry counts as one lookup that has to report
        // back.
        if (account.state != AccountState::ConfirmConnection && !discoverIds.contains(account.id)
            && m_parts.stores.preferences->get(keyringWaitKey(account.id)))
            discoverIds.append(account.id);
    }
    // The run goes on once the passwords the records brought are in the keyring (off the GUI
    // thread), so that what follows finds them.
    VelAccount::whenSecretWritesDone(this, [this, discoverIds, changes, body] {
        // Both ways lead to applyRemainingAndFinish: directly, or when the last lookup has
        // reported back.
        if (!discoverIds.isEmpty())
            runPostAccountDiscovery(discoverIds, changes, body);
        else
            applyRemainingAndFinish(changes, body);
    });
}

// Second half of a pull: the records that refer to calendars, and the cursor, stored in one
// transaction so that the cursor does not pass records that could not be kept.
void ConfigSyncService::applyRemainingAndFinish(const QJsonArray &changes, const QJsonObject &body)
{
    // The accounts' calendars were looked up meanwhile; the rest and the cursor belong to the
    // sign-in that pulled them only.
    if (dropsRunOfEarlierSignIn())
        return;
    // A fresh PullApply, because the accounts and calendars may have changed since the first half.
    PullApply pull;
    {
        PullBatch batch(m_parts.stores);
        SqlTransaction transaction(m_parts.stores.database->connection());
        m_applying = true;
        applyRemainingChanges(changes, pull);
        // A reply without a usable timestamp leaves the old cursor. The same records then come
        // once more, and the time checks turn away what is already known.
        if (const std::optional<QString> cursor = cursorFromTimestamp(body.value(QLatin1String("timestamp"))))
            m_parts.stores.preferences->set(sinceKey, *cursor);
        const bool committed = transaction.commit();
        // The notices go out while m_applying is still set. The week-start notice reaches
        // onPreferenceChanged, which would otherwise write the present time over the record's
        // change time.
        if (committed)
            batch.announce(pull);
        m_applying = false;
        if (!committed) {
            qCWarning(lcConfigSync).noquote() << "[ConfigSync] pull could not be stored:" << transaction.error();
            setState(State::Error);
            endRun();
            return;
        }
    }
    // A push that failed stays in view until one succeeds.
    setState(m_pushFailure.isEmpty() ? State::Idle : State::Error);
    endRun();
}

// Calendar preferences go first, because they can add placeholder calendars. If a preference
// brings key K and a rule of the same pull is scoped to K, the rule finds the placeholder's id;
// the other way round the key would be unknown.
void ConfigSyncService::applyRemainingChanges(const QJsonArray &changes, PullApply &pull)
{
    if (syncAccountsEnabled()) {
        // The live calendars by key, read once. applyCalendarPreferenceChange gets it by reference
        // and keeps it current, so a second preference for the same key sees what the first one
        // did.
        QHash<QString, Calendar> byKey;
        const QList<Calendar> live = m_parts.stores.calendars->getAll();
        for (const Calendar &calendar : live) {
            if (!calendar.canonicalKey.isEmpty())
                byKey.insert(calendar.canonicalKey, calendar);
        }
        for (const QJsonValue &value : changes) {
            const QJsonObject change = value.toObject();
            const QJsonObject data = change.value(QLatin1String("data")).toObject();
            if (change.value(QLatin1String("type")).toString() == BucketType::calendarPreferences
                && isAcceptable(BucketType::calendarPreferences, data))
                applyCalendarPreferenceChange(data, byKey, pull);
        }
    }
    // The calendars do not change from here on: their keys are looked up in one list.
    const CalendarKeyIndex calendars(m_parts.stores.calendars->getAll());
    // The switches are read once, so that one pull treats all its records alike.
    const bool filters = syncFiltersEnabled();
    const bool views = syncViewsEnabled();
    const bool templates = syncTemplatesEnabled();
    const bool settings = syncSettingsEnabled();
    for (const QJsonValue &value : changes) {
        const QJsonObject change = value.toObject();
        const QString type = change.value(QLatin1String("type")).toString();
        const QJsonObject data = change.value(QLatin1String("data")).toObject();
        const bool known = type == BucketType::filterRules || type == BucketType::calendarViews
                           || type == BucketType::eventTemplates || type == BucketType::initialSettings;
        // Account and preference records have had their turn; leaving them out before isAcceptable
        // keeps a refused one from being logged twice.
        if (!known || !isAcceptable(type, data))
            continue;
        if (type == BucketType::filterRules && filters)
            applyFilterRuleChange(data, calendars, pull);
        else if (type == BucketType::calendarViews && views)
            applyCalendarViewChange(data, calendars, pull);
        else if (type == BucketType::eventTemplates && templates)
            applyEventTemplateChange(data, calendars, pull);
        else if (type == BucketType::initialSettings && settings)
            applyInitialSettingChange(data, pull);
    }
}

// The size limits hold for every type; the scope test is added for the two types where an
// unreadable scope would mean every calendar. The first reason found is the one logged.
bool ConfigSyncService::isAcceptable(const QString &type, const QJsonObject &data) const
{
    std::optional<QString> refusal = bucketRecordRefusal(data);
    if (!refusal && (type == BucketType::filterRules || type == BucketType::calendarViews))
        refusal = calendarScopeRefusal(data);
    if (!refusal)
        return true;
    logRefusal(type, data, *refusal);
    return false;
}

// Writes the type, the id cut to 64 characters and the reason, and none of the record's other
// fields, as an account record may hold a password.
void ConfigSyncService::logRefusal(const QString &type, const QJsonObject &data, const QString &reason) const
{
    qCWarning(lcConfigSync).noquote() << "[ConfigSync] refused" << type << "record"
                                      << text(data, "id").left(64) << "-" << reason;
}

// ---- rules, groups, templates, first day of the week ------------------------------------

void ConfigSyncService::applyFilterRuleChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys,
                                              PullApply &pull)
{
    // The order matters: the time test comes first so that old news changes nothing, then
    // deletions, which need no other field, then the scope, and last insert or update. The group
    // and template methods below follow the same path.
    FilterRuleRepository *rules = m_parts.stores.filterRules;
    const QString id = text(data, "id");
    if (id.isEmpty())
        return;
    QHash<QString, FilterRule> &rows =
        rowsById<FilterRule>(pull.ruleRows, [rules] { return rules->getAllIncludingDeleted(); });
    const auto found = rows.constFind(id);
    // A copy, not the iterator, because the hash is changed further down.
    const std::optional<FilterRule> existing = found != rows.constEnd() ? std::optional(*found) : std::nullopt;
    const QDateTime changedAt = recordChangeTime(data);
    if (existing && isNotNewer(changedAt, existing->updatedAt) && !isTombstoneGone(data, existing->deletedAt))
        return;
    if (isDeletionChange(data)) {
        // A deletion of a rule unknown here leaves no trace. The row leaves the cached hash too,
        // so a later record of the same id in this pull meets an absent rule.
        if (existing && rules->remove(id)) {
            pull.filterRules = true;
            rows.remove(id);
        }
        return;
    }
    FilterRule rule = filterRuleFromRecord(data, calendarKeys);
    qCDebug(lcConfigSync) << "[ConfigSync] filter_rule" << rule.name << "type=" << rule.type
                          << "conditions_len=" << rule.conditions.size();
    if (namesOnlyUnknownCalendars(data.value(QLatin1String("calendar_keys")), calendarKeys)) {
        // None of its calendars is here: it must not apply to all of them.
        if (!existing) {
            qCDebug(lcConfigSync).noquote() << "[ConfigSync] filter_rule" << id
                                            << "skipped: none of its calendars is here";
            return;
        }
        // The other fields follow the record, while the scope stays what it was here.
        rule.calendarIds = existing->calendarIds;
    }
    if (!existing) {
        if (rules->insert(rule)) {
            pull.filterRules = true;
            rows.insert(id, rule);
        }
        return;
    }
    const FilterRule &row = *existing;
    // The creation time and the deletion mark stay this device's own; the record does not set
    // them.
    rule.createdAt = row.createdAt;
    rule.deletedAt = row.deletedAt;
    // The row carries the record's change time, not the moment of the pull, so that the same
    // change coming back later is recognised as not newer.
    if (rules->update(rule, ChangeTime::Recorded)) {
        pull.filterRules = true;
        rows.insert(id, rule);
    }
}

void ConfigSyncService::applyCalendarViewChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys,
                                                PullApply &pull)
{
    ViewRepository *views = m_parts.stores.views;
    const QString id = text(data, "id");
    // The counterpart of the push, which leaves this group out: a record with its id must not
    // replace or delete the group of this device.
    if (id.isEmpty() || id == u"all-calendars")
        return;
    QHash<QString, CalendarView> &rows =
        rowsById<CalendarView>(pull.viewRows, [views] { return views->getAllIncludingDeleted(); });
    const auto found = rows.constFind(id);
    const std::optional<CalendarView> existing = found != rows.constEnd() ? std::optional(*found) : std::nullopt;
    // Skips what is already known, unless both sides hold the group as deleted, in which case the
    // row may be removed whatever the times say.
    if (existing && isNotNewer(recordChangeTime(data), existing->updatedAt)
        && !isTombstoneGone(data, existing->deletedAt))
        return;
    if (isDeletionChange(data)) {
        if (existing && views->remove(id)) {
            pull.views = true;
            rows.remove(id);
        }
        return;
    }
    CalendarView view = calendarViewFromRecord(data, calendarKeys);
    if (namesOnlyUnknownCalendars(data.value(QLatin1String("calendar_keys")), calendarKeys)) {
        // None of its calendars is here: it must not show all of them.
        if (!existing) {
            qCDebug(lcConfigSync).noquote() << "[ConfigSync] calendar_view" << id
                                            << "skipped: none of its calendars is here";
            return;
        }
        // Keeps the group's present calendars and takes its other fields from the record.
        view.calendarIds = existing->calendarIds;
    }
    if (!existing) {
        if (views->insert(view)) {
            pull.views = true;
            rows.insert(id, view);
        }
        return;
    }
    view.deletedAt = existing->deletedAt;
    if (views->update(view, ChangeTime::Recorded)) {
        pull.views = true;
        rows.insert(id, view);
    }
}

void ConfigSyncService::applyEventTemplateChange(const QJsonObject &data, const CalendarKeyIndex &calendarKeys,
                                                 PullApply &pull)
{
    TemplateRepository *templates = m_parts.stores.templates;
    const QString id = text(data, "id");
    if (id.isEmpty())
        return;
    QHash<QString, EventTemplate> &rows =
        rowsById<EventTemplate>(pull.templateRows, [templates] { return templates->getAll(); });
    // Only live templates are in the hash, so "existing" here means present and not deleted.
    const auto found = rows.constFind(id);
    const std::optional<EventTemplate> existing = found != rows.constEnd() ? std::optional(*found) : std::nullopt;
    if (existing && isNotNewer(recordChangeTime(data), existing->updatedAt)
        && !isTombstoneGone(data, existing->deletedAt))
        return;
    if (isDeletionChange(data)) {
        if (existing && templates->remove(id)) {
            pull.templates = true;
            rows.remove(id);
        }
        return;
    }
    EventTemplate eventTemplate = eventTemplateFromRecord(data, calendarKeys);
    // A calendar not known here leaves the template's own calendar as it is.
    const QJsonValue calendarKey = data.value(QLatin1String("calendar_key"));
    // Tells an unknown calendar from none: a key that is not known here keeps the template's
    // calendar, while an absent or empty key leaves it without one.
    if (existing && eventTemplate.calendarId.isEmpty() && calendarKey.isString() && !calendarKey.toString().isEmpty())
        eventTemplate.calendarId = existing->calendarId;
    if (!existing) {
        if (templates->insert(eventTemplate)) {
            pull.templates = true;
            rows.insert(id, eventTemplate);
        }
        return;
    }
    if (templates->update(eventTemplate, ChangeTime::Recorded)) {
        pull.templates = true;
        rows.insert(id, eventTemplate);
    }
}

// Applies the one known setting if the user has not fixed it on this device, the value is a
// weekday number and the change is not older than the local one.
void ConfigSyncService::applyInitialSettingChange(const QJsonObject &data, PullApply &pull)
{
    PreferencesRepository *preferences = m_parts.stores.preferences;
    const QString key = text(data, "key");
    const QString value = text(data, "value");
    if (key != weekStartDayKey || value.isEmpty())
        return;
    // A choice marked as the user's own on this device outranks the bucket, whatever the times
    // say.
    if (preferences->getBool(QStringLiteral("ui/weekStartDay/customized"), false))
        return;
    bool isNumber = false;
    // The value travels as a text: "3" is taken, while "3.0", "mon" and "9" are not.
    const int day = value.toInt(&isNumber, 10);
    if (!isNumber || day < 1 || day > 7)
        return;
    const QDateTime changedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    // Without a stored change time the text is empty and reads as 0, so a first pulled value is
    // not held back.
    const qint64 localChangedMs = preferences->get(weekStartChangedKey).value_or(QString()).toLongLong();
    // Compared in whole milliseconds, unlike the rows, whose times are compared in seconds. An
    // equal time passes and is caught by the next test if the value is the same.
    if (changedAt.toMSecsSinceEpoch() < localChangedMs)
        return;
    if (preferences->getInt(QString(weekStartDayKey), -1) == day)
        return;
    preferences->setInt(QString(weekStartDayKey), day);
    // Keeps the time of the original change, so that the next push repeats it and does not present
    // the value as newly set on this device.
    preferences->set(weekStartChangedKey, QString::number(changedAt.toMSecsSinceEpoch()));
    pull.weekStart = true;
}

// ---- accounts and calendar preferences --------------------------------------------------

std::optional<Account> ConfigSyncService::findLiveAccount(const QString &id) const
{
    // Asks the store on every call. The callbacks depend on this: an account they waited for may
    // have been edited or removed since. Deleted rows are found by id as well, hence the test
    // below.
    std::optional<Account> account = m_parts.stores.accounts->getById(id);
    if (account && account->deletedAt)
        return std::nullopt;
    return account;
}

std::optional<Account> ConfigSyncService::liveAccountOf(const QString &id, PullApply &pull) const
{
    // Reads the accounts through the cache of the pull, which spares a query for each preference.
    // For use inside one pass; callbacks need findLiveAccount.
    AccountRepository *accounts = m_parts.stores.accounts;
    const QHash<QString, Account> &live = rowsById<Account>(pull.liveAccounts, [accounts] { return accounts->getAll(); });
    const auto found = live.constFind(id);
    return found != live.constEnd() ? std::optional(*found) : std::nullopt;
}

bool ConfigSyncService::hasUnsentChanges(const QString &accountId) const
{
    // Looks for events or tasks that have not reached their server yet and stops at the first.
    // Either store may be missing and then counts as having nothing to send.
    const QList<Calendar> calendars = m_parts.stores.calendars->getForAccount(accountId);
    for (const Calendar &calendar : calendars) {
        if (m_parts.stores.events && !m_parts.stores.events->getPending(calendar.id).isEmpty())
            return true;
        if (m_parts.stores.tasks && !m_parts.stores.tasks->getPending(calendar.id).isEmpty())
            return true;
    }
    return false;
}

void ConfigSyncService::applyAccountDeletion(const Account &account, const QJsonObject &data, PullApply &pull)
{
    // The service account is the one this device signed in with, so a deletion made elsewhere does
    // not remove it here.
    if (account.type == AccountKind::Velmora) {
        qCDebug(lcConfigSync) << "[ConfigSync] kept the service account" << account.id << "removed elsewhere";
        return;
    }
    // A deletion of the same second as the local change still goes through; one from an earlier
    // second gives way to the edit made here.
    if (isOlder(recordChangeTime(data), account.updatedAt))
        return;
    // Removing the account would lose edits that exist only on this device. It stays and is marked
    // as removed elsewhere; the state test keeps a repeated record from writing the mark again.
    if (hasUnsentChanges(account.id)) {
        if (account.state != AccountState::RemovedOnOtherDevice) {
            AccountPatch patch;
            patch.state = AccountState::RemovedOnOtherDevice;
            if (recordOnAccount(account, patch))
                pull.accounts = true;
        }
        return;
    }
    if (!m_parts.accountWriter->remove(account.id))
        return;
    // The account's calendars go with it, so both stores have something to announce.
    pull.accounts = pull.calendars = true;
}

// Returns false only for a record without an id; true means dealt with, also when it was skipped
// or refused. The record is first matched to a local account, then deletions are handled, then the
// addresses are checked, and only after that is anything written.
bool ConfigSyncService::applyCalDavAccountChange(const QJsonObject &data, QString *discoverId, PullApply &pull)
{
    const QString id = text(data, "id");
    if (id.isEmpty())
        return false;
    const QString typeText = text(data, "account_type", QStringLiteral("caldav"));
    // A feed shares the record type but is a calendar, not an account, and leaves before any
    // account logic.
    if (typeText == webcalCalendarType) {
        applyWebcalCalendarChange(data, pull);
        return true;
    }
    const AccountKind type = accountKindFromText(typeText);
    if (!isCalDavFamily(type) && type != AccountKind::Velmora) {
        qCDebug(lcConfigSync) << "[ConfigSync] skipped account" << id << "of type" << typeText;
        return true;
    }
    AccountRepository *accounts = m_parts.stores.accounts;
    std::optional<Account> account = findLiveAccount(id);
    if (type == AccountKind::Velmora && !account) {
        // This device has one service account, the one it signed in with.
        const QList<Account> live = accounts->getAll();
        for (const Account &other : live) {
            // Refuses a record whose id is not that of the service account already here.
            if (other.type == AccountKind::Velmora) {
                logRefusal(QString(BucketType::caldavAccounts), data,
                           QStringLiteral("a second service account beside %1").arg(other.id));
                return true;
            }
        }
    }
    // A record names an account of its own kind only: one carrying the id of another kind of
    // account (a Google one, the service's) would rename it and store a password under its id.
    if (account && account->type != type) {
        logRefusal(QString(BucketType::caldavAccounts), data,
                   QStringLiteral("account %1 is of another kind (%2)").arg(account->id, accountTypeText(*account)));
        return true;
    }
    const QString name = text(data, "display_name", QStringLiteral("CalDAV"));
    const QString serverUrl = text(data, "server_url");
    const QString username = text(data, "username");
    const QString homeSet = text(data, "calendar_home_set");
    const QString principalUrl = text(data, "principal_url");
    if (!account && type != AccountKind::Velmora) {
        // The same account may have been set up on two devices under different ids. A match on
        // kind, user and addresses then applies the record to the local row, which keeps its own
        // id. Deletions use the match as well.
        account = accounts->getByIdentity(type, username, serverUrl, homeSet, principalUrl);
        if (account)
            qCDebug(lcConfigSync) << "[ConfigSync] Matched incoming account" << id << "to local" << account->id
                                  << "by canonical identity";
    }
    if (isDeletionChange(data)) {
        if (account)
            applyAccountDeletion(*account, data, pull);
        return true;
    }
    if (isCalDavFamily(type)) {
        // Home set and principal may be relative, so they are tested as resolved against the
        // server; an empty one is allowed.
        if (!isServerUrl(serverUrl) || (!homeSet.isEmpty() && !isServerUrl(QUrl(serverUrl).resolved(QUrl(homeSet)).toString()))
            || (!principalUrl.isEmpty() && !isServerUrl(QUrl(serverUrl).resolved(QUrl(principalUrl)).toString()))) {
            qCDebug(lcConfigSync) << "[ConfigSync] skipped account" << id << "with an unusable address";
            return true;
        }
        // Hosts the user confirmed for the account count as its own while it keeps its address.
        // Any other origin waits for the user's yes, whose question names it (see below).
        // Anything else would take the password to a host nobody agreed to.
        const QList<QUrl> elsewhere = addressesElsewhere(serverUrl, homeSet, principalUrl,
                                                         confirmedWhileKept(account, serverUrl, username));
        // An address elsewhere is acceptable only if the user could be asked about it. One over
        // plain http, or with a login inside, refuses the whole record. With nothing elsewhere the
        // list is empty and the test passes.
        if (!std::all_of(elsewhere.cbegin(), elsewhere.cend(), isAskable)) {
            logRefusal(QString(BucketType::caldavAccounts), data,
                       QStringLiteral("its home set or principal is not on its server %1").arg(hostOf(serverUrl)));
            return true;
        }
    }
    // A record without a readable time counts as changed now, and so as newer than the stored row.
    const QDateTime updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    const int interval = qBound(0, data.value(QLatin1String("sync_interval_minutes")).toInt(15), 1440);
    const QString color = CalendarRepository::normalizeColor(text(data, "color", QStringLiteral("#4285F4")));
    const bool excluded = flag(data, "exclude_from_sync", false);

    bool isNew = false;
    bool waitsForUser = false;
    if (account) {
        if (isOlder(updatedAt, account->updatedAt))
            return true;
        const std::optional<QJsonObject> held = heldMoveOf(account->id);
        // A held record counts as the latest word although the row does not show it yet: with the
        // row at 100 and a move held at 200, a record of 150 is newer than the row but still
        // ignored.
        if (held && isOlder(updatedAt, parseBucketTime(held->value(QLatin1String("updated_at")))))
            return true;
        // An account this device connected to (its row, while a move waits) moves only with the
        // user's yes: to another server origin, or with a home set or principal elsewhere. One
        // that never connected waits for its first yes, which reads the row.
        const bool connected = m_parts.accountWriter->isConnected(*account);
        if (isCalDavFamily(account->type) && connected
            && (!CalDavOrigins::isSameOrigin(QUrl(account->serverUrl, QUrl::TolerantMode),
                                             QUrl(serverUrl, QUrl::TolerantMode))
                || !addressesElsewhere(serverUrl, homeSet, principalUrl,
                                       confirmedWhileKept(account, serverUrl, username))
                        .isEmpty())) {
            // The row keeps its present address; the record is put aside until the user answers.
            holdAccountMove(*account, data, pull);
            return true;
        }
        // The record is the other device's whole row, newer than this one: its fields win. Another
        // user on the same server is a move, which leaves the hosts confirmed for the earlier one
        // behind with the calendars there.
        AccountChange change;
        // The base is the row as just read, and overwrite lets the record's fields win over it.
        change.base = *account;
        change.patch.name = name;
        change.patch.serverUrl = serverUrl;
        change.patch.username = username;
        change.patch.calendarHomeSet = homeSet;
        change.patch.principalUrl = principalUrl;
        change.patch.syncIntervalMinutes = interval;
        change.patch.color = color;
        change.patch.excludeFromSync = excluded;
        // Within the same second the stored time is kept: a stored 5.400 s is not replaced by a
        // record's 5.000 s, so the time alone does not make the row look changed.
        change.patch.updatedAt = isSameTime(account->updatedAt, updatedAt) ? account->updatedAt : updatedAt;
        // The account follows this record: a move held for an older one is no longer asked.
        if (held)
            change.patch.state = AccountState::None;
        change.changeTime = ChangeTime::Recorded;
        change.overwrite = true;
        const AccountWrite write = m_parts.accountWriter->change(change);
        if (held)
            m_parts.accountWriter->dropHeldMove(account->id);
        if (write.outcome != AccountWrite::Outcome::Saved)
            return true;
        // Adds to what earlier records of this pull have set; a plain assignment could clear a
        // notice that is still owed.
        pull.accounts = pull.accounts || write.written;
        pull.calendars = pull.calendars || write.calendarsRemoved > 0;
        account = write.account;
        waitsForUser = account->state == AccountState::ConfirmConnection;
    } else {
        Account created;
        // Takes over the record's id, so that later records of the account find it directly.
        created.id = id;
        created.name = name;
        created.type = type;
        created.serverUrl = serverUrl;
        created.username = username;
        created.calendarHomeSet = homeSet;
        created.principalUrl = principalUrl;
        created.syncIntervalMinutes = interval;
        created.color = color;
        created.excludeFromSync = excluded;
        created.enabled = true;
        // A server this device never talked to gets nothing before the user says yes.
        if (isCalDavFamily(type))
            created.state = AccountState::ConfirmConnection;
        created.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
        created.updatedAt = updatedAt;
        isNew = m_parts.accountWriter->add(created, {}, false, {});
        if (!isNew)
            return true;
        pull.accounts = true;
        // A new CalDAV-family account asks before it connects, so no lookup is scheduled for it;
        // connectAccount does that after the yes.
        waitsForUser = isCalDavFamily(type);
        account = created;
    }

    // The record's password belongs to the record's login.
    const QString password = text(data, "password");
    // The password is stored under the local account's id but bound to the record's server and
    // user. This happens for a waiting account too, so that it is at hand once the user agrees.
    // The service account takes none this way.
    if (!password.isEmpty() && account->type != AccountKind::Velmora) {
        Account login = *account;
        login.serverUrl = serverUrl;
        login.username = username;
        m_parts.accountWriter->updatePassword(login, password);
    }
    // Schedules a lookup only for an account that may connect and has no calendar at all; one with
    // calendars is left to its normal sync.
    if (discoverId && account->type != AccountKind::Velmora && !waitsForUser
        && m_parts.stores.calendars->getForAccount(account->id).isEmpty()) {
        qCDebug(lcConfigSync) << "[ConfigSync] caldav account" << account->name
                              << (isNew ? "(new)" : "(existing, no calendars)") << "→ scheduling discovery";
        *discoverId = account->id;
    }
    return true;
}

void ConfigSyncService::applyWebcalCalendarChange(const QJsonObject &data, PullApply &pull)
{
    // A feed is recognised by its address; the record's id plays no part here.
    const QString feedUrl = text(data, "server_url");
    if (feedUrl.isEmpty())
        return;
    CalendarRepository *calendars = m_parts.stores.calendars;
    // Only subscription calendars answer to a feed record, so no record can name another
    // account's calendar.
    std::optional<Calendar> existing;
    const QList<Calendar> live = calendars->getAll();
    for (const Calendar &calendar : live) {
        // Another kind of account may hold a calendar with the same address. Such a match is kept
        // as second best, and the search ends at the first one under a subscriptions account.
        if (calendar.url != feedUrl)
            continue;
        const std::optional<Account> account = findLiveAccount(calendar.accountId);
        if (account && account->type == AccountKind::Webcal) {
            existing = calendar;
            break;
        }
        if (!existing)
            existing = calendar;
    }
    if (isDeletionChange(data)) {
        if (!existing || isOlder(recordChangeTime(data), existing->updatedAt))
            return;
        const std::optional<Account> account = findLiveAccount(existing->accountId);
        // The row is deleted outright, and only when it belongs to the subscriptions account; a
        // calendar of another account with this address stays.
        if (account && account->type == AccountKind::Webcal && calendars->hardDelete(existing->id))
            pull.calendars = true;
        return;
    }
    // Checked after deletions, so that a feed with an address no longer accepted can still be
    // removed.
    if (!isFeedUrl(feedUrl))
        return;
    const Account subscriptions = Webcal::ensureSubscriptionsAccount(m_parts.accountWriter, m_parts.stores.accounts);
    // The call returns the account without telling whether it had to be created, so the notice
    // goes out either way.
    pull.accounts = true;
    // A feed already here is left as it is; name, colour and visibility arrive as calendar
    // preferences.
    if (existing)
        return;
    Calendar calendar;
    // Each device gives the calendar its own id, since the canonical key is what identifies it
    // between devices.
    calendar.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    calendar.accountId = subscriptions.id;
    calendar.url = feedUrl;
    calendar.name = text(data, "display_name", QStringLiteral("Subscription"));
    calendar.color = CalendarRepository::givenColor(text(data, "color"));
    calendar.timezone = QStringLiteral("UTC");
    calendar.isVisible = true;
    calendar.isReadOnly = true;
    calendar.canonicalKey = canonicalCalendarKey(AccountKind::Webcal, feedUrl).value_or(QString());
    calendar.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
    calendar.updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    if (calendars->insert(calendar))
        pull.calendars = true;
}

// Matches by id alone, without the search by identity that CalDAV accounts get. No addresses or
// passwords are involved, so nothing here is held for the user's yes.
bool ConfigSyncService::applyOAuthAccountChange(const QJsonObject &data, QString *discoverId, PullApply &pull)
{
    const QString id = text(data, "id");
    if (id.isEmpty())
        return false;
    std::optional<Account> account = findLiveAccount(id);
    // Handled before the provider is looked at, so a tombstone need not say which provider it was
    // for.
    if (isDeletionChange(data)) {
        if (account)
            applyAccountDeletion(*account, data, pull);
        return true;
    }
    const QString providerText = text(data, "provider", QStringLiteral("google"));
    const AccountKind provider = accountKindFromText(providerText);
    if (!isOAuthType(provider))
        return true;
    if (account && account->type != provider) {
        logRefusal(QString(BucketType::oauthAccounts), data,
                   QStringLiteral("account %1 is of another kind (%2)").arg(account->id, accountTypeText(*account)));
        return true;
    }
    const QString name = text(data, "display_name");
    const QString email = text(data, "user_email");
    const QString color = CalendarRepository::normalizeColor(text(data, "color", QStringLiteral("#4285F4")));
    const bool excluded = flag(data, "exclude_from_sync", false);
    const QDateTime updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    bool isNew = false;
    if (account) {
        if (isOlder(updatedAt, account->updatedAt))
            return true;
        AccountPatch patch;
        // An empty name in the record keeps the present one, while the user name is taken as it
        // comes.
        if (!name.isEmpty())
            patch.name = name;
        patch.username = email;
        patch.color = color;
        patch.excludeFromSync = excluded;
        patch.updatedAt = isSameTime(account->updatedAt, updatedAt) ? account->updatedAt : updatedAt;
        AccountChange change{*account, patch};
        change.changeTime = ChangeTime::Recorded;
        change.overwrite = true;
        const AccountWrite write = m_parts.accountWriter->change(change);
        if (write.outcome != AccountWrite::Outcome::Saved)
            return true;
        pull.accounts = pull.accounts || write.written;
        account = write.account;
    } else {
        Account created;
        created.id = id;
        // A new account has no earlier name to keep and falls back to the provider's text.
        created.name = name.isEmpty() ? providerText : name;
        created.type = provider;
        created.username = email;
        created.color = color;
        created.excludeFromSync = excluded;
        created.enabled = true;
        created.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
        created.updatedAt = updatedAt;
        isNew = m_parts.accountWriter->add(created, {}, false, {});
        if (!isNew)
            return true;
        pull.accounts = true;
        account = created;
    }
    if (!discoverId)
        return true;
    bool hasRealCalendar = false;
    const QList<Calendar> calendars = m_parts.stores.calendars->getForAccount(account->id);
    // Placeholders from calendar preferences are read-only and not synced, so they do not count.
    // An account that holds nothing else still needs its calendars looked up.
    for (const Calendar &calendar : calendars)
        hasRealCalendar = hasRealCalendar || (calendar.syncEnabled && !calendar.isReadOnly);
    // A new account is looked up even if this device has no tokens for it: the lookup then fails
    // and marks the account as needing a sign-in, which is how the user learns of it.
    if (isNew || !hasRealCalendar) {
        qCDebug(lcConfigSync) << "[ConfigSync] oauth account" << account->name << "type=" << account->type
                              << (isNew ? "(new)" : "(existing, no real cals)") << "→ scheduling discovery";
        *discoverId = account->id;
    }
    return true;
}

// Finds the calendar by key, then by account and address, and failing both adds a placeholder that
// waits for its calendar. Only a calendar found in one of the first two ways goes on to the
// field-by-field update at the end.
void ConfigSyncService::applyCalendarPreferenceChange(const QJsonObject &data, QHash<QString, Calendar> &byKey,
                                                      PullApply &pull)
{
    CalendarRepository *calendars = m_parts.stores.calendars;
    const QString key = text(data, "canonical_key");
    if (key.isEmpty())
        return;
    std::optional<Calendar> target;
    if (const auto found = byKey.constFind(key); found != byKey.constEnd())
        target = found.value();
    if (!target) {
        const QString accountId = text(data, "account_id");
        const QString url = text(data, "calendar_url");
        // The second way needs both the account and the address; a preference lacking either, or
        // for an account not here, is dropped.
        const std::optional<Account> account =
            accountId.isEmpty() || url.isEmpty() ? std::nullopt : liveAccountOf(accountId, pull);
        if (!account)
            return;
        const QList<Calendar> ofAccount = calendars->getForAccount(accountId);
        for (const Calendar &calendar : ofAccount) {
            if (calendar.url != url)
                continue;
            target = calendar;
            // A calendar stored before its key was known gets the key now, even if the rest of the
            // preference later proves too old to apply. With the map updated as well, rules and
            // later preferences can find it.
            if (calendar.canonicalKey.isEmpty()) {
                target->canonicalKey = key;
                if (calendars->update(*target, ChangeTime::Recorded)) {
                    pull.calendars = true;
                    byKey.insert(key, *target);
                }
            }
            break;
        }
        // A calendar the user deleted here is not brought back by a preference from another
        // device.
        const QList<Calendar> deleted = calendars->getDeleted();
        for (const Calendar &calendar : deleted) {
            if (calendar.canonicalKey == key || calendar.url == url)
                return;
        }
        // An account that has never connected here asks first, and its question names the
        // origins of its placeholders too.
        const bool asksFirst = account->state == AccountState::ConfirmConnection && !heldMoveOf(account->id);
        if (!target && isCalDavFamily(account->type) && !(asksFirst && isAskable(QUrl(url)))
            && !CalDavClient::isOnOrigins(CalDavOrigins::ofAccount(m_parts.stores.preferences, *account)
                                              + addressesElsewhere(account->serverUrl, account->calendarHomeSet,
                                                                   account->principalUrl),
                                          QUrl(url))) {
            // A placeholder is synced once its calendar turns up: one elsewhere than the
            // account's server, the hosts confirmed for it and the host of its home set (which
            // its question names) would take the account's password there.
            logRefusal(QString(BucketType::calendarPreferences), data,
                       QStringLiteral("%1 is not on the server of account %2").arg(url.left(256), accountId));
            return;
        }
        // Unlike a CalDAV account, the service account gets no placeholders.
        if (!target && account->type == AccountKind::Velmora) {
            // The service's calendars on this device come from this user's own calendar list: a
            // preference for one not among them names a calendar of someone else.
            logRefusal(QString(BucketType::calendarPreferences), data,
                       QStringLiteral("no calendar of this user is at %1").arg(url.left(256)));
            return;
        }
        // The placeholder is read-only and not synced, so it does nothing until a lookup takes it
        // over by its address. It has its key from the start, which lets rules, groups and
        // templates refer to it already.
        if (!target) {
            Calendar stub;
            stub.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            stub.accountId = accountId;
            stub.url = url;
            stub.name = text(data, "display_name_override");
            // The user sees this name until a preference or the lookup brings a better one.
            if (stub.name.isEmpty())
                stub.name = QStringLiteral("Pending");
            stub.color = CalendarRepository::givenColor(text(data, "color_override"));
            stub.timezone = QStringLiteral("UTC");
            stub.isVisible = flag(data, "is_visible", true);
            stub.isReadOnly = true;
            stub.syncEnabled = false;
            stub.canonicalKey = key;
            stub.sortOrder = data.value(QLatin1String("sort_order")).toInt(0);
            stub.createdAt = parseBucketTime(data.value(QLatin1String("created_at")));
            stub.updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
            if (calendars->insert(stub)) {
                pull.calendars = true;
                // A second preference for this key in the same pull updates the placeholder
                // instead of adding another.
                byKey.insert(key, stub);
                qCDebug(lcConfigSync) << "[ConfigSync] Stubbed calendar" << key << "under" << accountId << "("
                                      << stub.name << ")";
            }
            return;
        }
    }
    const QDateTime updatedAt = parseBucketTime(data.value(QLatin1String("updated_at")));
    // An equal second passes, so that two changes made close together are not lost; the comparison
    // below then catches a mere echo.
    if (isOlder(updatedAt, target->updatedAt))
        return;
    Calendar copy = *target;
    // A field is taken only when present with the right type. An absent one, or an empty colour or
    // name, leaves the calendar's own value.
    if (data.value(QLatin1String("is_visible")).isBool())
        copy.isVisible = data.value(QLatin1String("is_visible")).toBool();
    const QString color = text(data, "color_override");
    if (!color.isEmpty())
        copy.color = CalendarRepository::normalizeColor(color);
    const QString name = text(data, "display_name_override");
    if (!name.isEmpty())
        copy.name = name;
    if (data.value(QLatin1String("sort_order")).isDouble())
        copy.sortOrder = data.value(QLatin1String("sort_order")).toInt(copy.sortOrder);
    // The setting is followed for the service's calendars only, and only upwards: on here and
    // false in the record stays on, off here and true in the record turns on.
    if (data.value(QLatin1String("sync_enabled")).isBool()) {
        const std::optional<Account> account = liveAccountOf(copy.accountId, pull);
        if (account && account->type == AccountKind::Velmora)
            copy.syncEnabled = copy.syncEnabled || data.value(QLatin1String("sync_enabled")).toBool();
    }
    copy.updatedAt = updatedAt;
    const Calendar &row = *target;
    // The record this device pushed itself comes back with the same time and values; without this
    // test each pull would rewrite the row and announce a change.
    if (isSameTime(row.updatedAt, updatedAt) && row.isVisible == copy.isVisible && row.color == copy.color
        && row.name == copy.name && row.sortOrder == copy.sortOrder && row.syncEnabled == copy.syncEnabled)
        return;
    if (calendars->update(copy, ChangeTime::Recorded)) {
        pull.calendars = true;
        byKey.insert(key, copy);
    }
}

// ---- discovery --------------------------------------------------------------------------

void ConfigSyncService::runPostAccountDiscovery(const QStringList &accountIds, const QJsonArray &changes,
                                                const QJsonObject &body)
{
    // Shared by all lookups of one pull. It holds the records and the reply until the last lookup
    // is through, since they are applied only then.
    struct Pending
    {
        int count = 0;
        QJsonArray changes;
        QJsonObject body;
    };
    // The count is complete before the first lookup starts. Some branches report back at once:
    // with three ids and the first account gone, the count drops from 3 to 2 and the run waits on,
    // where counting up inside the loop would end it early.
    auto pending = std::make_shared<Pending>(Pending{int(accountIds.size()), changes, body});
    QPointer<ConfigSyncService> self(this);
    // Each lookup has to call this exactly once, on failure too. A missing call would leave the
    // run unfinished and m_running set; an extra one would apply the records too soon.
    const std::function<void()> done = [self, pending] {
        if (--pending->count > 0 || !self)
            return;
        self->applyRemainingAndFinish(pending->changes, pending->body);
        // The lookups may have brought calendars with no events yet, so a calendar sync is asked
        // for.
        emit self->syncWanted();
    };
    qCInfo(lcConfigSync) << "[ConfigSync] post-account discovery for" << accountIds.size() << "account(s):" << accountIds;
    for (const QString &id : accountIds) {
        // Read afresh, as the keyring writes between the pull and this step left time for a
        // removal.
        const std::optional<Account> account = findLiveAccount(id);
        if (!account) {
            qCWarning(lcConfigSync) << "[ConfigSync] discovery skipped for" << id << "(account row vanished)";
            done();
        } else if (isCalDavFamily(account->type)) {
            discoverCalDavAccount(*account, done);
        } else if (account->type == AccountKind::Google) {
            discoverGoogleAccount(*account, done);
        } else if (account->type == AccountKind::Microsoft) {
            discoverMicrosoftAccount(*account, done);
        } else {
            qCDebug(lcConfigSync) << "[ConfigSync] no discovery handler for type" << account->type << "account"
                                  << account->name;
            done();
        }
    }
}

void ConfigSyncService::discoverCalDavAccount(const Account &account, const std::function<void()> &done,
                                              int rereads)
{
    // Without a server and a user name there is nobody to ask and no login to read a password for.
    // The keyring mark goes as well, because unlocking the keyring would not help this account.
    if (account.serverUrl.isEmpty() || account.username.isEmpty()) {
        QString missing;
        if (account.serverUrl.isEmpty())
            missing += QStringLiteral("url ");
        if (account.username.isEmpty())
            missing += QStringLiteral("user ");
        qCWarning(lcConfigSync).noquote() << "[ConfigSync] CalDAV discovery skipped for" << account.name
                                          << "type=" << accountTypeText(account) << "missing=" + missing;
        keyringAnswered(account.id);
        markDiscoveryFailed(account.id, tr("the account has no server address or user name"));
        done();
        return;
    }
    std::shared_ptr<VelAccount::TokenStore> store = openCredentialStore();
    if (!store) {
        qCWarning(lcConfigSync).noquote() << "[ConfigSync] CalDAV discovery skipped for" << account.name
                                          << "- no credential store";
        // With no store at all there is no password to be had, so the account asks the user for
        // one instead of waiting for the keyring.
        setAccountState(account.id, AccountState::PasswordMissing);
        done();
        return;
    }
    // Read off the GUI thread once the passwords a pull stored are in; the password goes only
    // with the account row it was read for.
    VelAccount::whenSecretWritesDone(this, [this, id = account.id, store = std::move(store), done, rereads] {
        // Passes on the row as it is after the pending keyring writes, not the one this call was
        // given.
        const std::optional<Account> current = findLiveAccount(id);
        if (!current) {
            done();
            return;
        }
        readPasswordAndDiscover(*current, store, done, rereads);
    });
}

void ConfigSyncService::readPasswordAndDiscover(const Account &account,
                                                std::shared_ptr<VelAccount::TokenStore> store,
                                                const std::function<void()> &done, int rereads)
{
    // Notes the account row along with the key, so that the answer can be held against the row it
    // was meant for.
    const VelAccount::AccountPasswordRead reading =
        VelAccount::beginAccountPasswordRead(account, caldavPasswordKey(account.id));
    VelAccount::lookUpSecretsOffThread(this, store, {reading.key},
        [this, reading, store, done, rereads](const QHash<QString, VelAccount::TokenStore::Lookup> &lookups) {
            const std::optional<Account> current = findLiveAccount(reading.row.id);
            // A move may have been held while the keyring was read; from then on nothing is sent
            // before the user's yes.
            if (!current || current->state == AccountState::ConfirmConnection) {
                done();
                return;
            }
            if (!VelAccount::passwordReadHolds(reading, current)) {
                qCDebug(lcConfigSync).noquote() << "[ConfigSync] CalDAV account" << current->name
                                                << "changed while its password was read";
                // Starts over with the changed row, but a limited number of times: with rereads at
                // 1 there is one more try, and a change during that one ends the lookup. An
                // account that is edited all the time thus cannot hold up the run.
                if (rereads > 0)
                    discoverCalDavAccount(*current, done, rereads - 1);
                else
                    done();
                return;
            }
            const VelAccount::TokenStore::Lookup found = lookups.value(reading.key);
            // No answer is not the same as no password. The account keeps its state and is marked
            // for the next pull, where reporting a missing password would send the user to type
            // one that is already stored.
            if (found.found == VelAccount::TokenStore::Found::Unavailable
                || found.found == VelAccount::TokenStore::Found::Locked) {
                qCWarning(lcConfigSync).noquote() << "[ConfigSync] CalDAV discovery for" << current->name
                                                  << "waits: the keyring did not answer or is locked";
                noteKeyringSilent(current->id, found.found == VelAccount::TokenStore::Found::Locked);
                done();
                return;
            }
            // The keyring has spoken, whatever it said, so the account no longer waits for it.
            keyringAnswered(current->id);
            // A password stored for another login than the account's is none.
            const QString password = AccountPassword::forAccount(reading, found);
            AccountPassword::adoptBare(this, store, reading, found);
            // Covers both no stored password and one stored for another login.
            if (password.isEmpty()) {
                qCWarning(lcConfigSync).noquote() << "[ConfigSync] CalDAV discovery skipped for" << current->name
                                                  << "- no password";
                setAccountState(current->id, AccountState::PasswordMissing);
                done();
                return;
            }
            runCalDavDiscovery(*current, password, done);
        },
        VelAccount::NotStoredKeys::AreAsked);
}

void ConfigSyncService::runCalDavDiscovery(const Account &account, const QString &password,
                                           const std::function<void()> &done)
{
    qCDebug(lcConfigSync) << "[ConfigSync] running CalDAV discovery for" << account.name << "(" << account.serverUrl
                          << ")";
    // The discovery is a child of the client and the client a child of the service, so deleting
    // the client clears up both, and nothing is left over if the service goes first.
    auto *client = new CalDavClient(this);
    // A configured hook takes over the whole setup of the client: login, origins it may contact
    // and certificate pin. Without one the account's own values are used.
    if (m_parts.configureCalDavClient) {
        m_parts.configureCalDavClient(client, account, password);
    } else {
        client->setCredentials(account.username, password);
        // The client may use the account's server and the hosts confirmed for it, and no others.
        client->setAllowedOrigins(CalDavOrigins::ofAccount(m_parts.stores.preferences, account));
        client->setPinnedFingerprint(account.trustedCertSha256);
    }
    auto *discovery = new CalDavDiscovery(client, client);
    // Copies for the callbacks, which run after the account passed in may be gone.
    const QString accountId = account.id;
    const QString name = account.name;
    const CloudSyncStores stores = m_parts.stores;
    connect(discovery, &CalDavDiscovery::completed, this,
            [this, client, accountId, stores, done](const QList<CalDavParse::DiscoveredCalendar> &listed) {
                // A finished listing proves the login works, so an earlier state and error text
                // are cleared, even if no calendar is added.
                setAccountState(accountId, AccountState::None);
                // A calendar the server lists on a host not confirmed for the account is the
                // user's choice to add, not this background lookup's.
                QList<CalDavParse::DiscoveredCalendar> calendars;
                for (const CalDavParse::DiscoveredCalendar &calendar : listed) {
                    if (calendar.onAccountHost)
                        calendars.append(calendar);
                }
                const int added = importDiscoveredCalendars(stores.calendars, stores.accounts, accountId, calendars,
                                                            canonicalCalendarKey);
                qCDebug(lcConfigSync) << "[ConfigSync] CalDAV discovery completed: found" << calendars.size()
                                      << "calendar(s)," << added << "added";
                // Deleted later, not at once, because this runs inside a signal of the client's
                // own child.
                client->deleteLater();
                done();
            });
    connect(discovery, &CalDavDiscovery::failed, this, [this, client, accountId, name, done](const QString &reason) {
        qCWarning(lcConfigSync).noquote() << "[ConfigSync] CalDAV discovery FAILED for" << name << ":" << reason;
        markDiscoveryFailed(accountId, reason);
        client->deleteLater();
        done();
    });
    discovery->discover(QUrl(account.serverUrl, QUrl::TolerantMode));
}

namespace {

// One calendar-list discovery of a Google or Microsoft account.
template<class Service, class Client, class Discovered>
void listProviderCalendars(ConfigSyncService *service, const ProviderSyncParts &parts, const Account &account,
                           const char *label,
                           std::function<void(ProviderTokens::Failure failure, const QString &error)> failed,
                           std::function<void(const QList<Discovered> &)> listed)
{
    // Calls either failed or listed, unless the service is gone by then, in which case neither
    // runs. Missing tokens are reported at once, in the same call.
    if (!parts.tokens) {
        qCDebug(lcConfigSync).noquote() << "[ConfigSync]" << label << "discovery: no tokens for" << account.name
                                        << "→ needs sign-in";
        failed(ProviderTokens::Failure::NotSignedIn, QString());
        return;
    }
    const QUrl apiBase = parts.apiBase;
    const QString name = account.name;
    QPointer<ConfigSyncService> guard(service);
    parts.tokens->accessToken(
        account.id, Service::tokensKey(account.id), renewalThrough<Service>(parts.oauth), service,
        [guard, apiBase, name, label, failed, listed](const ProviderTokens::Access &access) {
            // The token may have to be renewed over the network first, so the service is checked
            // again before it becomes the client's parent.
            if (!guard)
                return;
            if (access.failure != ProviderTokens::Failure::None) {
                qCWarning(lcConfigSync).noquote() << "[ConfigSync]" << label << "token refresh FAILED for" << name << ":"
                                     << access.reason;
                failed(access.failure, access.reason);
                return;
            }
            // One client per listing; each of its two signals schedules its deletion before the
            // result is handed on.
            auto *client = new Client(apiBase, guard.data());
            client->accessToken = access.accessToken;
            QObject::connect(client, &Client::requestFailed, guard.data(), [client, name, label, failed](const QString &reason) {
                qCWarning(lcConfigSync).noquote() << "[ConfigSync]" << label << "discovery FAILED for" << name << ":" << reason;
                client->deleteLater();
                // Failure::None says that the token was fine and the listing itself failed; the
                // reason text tells why.
                failed(ProviderTokens::Failure::None, reason);
            });
            QObject::connect(client, &Client::calendarsListed, guard.data(),
                             [client, listed](const QList<Discovered> &calendars) {
                                 client->deleteLater();
                                 listed(calendars);
                             });
            client->listCalendars();
        });
}

} // namespace

void ConfigSyncService::discoverGoogleAccount(const Account &account, const std::function<void()> &done)
{
    // The provider's calendar id is kept in the url field, which is what applyProviderCalendar
    // compares to find a calendar again.
    discoverProviderAccount<Google::AuthService, Google::CalendarClient, Google::DiscoveredCalendar>(
        m_parts.google, account, "Google", done, [](const Google::DiscoveredCalendar &listed) {
            Calendar calendar;
            calendar.url = listed.id;
            calendar.name = listed.summary;
            calendar.description = listed.description;
            calendar.color = listed.backgroundColor;
            // Only owners and writers may write; any other role, "reader" for example, makes the
            // calendar read-only.
            calendar.isReadOnly = listed.accessRole != u"owner" && listed.accessRole != u"writer";
            return calendar;
        });
}

void ConfigSyncService::discoverMicrosoftAccount(const Account &account, const std::function<void()> &done)
{
    // No description is filled in here, and applyProviderCalendar therefore leaves the stored one
    // of a Microsoft calendar alone.
    discoverProviderAccount<Microsoft::AuthService, Microsoft::CalendarClient, Microsoft::DiscoveredCalendar>(
        m_parts.microsoft, account, "Microsoft", done, [](const Microsoft::DiscoveredCalendar &listed) {
            Calendar calendar;
            calendar.url = listed.id;
            calendar.name = listed.name;
            calendar.color = listed.color;
            calendar.isReadOnly = !listed.canEdit;
            return calendar;
        });
}

template<class Service, class Client, class Discovered>
void ConfigSyncService::discoverProviderAccount(const ProviderSyncParts &parts, const Account &account,
                                               const char *label, const std::function<void()> &done,
                                               std::function<Calendar(const Discovered &)> toCalendar)
{
    // The callbacks outlive this call, so they get copies and not the account reference.
    const QString accountId = account.id;
    const QString name = account.name;
    const AccountKind type = account.type;
    QPointer<ConfigSyncService> self(this);
    listProviderCalendars<Service, Client, Discovered>(
        this, parts, account, label,
        [self, accountId, done](ProviderTokens::Failure failure, const QString &) {
            // A keyring that did not answer says nothing of the sign-in: the calendars are looked
            // up again at the next pull, and the account is not marked.
            if (self && (failure == ProviderTokens::Failure::KeyringSilent
                         || failure == ProviderTokens::Failure::KeyringLocked)) {
                // Ends without touching the state: the sign-in may well be in the keyring, and
                // asking for a new one would be wrong.
                self->noteKeyringSilent(accountId, failure == ProviderTokens::Failure::KeyringLocked);
            } else if (self) {
                self->keyringAnswered(accountId);
                self->setAccountState(accountId, AccountState::SignInRequired);
            }
            // Called even when the service is gone, because the counter behind it is shared and
            // checks for the service itself.
            done();
        },
        [self, accountId, name, type, label, done, toCalendar](const QList<Discovered> &calendars) {
            if (!self) {
                done();
                return;
            }
            int added = 0;
            // A calendar counts as added when a new row was stored; one that was already here, a
            // placeholder included, is adopted and counts 0.
            for (const Discovered &listed : calendars)
                added += self->applyProviderCalendar(accountId, type, toCalendar(listed)) ? 1 : 0;
            qCDebug(lcConfigSync).noquote() << "[ConfigSync]" << label << "discovery completed for" << name
                                            << ": adopted=" << calendars.size() - added << "inserted=" << added;
            self->keyringAnswered(accountId);
            self->setAccountState(accountId, AccountState::None);
            done();
        });
}

// Stores one listed calendar under the account and returns true when a new row was added. It runs
// outside a PullBatch, so the store's own signals go out as usual.
bool ConfigSyncService::applyProviderCalendar(const QString &accountId, AccountKind type, const Calendar &listed)
{
    CalendarRepository *calendars = m_parts.stores.calendars;
    const QString key = canonicalCalendarKey(type, listed.url).value_or(QStringLiteral(""));
    const QList<Calendar> own = calendars->getForAccount(accountId);
    for (const Calendar &calendar : own) {
        // Matching by the provider's id is what turns a placeholder into the real calendar: the
        // row keeps its own id, so rules and groups that already refer to it stay right.
        if (calendar.url != listed.url)
            continue;
        Calendar adopted = calendar;
        adopted.name = listed.name;
        if (type == AccountKind::Google)
            adopted.description = listed.description;
        // A provider that gives no colour leaves the present one.
        if (!listed.color.isEmpty())
            adopted.color = CalendarRepository::normalizeColor(listed.color);
        adopted.isReadOnly = listed.isReadOnly;
        // The provider has confirmed the calendar, so from here on it is synced.
        adopted.syncEnabled = true;
        // A key that is already set stays, since records on other devices may refer to it.
        if (adopted.canonicalKey.isEmpty())
            adopted.canonicalKey = key;
        calendars->update(adopted);
        return false;
    }
    Calendar added = listed;
    added.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    added.accountId = accountId;
    added.color = CalendarRepository::givenColor(listed.color);
    added.timezone = QStringLiteral("UTC");
    added.canonicalKey = key;
    added.syncEnabled = true;
    // One reading of the clock for both times, so that a new row does not look edited after its
    // creation.
    added.createdAt = added.updatedAt = QDateTime::currentDateTimeUtc();
    return calendars->insert(added);
}

// For bookkeeping such as a state or an error text. The callers' patches carry no change time and
// the row keeps its own, so a note about this device does not pass for an edit by the user.
// Returns whether a row was written.
bool ConfigSyncService::recordOnAccount(const Account &account, const AccountPatch &patch)
{
    AccountChange change{account, patch};
    change.changeTime = ChangeTime::Recorded;
    change.overwrite = true;
    return m_parts.accountWriter->change(change).written;
}

void ConfigSyncService::markDiscoveryFailed(const QString &accountId, const QString &reason)
{
    std::optional<Account> account = findLiveAccount(accountId);
    if (!account)
        return;
    // The state is reset along with the error text: the lookup failed for a reason other than a
    // missing password or sign-in, so the account should not ask for one.
    AccountPatch patch;
    patch.state = AccountState::None;
    patch.lastSyncError = tr("Its calendars could not be found: %1").arg(reason);
    recordOnAccount(*account, patch);
}

void ConfigSyncService::noteKeyringSilent(const QString &accountId, bool locked)
{
    std::optional<Account> account = findLiveAccount(accountId);
    if (!account)
        return;
    // Set before the text is compared, so the account is looked up again also when the message has
    // not changed since the last pull.
    m_parts.stores.preferences->set(keyringWaitKey(accountId), QStringLiteral("1"));
    const QString reason = locked
        ? tr("the system keyring is locked. Once it is unlocked, they are looked up again at the next sync.")
        : tr("the system keyring did not answer. They are looked up again at the next sync.");
    const QString text = tr("Its calendars could not be found: %1").arg(reason);
    // The state stays: whether a password or sign-in is stored is not known.
    if (account->lastSyncError == text)
        return;
    AccountPatch patch;
    patch.lastSyncError = text;
    recordOnAccount(*account, patch);
}

void ConfigSyncService::keyringAnswered(const QString &accountId)
{
    // Tested first because most lookups find no mark, and there is nothing to write then.
    if (m_parts.stores.preferences->get(keyringWaitKey(accountId)))
        m_parts.stores.preferences->remove(keyringWaitKey(accountId));
}

void ConfigSyncService::setAccountState(const QString &accountId, AccountState state)
{
    std::optional<Account> account = findLiveAccount(accountId);
    // Setting a state also clears the error text, so the write is skipped only when both are
    // already as wanted: the same state with an old error still counts as a change.
    if (!account || (account->state == state && account->lastSyncError.isEmpty()))
        return;
    AccountPatch patch;
    patch.state = state;
    patch.lastSyncError = QStringLiteral("");
    recordOnAccount(*account, patch);
}

// Keeps the account on its present address and puts the record aside. The account only changes its
// state, which makes pendingConnection build the question and connectAccount wait for the answer.
void ConfigSyncService::holdAccountMove(const Account &account, const QJsonObject &data, PullApply &pull)
{
    qCDebug(lcConfigSync) << "[ConfigSync] account" << account.name << "moves to another host; waiting for the user";
    QJsonObject held = data;
    // The password is taken out of the record and handed over separately, so the stored record
    // does not contain it.
    const QString password = text(held, "password");
    held.remove(QLatin1String("password"));
    // The yes applies the record over what changed here since: the account as it is now tells
    // which fields those are.
    QJsonObject heldOver = caldavAccountRecord(account, std::nullopt);
    heldOver.remove(QLatin1String("password"));
    held.insert(heldOverKey, heldOver);
    m_parts.accountWriter->holdMove(account.id, held, password);
    // An account already waiting, perhaps for an earlier move, needs no new state; the newer
    // record is handed over all the same.
    if (account.state != AccountState::ConfirmConnection) {
        AccountChange change;
        change.base = account;
        change.patch.state = AccountState::ConfirmConnection;
        change.changeTime = ChangeTime::Recorded;
        change.overwrite = true;
        if (m_parts.accountWriter->change(change).written)
            pull.accounts = true;
    }
}

// Clears what is kept beside the account row itself: the held move and the mark that it waits for
// the keyring.
void ConfigSyncService::forgetAccount(const QString &accountId)
{
    m_parts.accountWriter->dropHeldMove(accountId);
    if (m_parts.stores.preferences->get(keyringWaitKey(accountId)))
        m_parts.stores.preferences->remove(keyringWaitKey(accountId));
}

std::optional<QJsonObject> ConfigSyncService::heldMoveOf(const QString &accountId) const
{
    return m_parts.accountWriter->heldMove(accountId);
}

QList<QUrl> ConfigSyncService::confirmedWhileKept(const std::optional<Account> &account, const QString &serverUrl,
                                                  const QString &username) const
{
    // With another server or user name the earlier confirmations do not carry over, and the other
    // hosts must be asked about again.
    if (!account || !keepsAddress(*account, serverUrl, username))
        return {};
    // The list begins with the server's own origin; what follows are the hosts the user agreed to
    // in addition.
    return CalDavOrigins::ofAccount(m_parts.stores.preferences, *account).mid(1);
}

// Builds the question put to the user. connectAccount builds it again when the answer comes and
// compares the two, so the result must depend on stored data alone.
std::optional<ConfigSyncService::Connection> ConfigSyncService::pendingConnection(const QString &accountId) const
{
    const std::optional<Account> account = findLiveAccount(accountId);
    if (!account || account->state != AccountState::ConfirmConnection)
        return std::nullopt;
    // A move to another address leaves the hosts confirmed for the old one behind; an account
    // that never connected has none. Every other origin the password would go to is named.
    Account target = *account;
    QList<QUrl> confirmed;
    QList<QUrl> placeholders;
    if (const std::optional<QJsonObject> held = heldMoveOf(accountId)) {
        // With a held move the question is about the record's addresses, not those still in the
        // row.
        target.serverUrl = text(*held, "server_url");
        target.username = text(*held, "username");
        target.calendarHomeSet = text(*held, "calendar_home_set");
        target.principalUrl = text(*held, "principal_url");
        confirmed = confirmedWhileKept(account, target.serverUrl, target.username);
    } else {
        // Without a held move the account has not connected yet, and its first sync would also
        // reach the addresses of its placeholders, so these are part of the question.
        const QList<Calendar> calendars = m_parts.stores.calendars->getForAccount(accountId);
        for (const Calendar &calendar : calendars) {
            if (isAnnouncedPlaceholder(calendar))
                placeholders.append(QUrl(calendar.url, QUrl::TolerantMode));
        }
    }
    const QUrl server(target.serverUrl, QUrl::TolerantMode);
    Connection connection{server.host().isEmpty() ? QString() : displayHost(server), target.username, {}, {}};
    // The server stands first in the list. connectAccount counts on that when it takes the rest as
    // the additional hosts.
    if (!server.host().isEmpty())
        connection.origins.append(CalDavOrigins::originOf(server));
    const QList<QUrl> elsewhere =
        addressesElsewhere(target.serverUrl, target.calendarHomeSet, target.principalUrl, confirmed) + placeholders;
    // Checks against the origins gathered so far, so each is named once: a home set and a
    // principal on the same other host give one entry.
    for (const QUrl &url : elsewhere) {
        if (CalDavClient::isOnOrigins(connection.origins, url))
            continue;
        connection.origins.append(CalDavOrigins::originOf(url));
        connection.otherHosts.append(displayHost(url));
    }
    return connection;
}

// Acts on the user's yes: stores the confirmed hosts and the new address, takes over the password
// of a held move and starts the lookup where one is needed.
void ConfigSyncService::connectAccount(const QString &accountId, const std::optional<Connection> &asked)
{
    std::optional<Account> account = findLiveAccount(accountId);
    if (!account || account->state != AccountState::ConfirmConnection)
        return;
    const std::optional<Connection> connection = pendingConnection(accountId);
    // The yes is good for the question it answered. If another record or placeholder has changed
    // the hosts since, nothing happens and the account goes on waiting. A caller that passes no
    // question skips the comparison.
    if (!connection || (asked && connection != asked))
        return;
    const std::optional<QJsonObject> held = heldMoveOf(accountId);
    const bool moved = held.has_value();
    // The hosts confirmed for the old address stay there; the question named every other origin
    // the password goes to now, and the yes covers them.
    AccountChange change;
    change.base = *account;
    change.patch.state = AccountState::None;
    if (held) {
        // The record applies over the account as stored now. A field changed here since the move
        // was held (the user's later save) keeps its value: that change is the newer one.
        if (held->value(heldOverKey).isObject())
            change.base = patchedAccount(*account, recordFields(held->value(heldOverKey).toObject()));
        AccountPatch record = recordFields(*held);
        record.state = AccountState::None;
        // The full patch must be in place before conflicts() is asked, which then names the fields
        // to leave out. If the interval was 15 when the move was held, the user has set 30 since
        // and the record says 60, then 30 stays, while a name nobody touched here follows the
        // record.
        change.patch = record;
        change.patch = withoutFields(record, m_parts.accountWriter->conflicts(change));
        // Takes the later of the two times, so a local change made after the record does not lose
        // its time: a record of 200 and a row of 250 give 250.
        change.patch.updatedAt =
            std::max(parseBucketTime(held->value(QLatin1String("updated_at"))), account->updatedAt);
    }
    change.changeTime = ChangeTime::Recorded;
    // Leaves out the first origin, the server itself, which needs no extra confirmation.
    if (isCalDavFamily(account->type))
        change.confirmedOrigins = connection->origins.mid(1);
    const AccountWrite write = m_parts.accountWriter->change(change);
    // If the change was not stored, the held move stays where it is, and the user can answer
    // again.
    if (write.outcome != AccountWrite::Outcome::Saved)
        return;
    account = write.account;
    QPointer<ConfigSyncService> self(this);
    const auto done = [self] {
        if (self)
            emit self->syncWanted();
    };
    // Placeholders from the bucket are taken over by the discovery, as if there were none.
    const QList<Calendar> calendars = m_parts.stores.calendars->getForAccount(accountId);
    // Also true for an account without calendars, which therefore gets its first lookup.
    const bool onlyPlaceholders = std::all_of(calendars.cbegin(), calendars.cend(), isAnnouncedPlaceholder);
    // After a move the calendars are looked up in any case, since those stored belong to the old
    // address.
    const bool discovers = isCalDavFamily(account->type) && (moved || onlyPlaceholders);
    // The password that came with the move becomes the account's off the GUI thread; whatever
    // needs it goes on once it is in.
    m_parts.accountWriter->takeHeldMove(this, accountId, [this, accountId, discovers, done] {
        const std::optional<Account> current = findLiveAccount(accountId);
        // Whichever way it goes, done() runs in the end, so that a calendar sync is asked for even
        // when no lookup is needed or the account has been removed.
        if (discovers && current)
            discoverCalDavAccount(*current, done);
        else
            done();
    });
}

} // namespace Velmora
