#pragma once

#include "account/clientconfig.h"
#include "app/activegroup.h"
#include "app/navigation.h"
#include "app/selection.h"
#include "app/synccoordinator.h"
#include "model/serviceendpoint.h"
#include "provider/providersyncparts.h"

#include <QLocale>
#include <QObject>
#include <QString>
#include <QUrl>

class Database;
class PreferencesRepository;
class AccountRepository;
class CalendarRepository;
class EventRepository;
class TaskRepository;
class ViewRepository;
class FilterRuleRepository;
class TemplateRepository;
class ThemeManager;
class UndoStack;
class CalendarChanges;
class ViewSettings;
class OccurrenceSource;
class ProviderTokens;
class AccountWriter;
namespace Weather {
class Service;
}
class ServiceUserGuard;
namespace VelAccount {
class Client;
}
namespace Sync {
class ConflictResolutionService;
}
namespace Velmora {
class ConfigSyncService;
}
namespace Invitations {
class Service;
}

// The first day of the week of a territory: Sunday for the 42 territories that start the week
// on Sunday, Monday for every other. Without an argument: the system locale's territory.
Qt::DayOfWeek defaultFirstDayOfWeek();
Qt::DayOfWeek defaultFirstDayOfWeek(QLocale::Territory territory);

// The account-service configuration from AUTH_API_URL, AUTH_REALM_SLUG, ACCOUNT_API_URL and
// AUTH_CLIENT_ID, with built-in values where a variable is empty. An endpoint that is neither
// https nor http to a loopback host is ignored with a warning, so tokens never travel in clear.
ClientConfig clientConfigFromEnvironment();
// The sync API base: SYNC_API_URL under the same rule, else the built-in one.
QUrl syncApiBaseUrlFromEnvironment();

// The session: it owns the database, the stores, the parts the user interface shares and the
// long-lived services, created by `initialize`, and hands them out. It holds no state of its own:
// listeners connect to the part that owns a value (`navigation`, `selection`, `activeGroup`,
// `viewSettings`, `sync`, `occurrences`). GUI thread only.
class AppState : public QObject
{
    Q_OBJECT

public:
    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    // Opens and migrates the database, creates the stores and services, runs the start-up data
    // step (the local account and its Personal calendar, the one-time data migrations) and
    // restores the interface state. False when the database cannot be opened or migrated.
    bool initialize();
    // The sign-in start, run when the account service reports the signed-in state.
    void onAuthenticated();
    // Signed in to the account service as the user whose service data this device holds: only
    // then may a request read or write the service's calendars, events or settings bucket.
    bool isServiceUserConfirmed() const;

    Database *database = nullptr;
    PreferencesRepository *preferences = nullptr;
    AccountRepository *accounts = nullptr;
    CalendarRepository *calendars = nullptr;
    EventRepository *events = nullptr;
    TaskRepository *tasks = nullptr;
    ViewRepository *views = nullptr;
    FilterRuleRepository *filterRules = nullptr;
    TemplateRepository *templates = nullptr;
    ThemeManager *theme = nullptr;
    UndoStack *undoStack = nullptr;
    // The one writer of the user's changes to events and tasks, over the stores and undo list.
    CalendarChanges *changes = nullptr;
    // The cached preferences the views read, and the one read path of occurrences for views,
    // panes and the tray.
    ViewSettings *viewSettings = nullptr;
    OccurrenceSource *occurrences = nullptr;
    // Sync requests, the fallback timer, the busy count and the last failure. Exists from
    // construction.
    SyncCoordinator *sync = nullptr;
    // The shown date, view mode and horizon with their history. Exists from construction.
    Navigation *navigation = nullptr;
    // The selected event. Exists from construction.
    Selection *selection = nullptr;
    // The active calendar group. Exists from construction.
    ActiveGroup *activeGroup = nullptr;
    Weather::Service *weather = nullptr;
    Sync::ConflictResolutionService *conflicts = nullptr;
    VelAccount::Client *accountClient = nullptr;
    // Whose service data this device holds; created with the account-service client.
    ServiceUserGuard *serviceUser = nullptr;
    // Created by its own subsystem once it exists; null until then.
    Velmora::ConfigSyncService *configSync = nullptr;
    Invitations::Service *invitations = nullptr;
    // The sign-in tokens of Google and Microsoft accounts and their renewal, shared by every
    // sync client, the invitations and the account dialogs.
    ProviderTokens *providerTokens = nullptr;
    // The one writer of accounts, their passwords and the hosts confirmed for them, which the
    // account dialogs and the settings bucket ask. Set by `initialize`.
    AccountWriter *accountWriter = nullptr;
    // What Google and Microsoft sign-ins and syncs work with: these stores and tokens, the
    // build's sign-in clients and the API bases of the environment. Set by `initialize`.
    ProviderSyncParts googleSync;
    ProviderSyncParts microsoftSync;

signals:
    // A sync of every account is asked for now (forwarded from `sync`, which owns the request,
    // for the application object that runs the drivers).
    void syncNowRequested();

private:
    void onAuthStateChanged(int state);
    void onServiceUserConfirmed();
    void restoreInterfaceState();

    // The local calendar waits for the start's sign-in decision: made only when it is signed out.
    bool m_localCalendarAwaitsSignIn = false;
};
