/*
 * Builds the main calendar window and carries out its commands: menus and shortcuts, the sidebar,
 * the central views, the task and reminder panes, the status bar pills, and the dialogs and
 * popovers opened from them. Control runs from the actions in WindowActions through connections to
 * the methods here, which read and change the shared AppState; change signals from its
 * repositories and settings then bring the window up to date. The build steps in the constructor
 * depend on their order, since later ones use widgets made by earlier ones. Column widths are
 * settled later, when the window first shows. The sync driver and the tray icon are handed in
 * after construction, and until then the commands that need them do nothing or stay hidden.
 */
#include "mainwindow/mainwindow.h"

#include "account/authclient.h"
#include "account/client.h"
#include "account/credentialmanagertokenstore.h"
#include "account/secretreads.h"
#include "app/appstate.h"
#include "app/calendarchanges.h"
#include "app/eventsearch.h"
#include "app/icsimport.h"
#include "app/invitationsservice.h"
#include "app/navigation.h"
#include "app/signintokens.h"
#include "app/notificationservice.h"
#include "app/occurrencesource.h"
#include "app/paths.h"
#include "app/quickadd.h"
#include "app/sampledata.h"
#include "app/undostack.h"
#include "app/viewsettings.h"
#include "cloudsync/configsyncservice.h"
#include "dialogs/invitationsdialog.h"
#include "dialogs/managesourcesdialog.h"
#include "dialogs/pdfexportdialog.h"
#include "dialogs/searchdialog.h"
#include "dialogs/settingsdialog.h"
#include "dialogs/viewformdialog.h"
#include "dialogs/weathersettingsdialog.h"
#include "dialogs/welcomedialog.h"
#include "editors/eventformdialog.h"
#include "editors/managetemplatesdialog.h"
#include "editors/quickadddialog.h"
#include "mainwindow/commandpalette.h"
#include "mainwindow/sidebar.h"
#include "mainwindow/detachedagendawindow.h"
#include "mainwindow/keyboardreference.h"
#include "mainwindow/detachedreminderswindow.h"
#include "mainwindow/detachedtaskswindow.h"
#include "mainwindow/reminderspane.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/serviceaccountcontrols.h"
#include "mainwindow/windowactions.h"
#include "model/eventdays.h"
#include "model/localday.h"
#include "model/version.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/accountstate.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/capabilities.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "theme/thememanager.h"
#include "theme/wrappedlabel.h"
#include "views/agendalistwidget.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskdetailspopover.h"
#include "views/viewarea.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// A failure text matters only together with the Error state: Error with a text gives PushFailed,
// Error without one gives Failed, and Idle gives UpToDate whatever the text says. The switch has
// no default, so a compiler can warn when a state is added; the last return serves values outside
// the enum.
SettingsSyncState settingsSyncState(Velmora::ConfigSyncService::State state, const QString &pushFailure)
{
    if (state == Velmora::ConfigSyncService::State::Error && !pushFailure.isEmpty())
        return SettingsSyncState::PushFailed;
    switch (state) {
    case Velmora::ConfigSyncService::State::Idle:
        return SettingsSyncState::UpToDate;
    case Velmora::ConfigSyncService::State::Syncing:
        return SettingsSyncState::Syncing;
    case Velmora::ConfigSyncService::State::Error:
        return SettingsSyncState::Failed;
    case Velmora::ConfigSyncService::State::SignInRequired:
        return SettingsSyncState::SignInExpired;
    }
    return SettingsSyncState::UpToDate;
}

// Keys under which the window keeps its state in the preferences. Renaming one makes the stored
// value unreachable, and the window falls back to the default given at the place of reading.
const QString sidebarKey = QStringLiteral("ui/sidebarVisible");
const QString tasksPaneKey = QStringLiteral("ui/tasksPaneVisible");
const QString remindersPaneKey = QStringLiteral("ui/remindersPaneVisible");
const QString geometryKey = QStringLiteral("ui/window/geometry");
const QString stateKey = QStringLiteral("ui/window/state");
const QString splitterKey = QStringLiteral("ui/window/splitter");
const QString closeToTrayKey = QStringLiteral("ui/closeToTray");
const QString balloonShownKey = QStringLiteral("ui/closeToTrayBalloonShown");

// Code points from Unicode's private use area, so the picture each one shows depends on the font
// it is drawn with.
constexpr ushort emptyStateGlyph = 0xE853;
constexpr ushort addAccountGlyph = 0xE145;
constexpr ushort accountPillGlyph = 0xE002;
constexpr ushort filterPillGlyph = 0xE152;
constexpr ushort feedbackGlyph = 0xE89E;
// The same colour stands in the account pill's style sheet in buildStatusBar(), which colours the
// text; change both together to keep icon and text alike.
const QColor accountPillColor(QStringLiteral("#F59E0B"));

// Outside text as a menu entry: no mnemonic of its own.
QString menuText(const QString &text)
{
    // "R&D" becomes "R&&D", which a menu draws as "R&D"; left as it is, it would be drawn as "RD"
    // with the D as its mnemonic.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// The actions come first because the menus and the central area put them to use, and the central
// area comes before restoreWindowState(), which needs the main splitter. The `state` pointer is
// used throughout the window's life, including the destructor, so it has to outlive the window.
MainWindow::MainWindow(AppState *state, QWidget *parent)
    : QMainWindow(parent)
    , appState(state)
    , parts(windowPartsOf(*state))
{
    setWindowTitle(tr("Velmora Calendar"));
    resize(1440, 900);
    windowActions = new WindowActions(this);

    buildMenuBar();
    buildCentralArea();
    restoreWindowState();

    // Runs after the saved geometry is restored, so a size kept from a larger screen is cut down
    // as well as the default of 1440 by 900.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize bounded = boundedSize(size(), screen->availableGeometry());
        if (bounded != size())
            resize(bounded);
    }

    connect(appState->calendars, &CalendarRepository::calendarsChanged, this, &MainWindow::updateEmptyState);
    updateEmptyState();

    // The one connection of a requested full sync: every request starts one sync.
    connect(appState, &AppState::syncNowRequested, this, &MainWindow::runSyncNow);

    if (appState->theme)
        connect(appState->theme, &ThemeManager::fontScaleChanged, this, &MainWindow::onFontScaleChanged);

    buildWindowShortcuts();
    // Installed on the application, the filter sees events before the widgets they are meant for,
    // so the mouse's back and forward buttons work wherever the pointer is in the program's
    // windows.
    qApp->installEventFilter(this);
    connect(appState->undoStack, &UndoStack::undone, this,
            [this](const QString &summary) { showStatusMessage(tr("Undid: %1").arg(summary), 4000); });
    connect(appState->undoStack, &UndoStack::refused, this,
            [this](const QString &reason) { showStatusMessage(reason, 8000); });

    // Has to come before the theme is followed below: redrawThemeIcons() sets icons on both pills
    // without checking that they exist.
    buildStatusBar();
    accountControls = new ServiceAccountControls({appState->accountClient, appState->serviceUser, windowActions->velmoraAccount,
                                windowActions->signOut, this,
                                [this](const QString &text, int timeoutMs) { showStatusMessage(text, timeoutMs); }},
                               this);

    // Every theme switch, font scale and accent change replaces the application's style sheet;
    // a change of the desktop's colour scheme in "system" mode does so too.
    ThemeFollower::follow(this, [this] { redrawThemeIcons(); });
}

// The detached windows have no parent, so Qt does not delete them along with this window. They are
// closed first, while the state they read is still there.
MainWindow::~MainWindow()
{
    closeDetachedWindows();
    qApp->removeEventFilter(this);
}

// Fills the menus and connects the actions found in them. The exceptions are the pane toggles and
// the empty-days switch, connected in buildCentralArea(), and the account entries, which are
// handed to ServiceAccountControls. Navigation keys that have no menu entry are connected in
// buildWindowShortcuts().
void MainWindow::buildMenuBar()
{
    WindowActions *a = windowActions;
    const FormsPort &forms = formsPort();

    fileMenu = menuBar()->addMenu(tr("&File"));
    connect(a->newEvent, &QAction::triggered, this, &MainWindow::openNewEventDialog);
    if (forms.newEvent)
        fileMenu->addAction(a->newEvent);
    connect(a->newTask, &QAction::triggered, this, &MainWindow::openNewTaskDialog);
    fileMenu->addAction(a->newTask);
    connect(a->quickAdd, &QAction::triggered, this, &MainWindow::openQuickAdd);
    fileMenu->addAction(a->quickAdd);
    if (!fileMenu->isEmpty())
        fileMenu->addSeparator();
    connect(a->calendarAccounts, &QAction::triggered, this, &MainWindow::openCalendarAccounts);
    fileMenu->addAction(a->calendarAccounts);
    fileMenu->addSeparator();
    connect(a->syncNow, &QAction::triggered, this, &MainWindow::runSyncNow);
    connect(a->forceFullSync, &QAction::triggered, this, &MainWindow::forceFullSync);
    fileMenu->addAction(a->syncNow);
    fileMenu->addAction(a->forceFullSync);
    // Both stay hidden until setSyncDriver() brings functions to run. While hidden they are also
    // left out of the keyboard reference, which skips invisible actions.
    a->syncNow->setVisible(false);
    a->forceFullSync->setVisible(false);
    connect(a->invitations, &QAction::triggered, this, &MainWindow::openInvitations);
    fileMenu->addAction(a->invitations);
    refreshInvitationsAction();
    // The pending count is read again each time the menu opens, in addition to the service's own
    // change signal, so the entry is fresh when seen. Without the service the count is zero.
    connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::refreshInvitationsAction);
    if (appState->invitations)
        connect(appState->invitations, &Invitations::Service::invitationsChanged, this,
                &MainWindow::refreshInvitationsAction);
    connect(a->importIcs, &QAction::triggered, this, [this] {
        // A cancelled file dialog returns an empty path, and nothing is imported.
        const QString path = QFileDialog::getOpenFileName(this, tr("Import ICS file"), QString(),
                                                          tr("iCalendar files (*.ics);;All files (*)"));
        if (!path.isEmpty())
            importIcsFromCommand(path);
    });
    fileMenu->addAction(a->importIcs);
    connect(a->exportAgendaPdf, &QAction::triggered, this, [this] {
        // The week start and the time format are read at the moment of the command, so a change in
        // the settings holds for the next export without any connection.
        PdfExportParts parts;
        parts.occurrences = appState->occurrences;
        parts.firstDayOfWeek = appState->viewSettings->firstDayOfWeek();
        parts.timeFormat = appState->viewSettings->timeFormat();
        PdfExportDialog dialog(parts, this);
        dialog.exec();
    });
    fileMenu->addAction(a->exportAgendaPdf);
    fileMenu->addSeparator();
    fileMenu->addAction(a->velmoraAccount);
    fileMenu->addAction(a->signOut);
    fileMenu->addSeparator();
    connect(a->quit, &QAction::triggered, this, &MainWindow::quitApplication);
    fileMenu->addAction(a->quit);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    connect(a->preferences, &QAction::triggered, this, &MainWindow::openPreferences);
    editMenu->addAction(a->preferences);
    editMenu->addSeparator();
    connect(a->findEvents, &QAction::triggered, this, &MainWindow::openSearch);
    editMenu->addAction(a->findEvents);

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addAction(a->toggleSidebar);
    viewMenu->addAction(a->showEmptyDays);
    viewMenu->addAction(a->compactDensity);
    viewMenu->addAction(a->toggleTasksPane);
    viewMenu->addAction(a->toggleRemindersPane);
    syncDensityAction();
    // Connected to triggered, which is emitted when the user picks the entry but not when
    // setChecked() is called. The check marks set by syncDensityAction() are therefore not written
    // back as a new density.
    connect(a->compactDensity, &QAction::triggered, this, [this](bool checked) {
        appState->viewSettings->setDensity(appState->navigation->viewMode(),
                             checked ? QStringLiteral("compact") : QStringLiteral("comfortable"));
    });
    connect(appState->navigation, &Navigation::viewModeChanged, this, &MainWindow::syncDensityAction);
    // Density is kept per view mode, so a change to a mode that is not on show leaves the check
    // mark alone.
    connect(appState->viewSettings, &ViewSettings::densityChanged, this, [this](ViewMode mode, const QString &) {
        if (mode == appState->navigation->viewMode())
            syncDensityAction();
    });

    windowMenu = menuBar()->addMenu(tr("&Window"));
    windowMenu->addAction(a->detachedAgendaWindow);
    windowMenu->addAction(a->detachedTasksWindow);
    windowMenu->addAction(a->detachedRemindersWindow);
    connect(a->detachedAgendaWindow, &QAction::triggered, this, &MainWindow::openDetachedAgendaWindow);
    connect(a->detachedTasksWindow, &QAction::triggered, this, &MainWindow::openDetachedTasksWindow);
    connect(a->detachedRemindersWindow, &QAction::triggered, this, &MainWindow::openDetachedRemindersWindow);

    toolsMenu = menuBar()->addMenu(tr("&Tools"));
    toolsMenu->addAction(a->addFilter);
    toolsMenu->addAction(a->addCalendarGroup);
    toolsMenu->addAction(a->manageCalendarGroups);
    toolsMenu->addAction(a->manageTemplates);
    toolsMenu->addSeparator();
    connect(a->manageTemplates, &QAction::triggered, this, &MainWindow::openManageTemplates);
    connect(a->addFilter, &QAction::triggered, this, [this] { openFilterForm(QString()); });
    connect(a->manageFilters, &QAction::triggered, this, &MainWindow::openManageFilters);
    connect(a->addCalendarGroup, &QAction::triggered, this, [this] {
        ViewFormDialog form(groupDialogParts(), std::nullopt, this);
        form.exec();
    });
    connect(a->manageCalendarGroups, &QAction::triggered, this, &MainWindow::openManageGroups);
    toolsMenu->addAction(a->weatherSettings);
    connect(a->weatherSettings, &QAction::triggered, this, [this] {
        WeatherSettingsDialog dialog(appState->preferences, appState->weather, this);
        dialog.exec();
    });

    // Outside a development instance the menu is not made and its pointer stays null, which is why
    // retranslate() tests it.
    if (isDevInstance()) {
        developerMenu = menuBar()->addMenu(tr("&Developer"));
        developerMenu->addAction(a->loadSampleData);
        developerMenu->addAction(a->clearSampleData);
        developerMenu->addSeparator();
        // The same action is also in the Help menu. Its one connection is made there; a second one
        // here would send two notifications for one click.
        developerMenu->addAction(a->testNotification);
        connect(a->loadSampleData, &QAction::triggered, this, [this] {
            if (holdsUserData(appState)) {
                showStatusMessage(tr("Sample data is loaded only into a calendar that holds nothing of yours."), 6000);
                return;
            }
            const int n = loadSampleData(appState);
            showStatusMessage(tr("Loaded %n sample row(s).", nullptr, n), 4000);
        });
        connect(a->clearSampleData, &QAction::triggered, this, [this] {
            // No is the default button, so pressing Enter straight away removes nothing.
            const auto answer = askQuestion(
                this, tr("Clear sample data?"),
                tr("Remove the sample calendars, events, and tasks? Your real data is untouched."),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
            const int n = clearSampleData(appState);
            showStatusMessage(tr("Removed %n sample row(s).", nullptr, n), 4000);
        });
    }

    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(a->keyboardShortcuts);
    connect(a->keyboardShortcuts, &QAction::triggered, this, &MainWindow::openKeyboardHelp);
    helpMenu->addAction(a->testNotification);
    connect(a->testNotification, &QAction::triggered, this, &MainWindow::sendTestNotification);
    helpMenu->addSeparator();
    helpMenu->addAction(a->whatsNew);
    helpMenu->addAction(a->feedback);
    helpMenu->addAction(a->checkUpdates);
    helpMenu->addSeparator();
    helpMenu->addAction(a->about);
    connect(a->whatsNew, &QAction::triggered, this, [this] {
        VelUpdate::showWhatsNew(VelUpdate::updateConfig(), tr("Velmora Calendar"), this, statusCallbacks());
    });
    connect(a->feedback, &QAction::triggered, this, [] { VelUpdate::openFeedbackPage(VelUpdate::feedbackConfig()); });
    connect(a->checkUpdates, &QAction::triggered, this, [this] {
        VelUpdate::checkForUpdatesInteractive(VelUpdate::updateConfig(), tr("Velmora Calendar"), this,
                                              statusCallbacks());
    });
    connect(a->about, &QAction::triggered, this, &MainWindow::showAbout);
}

// Connects the commands that work by key and adds them to the window itself. An action's shortcut
// works only once the action belongs to a widget, and these have no entry in the menu bar that
// would do it.
void MainWindow::buildWindowShortcuts()
{
    WindowActions *a = windowActions;
    connect(a->showCalendar, &QAction::triggered, this, &MainWindow::focusWindow);
    connect(a->goToday, &QAction::triggered, this, &MainWindow::showToday);
    connect(a->commandPalette, &QAction::triggered, this, &MainWindow::showCommandPalette);
    connect(a->back, &QAction::triggered, appState->navigation, &Navigation::goBack);
    connect(a->forward, &QAction::triggered, appState->navigation, &Navigation::goForward);
    // The outcome is not reported here: the stack's undone and refused signals, connected in the
    // constructor, put the message in the status bar.
    connect(a->undo, &QAction::triggered, this, [this] {
        if (appState->undoStack->canUndo())
            appState->undoStack->undo();
    });
    connect(a->nextGroup, &QAction::triggered, this, [this] { cycleCalendarGroup(+1); });
    connect(a->previousGroup, &QAction::triggered, this, [this] { cycleCalendarGroup(-1); });
    // The index is captured by value. A reference would point at a loop variable that is gone by
    // the time a key is pressed.
    for (int n = 0; n < a->groups.size(); ++n)
        connect(a->groups[n], &QAction::triggered, this, [this, n] { selectCalendarGroup(n); });
    addActions({a->commandPalette, a->back, a->forward, a->undo, a->nextGroup, a->previousGroup});
    addActions(a->groups);

    // The views' keys act on the shown view and the navigation.
    Navigation *navigation = appState->navigation;
    // Returns a function that moves from the date current at the key press, not from the one at
    // build time. QDate::addMonths() clips to the month's last day: 31 January plus one month is
    // 28 or 29 February, and the next step goes to that same day in March, not back to the 31st.
    const auto moveBy = [navigation](int days, int months) {
        return [navigation, days, months] {
            navigation->setCurrentDate(navigation->currentDate().addDays(days).addMonths(months));
        };
    };
    // Unlike the fixed week and month steps below, this leaves the size of the step to the view
    // area.
    connect(a->nextPeriod, &QAction::triggered, this, [this] { viewArea->navigate(1); });
    connect(a->previousPeriod, &QAction::triggered, this, [this] { viewArea->navigate(-1); });
    connect(a->previousWeek, &QAction::triggered, this, moveBy(-7, 0));
    connect(a->nextWeek, &QAction::triggered, this, moveBy(7, 0));
    connect(a->nextMonth, &QAction::triggered, this, moveBy(0, 1));
    connect(a->previousMonth, &QAction::triggered, this, moveBy(0, -1));
    for (int n = 0; n < a->viewModes.size(); ++n) {
        // The action list and the order list are matched by position, so viewModeOrder needs at
        // least as many entries as there are view mode actions. The same holds for horizonDays
        // below.
        const ViewMode mode = WindowActions::viewModeOrder.at(n);
        connect(a->viewModes[n], &QAction::triggered, this, [this, mode] { viewArea->setView(mode); });
    }
    for (int n = 0; n < a->horizons.size(); ++n) {
        const int days = WindowActions::horizonDays.at(n);
        connect(a->horizons[n], &QAction::triggered, this, [this, navigation, days] {
            // The number of days is set before the switch, so the Days view is already asked for
            // the new span when it comes up.
            navigation->setWeekHorizon(days);
            viewArea->setView(ViewMode::Days);
        });
    }
    addActions({a->goToday, a->nextPeriod, a->previousPeriod, a->previousWeek, a->nextWeek, a->nextMonth,
                a->previousMonth});
    addActions(a->viewModes);
    addActions(a->horizons);
}

// Lays out three columns: the sidebar, a stack with the empty page and the views, and a right
// column with tasks above reminders. The visibility of the columns is taken from the preferences;
// their widths here are provisional.
void MainWindow::buildCentralArea()
{
    mainSplitter = new QSplitter(Qt::Horizontal, this);
    mainSplitter->setChildrenCollapsible(false);

    sidebar = new Sidebar(parts.agenda);
    QAction *showEmptyDays = windowActions->showEmptyDays;
    // The check mark takes the agenda's state before the two are connected, so this first setting
    // is not sent back. The connections below run both ways without looping, because
    // QAction::setChecked() emits nothing when the state is already the one asked for.
    showEmptyDays->setChecked(sidebar->agenda->showEmptyDays());
    connect(showEmptyDays, &QAction::toggled, sidebar->agenda, &AgendaListWidget::setShowEmptyDays);
    connect(sidebar->agenda, &AgendaListWidget::showEmptyDaysChanged, showEmptyDays, &QAction::setChecked);

    centralStack = new QStackedWidget(mainSplitter);
    // The order of these additions fixes the page numbers that updateEmptyState() uses: 0 is the
    // empty page and 1 the view area.
    centralStack->addWidget(buildEmptyState());
    viewArea = new ViewArea(parts.viewArea, centralStack);
    centralStack->addWidget(viewArea);

    rightSplitter = new QSplitter(Qt::Vertical, this);
    rightSplitter->setChildrenCollapsible(false);
    tasksPane = new TasksPane(parts.taskPane, rightSplitter);
    tasksPane->setObjectName(QStringLiteral("tasksPane"));
    remindersPane = new RemindersPane(parts.taskPane, rightSplitter);
    remindersPane->setObjectName(QStringLiteral("remindersPane"));
    rightSplitter->addWidget(tasksPane);
    rightSplitter->addWidget(remindersPane);
    rightSplitter->setStretchFactor(0, 1);
    rightSplitter->setStretchFactor(1, 1);
    // Qt emits this signal when a handle is moved, not when setSizes() is called. The flag
    // therefore records a drag by the user, and from then on the automatic split leaves the column
    // alone.
    connect(rightSplitter, &QSplitter::splitterMoved, this, [this] { rightColumnMoved = true; });

    mainSplitter->addWidget(sidebar);
    mainSplitter->addWidget(centralStack);
    mainSplitter->addWidget(rightSplitter);
    // With stretch only on the middle column, extra width from enlarging the window goes to the
    // calendar while the outer columns keep theirs.
    mainSplitter->setStretchFactor(0, 0);
    mainSplitter->setStretchFactor(1, 1);
    mainSplitter->setStretchFactor(2, 0);
    // The minimum widths are passed as 0 for now; showEvent() computes the sizes again with the
    // real ones unless a saved splitter state was restored.
    mainSplitter->setSizes(initialSplitterSizes(width(), 0, 0));
    setCentralWidget(mainSplitter);

    // Ties each toggle action to its preference key and its pane. The array is gone when this
    // method returns, so the connection below copies the key and the pane pointer out of it.
    const struct
    {
        QAction *action;
        QString key;
        QWidget *pane;
    } toggles[] = {{windowActions->toggleSidebar, sidebarKey, sidebar},
                   {windowActions->toggleTasksPane, tasksPaneKey, tasksPane},
                   {windowActions->toggleRemindersPane, remindersPaneKey, remindersPane}};
    for (const auto &toggle : toggles) {
        // A pane without a stored choice is shown. The pane and the check mark are both set before
        // the connection is made, so starting up does not write the preference.
        const bool visible = appState->preferences->getBool(toggle.key, true);
        toggle.pane->setVisible(visible);
        toggle.action->setChecked(visible);
        connect(toggle.action, &QAction::toggled, this, [this, key = toggle.key, pane = toggle.pane](bool on) {
            setPaneVisible(key, pane, on);
        });
    }
    updateRightSplitter();
}

// Makes the page without its texts, icon and fonts. The texts come from retranslate() and the
// looks from redrawThemeIcons(), so that a change of language or theme goes through the same code
// as the first filling.
QWidget *MainWindow::buildEmptyState()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setAlignment(Qt::AlignCenter);
    // Together with the stretch of 2 at the end, this puts the content above the middle: of 300
    // spare pixels, 100 go above it and 200 below.
    layout->addStretch(1);
    emptyIcon = new QLabel(page);
    emptyIcon->setFixedSize(80, 80);
    emptyIcon->setAlignment(Qt::AlignCenter);
    layout->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    layout->addSpacing(20);
    // A long title (German) wraps rather than widening the window past a laptop screen.
    emptyTitle = new WrappedLabel(page);
    emptyTitle->setTextFormat(Qt::PlainText);
    emptyTitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(emptyTitle);
    layout->addSpacing(8);
    emptyBody = new WrappedLabel(page);
    emptyBody->setTextFormat(Qt::PlainText);
    emptyBody->setMaximumWidth(560);
    emptyBody->setAlignment(Qt::AlignCenter);
    // Not aligned within the column: an aligned item would be given the height for the column's
    // width while drawn narrower, and its last line would be cut off.
    layout->addWidget(emptyBody);
    layout->addSpacing(28);
    emptyAddAccount = new QPushButton(page);
    emptyAddAccount->setObjectName(QStringLiteral("emptyAddAccount"));
    emptyAddAccount->setMinimumSize(200, 36);
    emptyAddAccount->setDefault(true);
    emptyAddAccount->setCursor(Qt::PointingHandCursor);
    // The button triggers the menu's action instead of opening the dialog itself, so both ways run
    // the same code.
    connect(emptyAddAccount, &QPushButton::clicked, windowActions->calendarAccounts, &QAction::trigger);
    layout->addWidget(emptyAddAccount, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

// Reached through the toggled signals of the pane actions, so pane, check mark and preference
// change together. The right column is checked last because it depends on the pane's new state.
void MainWindow::setPaneVisible(const QString &key, QWidget *pane, bool visible)
{
    pane->setVisible(visible);
    appState->preferences->setBool(key, visible);
    updateRightSplitter();
}

void MainWindow::updateRightSplitter()
{
    // Asks isHidden(), which tells whether a pane itself was hidden, and not isVisible(), which is
    // also false while a parent is hidden. With isVisible(), a column once hidden would report
    // both panes as invisible and could not come back, and before the first show it would be
    // hidden at once.
    rightSplitter->setVisible(!tasksPane->isHidden() || !remindersPane->isHidden());
}

void MainWindow::updateEmptyState()
{
    // The page and the New Event command follow the number of calendars, not of accounts: an
    // account that has no calendar yet still leaves the empty page up.
    const bool hasCalendars = !appState->calendars->getAll().isEmpty();
    centralStack->setCurrentIndex(hasCalendars ? 1 : 0);
    windowActions->newEvent->setEnabled(hasCalendars);
}

// Keeps the window within the screen's free area, less 60 pixels of height. With 1366 by 728
// available the bound is 1366 by 668, so 1440 by 900 becomes 1366 by 668 while 1200 by 600 stays
// as it is. The qMax keeps the bound from going negative on a very low area.
QSize MainWindow::boundedSize(const QSize &size, const QRect &available)
{
    const QSize bound(available.width(), qMax(0, available.height() - 60));
    if (size.width() > bound.width() || size.height() > bound.height())
        return size.boundedTo(bound);
    return size;
}

// Gives the widths of the sidebar, the middle and the right column. From 1440 up, the outer two
// keep 360 and 320 and the middle takes the rest, so 1920 gives 360, 1240 and 320; the minimums
// are not consulted there. Below 1440 the outer columns shrink in proportion, but not under their
// minimums.
QList<int> MainWindow::initialSplitterSizes(int windowWidth, int sidebarMinimum, int rightMinimum)
{
    constexpr int fullWidth = 1440;
    constexpr int fullSidebar = 360;
    constexpr int fullRight = 320;
    if (windowWidth >= fullWidth)
        return {fullSidebar, windowWidth - fullSidebar - fullRight, fullRight};
    // At a width of 1080 the two outer columns share 510: the sidebar gets 270, the right one 240,
    // and 570 remain for the middle. With a right minimum of 300, the right column takes 300 and
    // the sidebar drops to 210, so the middle keeps its 570.
    const int columns = (fullSidebar + fullRight) * windowWidth / fullWidth;
    int sidebarWidth = std::max(sidebarMinimum, fullSidebar * windowWidth / fullWidth);
    int rightWidth = std::max(rightMinimum, columns - sidebarWidth);
    // A column held at its minimum takes its room from the other one first.
    sidebarWidth = std::max(sidebarMinimum, columns - rightWidth);
    // When both minimums together exceed the shared width, the middle column pays for it. The max
    // stops at 0 on a window too narrow for the two minimums.
    return {sidebarWidth, std::max(0, windowWidth - sidebarWidth - rightWidth), rightWidth};
}

// Qt hands out these states as bytes, which are kept as Base64 text in the preferences. A missing
// entry decodes to an empty array and is skipped, leaving the defaults in place.
void MainWindow::restoreWindowState()
{
    const auto decoded = [this](const QString &key) {
        return QByteArray::fromBase64(appState->preferences->get(key, QString()).toLatin1());
    };
    if (const QByteArray geometry = decoded(geometryKey); !geometry.isEmpty())
        restoreGeometry(geometry);
    // The 0 is the version number of the state and has to equal the one in saveWindowState();
    // QMainWindow refuses a state saved under another number.
    if (const QByteArray state = decoded(stateKey); !state.isEmpty())
        restoreState(state, 0);
    // Set from the result of the restore, so a state that the splitter rejects leaves the flag
    // false and showEvent() computes the widths instead.
    if (const QByteArray splitter = decoded(splitterKey); !splitter.isEmpty())
        splitterSized = mainSplitter->restoreState(splitter);
}

void MainWindow::saveWindowState()
{
    PreferencesRepository *prefs = appState->preferences;
    prefs->set(geometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    prefs->set(stateKey, QString::fromLatin1(saveState(0).toBase64()));
    prefs->set(splitterKey, QString::fromLatin1(mainSplitter->saveState().toBase64()));
}

// Both pills are permanent widgets, which sit on the right of the bar and are not covered by the
// temporary messages of showStatusMessage(). The view area has to exist already, because its
// hidden count is connected here.
void MainWindow::buildStatusBar()
{
    accountPill = new QToolButton(this);
    accountPill->setObjectName(QStringLiteral("accountPill"));
    accountPill->setAutoRaise(true);
    accountPill->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    accountPill->setCursor(Qt::PointingHandCursor);
    accountPill->setStyleSheet(QStringLiteral("QToolButton { color: #F59E0B; font-weight: 600; }"));
    accountPill->hide();
    statusBar()->addPermanentWidget(accountPill, 0);
    connect(accountPill, &QToolButton::clicked, this, &MainWindow::openCalendarAccounts);
    connect(appState->accounts, &AccountRepository::accountsChanged, this, &MainWindow::refreshAccountPill);
    refreshAccountPill();

    filterPill = new QToolButton(this);
    filterPill->setObjectName(QStringLiteral("filterPill"));
    filterPill->setPopupMode(QToolButton::InstantPopup);
    filterPill->setAutoRaise(true);
    filterPill->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filterPill->setCursor(Qt::PointingHandCursor);
    filterPill->setToolTip(tr("Manage filters"));
    filterPill->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    statusBar()->addPermanentWidget(filterPill, 0);
    connect(appState->filterRules, &FilterRuleRepository::filterRulesChanged, this, &MainWindow::rebuildFilterMenu);
    connect(viewArea, &ViewArea::hiddenCountChanged, this, &MainWindow::updateFilterPillText);
    rebuildFilterMenu();
}

void MainWindow::refreshAccountPill()
{
    if (!accountPill)
        return;
    // Whether a Google or Microsoft account still holds its sign-in is read off the GUI thread;
    // only the newest read is shown.
    QStringList keys;
    // Accounts already marked as needing sign-in are left out, since showAccountPill() counts them
    // without looking at their stored tokens.
    for (const Account &account : appState->accounts->getAll()) {
        if (account.enabled && account.state != AccountState::SignInRequired)
            keys.append(signInTokensKey(account));
    }
    keys.removeAll(QString());
    // Raised on every refresh, also when no read follows, so that answers still on their way
    // become outdated. If read 5 is running when refresh 6 starts, the late answer 5 no longer
    // equals the counter and is dropped.
    const quint64 serial = ++accountPillReads;
    std::shared_ptr<VelAccount::TokenStore> store = VelAccount::CredentialManagerTokenStore::make(applicationId());
    // With nothing to read or nowhere to read from, the pill is drawn at once from an empty set of
    // tokens and the states kept in the repository.
    if (keys.isEmpty() || !store) {
        showAccountPill({});
        return;
    }
    VelAccount::readSecretsOffThread(this, std::move(store), keys, [this, serial](const QHash<QString, QString> &signIns) {
        if (serial == accountPillReads)
            showAccountPill(signIns);
    });
}

// Goes through the accounts again instead of using the list from the start of the read, as they
// may have changed meanwhile. A disabled account is skipped, and an enabled one adds to at most
// one of the three counts.
void MainWindow::showAccountPill(const QHash<QString, QString> &signIns)
{
    int needAuth = 0;
    int needPassword = 0;
    int needConfirm = 0;
    for (const Account &account : appState->accounts->getAll()) {
        if (!account.enabled)
            continue;
        if (account.type == AccountKind::Google || account.type == AccountKind::Microsoft) {
            // An account can still be marked as fine while its stored token is gone, so the state
            // and the token both have to hold.
            if (account.state == AccountState::SignInRequired
                || !holdsRefreshToken(signIns.value(signInTokensKey(account))))
                ++needAuth;
        } else if (isCalDavFamily(account.type)) {
            if (account.state == AccountState::PasswordMissing)
                ++needPassword;
            else if (account.state == AccountState::ConfirmConnection)
                ++needConfirm;
        }
    }
    const int total = needAuth + needPassword + needConfirm;
    accountPill->setVisible(total > 0);
    // A specific wording is used when one reason covers the whole total; two sign-ins and one
    // missing password fall through to "3 account(s) need attention". The test for a total above
    // zero is needed because with no trouble at all the counts are equal too, 0 to 0.
    if (needConfirm == total && total > 0) {
        accountPill->setText(tr("%n account(s) to connect", nullptr, needConfirm));
        accountPill->setToolTip(tr("Click to open Calendar Accounts and connect the accounts of your other devices."));
    } else if (needAuth == total && total > 0) {
        accountPill->setText(tr("%n account(s) need sign-in", nullptr, needAuth));
        accountPill->setToolTip(tr("Click to open Calendar Accounts and sign in."));
    } else if (needPassword == total && total > 0) {
        accountPill->setText(tr("%n account(s) need password", nullptr, needPassword));
        accountPill->setToolTip(tr("Click to open Calendar Accounts and re-enter the password."));
    } else if (total > 0) {
        accountPill->setText(tr("%n account(s) need attention", nullptr, total));
        accountPill->setToolTip(tr("Click to open Calendar Accounts and resolve the issues."));
    }
}

// Called when the rules change, when the views report a new hidden count, and on a change of
// language.
void MainWindow::updateFilterPillText()
{
    if (!filterPill)
        return;
    const QList<FilterRule> rules = appState->filterRules->getAll();
    if (rules.isEmpty()) {
        filterPill->setText(tr("No filters"));
        return;
    }
    const auto applied = static_cast<int>(std::count_if(rules.cbegin(), rules.cend(),
                                                        [](const FilterRule &rule) { return rule.enabled; }));
    QString text = tr("%n filter(s) applied", nullptr, applied);
    // The -1 stands in for a missing view area and, like 0, adds no text. Two applied filters that
    // hide five events give "2 filter(s) applied · 5 hidden"; with no filter applied, the hidden
    // part is left out.
    const int hidden = viewArea ? viewArea->hiddenCount() : -1;
    if (applied > 0 && hidden > 0)
        text += QStringLiteral(" · ") + tr("%n hidden", nullptr, hidden);
    filterPill->setText(text);
}

// Makes a fresh menu from the current rules and swaps it in, so there are no single entries to
// keep in step with the repository. Without rules the menu holds just the entry for adding one.
void MainWindow::rebuildFilterMenu()
{
    if (!filterPill)
        return;
    const QList<FilterRule> rules = appState->filterRules->getAll();
    filterPill->setVisible(true);
    updateFilterPillText();

    auto *menu = new QMenu(filterPill);
    if (!rules.isEmpty()) {
        const bool allEnabled = std::all_of(rules.cbegin(), rules.cend(),
                                            [](const FilterRule &rule) { return rule.enabled; });
        // Collects the rules that the entry has to change. If all are on, that is the whole list,
        // to be switched off; if the rules are on, off and on, it is just the second, to be
        // switched on.
        QStringList toSwitch;
        for (const FilterRule &rule : rules) {
            if (rule.enabled == allEnabled)
                toSwitch.append(rule.id);
        }
        menu->addAction(allEnabled ? tr("Disable all filters") : tr("Enable all filters"), this,
                        [this, toSwitch, enable = !allEnabled] {
                            appState->filterRules->setEnabled(toSwitch, enable);
                        });
        menu->addSeparator();
        for (const FilterRule &rule : rules) {
            QAction *item = menu->addAction(menuText(rule.name));
            item->setCheckable(true);
            // Checked before the connection is made, so building the menu does not write to the
            // repository and set off another rebuild.
            item->setChecked(rule.enabled);
            connect(item, &QAction::toggled, this,
                    [this, id = rule.id](bool on) { appState->filterRules->setEnabled(id, on); });
        }
        menu->addSeparator();
    }
    menu->addAction(tr("Add Filter…"), windowActions->addFilter, &QAction::trigger);
    if (!rules.isEmpty())
        menu->addAction(tr("Manage Filters…"), windowActions->manageFilters, &QAction::trigger);
    // A rebuild can be started by an entry of the old menu, whose code is then still running.
    // deleteLater() keeps that menu alive until control is back in the event loop. The button does
    // not own its menu, so without this the old ones would pile up as its children.
    QMenu *old = filterPill->menu();
    filterPill->setMenu(menu);
    if (old)
        old->deleteLater();
}

// Density belongs to the view mode, so the check mark is read again for the mode now on show.
void MainWindow::syncDensityAction()
{
    QAction *action = windowActions->compactDensity;
    const QSignalBlocker blocker(action);
    action->setChecked(appState->viewSettings->isCompact(appState->navigation->viewMode()));
}

// The index counts from 0 and comes from the position of the shortcut. A key for a group that does
// not exist does nothing.
void MainWindow::selectCalendarGroup(int index)
{
    const QList<CalendarView> groups = appState->views->getAll();
    if (index >= 0 && index < groups.size())
        appState->activeGroup->setActiveViewId(groups.at(index).id);
}

void MainWindow::cycleCalendarGroup(int delta)
{
    const QList<CalendarView> groups = appState->views->getAll();
    if (groups.isEmpty())
        return;
    // If the active group is not in the list, counting starts from the first one, so a step
    // forward goes to the second.
    int current = 0;
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).id == appState->activeGroup->activeViewId()) {
            current = i;
            break;
        }
    }
    const auto count = static_cast<int>(groups.size());
    // The remainder of a negative number is negative or zero in C++, hence the added count. With
    // three groups, stepping back from the first gives -1, then 2, which is the last group;
    // stepping on from the last gives 3, then 0.
    const int next = ((current + delta) % count + count) % count;
    appState->activeGroup->setActiveViewId(groups.at(next).id);
}

void MainWindow::sendTestNotification()
{
    if (notificationService)
        notificationService->showTestReminder();
    showStatusMessage(tr("Test notification fired"), 3000);
}

// Wraps the icon in two functions, which is all that closeEvent() knows of the tray. They hold a
// guarded pointer, so once the icon is deleted it counts as not visible and shows no balloon.
// Passing null empties the port, and closing the window then really closes it.
void MainWindow::setTrayIcon(QSystemTrayIcon *icon)
{
    trayIcon = icon;
    if (!icon) {
        trayPort = {};
        return;
    }
    QPointer<QSystemTrayIcon> guarded(icon);
    trayPort.isVisible = [guarded] { return guarded && guarded->isVisible(); };
    trayPort.showBalloon = [guarded](const QString &title, const QString &text, int timeoutMs) {
        if (guarded)
            guarded->showMessage(title, text, QSystemTrayIcon::Information, timeoutMs);
    };
}

// A port may carry either function alone; each command appears only if its own function is there,
// and a later call with an empty port hides both again.
void MainWindow::setSyncDriver(SyncDriverPort port)
{
    syncDriver = std::move(port);
    windowActions->syncNow->setVisible(static_cast<bool>(syncDriver.runFullSync));
    windowActions->forceFullSync->setVisible(static_cast<bool>(syncDriver.runForcedFullSync));
    addActions({windowActions->syncNow, windowActions->forceFullSync});
}

// The common entry for a normal sync: the menu command, AppState's request signal and the accounts
// dialog all end here. Without a driver it does nothing.
void MainWindow::runSyncNow()
{
    if (syncDriver.runFullSync)
        syncDriver.runFullSync();
}

void MainWindow::forceFullSync()
{
    if (!syncDriver.runForcedFullSync)
        return;
    const QString text =
        tr("Re-fetch every event and task from every account, ignoring saved sync tokens. Useful when items look "
           "stale or out of date.")
        + QStringLiteral("\n\n")
        + tr("Any unsynced local edits will be discarded in favour of the server's copy. Pending deletions are "
             "preserved.")
        + QStringLiteral("\n\n") + tr("Heavy accounts may take a minute or two and use more bandwidth than usual.");
    // Cancel is the default button because a confirmed run throws away local edits that have not
    // been synced.
    const auto answer = askQuestion(this, tr("Force full sync?"), text, QMessageBox::Yes | QMessageBox::Cancel,
                                    QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        syncDriver.runForcedFullSync();
}

// A timeout of 0 keeps the text until the next message replaces it or it is cleared.
void MainWindow::showStatusMessage(const QString &text, int timeoutMs)
{
    statusBar()->showMessage(text, timeoutMs);
}

// Each function holds its own guarded pointer to the window, so calling one after the window is
// gone does nothing.
VelUpdate::StatusCallbacks MainWindow::statusCallbacks()
{
    QPointer<MainWindow> self(this);
    VelUpdate::StatusCallbacks callbacks;
    callbacks.showMessage = [self](const QString &text) {
        if (self)
            self->statusBar()->showMessage(text);
    };
    callbacks.clearMessage = [self] {
        if (self)
            self->statusBar()->clearMessage();
    };
    callbacks.showMessageFor = [self](const QString &text, int timeoutMs) {
        if (self)
            self->statusBar()->showMessage(text, timeoutMs);
    };
    return callbacks;
}

// show() would leave a minimized window minimized, which is why that case goes through
// showNormal(). Raising brings the window to the front; activating asks for the keyboard focus,
// which the platform may refuse.
void MainWindow::focusWindow()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void MainWindow::showToday()
{
    focusWindow();
    viewArea->showToday();
}

namespace {

// Gathered anew for each dialog, so a week start or time format changed in the settings applies
// the next time a form opens.
EventFormParts eventFormParts(AppState *state)
{
    EventFormParts parts;
    parts.calendars = state->calendars;
    parts.accounts = state->accounts;
    parts.templates = state->templates;
    parts.preferences = state->preferences;
    parts.firstDayOfWeek = int(state->viewSettings->firstDayOfWeek());
    parts.timeFormat = state->viewSettings->timeFormat();
    parts.changes = state->changes;
    return parts;
}

} // namespace

void MainWindow::openNewEventDialog()
{
    focusWindow();
    // Without any calendar there is nowhere to store an event: Calendar Accounts comes first.
    if (appState->calendars->getAll().isEmpty()) {
        openCalendarAccounts();
        // Asked a second time because the accounts dialog can be closed without adding anything.
        if (appState->calendars->getAll().isEmpty())
            return;
    }
    EventFormDialog form(eventFormParts(appState), std::nullopt, this);
    form.exec();
    // Called after a cancelled form as well; the method itself looks at the result.
    noteSaveOutsideGroup(form);
}

void MainWindow::openNewEventAt(const QDateTime &start, const QDateTime &end, bool allDay)
{
    EventFormDialog form(eventFormParts(appState), std::nullopt, this);
    form.setAllDay(allDay);
    // The form takes a length in whole minutes: 09:00 to 10:30 is 5400 seconds and gives 90. An
    // end before the start is cut to 0.
    form.setStart(start, int(std::max<qint64>(0, start.secsTo(end) / 60)));
    form.exec();
    noteSaveOutsideGroup(form);
}

// Reads the event from the repository instead of taking one from the caller, so the form starts
// from what is stored now. An id that is unknown or belongs to a deleted event opens nothing.
void MainWindow::editEvent(const QString &eventId)
{
    const std::optional<Event> stored = appState->events->getById(eventId);
    if (!stored || stored->deletedAt)
        return;
    EventFormDialog form(eventFormParts(appState), stored, this);
    form.exec();
    noteSaveOutsideGroup(form);
}

// Works on a copy with its id cleared, so the form is given content that names no stored event,
// even if the draft was copied from one.
void MainWindow::openEventDraft(const Event &draft)
{
    Event unsaved = draft;
    unsaved.id.clear();
    EventFormDialog form(eventFormParts(appState), unsaved, this);
    form.exec();
    noteSaveOutsideGroup(form);
}

// Tells the user why an event just saved does not appear. The event is read back to learn the
// calendar it ended up in, and nothing is said if that calendar is among the active ones. If the
// calendar itself cannot be found, its id stands in for the name.
void MainWindow::noteSaveOutsideGroup(const EventFormDialog &form)
{
    if (form.result() != QDialog::Accepted || form.savedEventId().isEmpty())
        return;
    const std::optional<Event> saved = appState->events->getById(form.savedEventId());
    if (!saved || saved->deletedAt || appState->occurrences->activeCalendarIds().contains(saved->calendarId))
        return;
    const std::optional<Calendar> calendar = appState->calendars->getById(saved->calendarId);
    const QString name = calendar ? calendar->name : saved->calendarId;
    showStatusMessage(tr("\"%1\" was saved to %2, which the current calendar group hides.").arg(saved->title, name),
                      8000);
}

void MainWindow::openNewTaskDialog()
{
    if (appState->calendars->getAll().isEmpty()) {
        openCalendarAccounts();
        if (appState->calendars->getAll().isEmpty())
            return;
    }
    openTaskForm(QString());
}

// An empty `taskId` opens the form for a new task; otherwise the live task is loaded, and if it is
// gone nothing opens. The other arguments are used for a new task only, and `calendarId` only
// together with `parentUid`.
void MainWindow::openTaskForm(const QString &taskId, TaskItemType itemType, const QString &parentUid,
                              const QString &calendarId)
{
    std::optional<Task> task;
    if (!taskId.isEmpty()) {
        task = appState->changes->liveTask(taskId);
        if (!task)
            return;
    }
    CalendarChanges *changes = appState->changes;
    TaskFormParts parts;
    parts.calendars = appState->calendars;
    parts.accounts = appState->accounts;
    parts.preferences = appState->preferences;
    parts.firstDayOfWeek = int(appState->viewSettings->firstDayOfWeek());
    parts.timeFormat = appState->viewSettings->timeFormat();
    // The form gets its writes as functions over CalendarChanges, so saving goes through the same
    // place as other changes. They capture that pointer and not this method's variables.
    parts.addTask = [changes](const Task &draft) { return changes->addTask(draft); };
    parts.saveTask = [changes](const QString &id, const std::function<void(Task &)> &edit) {
        return changes->saveTask(id, edit);
    };
    parts.storedTask = [changes](const QString &id) { return changes->liveTask(id); };
    TaskFormDialog dialog(parts, task, this);
    if (!task) {
        dialog.setItemType(itemType);
        if (!parentUid.isEmpty()) {
            // The parent is looked up in the given calendar. If it is not found, the link by uid
            // is still set and just its title stays empty.
            const std::optional<Task> parent = appState->tasks->getByUid(parentUid, calendarId);
            dialog.setParentTaskUid(parentUid, parent ? parent->title : QString());
            dialog.setCalendarId(calendarId);
        }
    }
    dialog.exec();
}

void MainWindow::openQuickAdd()
{
    // Made at the first use and kept afterwards, so later calls bring back the same dialog.
    if (!quickAddDialog) {
        QuickAddParts parts;
        parts.changes = appState->changes;
        parts.settings = appState->viewSettings;
        quickAddDialog = new QuickAddDialog(parts, this);
        connect(quickAddDialog, &QuickAddDialog::openMainWindow, this, &MainWindow::focusWindow);
    }
    // A hidden window starts empty when shown; an open one keeps what was typed and only comes
    // forward.
    if (!quickAddDialog->isVisible())
        quickAddDialog->show();
    quickAddDialog->raise();
    quickAddDialog->activateWindow();
}

void MainWindow::openManageTemplates()
{
    TemplateDialogParts parts;
    parts.templates = appState->templates;
    parts.calendars = appState->calendars;
    parts.firstDayOfWeek = int(appState->viewSettings->firstDayOfWeek());
    ManageTemplatesDialog dialog(parts, this);
    dialog.exec();
}

void MainWindow::quickAddFromCommand(const QString &text)
{
    addFromCommand(text, true);
}

// Returns an empty string when the item was added and otherwise the reason for the refusal, for a
// caller that answers outside the window. The reason also goes to the status bar, except for blank
// text. `showWindow` decides whether the window comes forward.
QString MainWindow::addFromCommand(const QString &text, bool showWindow)
{
    if (showWindow)
        focusWindow();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return quickAddRefusalText(QuickAddRefusal::Blank);
    if (appState->calendars->getAll().isEmpty()) {
        showStatusMessage(tr("Quick-add ignored: no calendars configured."), 5000);
        return quickAddRefusalText(QuickAddRefusal::NoCalendar);
    }
    const QuickAddResult result = addQuickAddItem(appState->changes, trimmed, QString());
    if (!result.id.isEmpty()) {
        showStatusMessage(tr("Added: %1").arg(trimmed), 4000);
        return QString();
    }
    const QString reason = quickAddRefusalText(result.refusal);
    showStatusMessage(tr("Quick-add refused \"%1\": %2").arg(trimmed, reason), 5000);
    return reason;
}

// Gives the record to show in the details, with three outcomes: the stored event as it is, the
// stored event at the times of its occurrence on `date`, or, if no occurrence starts on that day,
// the stored event moved there. Nothing comes back for an empty id or an event that is not live.
std::optional<Event> MainWindow::eventForDetails(const QString &eventId, const QDate &date) const
{
    if (eventId.isEmpty())
        return std::nullopt;
    std::optional<Event> event = liveStoredEvent(*appState->events, eventId);
    // Only the master of a series depends on the date. Single events and records that stand for
    // one occurrence, which carry a recurrence id, already have their own times.
    if (!event || !date.isValid() || event->recurrenceRule.isEmpty() || !event->recurrenceId.isEmpty())
        return event;
    // The occurrence on that day, as the views show it: the stored record at its times (the
    // source's copy has its texts cut for painting, and the popover copies and shows them).
    const LocalDays day = localDaysToRead(date, 1);
    // Reads one day of one calendar, which is enough to find the occurrence. The day of its start
    // is compared below because a longer occurrence begun earlier can reach into this day too.
    const Occurrences found = appState->occurrences->load(day.start, day.end, {event->calendarId});
    for (const Event &occurrence : found.events) {
        if (occurrence.id == eventId && eventFirstDay(occurrence) == date) {
            Event shown = *event;
            shown.startTime = occurrence.startTime;
            shown.endTime = occurrence.endTime;
            shown.recurrenceId = occurrence.recurrenceId;
            return shown;
        }
    }
    // None falls on it: the master moved to that date, keeping its time of day and length.
    Event moved = *event;
    const QDateTime start = event->startTime;
    // A series starting 3 March from 09:00 to 10:30, asked for on 10 March, gives 10 March from
    // 09:00 to 10:30. The time zone is carried over, so the clock time stays the same across a
    // daylight saving change, and the length is added in seconds.
    moved.startTime = QDateTime(date, start.time(), start.timeZone());
    if (event->endTime)
        moved.endTime = moved.startTime.addSecs(start.secsTo(*event->endTime));
    return moved;
}

// The date and the selection are set before the event is looked up, so the calendar moves to the
// day even if the event turns out to be gone and no popover opens. An open task popover is closed
// before the event's is shown.
void MainWindow::showEventDetails(const QString &eventId, const QDate &date)
{
    if (date.isValid())
        appState->navigation->setCurrentDate(date);
    if (!eventId.isEmpty())
        appState->selection->setSelectedEventId(eventId);
    focusWindow();
    const std::optional<Event> event = eventForDetails(eventId, date);
    if (!event)
        return;
    closeTaskPopover();
    showPopoverCentered(new EventDetailsPopover(parts.actions, *event, this));
}

// Turns the uid into an id. When none is found, the empty id passed on still brings the window
// forward but shows no details; an empty uid does not even do that.
void MainWindow::showTaskDetails(const QString &taskUid)
{
    if (taskUid.isEmpty())
        return;
    const std::optional<Task> found = appState->tasks->getByUid(taskUid);
    showTaskDetailsById(found ? found->id : QString());
}

void MainWindow::showTaskDetailsById(const QString &taskId)
{
    focusWindow();
    const std::optional<Task> task = taskId.isEmpty() ? std::nullopt : liveStoredTask(*appState->tasks, taskId);
    if (!task)
        return;
    closeEventPopover();
    showPopoverCentered(new TaskDetailsPopover(parts.actions, *task, this));
}

void MainWindow::showCommandPalette()
{
    if (!commandPalette)
        commandPalette = new CommandPalette(appState, this, this);
    commandPalette->showPalette();
}

// The rows are built at each opening, so they show the shortcuts and visible commands of that
// moment.
void MainWindow::openKeyboardHelp()
{
    KeyboardHelpDialog dialog(keyboardReference(*windowActions),
                              windowActions->commandPalette->shortcut().toString(QKeySequence::NativeText), this);
    dialog.exec();
}

void MainWindow::openSearch()
{
    // The search object is made at the first use and kept for later dialogs. It gets the name of
    // the database, not the window's open connection.
    if (!eventSearch)
        eventSearch = new EventSearch(appState->database->connection().databaseName(), this);
    SearchDialogParts searchParts;
    searchParts.search = eventSearch;
    searchParts.events = appState->events;
    searchParts.calendars = appState->calendars;
    searchParts.settings = appState->viewSettings;
    searchParts.showEventDetails = [this](const Event &event, const QRect &anchor, QWidget *parent) {
        // The popover gets the parent handed over by the search dialog, not the main window, which
        // is blocked while the modal dialog runs.
        showPopoverNear(new EventDetailsPopover(parts.actions, event, parent), anchor);
    };
    SearchDialog dialog(searchParts, this);
    connect(&dialog, &SearchDialog::eventActivated, this, &MainWindow::jumpToEvent);
    dialog.exec();
}

void MainWindow::refreshInvitationsAction()
{
    windowActions->setPendingInvitations(appState->invitations ? appState->invitations->pendingCount() : 0);
}

void MainWindow::openInvitations()
{
    InvitationsDialogParts invitationParts;
    invitationParts.invitations = appState->invitations;
    invitationParts.events = appState->events;
    invitationParts.calendars = appState->calendars;
    invitationParts.settings = appState->viewSettings;
    InvitationsDialog dialog(invitationParts, this);
    dialog.exec();
}

// A search can find a later occurrence of a series while the record holds the first one. The start
// is replaced in the local copy only, so the day view opens on the occurrence's day; without a
// valid start it opens on the first day of the series.
void MainWindow::jumpToEvent(const QString &eventId, const QDateTime &occurrenceStart)
{
    std::optional<Event> event = liveStoredEvent(*appState->events, eventId);
    if (!event)
        return;
    if (occurrenceStart.isValid() && !event->recurrenceRule.isEmpty())
        event->startTime = occurrenceStart;
    appState->navigation->navigateTo(ViewMode::Day, eventFirstDay(*event));
    appState->selection->setSelectedEventId(eventId);
}

void MainWindow::openCalendarAccounts()
{
    ManageSourcesDialog dialog(parts.accountDialogs, [this] { runSyncNow(); }, this);
    dialog.exec();
}

void MainWindow::showFirstLaunchIfNeeded()
{
    // An import that was stopped or killed the last time is told of once, on the first start
    // that shows the window.
    if (isVisible()) {
        // Comes before the early returns below, so it is told also to users who have seen the
        // welcome. The timeout of 0 keeps it until another message takes its place.
        const QString cutShort = takeCutShortImportReport(appState->preferences);
        if (!cutShort.isEmpty())
            showStatusMessage(cutShort, 0);
    }

    // The welcome greets a new user on a start that shows the window; a start in the background
    // leaves it for the next visible one. A user signed in to the account service (or whose
    // stored sign-in is still being renewed) is not new: only the preference is set.
    const QString firstLaunchKey = QStringLiteral("ui/firstLaunchSeen");
    if (appState->preferences->getBool(firstLaunchKey, false) || !isVisible())
        return;
    if (appState->accountClient) {
        VelAccount::AuthClient *auth = appState->accountClient->authClient();
        // Puts off the decision while the sign-in state is unknown, and does so once: the flag
        // stops further calls from adding more connections.
        if (auth->state() == VelAccount::AuthState::Unknown && !firstLaunchWaitsForSignIn) {
            // The stored sign-in is read in the background: the welcome waits for what it says.
            firstLaunchWaitsForSignIn = true;
            // A helper object as the connection's context: deleting it ends the connection, so the
            // wait is over after one change of state. The flag is cleared before the method is run
            // again, so that this run can store the preference or, if the state is still unknown,
            // wait anew.
            auto *once = new QObject(this);
            connect(auth, &VelAccount::AuthClient::stateChanged, once, [this, once] {
                once->deleteLater();
                firstLaunchWaitsForSignIn = false;
                showFirstLaunchIfNeeded();
            });
            return;
        }
        if (auth->state() != VelAccount::AuthState::SignedOut) {
            // During a wait the answer is still open, so a call coming in between leaves the
            // preference unset, and the waiting call decides later.
            if (!firstLaunchWaitsForSignIn)
                appState->preferences->setBool(firstLaunchKey, true);
            return;
        }
    }
    WelcomeDialog welcome(this);
    const int result = welcome.exec();
    // Stored whichever way the dialog was closed, so a dismissed welcome does not return.
    appState->preferences->setBool(firstLaunchKey, true);
    if (result == QDialog::Accepted)
        openCalendarAccounts();
}

void MainWindow::openPreferences()
{
    focusWindow();
    SettingsDialogParts settingsParts;
    settingsParts.preferences = appState->preferences;
    settingsParts.theme = appState->theme;
    settingsParts.accounts = appState->accounts;
    settingsParts.calendars = appState->calendars;
    settingsParts.accountClient = appState->accountClient;
    settingsParts.openWeatherSettings = [this](QWidget *parent) {
        WeatherSettingsDialog dialog(appState->preferences, appState->weather, parent);
        dialog.exec();
    };
    // The service is optional. Without it the dialog gets no sync function and no state, and the
    // connection below is left out.
    Velmora::ConfigSyncService *configSync = appState->configSync;
    if (configSync) {
        settingsParts.syncNow = [configSync] { configSync->syncNow(); };
        settingsParts.syncState = settingsSyncState(configSync->state(), configSync->pushFailure());
        settingsParts.syncFailure = configSync->pushFailure();
    }
    SettingsDialog dialog(settingsParts, this);
    // The dialog is the context of the connection, so the connection ends when the dialog is
    // destroyed and the captured reference is not used after that. The signal carries just the
    // state, so the failure text is read from the service each time.
    if (configSync)
        connect(configSync, &Velmora::ConfigSyncService::stateChanged, &dialog,
                [&dialog, configSync](Velmora::ConfigSyncService::State state) {
                    const QString failure = configSync->pushFailure();
                    dialog.showSyncState(settingsSyncState(state, failure), failure);
                });
    dialog.exec();
}

// The flag has to be set before the windows are closed; otherwise closeEvent() would hide this one
// in the tray instead of letting it close.
void MainWindow::quitApplication()
{
    quitting = true;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Saved on both ways out, so the layout is also kept when the window only goes to the tray and
    // the program ends later without showing it again.
    saveWindowState();
    // Hiding needs all of these: no quit under way, the preference on, which it is by default, and
    // a tray icon that is visible now. Without a visible icon the user would have no way back to a
    // hidden window. The function is tested before the call because calling an empty std::function
    // throws.
    const bool toTray = !quitting && appState->preferences->getBool(closeToTrayKey, true) && trayPort.isVisible
                        && trayPort.isVisible();
    if (!toTray) {
        QMainWindow::closeEvent(event);
        return;
    }
    // Ignoring the event cancels the close, and the window is hidden in its place. The balloon
    // below explains this the first time only.
    event->ignore();
    hide();
    if (appState->preferences->getBool(balloonShownKey, false))
        return;
    appState->preferences->setBool(balloonShownKey, true);
    if (trayPort.showBalloon)
        trayPort.showBalloon(tr("Velmora Calendar"),
                             tr("Calendar is still running in the system tray. Use File → Quit to exit, or turn "
                                "off Preferences → Startup → Close to tray."),
                             6000);
}

// Turns the mouse's back and forward buttons into steps through the navigation history. Returning
// true ends the delivery of the press, so the widget under the pointer does not react to it as
// well. Other events pass through untouched.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton) {
            appState->navigation->goBack();
            return true;
        }
        if (button == Qt::ForwardButton) {
            appState->navigation->goForward();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // The window's width is known once it shows (after a restored geometry, the screen's bound
    // and any resize before the first show), so the columns take their first widths here.
    if (!splitterSized) {
        splitterSized = true;
        // Takes the larger of the size a widget's layout asks for and the minimum set on it, since
        // either may be the one that binds.
        const auto minimumWidth = [](const QWidget *widget) {
            return widget->minimumSizeHint().expandedTo(widget->minimumSize()).width();
        };
        mainSplitter->setSizes(initialSplitterSizes(width(), minimumWidth(sidebar), minimumWidth(rightSplitter)));
    }
    // The reminders pane starts as tall as it asks to be (its empty state whole), up to half the
    // column; the tasks above it take the rest. The column's height is known once the window is
    // laid out, after the bars have taken theirs: the split is made again then.
    if (!rightColumnSized) {
        rightColumnSized = true;
        splitRightColumn();
        QTimer::singleShot(0, this, &MainWindow::splitUnmovedRightColumn);
    }
    QMainWindow::showEvent(event);
}

// With a column of 600 and a pane that asks for 380, the reminders get 300, the limit of one half.
// If the pane asks for 200, it gets 200 and the tasks above take 400.
void MainWindow::splitRightColumn()
{
    const int column = rightSplitter->height();
    const int reminders = std::min(remindersPane->sizeHint().height(), column / 2);
    rightSplitter->setSizes({column - reminders, reminders});
}

// Runs from a timer, so things may have changed since it was set: a split dragged by the user is
// kept, and a hidden window is left alone. Activating the layout applies its pending changes
// first, so the height read afterwards is the current one.
void MainWindow::splitUnmovedRightColumn()
{
    if (rightColumnMoved || !isVisible())
        return;
    layout()->activate();
    splitRightColumn();
}

// Larger or smaller fonts change the height the reminders pane asks for, so the split is made
// again unless the user has set it by hand.
void MainWindow::onFontScaleChanged()
{
    if (rightColumnMoved)
        return;
    if (!isVisible()) {
        rightColumnSized = false;  // split when next shown
        return;
    }
    // The panes take their sizes for the new fonts as the posted layout requests are answered.
    QTimer::singleShot(0, this, &MainWindow::splitUnmovedRightColumn);
}

// Sets again the texts that were fixed when the widgets were made. The two pills are rebuilt from
// their data because their texts contain counts, which need the plural forms of the new language.
// The pointers tested here may be null, as with the developer menu.
void MainWindow::retranslate()
{
    setWindowTitle(tr("Velmora Calendar"));
    windowActions->retranslate();
    if (accountControls)
        accountControls->refreshActions();
    fileMenu->setTitle(tr("&File"));
    editMenu->setTitle(tr("&Edit"));
    viewMenu->setTitle(tr("&View"));
    windowMenu->setTitle(tr("&Window"));
    toolsMenu->setTitle(tr("&Tools"));
    if (developerMenu)
        developerMenu->setTitle(tr("&Developer"));
    helpMenu->setTitle(tr("&Help"));
    emptyTitle->setText(tr("No accounts configured"));
    emptyBody->setText(tr("Add a Velmora Calendar account to store calendars on this device, connect Google or "
                          "Microsoft, or hook up any CalDAV server (Synology, Nextcloud, Radicale, iCloud)."));
    emptyAddAccount->setText(tr("Add Account…"));
    if (filterPill)
        filterPill->setToolTip(tr("Manage filters"));
    refreshAccountPill();
    rebuildFilterMenu();
}

// The icons are drawn in a colour of the theme, so a new theme needs new ones; style sheets alone
// would not change them. It ends in retranslate(), which also fills in the empty page's texts.
void MainWindow::redrawThemeIcons()
{
    emptyIcon->setPixmap(Theme::glyphIcon(emptyStateGlyph, 80, Theme::textMuted()).pixmap(80, 80));
    QFont titleFont = emptyTitle->font();
    // A scale of 100 gives 22 points and 150 gives 33. The division is in whole numbers, so 125
    // gives 27 and not 27.5.
    titleFont.setPointSize(22 * Theme::fontScale() / 100);
    titleFont.setWeight(QFont::Bold);
    emptyTitle->setFont(titleFont);
    emptyBody->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::textMuted().name()));
    emptyAddAccount->setIcon(Theme::glyphIcon(addAccountGlyph, 16, Theme::textOnAccent()));
    accountPill->setIcon(Theme::glyphIcon(accountPillGlyph, 14, accountPillColor));
    // The theme's colours, not the widgets' palettes: during a theme switch a widget's style
    // sheet may not have given it the new ones yet.
    filterPill->setIcon(Theme::glyphIcon(filterPillGlyph, 14, Theme::textMuted()));
    windowActions->feedback->setIcon(Theme::glyphIcon(feedbackGlyph, 16, Theme::textPrimary()));
    retranslate();
}

void MainWindow::showAbout()
{
    // The message is HTML, so each text is escaped; a translation containing "&" or "<" would
    // otherwise be read as markup. The four texts go into one arg() call, which fills all places
    // in a single pass, so a "%1" inside one of them is not replaced by the next.
    QMessageBox::about(this, tr("About Velmora Calendar"),
                       QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p><p>%4</p>")
                           .arg(tr("Velmora Calendar").toHtmlEscaped(),
                                tr("Version %1").arg(calendarVersion()).toHtmlEscaped(),
                                tr("A desktop calendar for your events, tasks and reminders. It keeps them on "
                                   "this computer and syncs them with CalDAV servers, calendar feeds and public "
                                   "holidays.")
                                    .toHtmlEscaped(),
                                tr("Built with Qt %2.").arg(QString::fromLatin1(qVersion())).toHtmlEscaped()));
}

namespace {

// Brings the open window of a kind forward, or makes and shows a new one; one of each kind.
template <typename Window, typename Parts>
void openDetachedWindow(QPointer<Window> &open, const Parts &parts)
{
    // The guarded pointer becomes null when the window is deleted, which closing it brings about
    // through the attribute set below. The next call then makes a new window instead of touching
    // the old one.
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    // Made without a parent, so it is a window of its own that does not stay above the main one;
    // closeDetachedWindows() sees to its end.
    open = new Window(parts);
    open->setAttribute(Qt::WA_DeleteOnClose);
    open->show();
}

} // namespace

void MainWindow::openDetachedAgendaWindow()
{
    // Uses the same parts as the agenda in the sidebar, so both work on the same data.
    openDetachedWindow(openAgendaWindow, parts.agenda);
}

void MainWindow::openDetachedTasksWindow()
{
    openDetachedWindow(openTasksWindow, parts.taskPane);
}

void MainWindow::openDetachedRemindersWindow()
{
    openDetachedWindow(openRemindersWindow, parts.taskPane);
}

// The detached windows read the same state as the window: they close (keeping their geometry)
// when it goes.
void MainWindow::closeDetachedWindows()
{
    // Copied into guarded pointers because closing a window can delete it; the tests below then
    // see null.
    const QList<QPointer<QMainWindow>> windows = {openAgendaWindow.data(), openTasksWindow.data(),
                                                  openRemindersWindow.data()};
    for (const QPointer<QMainWindow> &window : windows) {
        if (window) {
            // Closing lets the window run its close handling, but the deletion it asks for is left
            // to the event loop, which may not run again at shutdown. The delete that follows
            // makes sure the window is gone before the state it reads.
            window->close();
            delete window.data();
        }
    }
}
