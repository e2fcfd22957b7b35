#pragma once

#include "model/viewmode.h"

#include <QList>
#include <QObject>

class QAction;

// The window's commands, one action each. Menus, window shortcuts, the tray and the palette all
// trigger these same actions, so every command has one connection to its operation (made by the
// window). The texts are set by `retranslate`, also after a language change.
class WindowActions : public QObject
{
    Q_OBJECT

public:
    explicit WindowActions(QObject *parent = nullptr);

    void retranslate();
    // The invitations entry's text: "&Invitations…", with the number of invitations waiting for
    // an answer when there are any.
    void setPendingInvitations(int count);

    // File
    QAction *newEvent = nullptr;
    QAction *newTask = nullptr;
    QAction *quickAdd = nullptr;
    QAction *calendarAccounts = nullptr;
    QAction *syncNow = nullptr;
    QAction *forceFullSync = nullptr;
    QAction *invitations = nullptr;
    QAction *importIcs = nullptr;
    QAction *exportAgendaPdf = nullptr;
    QAction *velmoraAccount = nullptr;
    QAction *signOut = nullptr;
    QAction *quit = nullptr;
    // Edit
    QAction *preferences = nullptr;
    QAction *findEvents = nullptr;
    // View
    QAction *toggleSidebar = nullptr;
    QAction *showEmptyDays = nullptr;
    QAction *compactDensity = nullptr;
    QAction *toggleTasksPane = nullptr;
    QAction *toggleRemindersPane = nullptr;
    // Window
    QAction *detachedAgendaWindow = nullptr;
    QAction *detachedTasksWindow = nullptr;
    QAction *detachedRemindersWindow = nullptr;
    // Tools
    QAction *addFilter = nullptr;
    QAction *addCalendarGroup = nullptr;
    QAction *manageCalendarGroups = nullptr;
    QAction *manageTemplates = nullptr;
    QAction *weatherSettings = nullptr;
    // Developer
    QAction *loadSampleData = nullptr;
    QAction *clearSampleData = nullptr;
    // Help
    QAction *keyboardShortcuts = nullptr;
    QAction *testNotification = nullptr;
    QAction *whatsNew = nullptr;
    QAction *feedback = nullptr;
    QAction *checkUpdates = nullptr;
    QAction *about = nullptr;
    // Window commands without a menu entry
    QAction *showCalendar = nullptr;
    QAction *manageFilters = nullptr;
    QAction *commandPalette = nullptr;
    QAction *goToday = nullptr;
    QAction *back = nullptr;
    QAction *forward = nullptr;
    QAction *undo = nullptr;
    QAction *nextGroup = nullptr;
    QAction *previousGroup = nullptr;
    QList<QAction *> groups; // Ctrl+1 … Ctrl+9
    // The views' keys: a step of the shown mode (j, k), a week (h, l), a month (Shift+J, Shift+K),
    // the six modes (1 … 6: day, days, week, grid, month, year) and the Days view's horizons
    // (Ctrl+Shift+1 … 5: 3, 5, 7, 10, 14 days).
    QAction *nextPeriod = nullptr;
    QAction *previousPeriod = nullptr;
    QAction *previousWeek = nullptr;
    QAction *nextWeek = nullptr;
    QAction *nextMonth = nullptr;
    QAction *previousMonth = nullptr;
    QList<QAction *> viewModes;
    QList<QAction *> horizons;

    // The mode each of `viewModes` shows, in the same order.
    static const QList<ViewMode> viewModeOrder;
    static const QList<int> horizonDays;

private:
    QAction *make();

    int m_pendingInvitations = 0;
};
