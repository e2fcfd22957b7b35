#include "program/application.h"

#include "account/secretwrites.h"
#include "app/applogging.h"
#include "app/appstate.h"
#include "app/calendarchanges.h"
#include "app/englishplurals.h"
#include "app/fonts.h"
#include "app/notificationservice.h"
#include "app/paths.h"
#include "app/shellintegration.h"
#include "app/singleinstance.h"
#include "app/startup.h"
#include "app/syncdriver.h"
#include "app/traymanager.h"
#include "app/traypopover.h"
#include "editors/recurringeditscopedialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/windowactions.h"
#include "model/version.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "update/updateclient.h"
#include "update/updatedialog.h"
#include "views/formsport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFont>
#include <QPointer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

namespace {

// The keys whose last write the keyring did not take before a run ended, one per line, in the
// data folder: names, never the secrets.
QString secretsNotStoredPath()
{
    return QDir(dataDirectory()).filePath(QStringLiteral("secrets-not-stored"));
}

QStringList secretsNotStoredLastRun()
{
    QFile file(secretsNotStoredPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A few keys; more than this is not a file this program wrote.
    const QByteArray content = file.read(64 * 1024);
    QStringList keys = QString::fromUtf8(content).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &key : keys)
        key = key.trimmed();
    keys.removeAll(QString());
    return keys;
}

void keepSecretsNotStored(const QStringList &keys)
{
    if (keys.isEmpty()) {
        QFile::remove(secretsNotStoredPath());
        return;
    }
    QSaveFile file(secretsNotStoredPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write(keys.join(QLatin1Char('\n')).toUtf8() + '\n');
    file.commit();
}

} // namespace

QStringList supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("ja")};
}

QString resolveLanguage()
{
    const QString stored = QSettings().value(QStringLiteral("ui/language"), QStringLiteral("system")).toString();
    if (stored != QLatin1String("system"))
        return stored;
    const QString code = QLocale().name().left(2);
    return supportedLanguages().contains(code) ? code : QStringLiteral("en");
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationIdentity();
    installTranslators(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.png")));
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    setFont(applicationUiFont(Theme::fontBody()));
    qRegisterMetaType<VelUpdate::Artifact>("VelUpdate::Artifact");
}

Application::~Application() = default;

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmora.app"));
    QCoreApplication::setApplicationName(QStringLiteral("Calendar"));
    QCoreApplication::setApplicationVersion(calendarVersion());
}

void installTranslators(QCoreApplication *app)
{
    const QString lang = resolveLanguage();
    // A language chosen in Preferences also writes the dates, as the system's language would.
    if (QSettings().value(QStringLiteral("ui/language"), QStringLiteral("system")).toString() != u"system")
        QLocale::setDefault(QLocale(lang));
    // Asked last: the English plural of a text no catalogue has forms for.
    QCoreApplication::installTranslator(new EnglishPluralTranslator(app));
    if (lang != QLatin1String("en")) {
        auto *qtTranslator = new QTranslator(app);
        if (qtTranslator->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTranslator);
        else
            delete qtTranslator;
    }
    auto *appTranslator = new QTranslator(app);
    if (appTranslator->load(QStringLiteral(":/i18n/calendar_%1.qm").arg(lang)))
        QCoreApplication::installTranslator(appTranslator);
    else
        delete appTranslator;
}

int Application::run()
{
    // A quick add that reaches this process while the database cannot be opened is refused.
    if (singleInstance)
        singleInstance->setQuickAddHandler([](const QString &, bool) {
            return tr("The calendar could not open its database.");
        });
    appState = new AppState(this);
    // While the database error is shown, a later start is told why nothing happens.
    if (singleInstance)
        singleInstance->setUnavailable(tr("The calendar could not open its database."));
    if (!initializeStateOrReport(appState))
        return 1;
    if (singleInstance)
        singleInstance->setUnavailable(QString());
    VelAccount::setSecretsNotStored(secretsNotStoredLastRun());
    mergeDuplicateAccountsOnce(appState);
    loadSampleDataOnFirstDevStart(appState);

    // The port is filled before the window is built, so that whatever checks an entry while
    // being built finds it; the entries reach the window once it exists.
    formsPort().editEvent = [this](const QString &eventId) {
        if (mainWindow)
            mainWindow->editEvent(eventId);
    };
    formsPort().newEvent = [this](const QDateTime &start, const QDateTime &end, bool allDay) {
        if (mainWindow)
            mainWindow->openNewEventAt(start, end, allDay);
    };
    formsPort().newEventFrom = [this](const Event &draft) {
        if (mainWindow)
            mainWindow->openEventDraft(draft);
    };
    formsPort().editFilterRule = [this](const QString &ruleId) {
        if (mainWindow)
            mainWindow->openFilterForm(ruleId);
    };
    formsPort().newFilterFromEvent = [this](const QString &eventId) {
        if (mainWindow)
            mainWindow->openFilterFormForEvent(eventId);
    };
    formsPort().editGroup = [this](const QString &groupId) {
        if (mainWindow)
            mainWindow->openGroupForm(groupId);
    };
    formsPort().showEventDetails = [this](const QString &eventId, const QDate &date) {
        if (mainWindow)
            mainWindow->showEventDetails(eventId, date);
    };
    formsPort().showTaskDetails = [this](const QString &taskId) {
        if (mainWindow)
            mainWindow->showTaskDetailsById(taskId);
    };
    formsPort().importIcs = [this](const QStringList &paths) {
        for (const QString &path : paths) {
            if (mainWindow)
                mainWindow->importIcsFromCommand(path);
        }
    };
    CalendarChanges *changes = appState->changes;
    formsPort().changeRecurringTimes = [changes](QWidget *parent, const Event &master, const QDateTime &instanceStart,
                                                 const QDateTime &newStart, const std::optional<QDateTime> &newEnd) {
        changeRecurringTimesAskingScope(changes, parent, master, instanceStart, newStart, newEnd);
    };
    formsPort().askDeleteScope = askRecurringDeleteScope;
    formsPort().editTask = [this](const QString &taskId) {
        if (mainWindow)
            mainWindow->openTaskForm(taskId);
    };
    formsPort().newTask = [this](const QString &itemType) {
        if (mainWindow)
            mainWindow->openTaskForm(QString(), itemType == QLatin1String("reminder") ? TaskItemType::Reminder
                                                                                     : TaskItemType::Task);
    };
    formsPort().newSubtask = [this](const QString &parentUid, const QString &calendarId) {
        if (mainWindow)
            mainWindow->openTaskForm(QString(), TaskItemType::Task, parentUid, calendarId);
    };
    mainWindow = new MainWindow(appState);
    mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    registerIcsFileAssociation();
    if (shouldShowMainWindow(appState, arguments())) {
        mainWindow->show();
        // The welcome of a first start comes once the event loop runs and the window is up.
        QTimer::singleShot(0, mainWindow, &MainWindow::showFirstLaunchIfNeeded);
    }

    if (singleInstance) {
        // Direct connections: a command is answered once it was carried out.
        connect(singleInstance, &SingleInstance::focusRequested, mainWindow, &MainWindow::focusWindow);
        connect(singleInstance, &SingleInstance::showTodayRequested, mainWindow, &MainWindow::showToday);
        // The form is modal: it opens once the command is answered, so the second start does not
        // wait on it (and time out) while the user fills it in.
        connect(singleInstance, &SingleInstance::newEventRequested, mainWindow, [this] {
            mainWindow->focusWindow();
            QTimer::singleShot(0, mainWindow, &MainWindow::openNewEventDialog);
        });
        connect(singleInstance, &SingleInstance::quickAddRequested, mainWindow, &MainWindow::quickAddFromCommand);
        singleInstance->setOpenIcsHandler([this](const QString &path) { return mainWindow->importIcsFromCommand(path); });
        singleInstance->setQuickAddHandler([this](const QString &text, bool showWindow) {
            return mainWindow->addFromCommand(text, showWindow);
        });
    }
    scheduleFirstCommand(singleInstance, pendingCommand);

    // The tray reads the sync state, the occurrences and the clock; its popover switches the
    // calendar group and adds events, which takes the whole state.
    AppState *state = appState;
    trayManager = new TrayManager(
        appState->sync, appState->occurrences, appState->viewSettings,
        [state](QWidget *window) { return new WinTrayPopover(state, window); }, mainWindow, this);
    // The tray triggers the window's own actions, so each command keeps one connection.
    WindowActions *actions = mainWindow->actions();
    connect(trayManager, &TrayManager::syncNowRequested, actions->syncNow, &QAction::trigger);
    connect(trayManager, &TrayManager::showCalendarRequested, actions->showCalendar, &QAction::trigger);
    connect(trayManager, &TrayManager::eventFocusRequested, mainWindow, &MainWindow::showEventDetails);
    connect(trayManager, &TrayManager::preferencesRequested, actions->preferences, &QAction::trigger);
    connect(trayManager, &TrayManager::quitRequested, actions->quit, &QAction::trigger);
    trayManager->setup();
    mainWindow->setTrayIcon(trayManager->trayIcon());

    // The window's Sync Now and Force Full Sync (and through them the tray and
    // AppState::syncNowRequested, each connected once) run the driver.
    syncDriver = new SyncDriver(appState, defaultSyncJobFactory(appState), this);
    SyncDriver *driver = syncDriver;
    mainWindow->setSyncDriver(SyncDriverPort{[driver] { driver->runSyncNow(); }, [driver] { driver->forceFullSync(); }});
    connect(appState->events, &EventRepository::eventsChanged, syncDriver, &SyncDriver::queueAutoSyncForChange);
    connect(appState->tasks, &TaskRepository::tasksChanged, syncDriver, &SyncDriver::queueAutoSyncForChange);
    connect(syncDriver, &SyncDriver::statusMessage, mainWindow,
            [this](const QString &text, int timeoutMs) { mainWindow->statusBar()->showMessage(text, timeoutMs); });
    syncDriver->start();

    notificationService = new NotificationService(appState->database, appState->events, appState->occurrences,
                                                  appState->viewSettings, trayManager->trayIcon(), this);
    mainWindow->setNotificationService(notificationService);
    connect(notificationService, &NotificationService::reminderClicked, mainWindow, &MainWindow::showEventDetails);

    QTimer::singleShot(1500, this, [this] {
        auto *client = new VelUpdate::Client(VelUpdate::updateConfig(), this);
        connect(client, &VelUpdate::Client::updateAvailable, mainWindow,
                [this](const VelUpdate::Artifact &artifact) { showUpdateDialog(artifact); });
        // The default feed out of reach (offline, behind a proxy) is routine, not worth the console;
        // a feed the user named is.
        const bool ownFeed = !qEnvironmentVariableIsEmpty("UPDATE_FEED_URL");
        connect(client, &VelUpdate::Client::checkFailed, this, [ownFeed](const QString &reason) {
            if (ownFeed || !reason.startsWith(QLatin1String("network error")))
                qCWarning(lcApp) << "update check failed:" << reason;
            else
                qCDebug(lcApp) << "update check failed:" << reason;
        });
        client->check();
    });

    const int code = exec();
    // The main window has no parent; it goes before the state it shows.
    formsPort().editEvent = nullptr;
    formsPort().newEvent = nullptr;
    formsPort().newEventFrom = nullptr;
    formsPort().showEventDetails = nullptr;
    formsPort().showTaskDetails = nullptr;
    formsPort().importIcs = nullptr;
    formsPort().changeRecurringTimes = nullptr;
    formsPort().askDeleteScope = nullptr;
    formsPort().editFilterRule = nullptr;
    formsPort().newFilterFromEvent = nullptr;
    formsPort().editGroup = nullptr;
    formsPort().editTask = nullptr;
    formsPort().newTask = nullptr;
    formsPort().newSubtask = nullptr;
    delete mainWindow;
    mainWindow = nullptr;
    // A sign-in or password the keyring is still taking lands, and what waits for it (the rows
    // of a new sign-in) is written, before the state goes.
    // The wait is bounded; the keys whose writes the keyring did not take are kept for the next
    // start, which then asks for what they held instead of reading what the keyring has left.
    VelAccount::finishSecretWrites();
    keepSecretsNotStored(VelAccount::secretsNotStored());
    return code;
}

void Application::showUpdateDialog(const VelUpdate::Artifact &artifact)
{
    auto *dialog = new VelUpdate::UpdateDialog(artifact, calendarVersion(), tr("Velmora Calendar"), mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
