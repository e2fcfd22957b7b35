#include "app/appstate.h"

#include "app/activegroup.h"
#include "app/caldavaccountaccess.h"
#include "app/applogging.h"
#include "app/calendarchanges.h"
#include "app/invitationsservice.h"
#include "app/localzonewatch.h"
#include "app/navigation.h"
#include "app/selection.h"
#include "app/startupdata.h"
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
#include "caldav/accountwriter.h"
#include "caldav/conflictresolutionservice.h"
#include "cloudsync/calendaridentity.h"
#include "cloudsync/calendarreconciler.h"
#include "cloudsync/configsyncservice.h"
#include "cloudsync/syncclient.h"
#include "google/authservice.h"
#include "microsoft/authservice.h"
#include "model/version.h"
#include "provider/providertokens.h"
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
#include <QSet>
#include <QTimer>

#include <utility>

namespace {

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
{
    connect(sync, &SyncCoordinator::syncNowRequested, this, &AppState::syncNowRequested);
    new LocalZoneWatch(QStringLiteral("/etc/localtime"), this);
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
    occurrences = new OccurrenceSource(events, calendars, accounts, filterRules, views, this);
    activeGroup->setOccurrenceSource(occurrences);
    activeGroup->setGroups(views);

    weather = new Weather::Service(preferences, this);
    conflicts = new Sync::ConflictResolutionService(this);
    providerTokens = new ProviderTokens([] { return VelAccount::CredentialManagerTokenStore::make(applicationId()); },
                                        accounts, this);
    AccountWriterParts writerParts;
    writerParts.accounts = accounts;
    writerParts.calendars = calendars;
    writerParts.preferences = preferences;
    writerParts.openCredentialStore = [] { return VelAccount::CredentialManagerTokenStore::make(applicationId()); };
    writerParts.calendarKey = canonicalCalendarKey;
    writerParts.forgetSignIns = [tokens = providerTokens](const Account &account) {
        // A token renewal still running for it stores nothing.
        tokens->forget(Google::AuthService::tokensKey(account.id));
        tokens->forget(Microsoft::AuthService::tokensKey(account.id));
    };
    accountWriter = new AccountWriter(writerParts, this);
    googleSync = googleSyncParts(this);
    microsoftSync = microsoftSyncParts(this);
    invitations = new Invitations::Service(
        Invitations::ServiceParts{events, calendars, accounts, googleSync, microsoftSync}, this);

    // The account-service client from `clientConfigFromEnvironment()`, with its sync request
    // client pointed at `syncApiBaseUrlFromEnvironment()` and its authStateChanged connected to
    // onAuthStateChanged before its initialize().
    accountClient = new VelAccount::Client(clientConfigFromEnvironment(), this);
    accountClient->syncApi()->setBaseUrl(syncApiBaseUrlFromEnvironment());
    serviceUser = new ServiceUserGuard({preferences, calendars, accountClient->authClient()}, this);
    connect(serviceUser, &ServiceUserGuard::userConfirmed, this, &AppState::onServiceUserConfirmed);

    // The settings bucket: only for a signed-in user known to own this device's service data.
    Velmora::ConfigSyncParts configParts;
    configParts.stores = cloudSyncStoresOf(this);
    configParts.accountWriter = accountWriter;
    configParts.syncApi = accountClient->syncApi();
    configParts.isSignedIn = [this] { return isServiceUserConfirmed(); };
    configParts.openCredentialStore = [] { return VelAccount::CredentialManagerTokenStore::make(applicationId()); };
    configParts.configureCalDavClient = [this](CalDavClient *client, const Account &account, const QString &password) {
        CalDavAccountAccess::configure(client, preferences, account, password);
    };
    configParts.google = googleSync;
    configParts.microsoft = microsoftSync;
    configSync = new Velmora::ConfigSyncService(configParts, this);
    connect(filterRules, &FilterRuleRepository::filterRulesChanged, configSync,
            &Velmora::ConfigSyncService::syncOnMutation);
    connect(configSync, &Velmora::ConfigSyncService::syncWanted, sync, &SyncCoordinator::requestSync);
    // Until the signed-in user is known, each full sync asks again who it is.
    connect(sync, &SyncCoordinator::syncNowRequested, this, [this] {
        if (accountClient->isAuthenticated() && !serviceUser->isUserConfirmed())
            serviceUser->check();
    });
    connect(accountClient, &VelAccount::Client::authStateChanged, this,
            [this](VelAccount::AuthState state) { onAuthStateChanged(int(state)); });
    accountClient->initialize();

    // The stored sign-in is read off the GUI thread and decided once the keyring answers. Where
    // no user of the service ever owned this device's data, the device gets its local calendar
    // now; otherwise it comes with a signed-out decision (onAuthStateChanged), and a signed-in
    // user's with that user's data.
    m_localCalendarAwaitsSignIn = serviceUser->hasRememberedUser();
    prepareStartupData(*preferences, *accounts, *calendars, m_localCalendarAwaitsSignIn);
    restoreInterfaceState();
    return true;
}

bool AppState::isServiceUserConfirmed() const
{
    return accountClient && accountClient->isAuthenticated() && serviceUser && serviceUser->isUserConfirmed();
}

void AppState::onAuthStateChanged(int state)
{
    qCInfo(lcApp).noquote() << "[AppState] authStateChanged →" << state;
    if (std::exchange(m_localCalendarAwaitsSignIn, false) && state == int(VelAccount::AuthState::SignedOut))
        ensureLocalAccountAndCalendar(*accounts, *calendars);
    if (state == 3) {
        onAuthenticated();
        return;
    }
    // Any other state stops the settings-bucket auto-sync.
    if (configSync)
        configSync->stopAutoSync();
    if (serviceUser)
        serviceUser->reset();
}

void AppState::onAuthenticated()
{
    qCInfo(lcApp).noquote() << "[AppState] onAuthenticated firing — kicking ConfigSync";
    // Nothing syncs until the signed-in user is known to own this device's service data; then
    // the settings bucket starts and the service's calendar list is pulled
    // (onServiceUserConfirmed).
    if (serviceUser)
        serviceUser->check();
}

void AppState::onServiceUserConfirmed()
{
    if (!accountClient->isAuthenticated()) {
        ensureLocalAccountAndCalendar(*accounts, *calendars);
        sync->requestSync();
        return;
    }
    if (configSync) {
        configSync->startAutoSync();
        configSync->syncNow();
    }
    // The service's calendar list, then the Personal calendar where none came with it, then the
    // merge of duplicates, then a full sync: the whole chain runs while no service calendar
    // syncs, and none starts until it has ended.
    sync->runServiceMergeWhenIdle([this] {
        auto *client = new Velmora::SyncClient(cloudSyncStoresOf(this), accountClient->syncApi(), this);
        connect(client, &Velmora::SyncClient::calendarListPulled, this, [this, client](int newCount) {
            client->deleteLater();
            qCInfo(lcApp).noquote() << "[AppState] calendar list pulled," << newCount << "new calendar(s)";
            ensureLocalAccountAndCalendar(*accounts, *calendars);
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

void AppState::restoreInterfaceState()
{
    const QString storedView = activeGroup->savedViewId();
    if (const std::optional<CalendarView> stored = views->getById(storedView); stored && !stored->deletedAt) {
        activeGroup->restore(storedView);
    } else {
        const auto groups = views->getAll();
        activeGroup->restore(groups.isEmpty() ? QString() : groups.first().id);
    }
    navigation->restore();
}
