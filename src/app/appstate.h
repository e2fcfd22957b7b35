#pragma once

#include "account/clientconfig.h"
#include "app/activegroup.h"
#include "app/navigation.h"
#include "app/selection.h"
#include "google/providersyncparts.h"
#include "model/serviceendpoint.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QTimer;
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
class SyncCoordinator;
class ProviderTokens;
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

// The hub every window, pane, view, dialog and service is given: it owns the database, the
// repositories and the long-lived services (created by `initialize`), and holds the user
// interface state they share, announcing every change by a signal. Lasting state is written to
// the preferences at once. It is a facade over focused parts: the stores, `viewSettings`,
// `occurrences`, `navigation`, `selection`, `activeGroup` and `sync`; new code takes the
// narrowest of these instead of the hub. GUI thread only.
class AppState : public QObject
{
    Q_OBJECT

public:
    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    // Opens and migrates the database, creates the repositories and services, seeds the local
    // account and its Personal calendar, runs the one-time data migrations and restores the
    // interface state. False when the database cannot be opened or migrated.
    bool initialize();
    // Makes sure the device has a calendar of the maker's account type to write to.
    void ensureLocalAccountAndCalendar();
    // The sign-in start, run when the account service reports the signed-in state.
    void onAuthenticated();

    void setActiveViewId(const QString &viewId);
    void setSelectedEventId(const QString &eventId);
    void setCurrentDate(const QDate &date);
    void setViewMode(const QString &mode);
    // A view change and a date change recorded as one history entry.
    void navigateTo(const QString &mode, const QDate &date);
    void setWeekHorizon(int days);   // clamped to 2..21
    void setHourHeight(int pixels);  // clamped to 56..200
    void setFilterHiddenCount(int count);
    void setDensity(const QString &mode, const QString &density);
    void goBack();
    void goForward();

    QString density(const QString &mode) const; // "compact" or "comfortable"
    bool isCompact(const QString &mode) const;
    Qt::DayOfWeek firstDayOfWeek() const;
    // Calendars of live CalDAV-family, Google and Microsoft accounts.
    QSet<QString> syncableCalendarIds() const;

    // Called by the sync drivers for every calendar sync they run (forwarded to `sync`).
    void beginSync();
    void endSync(bool failed);
    void setLastSyncError(const QString &calendarId, const QString &reason);

    // The account-service configuration and sync API base read at initialisation; the
    // account-service client is built from them.
    const ClientConfig &clientConfig() const { return m_clientConfig; }
    QUrl syncApiBaseUrl() const { return m_syncApiBaseUrl; }

    QTimer *syncDebounceTimer = nullptr;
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
    // Sync requests, the fallback timer (`syncDebounceTimer`), the busy count and the last
    // failure; the sync fields below mirror it. Exists from construction.
    SyncCoordinator *sync = nullptr;
    // The shown date, view mode and horizon with their history; the fields of the same names
    // below refer to its state. Exists from construction.
    Navigation *navigation = nullptr;
    // The selected event; `selectedEventId` below refers to its state. Exists from construction.
    Selection *selection = nullptr;
    // The active calendar group; `activeViewId` below refers to its state. Exists from
    // construction.
    ActiveGroup *activeGroup = nullptr;
    // Created by their own subsystems once they exist; null until then.
    Weather::Service *weather = nullptr;
    VelAccount::Client *accountClient = nullptr;
    // Whose service data this device holds; created with the account-service client.
    ServiceUserGuard *serviceUser = nullptr;
    Sync::ConflictResolutionService *conflicts = nullptr;
    Velmora::ConfigSyncService *configSync = nullptr;
    Invitations::Service *invitations = nullptr;
    // The sign-in tokens of Google and Microsoft accounts and their renewal, shared by every
    // sync client, the invitations and the account dialogs.
    ProviderTokens *providerTokens = nullptr;
    // What Google and Microsoft sign-ins and syncs work with: these stores and tokens, the
    // build's sign-in clients and the API bases of the environment. Set by `initialize`.
    ProviderSyncParts googleSync;
    ProviderSyncParts microsoftSync;

    QString &activeViewId;
    QString &selectedEventId;
    QDate &currentDate;
    QString &viewMode;
    int hourHeight = 56;
    int &weekHorizon;
    int filterHiddenCount = -1;
    QList<NavEntry> &backStack;
    QList<NavEntry> &forwardStack;
    bool &navigatingHistory;
    int syncInFlight = 0;
    bool syncRoundFailed = false;
    bool lastSyncErrored = false;
    QString lastSyncError;
    QString lastSyncErrorCalendarId;

signals:
    void databaseReady();
    void activeViewChanged(const QString &viewId);
    void selectedEventChanged(const QString &eventId);
    void currentDateChanged(const QDate &date);
    void viewModeChanged(const QString &mode);
    void hourHeightChanged(int pixels);
    void weekHorizonChanged(int days);
    void filterHiddenCountChanged(int count);
    void densityChanged(const QString &mode, const QString &density);
    void firstDayOfWeekChanged(Qt::DayOfWeek day);
    void workdayHoursChanged(int startHour, int endHour);
    void syncNowRequested();
    void syncBusyChanged(bool busy);
    void lastSyncErroredChanged(bool errored);

private:
    void onPreferenceChanged(const QString &key);
    void onAuthStateChanged(int state);
    void onServiceUserConfirmed();
    void mirrorSync();
    void excludeSampleDataFromSync();
    void migrateVelSyncEnabledDefault();
    void migrateVelAccountRenamed();
    void restoreInterfaceState();
    bool reviveLocalAccount();

    ClientConfig m_clientConfig;
    QUrl m_syncApiBaseUrl;
};
