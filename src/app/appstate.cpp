#include "app/appstate.h"

#include "app/applogging.h"
#include "app/calendarchanges.h"
#include "app/invitationsservice.h"
#include "app/paths.h"
#include "app/servicesync.h"
#include "app/serviceuserguard.h"
#include "account/apiclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "app/occurrencesource.h"
#include "app/synccoordinator.h"
#include "app/syncjob.h"
#include "app/undostack.h"
#include "app/viewsettings.h"
#include "caldav/conflictresolutionservice.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/calendarreconciler.h"
#include "cloudsync/syncclient.h"
#include "google/providertokens.h"
#include "model/version.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/templaterepository.h"
#include "storage/viewrepository.h"
#include "theme/thememanager.h"
#include "weather/weatherservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

namespace {

const QString localAccountId = QStringLiteral("personal-local-account");
const QString personalCalendarId = QStringLiteral("velmora-personal-default");
const QString sampleAccountId = QStringLiteral("sample-account");

const char hourHeightKey[] = "ui/timelineHourHeight";
const char weekStartKey[] = "ui/weekStartDay";
const char workdayStartKey[] = "ui/workdayStart";
const char workdayEndKey[] = "ui/workdayEnd";
const char syncEnabledGuardKey[] = "migrations/velSyncEnabledDefaultV1";
const char accountRenamedGuardKey[] = "migrations/velAccountRenamedV1";

constexpr int minimumHourHeight = 56;
constexpr int maximumHourHeight = 200;

// Built-in service endpoints of the maker's account and sync services.
const char builtInAuthBaseUrl[] = "https://auth.velmora.app";
const char builtInAccountApiUrl[] = "https://api.velmora.app/account/v1";
const char builtInSyncApiUrl[] = "https://api.velmora.app/calendar/v1";
const char builtInClientId[] = "5f1c0e9a7b3d4c2e8a6f1b0d9c7e3a25";
const char defaultRealmSlug[] = "velmora";

QString environmentText(const char *name)
{
    return QString::fromUtf8(qgetenv(name));
}

// An endpoint variable when it is set and safe to send tokens to; otherwise the built-in value.
QString endpointFromEnvironment(const char *name, const char *builtIn)
{
    const QString value = environmentText(name);
    if (value.isEmpty())
        return QString::fromLatin1(builtIn);
    if (isAcceptedServiceEndpoint(QUrl(value, QUrl::StrictMode)))
        return value;
    qCWarning(lcApp).noquote() << "[AppState] ignoring" << name
                         << "- only https, or http to a loopback host, is accepted; using the built-in endpoint";
    return QString::fromLatin1(builtIn);
}

bool isVelmoraAccountType(const QString &type)
{
    return type == u"velmora";
}

const QSet<QLocale::Territory> &sundayFirstTerritories()
{
    static const QSet<QLocale::Territory> territories = {
        QLocale::Algeria,     QLocale::Australia,    QLocale::Bahrain,     QLocale::Bangladesh,
        QLocale::Belize,      QLocale::Brazil,       QLocale::Canada,      QLocale::China,
        QLocale::Colombia,    QLocale::DominicanRepublic, QLocale::Egypt,  QLocale::ElSalvador,
        QLocale::Guatemala,   QLocale::Honduras,     QLocale::HongKong,    QLocale::India,
        QLocale::Iraq,        QLocale::Israel,       QLocale::Japan,       QLocale::Jordan,
        QLocale::Kuwait,      QLocale::Libya,        QLocale::Macao,       QLocale::Mexico,
        QLocale::NewZealand,  QLocale::Nicaragua,    QLocale::Oman,        QLocale::Pakistan,
        QLocale::Panama,      QLocale::Peru,         QLocale::Philippines, QLocale::Qatar,
        QLocale::SaudiArabia, QLocale::SouthAfrica,  QLocale::SouthKorea,  QLocale::Syria,
        QLocale::Taiwan,      QLocale::Thailand,     QLocale::UnitedArabEmirates,
        QLocale::UnitedStates, QLocale::Venezuela,   QLocale::Yemen,
    };
    return territories;
}

} // namespace

Qt::DayOfWeek defaultFirstDayOfWeek()
{
    return defaultFirstDayOfWeek(QLocale::system().territory());
}

Qt::DayOfWeek defaultFirstDayOfWeek(QLocale::Territory territory)
{
    return sundayFirstTerritories().contains(territory) ? Qt::Sunday : Qt::Monday;
}

ClientConfig clientConfigFromEnvironment()
{
    ClientConfig config;
    config.authBaseUrl = endpointFromEnvironment("AUTH_API_URL", builtInAuthBaseUrl);
    config.realmSlug = environmentText("AUTH_REALM_SLUG");
    if (config.realmSlug.isEmpty())
        config.realmSlug = QString::fromLatin1(defaultRealmSlug);
    config.accountApiUrl = endpointFromEnvironment("ACCOUNT_API_URL", builtInAccountApiUrl);
    config.clientId = environmentText("AUTH_CLIENT_ID");
    if (config.clientId.isEmpty())
        config.clientId = QString::fromLatin1(builtInClientId);
    config.applicationId = applicationId();
    config.appDisplayName = QStringLiteral("Velmora Calendar");
    config.appVersion = calendarVersion();
    return config;
}

QUrl syncApiBaseUrlFromEnvironment()
{
    return QUrl(endpointFromEnvironment("SYNC_API_URL", builtInSyncApiUrl));
}

AppState::AppState(QObject *parent)
    : QObject(parent)
    , sync(new SyncCoordinator(this))
    , navigation(new Navigation(this))
    , selection(new Selection(this))
    , activeGroup(new ActiveGroup(this))
    , activeViewId(activeGroup->m_activeViewId)
    , selectedEventId(selection->m_selectedEventId)
    , currentDate(navigation->m_currentDate)
    , viewMode(navigation->m_viewMode)
    , weekHorizon(navigation->m_weekHorizon)
    , backStack(navigation->m_backStack)
    , forwardStack(navigation->m_forwardStack)
    , navigatingHistory(navigation->m_navigatingHistory)
{
    connect(navigation, &Navigation::currentDateChanged, this, &AppState::currentDateChanged);
    connect(navigation, &Navigation::viewModeChanged, this, &AppState::viewModeChanged);
    connect(navigation, &Navigation::weekHorizonChanged, this, &AppState::weekHorizonChanged);
    connect(selection, &Selection::selectedEventChanged, this, &AppState::selectedEventChanged);
    connect(activeGroup, &ActiveGroup::activeViewChanged, this, &AppState::activeViewChanged);
    syncDebounceTimer = sync->fallbackTimer();
    connect(sync, &SyncCoordinator::syncNowRequested, this, &AppState::syncNowRequested);
    connect(sync, &SyncCoordinator::syncBusyChanged, this, [this](bool busy) {
        mirrorSync();
        emit syncBusyChanged(busy);
    });
    connect(sync, &SyncCoordinator::lastSyncErroredChanged, this, [this](bool errored) {
        mirrorSync();
        emit lastSyncErroredChanged(errored);
    });
}

void AppState::mirrorSync()
{
    syncInFlight = sync->inFlight();
    lastSyncErrored = sync->lastSyncErrored();
    lastSyncError = sync->lastSyncError();
    lastSyncErrorCalendarId = sync->lastSyncErrorCalendarId();
}

AppState::~AppState() = default;

bool AppState::initialize()
{
    database = new Database(this);
    const QString path = databasePath();
    qCInfo(lcApp).noquote() << "Opening database at:" << path;
    if (!database->open(path))
        return false;
    if (!database->migrate())
        return false;

    preferences = new PreferencesRepository(database, this);
    navigation->setPreferences(preferences);
    activeGroup->setPreferences(preferences);

    accounts = new AccountRepository(database, this);
    calendars = new CalendarRepository(database, this);
    events = new EventRepository(database, this);
    tasks = new TaskRepository(database, this);

    sync->watch(events, tasks);

    views = new ViewRepository(database, this);
    filterRules = new FilterRuleRepository(database, this);
    templates = new TemplateRepository(database, this);

    theme = new ThemeManager(preferences, this);
    theme->loadTheme();
    theme->loadFontScale();

    undoStack = new UndoStack(this);
    changes = new CalendarChanges(CalendarStores{events, tasks, calendars, accounts, filterRules}, undoStack, this);

    viewSettings = new ViewSettings(preferences, this);
    connect(viewSettings, &ViewSettings::hourHeightChanged, this, [this](int pixels) {
        hourHeight = pixels;
        emit hourHeightChanged(pixels);
    });
    connect(viewSettings, &ViewSettings::densityChanged, this, &AppState::densityChanged);
    // After the view settings, so they hold the new value when the hub's own signals go out.
    connect(preferences, &PreferencesRepository::changed, this, &AppState::onPreferenceChanged);
    occurrences = new OccurrenceSource(events, calendars, accounts, filterRules, views, this);
    activeGroup->setOccurrenceSource(occurrences);
    activeGroup->setGroups(views);

    weather = new Weather::Service(preferences, this);
    conflicts = new Sync::ConflictResolutionService(this);
    providerTokens = new ProviderTokens([] { return VelAccount::CredentialManagerTokenStore::make(applicationId()); },
                                        accounts, this);
    googleSync = googleSyncParts(this);
    microsoftSync = microsoftSyncParts(this);
    invitations = new Invitations::Service(
        Invitations::ServiceParts{events, calendars, accounts, googleSync, microsoftSync}, this);

    // The weather, conflict and invitation services are created here, in that order, once
    // their subsystems exist; then the account-service client from this configuration, with
    // its sync request client pointed at the sync API base, the settings-bucket sync connected
    // to filterRulesChanged, and the client's authStateChanged connected to onAuthStateChanged
    // before its initialize().
    m_clientConfig = clientConfigFromEnvironment();
    m_syncApiBaseUrl = syncApiBaseUrlFromEnvironment();
    accountClient = new VelAccount::Client(m_clientConfig, this);
    accountClient->syncApi()->setBaseUrl(m_syncApiBaseUrl);
    serviceUser = new ServiceUserGuard({preferences, calendars, accountClient->authClient()}, this);
    connect(serviceUser, &ServiceUserGuard::userConfirmed, this, &AppState::onServiceUserConfirmed);
    // Until the signed-in user is known, each full sync asks again who it is.
    connect(sync, &SyncCoordinator::syncNowRequested, this, [this] {
        if (accountClient->isAuthenticated() && !serviceUser->isUserConfirmed())
            serviceUser->check();
    });
    connect(accountClient, &VelAccount::Client::authStateChanged, this,
            [this](VelAccount::AuthState state) { onAuthStateChanged(int(state)); });
    accountClient->initialize();

    const bool isAuthenticated = accountClient->isAuthenticated();
    qCInfo(lcApp).noquote() << QStringLiteral("[AppState] post-initialize isAuthenticated=%1")
                             .arg(isAuthenticated ? QStringLiteral("true") : QStringLiteral("false"));
    if (!isAuthenticated)
        ensureLocalAccountAndCalendar();

    excludeSampleDataFromSync();
    migrateVelSyncEnabledDefault();
    migrateVelAccountRenamed();
    restoreInterfaceState();
    occurrences->setActiveViewId(activeViewId);

    emit databaseReady();
    return true;
}

void AppState::onAuthStateChanged(int state)
{
    qCInfo(lcApp).noquote() << "[AppState] authStateChanged →" << state;
    if (state == 3) {
        onAuthenticated();
        return;
    }
    // Any other state stops the settings-bucket auto-sync once that service exists.
    if (serviceUser)
        serviceUser->reset();
}

void AppState::onAuthenticated()
{
    qCInfo(lcApp).noquote() << "[AppState] onAuthenticated firing — kicking ConfigSync";
    // With the cloud-sync services in place this starts the settings-bucket auto-sync and one
    // settings sync, pulls the service's calendar list, and only after that pull seeds and
    // reconciles duplicate calendars before asking for a full sync.
    // Nothing syncs until the signed-in user is known to own this device's service data.
    if (serviceUser)
        serviceUser->check();
}

void AppState::onServiceUserConfirmed()
{
    if (!accountClient->isAuthenticated()) {
        ensureLocalAccountAndCalendar();
        sync->requestSync();
        return;
    }
    // The service's calendar list, then the Personal calendar where none came with it, then the
    // merge of duplicates, then a full sync: the whole chain runs while no service calendar
    // syncs, and none starts until it has ended.
    sync->runServiceMergeWhenIdle([this] {
        auto *client = new Velmora::SyncClient(cloudSyncStoresOf(this), accountClient->syncApi(), this);
        connect(client, &Velmora::SyncClient::calendarListPulled, this, [this, client](int newCount) {
            client->deleteLater();
            qCInfo(lcApp).noquote() << "[AppState] calendar list pulled," << newCount << "new calendar(s)";
            ensureLocalAccountAndCalendar();
            auto *reconciler = new Velmora::CalendarReconciler(cloudSyncStoresOf(this), accountClient->syncApi(), this);
            connect(reconciler, &Velmora::CalendarReconciler::finished, this, [this, reconciler] {
                reconciler->deleteLater();
                sync->endServiceMerge();
                sync->requestSync();
            });
            reconciler->start();
        });
        client->pullCalendarList();
    });
}

// A local account removed as a tombstone keeps its id and would block inserting it again on
// every start; bring it back instead.
bool AppState::reviveLocalAccount()
{
    const QList<Account> all = accounts->getAllIncludingDeleted();
    for (const Account &account : all) {
        if (account.id != localAccountId || !account.deletedAt)
            continue;
        if (!accounts->restore(localAccountId))
            return false;
        qCInfo(lcApp).noquote() << "[AppState] restored the soft-deleted local account";
        return true;
    }
    return false;
}

void AppState::ensureLocalAccountAndCalendar()
{
    if (!accounts || !calendars)
        return;
    const bool hasAccount = accounts->getById(localAccountId).has_value();
    const bool hasCalendar = calendars->getById(personalCalendarId).has_value();
    if (hasAccount && hasCalendar)
        return;

    const QList<Calendar> deleted = calendars->getDeleted();
    for (const Calendar &calendar : deleted) {
        if (calendar.id != personalCalendarId)
            continue;
        if (calendars->restore(personalCalendarId)) {
            // A revived calendar must belong to a live account to be seen at all.
            if (calendar.accountId == localAccountId && !hasAccount)
                reviveLocalAccount();
            qCInfo(lcApp).noquote()
                << "[AppState] revived tombstoned Personal calendar: the device had no calendar left to write to";
            return;
        }
        break;
    }

    QSet<QString> velmoraAccountIds;
    for (const Account &account : accounts->getAll()) {
        if (isVelmoraAccountType(account.type))
            velmoraAccountIds.insert(account.id);
    }
    for (const Calendar &calendar : calendars->getAll()) {
        if (velmoraAccountIds.contains(calendar.accountId))
            return;
    }

    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!hasAccount && !reviveLocalAccount()) {
        Account account;
        account.id = localAccountId;
        account.name = QStringLiteral("Velmora");
        account.type = QStringLiteral("velmora");
        account.syncIntervalMinutes = 0;
        account.enabled = true;
        account.color = QStringLiteral("#4CAF50");
        account.excludeFromSync = false;
        account.createdAt = now;
        account.updatedAt = now;
        if (!accounts->insert(account)) {
            qCWarning(lcApp).noquote() << "Failed to seed local account";
            return;
        }
    }

    if (!hasCalendar) {
        Calendar calendar;
        calendar.id = personalCalendarId;
        calendar.accountId = localAccountId;
        calendar.url = QStringLiteral("local://calendar/velmora-personal-default");
        calendar.name = QStringLiteral("Personal");
        calendar.color = QStringLiteral("#4285F4");
        calendar.timezone = QStringLiteral("UTC");
        calendar.isVisible = true;
        calendar.isReadOnly = false;
        calendar.isDefault = true;
        // Local calendars take tasks as well (the schema migration gives existing ones VTODO);
        // seeding events only would leave a new device without a calendar for tasks.
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\",\"VTODO\"]");
        calendar.allowTasksOverride = false;
        calendar.sortOrder = 0;
        calendar.canonicalKey = canonicalCalendarKey(QStringLiteral("velmora"), calendar.url).value_or(QString());
        calendar.syncEnabled = true;
        calendar.isShared = false;
        calendar.sharedWithMe = false;
        calendar.createdAt = now;
        calendar.updatedAt = now;
        if (!calendars->insert(calendar))
            qCWarning(lcApp).noquote() << "Failed to seed Personal calendar";
    }
}

void AppState::excludeSampleDataFromSync()
{
    std::optional<Account> sample = accounts->getById(sampleAccountId);
    if (!sample || sample->excludeFromSync)
        return;
    sample->excludeFromSync = true;
    sample->updatedAt = QDateTime::currentDateTimeUtc();
    if (accounts->update(*sample))
        qCInfo(lcApp).noquote() << "[AppState] excluded Sample Data from sync";
}

void AppState::migrateVelSyncEnabledDefault()
{
    if (preferences->getBool(QString::fromLatin1(syncEnabledGuardKey), false))
        return;
    int enabled = 0;
    for (Calendar calendar : calendars->getAll()) {
        if (calendar.syncEnabled)
            continue;
        const std::optional<Account> account = accounts->getById(calendar.accountId);
        if (!account || !isVelmoraAccountType(account->type) || account->excludeFromSync)
            continue;
        if (calendar.sharedWithMe || calendar.isReadOnly)
            continue;
        calendar.syncEnabled = true;
        calendar.updatedAt = QDateTime::currentDateTimeUtc();
        if (calendars->update(calendar))
            ++enabled;
    }
    if (enabled > 0)
        qCInfo(lcApp).noquote() << "[AppState] enabled Velmora sync on" << enabled << "existing calendar(s)";
    preferences->setBool(QString::fromLatin1(syncEnabledGuardKey), true);
}

void AppState::migrateVelAccountRenamed()
{
    if (preferences->getBool(QString::fromLatin1(accountRenamedGuardKey), false))
        return;
    std::optional<Account> account = accounts->getById(localAccountId);
    if (!account)
        return; // runs again at the next start
    const QString oldName = account->name;
    if (isVelmoraAccountType(account->type)
        && (oldName == u"On This Device" || oldName == u"On this device" || oldName == u"Personal")) {
        account->name = QStringLiteral("Velmora");
        if (accounts->update(*account))
            qCInfo(lcApp).noquote() << "[AppState] renamed" << ('"' + oldName + '"') << "account to Velmora";
    }
    preferences->setBool(QString::fromLatin1(accountRenamedGuardKey), true);
}

void AppState::restoreInterfaceState()
{
    const QString storedView = activeGroup->savedViewId();
    if (const std::optional<CalendarView> stored = views->getById(storedView); stored && !stored->deletedAt) {
        activeViewId = storedView;
    } else {
        const auto groups = views->getAll();
        activeViewId = groups.isEmpty() ? QString() : groups.first().id;
    }
    navigation->restore();
    hourHeight = std::clamp(preferences->getInt(QString::fromLatin1(hourHeightKey), 56), minimumHourHeight,
                            maximumHourHeight);
}

void AppState::onPreferenceChanged(const QString &key)
{
    if (key == QLatin1String(weekStartKey)) {
        emit firstDayOfWeekChanged(firstDayOfWeek());
    } else if (key == QLatin1String(workdayStartKey) || key == QLatin1String(workdayEndKey)) {
        const int endHour = preferences->getInt(QString::fromLatin1(workdayEndKey), 18);
        const int startHour = preferences->getInt(QString::fromLatin1(workdayStartKey), 8);
        emit workdayHoursChanged(startHour, endHour);
    }
}

void AppState::setActiveViewId(const QString &viewId)
{
    activeGroup->setActiveViewId(viewId);
}

void AppState::setSelectedEventId(const QString &eventId)
{
    selection->setSelectedEventId(eventId);
}

void AppState::setCurrentDate(const QDate &date)
{
    navigation->setCurrentDate(date);
}

void AppState::setViewMode(const QString &mode)
{
    navigation->setViewMode(mode);
}

void AppState::navigateTo(const QString &mode, const QDate &date)
{
    navigation->navigateTo(mode, date);
}

void AppState::setWeekHorizon(int days)
{
    navigation->setWeekHorizon(days);
}

void AppState::setHourHeight(int pixels)
{
    if (viewSettings) {
        viewSettings->setHourHeight(pixels);  // announces through hourHeightChanged
        return;
    }
    const int clamped = std::clamp(pixels, minimumHourHeight, maximumHourHeight);
    if (clamped == hourHeight)
        return;
    hourHeight = clamped;
    emit hourHeightChanged(clamped);
}

void AppState::setFilterHiddenCount(int count)
{
    if (count == filterHiddenCount)
        return;
    filterHiddenCount = count;
    emit filterHiddenCountChanged(count);
}

void AppState::setDensity(const QString &mode, const QString &density)
{
    if (viewSettings)
        viewSettings->setDensity(mode, density);  // announces through densityChanged
}

QString AppState::density(const QString &mode) const
{
    if (!viewSettings)
        return QStringLiteral("comfortable");
    return viewSettings->density(mode);
}

bool AppState::isCompact(const QString &mode) const
{
    return density(mode) == u"compact";
}

void AppState::goBack()
{
    navigation->goBack();
}

void AppState::goForward()
{
    navigation->goForward();
}

Qt::DayOfWeek AppState::firstDayOfWeek() const
{
    if (viewSettings)
        return viewSettings->firstDayOfWeek();
    if (preferences) {
        const int day = preferences->getInt(QString::fromLatin1(weekStartKey), 0);
        if (day >= 1 && day <= 7)
            return Qt::DayOfWeek(day);
    }
    return defaultFirstDayOfWeek();
}

QSet<QString> AppState::syncableCalendarIds() const
{
    QSet<QString> result;
    if (!accounts || !calendars)
        return result;
    static const QSet<QString> syncableTypes = {QStringLiteral("caldav"), QStringLiteral("icloud"),
                                                QStringLiteral("zoho"), QStringLiteral("google"),
                                                QStringLiteral("microsoft")};
    QSet<QString> accountIds;
    for (const Account &account : accounts->getAll()) {
        if (syncableTypes.contains(account.type))
            accountIds.insert(account.id);
    }
    for (const Calendar &calendar : calendars->getAll()) {
        if (accountIds.contains(calendar.accountId))
            result.insert(calendar.id);
    }
    return result;
}

void AppState::beginSync()
{
    sync->beginSync();
    mirrorSync();
}

void AppState::endSync(bool failed)
{
    sync->endSync(failed);
    mirrorSync();
}

void AppState::setLastSyncError(const QString &calendarId, const QString &reason)
{
    sync->setLastSyncError(calendarId, reason);
    mirrorSync();
}
