#pragma once

#include "mainwindow/windowparts.h"

#include "app/notificationservice.h"
#include "dialogs/filterdialogparts.h"
#include "dialogs/groupdialogparts.h"
#include "editors/taskformdialog.h"
#include "mainwindow/sidebar.h"
#include "model/event.h"
#include "update/updateflows.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class AppState;
class EventFormDialog;
class CommandPalette;
class EventSearch;
class IcsImportQueue;
class DetachedAgendaWindow;
class DetachedRemindersWindow;
class DetachedTasksWindow;
class NotificationService;
class QuickAddDialog;
class ServiceAccountControls;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QSystemTrayIcon;
class QToolButton;
class ViewArea;
class WindowActions;

// What the window needs of the system tray: whether the icon is shown, and a balloon message.
// `MainWindow::setTrayIcon` fills it from the real icon; tests install their own.
struct TrayPort
{
    std::function<bool()> isVisible;
    std::function<void(const QString &title, const QString &text, int timeoutMs)> showBalloon;
};

// The sync driver as the window reaches it: a full sync of every enabled account and the forced
// full sync (the window asks the question first). Empty entries: no driver, and the window
// offers no sync commands.
struct SyncDriverPort
{
    std::function<void()> runFullSync;
    std::function<void()> runForcedFullSync;
};

// The one top-level window: sidebar, calendar views (or the empty state while no calendar
// exists) and the two task panes, the menus, window shortcuts and status bar. It is built hidden
// with its first data loaded; the application shows it. The tray, the single-instance channel,
// the reminders and the popovers bring it forward through its public slots. GUI thread only.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppState *state, QWidget *parent = nullptr);
    ~MainWindow() override;

    WindowActions *actions() const { return windowActions; }

    void setTrayIcon(QSystemTrayIcon *icon);
    void setTrayPort(TrayPort port) { trayPort = std::move(port); }
    void setNotificationService(NotificationService *service) { notificationService = service; }
    // Connects the sync driver: adds "&Sync Now" and "Force F&ull Sync…".
    void setSyncDriver(SyncDriverPort port);

    // Stores a quick-add text from the command line; the window shows only when `showWindow`.
    // Returns the reason nothing was stored, empty when the item was stored.
    QString addFromCommand(const QString &text, bool showWindow);
    // Full sync through the driver; nothing without one.
    void runSyncNow();
    // Asks "Force full sync?" and, on Yes, runs the driver's forced full sync.
    void forceFullSync();
    // The task's popover, centred over the window (the first live task of a uid, or a task id).
    void showTaskDetails(const QString &taskUid);
    void showTaskDetailsById(const QString &taskId);
    void openPreferences();
    // The Calendar Accounts dialog, modal.
    void openCalendarAccounts();
    // The event form, modal: on the stored event `eventId` (nothing when it is gone), on a draft
    // that its save creates, or new over the given times.
    void editEvent(const QString &eventId);
    void openEventDraft(const Event &draft);
    void openNewEventAt(const QDateTime &start, const QDateTime &end, bool allDay);
    // The welcome of a first start ("ui/firstLaunchSeen" unset), once; its "Add Account…" opens
    // Calendar Accounts. The application runs it once the window is up.
    void showFirstLaunchIfNeeded();
    void quitApplication();
    // A short message in the status bar (0: until replaced).
    void showStatusMessage(const QString &text, int timeoutMs);
    VelUpdate::StatusCallbacks statusCallbacks();

    // The event to show for an event id and the date it was chosen on: for a recurring master,
    // its occurrence on that date, else the stored record moved to that date. Empty when not
    // stored.
    std::optional<Event> eventForDetails(const QString &eventId, const QDate &date) const;
    // A search result: the day view on the event's day (a series' on the day of the occurrence
    // that starts at `occurrenceStart`, when given), with the event selected; nothing for an
    // event that is gone.
    void jumpToEvent(const QString &eventId, const QDateTime &occurrenceStart = QDateTime());
    // The search dialog, modal; a result it opens goes to `jumpToEvent`.
    void openSearch();
    // The keyboard reference over the window's actions, modal.
    void openKeyboardHelp();
    // The invitations dialog, modal; the File menu's entry counts the invitations waiting for an
    // answer, refreshed before the menu shows and on every change the service announces.
    void openInvitations();
    void refreshInvitationsAction();
    // The window size kept inside a screen's available area (less 60 px of height).
    static QSize boundedSize(const QSize &size, const QRect &available);
    // The first widths of sidebar, central part and right column for a window width: 360 and 320
    // at 1440 px and wider; a narrower window shrinks the two columns in proportion, so the
    // central part keeps its share, but never below the columns' minimum widths.
    static QList<int> initialSplitterSizes(int windowWidth, int sidebarMinimum, int rightMinimum);

    // The filter form on a stored rule (empty id: a new rule), and a new rule for the series of a
    // stored event; nothing for a rule or event that is gone.
    void openFilterForm(const QString &ruleId);
    void openFilterFormForEvent(const QString &eventId);
    void openManageFilters();
    // The calendar-group form on a stored group; an empty id adds a group, which becomes the
    // active one when it is saved.
    void openGroupForm(const QString &groupId);
    void openManageGroups();

    // The imports of .ics files, one at a time (made on first use).
    IcsImportQueue *importQueue();

    // For tests: the widgets and state the window shows.
    QStackedWidget *centralStackWidget() const { return centralStack; }
    ViewArea *viewAreaWidget() const { return viewArea; }
    Sidebar *sidebarWidget() const { return sidebar; }
    CommandPalette *paletteWidget() const { return commandPalette; }
    QWidget *tasksPaneWidget() const { return tasksPane; }
    QWidget *remindersPaneWidget() const { return remindersPane; }
    QSplitter *rightSplitterWidget() const { return rightSplitter; }
    QSplitter *mainSplitterWidget() const { return mainSplitter; }
    QToolButton *accountPillButton() const { return accountPill; }
    QToolButton *filterPillButton() const { return filterPill; }

public slots:
    void focusWindow();
    void showToday();
    void openNewEventDialog();
    // The task form: a new item when `taskId` is empty, else the stored task (nothing when it
    // is gone). A non-empty `parentUid` makes the new task a subtask in `calendarId`.
    void openTaskForm(const QString &taskId, TaskItemType itemType = TaskItemType::Task,
                      const QString &parentUid = QString(), const QString &calendarId = QString());
    // New Task: with no calendar yet, the accounts dialog comes first.
    void openNewTaskDialog();
    // The one quick-add window, shown empty and focused on every use.
    void openQuickAdd();
    void openManageTemplates();
    void quickAddFromCommand(const QString &text);
    // Imports the file a command names; returns why it cannot be read (the window says so too),
    // empty once the import started.
    QString importIcsFromCommand(const QString &path);
    void showEventDetails(const QString &eventId, const QDate &date);
    // Counts the accounts that need the user; the sign-ins it checks are read off the GUI thread,
    // so the pill changes once they arrive.
    void refreshAccountPill();
    void rebuildFilterMenu();
    void updateFilterPillText();
    void syncDensityAction();
    void cycleCalendarGroup(int delta);
    void sendTestNotification();
    // One window of each kind: an open one is brought forward, else a new one is shown.
    void openDetachedAgendaWindow();
    void openDetachedTasksWindow();
    void openDetachedRemindersWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showAccountPill(const QHash<QString, QString> &signIns);
    // After an event form: says where the event went when the active group hides its calendar.
    void noteSaveOutsideGroup(const EventFormDialog &form);
    void buildMenuBar();
    void buildCentralArea();
    QWidget *buildEmptyState();
    void buildWindowShortcuts();
    void restoreWindowState();
    void saveWindowState();
    void updateEmptyState();
    void buildStatusBar();
    void showAbout();
    void selectCalendarGroup(int index);
    void setPaneVisible(const QString &key, QWidget *pane, bool visible);
    void updateRightSplitter();
    // Gives the reminders pane as much of the right column as it asks for (its empty state
    // whole), up to half; the tasks above it take the rest.
    void splitRightColumn();
    // Splits the right column anew once the window is laid out, unless the user has moved its
    // splitter.
    void splitUnmovedRightColumn();
    // A start at the new scale splits the right column for the panes' new sizes; so does the
    // change, unless the user has moved the splitter.
    void onFontScaleChanged();
    void redrawThemeIcons();
    void showCommandPalette();
    void retranslate();
    void closeDetachedWindows();
    FilterDialogParts filterDialogParts() const;
    GroupDialogParts groupDialogParts() const;

    AppState *appState = nullptr;
    // What the views, panes and detached windows are built over, put together from the session.
    WindowParts parts;
    WindowActions *windowActions = nullptr;
    QSplitter *mainSplitter = nullptr;
    Sidebar *sidebar = nullptr;
    QStackedWidget *centralStack = nullptr;
    ViewArea *viewArea = nullptr;
    QWidget *tasksPane = nullptr;
    QWidget *remindersPane = nullptr;
    QSplitter *rightSplitter = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *developerMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QLabel *emptyIcon = nullptr;
    QLabel *emptyTitle = nullptr;
    QLabel *emptyBody = nullptr;
    QPushButton *emptyAddAccount = nullptr;
    QToolButton *filterPill = nullptr;
    QToolButton *accountPill = nullptr;
    quint64 accountPillReads = 0;  // the newest read of the sign-ins counted in the pill
    bool firstLaunchWaitsForSignIn = false;  // the welcome waits for the start's sign-in decision
    CommandPalette *commandPalette = nullptr; // made on first use
    ServiceAccountControls *accountControls = nullptr;
    EventSearch *eventSearch = nullptr;       // made on first use
    QPointer<NotificationService> notificationService;
    QPointer<QSystemTrayIcon> trayIcon;
    TrayPort trayPort;
    SyncDriverPort syncDriver;
    IcsImportQueue *icsImports = nullptr;
    bool quitting = false;
    // Set once the splitter has its widths: from the stored layout, or on the first show.
    bool splitterSized = false;
    // Set once the right column has given its two panes their first heights.
    bool rightColumnSized = false;
    // Set once the user has dragged the splitter between the tasks and the reminders.
    bool rightColumnMoved = false;
    QuickAddDialog *quickAddDialog = nullptr;
    QPointer<DetachedAgendaWindow> openAgendaWindow;
    QPointer<DetachedTasksWindow> openTasksWindow;
    QPointer<DetachedRemindersWindow> openRemindersWindow;
};
