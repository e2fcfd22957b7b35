/*
 * Creates the window's commands as QAction children of one object and gives them their keys, menu
 * roles and texts. The constructor makes each action through make(), adds its shortcut or
 * checkable state, fills the three numbered lists and ends with retranslate(), which writes the
 * texts and can be run again after a language change. Triggering is not connected here. The
 * position in viewModeOrder and horizonDays ties together a key, an action and a text, so those
 * orders must agree. The count of waiting invitations is the one piece of state kept, so that a
 * new language does not lose it.
 */
#include "mainwindow/windowactions.h"

#include "app/traymanager.h"

#include <QAction>
#include <QKeySequence>

// The index binds the key, the action and the text of a mode: index 2 is Week, gets the key 3 and
// takes the third entry of modeTexts in retranslate(). Reordering this list alone would put wrong
// names on the actions.
const QList<ViewMode> WindowActions::viewModeOrder = {ViewMode::Day,  ViewMode::Days,  ViewMode::Week,
                                                      ViewMode::Grid, ViewMode::Month, ViewMode::Year};
// Index n is reached by Ctrl+Shift and the digit n + 1, so 10 days, at index 3, is Ctrl+Shift+4.
// Only nine entries could have a digit key.
const QList<int> WindowActions::horizonDays = {3, 5, 7, 10, 14};

// Members are null until their make() call, so an action must be created before its shortcut, role
// or place in a list is set.
WindowActions::WindowActions(QObject *parent)
    : QObject(parent)
{
    newEvent = make();
    // The only action given an object name; a lookup by name among this object's children finds
    // this one alone.
    newEvent->setObjectName(QLatin1String(kNewEventActionName));
    newEvent->setShortcut(QKeySequence::New);
    newTask = make();
    newTask->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    quickAdd = make();
    quickAdd->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    calendarAccounts = make();
    syncNow = make();
    syncNow->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    forceFullSync = make();
    forceFullSync->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    invitations = make();
    importIcs = make();
    exportAgendaPdf = make();
    velmoraAccount = make();
    signOut = make();
    quit = make();
    quit->setShortcut(QKeySequence::Quit);
    // On macOS the role moves the entry into the application menu. Setting it outright keeps that
    // independent of the text, which changes with the language.
    quit->setMenuRole(QAction::QuitRole);

    preferences = make();
    // The platform's own key (none on some) and Ctrl+, everywhere.
    QList<QKeySequence> preferenceKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
    const QKeySequence commaKey(QStringLiteral("Ctrl+,"));
    // Where the platform's own bindings already hold Ctrl+, this test keeps the key from being
    // listed twice.
    if (!preferenceKeys.contains(commaKey))
        preferenceKeys.append(commaKey);
    // Menus show the first key of the list, so the platform's own binding, if there is one, is the
    // visible one and Ctrl+, works beside it.
    preferences->setShortcuts(preferenceKeys);
    preferences->setMenuRole(QAction::PreferencesRole);
    findEvents = make();
    // Three keys trigger the same search; Ctrl+F comes first and is therefore the one a menu
    // shows.
    findEvents->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+F")), QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_Slash)});

    toggleSidebar = make();
    toggleSidebar->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    showEmptyDays = make();
    showEmptyDays->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    compactDensity = make();
    compactDensity->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    toggleTasksPane = make();
    toggleTasksPane->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    toggleRemindersPane = make();
    toggleRemindersPane->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+J")));
    // A checkable action flips its checked state before it emits triggered, so a handler reads the
    // new state, not the old one.
    for (QAction *action : {toggleSidebar, showEmptyDays, compactDensity, toggleTasksPane, toggleRemindersPane})
        action->setCheckable(true);

    detachedAgendaWindow = make();
    detachedTasksWindow = make();
    detachedRemindersWindow = make();
    addFilter = make();
    addCalendarGroup = make();
    manageCalendarGroups = make();
    manageTemplates = make();
    weatherSettings = make();

    loadSampleData = make();
    clearSampleData = make();

    keyboardShortcuts = make();
    keyboardShortcuts->setShortcut(QKeySequence::HelpContents);
    testNotification = make();
    whatsNew = make();
    feedback = make();
    checkUpdates = make();
    about = make();
    about->setMenuRole(QAction::AboutRole);

    showCalendar = make();
    manageFilters = make();
    commandPalette = make();
    commandPalette->setShortcut(QKeySequence(QStringLiteral("Ctrl+K")));
    goToday = make();
    // A bare letter works as a window shortcut because Qt's text fields claim printable keys for
    // typing first.
    goToday->setShortcut(QKeySequence(Qt::Key_T));
    back = make();
    back->setShortcut(QKeySequence(QStringLiteral("Alt+Left")));
    forward = make();
    forward->setShortcut(QKeySequence(QStringLiteral("Alt+Right")));
    undo = make();
    undo->setShortcut(QKeySequence::Undo);
    // Replaces the window context that make() set, so undo also answers while another window of
    // the application is active.
    undo->setShortcutContext(Qt::ApplicationShortcut);
    nextGroup = make();
    nextGroup->setShortcut(QKeySequence(QStringLiteral("Ctrl+]")));
    previousGroup = make();
    previousGroup->setShortcut(QKeySequence(QStringLiteral("Ctrl+[")));
    // Keys count from 1 and the list from 0: Ctrl+1 belongs to groups[0], which retranslate()
    // names "Calendar Group 1".
    for (int n = 1; n <= 9; ++n) {
        QAction *action = make();
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+%1").arg(n)));
        groups.append(action);
    }

    nextPeriod = make();
    nextPeriod->setShortcut(QKeySequence(Qt::Key_J));
    previousPeriod = make();
    previousPeriod->setShortcut(QKeySequence(Qt::Key_K));
    previousWeek = make();
    previousWeek->setShortcut(QKeySequence(Qt::Key_H));
    nextWeek = make();
    nextWeek->setShortcut(QKeySequence(Qt::Key_L));
    nextMonth = make();
    nextMonth->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_J));
    previousMonth = make();
    previousMonth->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_K));
    for (int n = 0; n < viewModeOrder.size(); ++n) {
        QAction *action = make();
        // The digit key codes are consecutive, so n = 0 gives the key 1 and n = 5, the last mode,
        // the key 6.
        action->setShortcut(QKeySequence(Qt::Key(Qt::Key_1 + n)));
        viewModes.append(action);
    }
    for (int n = 0; n < horizonDays.size(); ++n) {
        QAction *action = make();
        // Shift keeps these apart from the calendar groups, which already hold Ctrl+1 to Ctrl+9.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_1 + n)));
        horizons.append(action);
    }
    // Has to come last: it dereferences every action and walks the three lists, which are complete
    // only now.
    retranslate();
}

// The action belongs to this object and is deleted with it. Its shortcut works only in the active
// window that holds a widget or menu the action was added to.
QAction *WindowActions::make()
{
    auto *action = new QAction(this);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// Touches texts and status tips only, so keys, checked states and connections survive a language
// change. Every new action needs its line here, or it stays without a text.
void WindowActions::retranslate()
{
    newEvent->setText(tr("&New Event…"));
    newTask->setText(tr("New &Task…"));
    quickAdd->setText(tr("Quick &Add…"));
    quickAdd->setStatusTip(tr("Type an event in plain English (\"lunch Thursday 1pm\")"));
    calendarAccounts->setText(tr("Calendar &Accounts…"));
    syncNow->setText(tr("&Sync Now"));
    forceFullSync->setText(tr("Force F&ull Sync…"));
    forceFullSync->setStatusTip(tr("Re-pull every event from every account, ignoring sync tokens"));
    // Goes through the setter with the stored count, so the number in brackets is still there in
    // the new language.
    setPendingInvitations(m_pendingInvitations);
    importIcs->setText(tr("&Import ICS File…"));
    exportAgendaPdf->setText(tr("&Export Agenda PDF…"));
    velmoraAccount->setText(tr("Velmora &Account…"));
    signOut->setText(tr("Sign &Out"));
    quit->setText(tr("&Quit"));
    preferences->setText(tr("&Preferences…"));
    findEvents->setText(tr("&Find Events…"));
    toggleSidebar->setText(tr("Toggle &Sidebar"));
    showEmptyDays->setText(tr("Show &Empty Days in Agenda"));
    compactDensity->setText(tr("&Compact Density"));
    toggleTasksPane->setText(tr("Toggle &Tasks Pane"));
    toggleRemindersPane->setText(tr("Toggle &Reminders Pane"));
    detachedAgendaWindow->setText(tr("Detached &Agenda Window"));
    detachedTasksWindow->setText(tr("Detached &Tasks Window"));
    detachedRemindersWindow->setText(tr("Detached &Reminders Window"));
    addFilter->setText(tr("Add &Filter…"));
    addCalendarGroup->setText(tr("Add Calendar &Group…"));
    manageCalendarGroups->setText(tr("Manage Calendar Gr&oups…"));
    manageTemplates->setText(tr("Manage Te&mplates…"));
    weatherSettings->setText(tr("&Weather…"));
    loadSampleData->setText(tr("Load Sample &Data"));
    clearSampleData->setText(tr("&Clear Sample Data"));
    keyboardShortcuts->setText(tr("&Keyboard Shortcuts"));
    testNotification->setText(tr("Send Test &Notification"));
    testNotification->setStatusTip(tr("Fire a sample reminder toast to verify your desktop notification setup."));
    whatsNew->setText(tr("&What's New"));
    feedback->setText(tr("Send &Feedback…"));
    checkUpdates->setText(tr("Check for &Updates…"));
    about->setText(tr("&About Velmora Calendar"));
    showCalendar->setText(tr("Show Calendar"));
    manageFilters->setText(tr("Manage Filters…"));
    commandPalette->setText(tr("Command Palette"));
    goToday->setText(tr("Go to Today"));
    back->setText(tr("Back"));
    forward->setText(tr("Forward"));
    undo->setText(tr("Undo"));
    nextGroup->setText(tr("Next Calendar Group"));
    previousGroup->setText(tr("Previous Calendar Group"));
    for (int n = 0; n < groups.size(); ++n)
        groups[n]->setText(tr("Calendar Group %1").arg(n + 1));
    nextPeriod->setText(tr("Next"));
    previousPeriod->setText(tr("Previous"));
    previousWeek->setText(tr("Previous Week"));
    nextWeek->setText(tr("Next Week"));
    nextMonth->setText(tr("Next Month"));
    previousMonth->setText(tr("Previous Month"));
    // Same order and length as viewModeOrder. The loop below runs over viewModes, so a mode added
    // there without a text here would read past the end of this array.
    const QString modeTexts[] = {tr("Day View"),  tr("Days View"),  tr("Week View"),
                                 tr("Grid View"), tr("Month View"), tr("Year View")};
    for (int n = 0; n < viewModes.size(); ++n)
        viewModes[n]->setText(modeTexts[n]);
    // The day count is passed as the number of the translation, which fills in %n and lets each
    // language pick its plural form; index 3 yields 10.
    for (int n = 0; n < horizons.size(); ++n)
        horizons[n]->setText(tr("Days View, %n Day(s)", nullptr, horizonDays.at(n)));
}

void WindowActions::setPendingInvitations(int count)
{
    // Kept for the next retranslate(). A count of 3 shows "(3)" after the text; zero or less shows
    // no number.
    m_pendingInvitations = count;
    invitations->setText(count > 0 ? tr("&Invitations… (%1)").arg(count) : tr("&Invitations…"));
}
