/*
 * Sets up the process and wires its parts together. The constructor fixes the application's
 * identity, language, icon and fonts; run() then opens the state, builds the window and links
 * single-instance commands, tray, sync and reminders to it before entering the event loop. The
 * order counts: the state comes before the window, and the window before the objects whose signals
 * it receives. If the state cannot be initialised, run() returns 1 without creating the window.
 */
#include "app/application.h"

#include "app/appstate.h"
#include "app/fonts.h"
#include "app/notificationservice.h"
#include "app/shellintegration.h"
#include "app/singleinstance.h"
#include "app/standinwindow.h"
#include "app/startup.h"
#include "app/syncdriver.h"
#include "app/traymanager.h"
#include "model/version.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "update/updateclient.h"
#include "update/updatedialog.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

QStringList supportedLanguages()
{
    return {QStringLiteral("en"), QStringLiteral("es"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("ja")};
}

QString resolveLanguage()
{
    const QString stored = QSettings().value(QStringLiteral("ui/language"), QStringLiteral("system")).toString();
    // A stored code is returned as it stands; the list of supported languages is consulted just
    // for the system's locale.
    if (stored != QLatin1String("system"))
        return stored;
    // "de_AT" becomes "de"; "it_IT" becomes "it", which is not in the list, and gives "en".
    const QString code = QLocale().name().left(2);
    return supportedLanguages().contains(code) ? code : QStringLiteral("en");
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The names come before installTranslators() because a default-constructed QSettings finds its
    // storage by them.
    setOrganizationName(QStringLiteral("Velmora"));
    setOrganizationDomain(QStringLiteral("velmora.app"));
    setApplicationName(QStringLiteral("Calendar"));
    setApplicationVersion(calendarVersion());
    installTranslators();
    setWindowIcon(QIcon(QStringLiteral(":/icons/app-icon.png")));
    const QString iconFamily = registerEmbeddedFonts();
    if (!iconFamily.isEmpty())
        Theme::setIconFontFamily(iconFamily);
    setFont(applicationUiFont(Theme::fontBody()));
    // Lets the type travel by value through queued connections.
    qRegisterMetaType<VelUpdate::Artifact>("VelUpdate::Artifact");
}

Application::~Application() = default;

void Application::installTranslators()
{
    const QString lang = resolveLanguage();
    // Qt's own texts are English in the source, so English needs no qtbase file. The application's
    // translator is tried for English as well.
    if (lang != QLatin1String("en")) {
        qtTranslator = new QTranslator(this);
        if (qtTranslator->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            installTranslator(qtTranslator);
        } else {
            // A translator that failed to load is not kept; a null member means none is installed.
            delete qtTranslator;
            qtTranslator = nullptr;
        }
    }
    appTranslator = new QTranslator(this);
    if (appTranslator->load(QStringLiteral(":/i18n/calendar_%1.qm").arg(lang))) {
        installTranslator(appTranslator);
    } else {
        delete appTranslator;
        appTranslator = nullptr;
    }
}

int Application::run()
{
    // A quick add that reaches this process while the database cannot be opened is refused.
    if (singleInstance)
        singleInstance->setQuickAddHandler([](const QString &, bool) {
            return tr("The calendar could not open its database.");
        });
    appState = new AppState(this);
    if (!initializeStateOrReport(appState))
        return 1;
    mergeDuplicateAccountsOnce(appState);
    loadSampleDataOnFirstDevStart(appState);

    // The full main window comes later; until then the stand-in carries its operations.
    mainWindow = new StandInWindow(appState);
    // Closing must not destroy the window: the connections and lambdas below go on using it until
    // run() deletes it.
    mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    registerIcsFileAssociation();
    if (shouldShowMainWindow(appState, arguments()))
        mainWindow->show();

    if (singleInstance) {
        // Direct connections: a command is answered once it was carried out.
        connect(singleInstance, &SingleInstance::focusRequested, mainWindow, &StandInWindow::focusWindow);
        connect(singleInstance, &SingleInstance::showTodayRequested, mainWindow, &StandInWindow::showToday);
        connect(singleInstance, &SingleInstance::newEventRequested, mainWindow, [this] {
            mainWindow->focusWindow();
            mainWindow->openNewEventDialog();
        });
        connect(singleInstance, &SingleInstance::quickAddRequested, mainWindow, &StandInWindow::quickAddFromCommand);
        connect(singleInstance, &SingleInstance::openIcsRequested, mainWindow, &StandInWindow::importIcsFromCommand);
        // Replaces the refusing handler set at the top of run(), now that a window exists to carry
        // out the command.
        singleInstance->setQuickAddHandler([this](const QString &text, bool showWindow) {
            return mainWindow->addFromCommand(text, showWindow);
        });
    }
    // Follows the connections above, since a signal emitted earlier would reach no receiver.
    scheduleFirstCommand(singleInstance, pendingCommand);

    trayManager = new TrayManager(appState, mainWindow, this);
    connect(trayManager, &TrayManager::syncNowRequested, mainWindow, &StandInWindow::runSyncNow);
    connect(trayManager, &TrayManager::showCalendarRequested, mainWindow, &StandInWindow::focusWindow);
    connect(trayManager, &TrayManager::eventFocusRequested, mainWindow, &StandInWindow::showEventDetails);
    connect(trayManager, &TrayManager::preferencesRequested, mainWindow, &StandInWindow::openPreferences);
    connect(trayManager, &TrayManager::quitRequested, mainWindow, &StandInWindow::quitApplication);
    // The tray's signals are connected first, and its icon is handed on after setup() has run, to
    // the window here and to the notification service below.
    trayManager->setup();
    mainWindow->setTrayIcon(trayManager->trayIcon());

    // The sync driver runs beside the stand-in window until the main window takes it over.
    syncDriver = new SyncDriver(appState, defaultSyncJobFactory(appState), this);
    connect(appState, &AppState::syncNowRequested, syncDriver, &SyncDriver::runSyncNow);
    // The tray request now reaches two slots, the window's runSyncNow and then the driver's, in
    // the order they were connected.
    connect(trayManager, &TrayManager::syncNowRequested, syncDriver, &SyncDriver::runSyncNow);
    connect(appState->events, &EventRepository::eventsChanged, syncDriver, &SyncDriver::queueAutoSyncForChange);
    connect(appState->tasks, &TaskRepository::tasksChanged, syncDriver, &SyncDriver::queueAutoSyncForChange);
    // The window is the context object, so the connection ends with it although the driver belongs
    // to the application.
    connect(syncDriver, &SyncDriver::statusMessage, mainWindow,
            [this](const QString &text, int timeoutMs) { mainWindow->statusBar()->showMessage(text, timeoutMs); });
    syncDriver->start();

    notificationService = new NotificationService(appState, trayManager->trayIcon(), this);
    mainWindow->setNotificationService(notificationService);
    connect(notificationService, &NotificationService::reminderClicked, mainWindow, &StandInWindow::showEventDetails);

    // The check starts 1.5 s later, from the event loop, so it does not hold up start-up. A
    // failure is logged and nothing is shown.
    QTimer::singleShot(1500, this, [this] {
        auto *client = new VelUpdate::Client(VelUpdate::updateConfig(), this);
        connect(client, &VelUpdate::Client::updateAvailable, mainWindow,
                [this](const VelUpdate::Artifact &artifact) { showUpdateDialog(artifact); });
        connect(client, &VelUpdate::Client::checkFailed, this,
                [](const QString &reason) { qWarning() << "update check failed:" << reason; });
        client->check();
    });

    const int code = exec();
    // The main window has no parent; it goes before the state it shows.
    delete mainWindow;
    mainWindow = nullptr;
    return code;
}

void Application::showUpdateDialog(const VelUpdate::Artifact &artifact)
{
    // Shown without blocking, and it deletes itself on closing; as a child of the window it also
    // goes when the window is deleted first.
    auto *dialog = new VelUpdate::UpdateDialog(artifact, calendarVersion(), tr("Velmora Calendar"), mainWindow);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}
