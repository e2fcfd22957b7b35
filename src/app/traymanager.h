#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AppState;
class OccurrenceSource;
class SyncCoordinator;
class ViewSettings;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
#include "app/traypopover.h"

// The object name of the main window's New Event action, which the tray menu offers as it is.
inline constexpr char kNewEventActionName[] = "newEventAction";

// The program in the system tray: the application icon with a badge while a sync runs (blue)
// or after one failed (red), a tooltip naming the next event or the failure, a menu and the
// popover. Without a system tray it creates nothing. The main window's operations are reached
// through the request signals, which the application connects. GUI thread only; the parts it
// is given are not owned and must outlive it.
class TrayManager : public QObject
{
    Q_OBJECT

public:
    // Makes the popover that `setup` shows, as a child of the given main window.
    using PopoverFactory = std::function<WinTrayPopover *(QWidget *mainWindow)>;

    // The badge and the tooltip follow `sync`; the tooltip names the next event of `occurrences`
    // in the clock of `settings`. Without a factory there is no popover.
    TrayManager(SyncCoordinator *sync, OccurrenceSource *occurrences, const ViewSettings *settings,
                PopoverFactory makePopover, QWidget *mainWindow, QObject *parent = nullptr);
    // The same over the parts of an initialised state, with the popover over the state.
    TrayManager(AppState *appState, QWidget *mainWindow, QObject *parent = nullptr);
    ~TrayManager() override;

    void setup();
    void updateIcon();
    void updateTooltip();

    QSystemTrayIcon *trayIcon() const { return icon; }
    WinTrayPopover *trayPopover() const { return popover.data(); }
    QMenu *contextMenu() const { return menu.get(); }
    // The menu `setup` gives the icon: "Show Calendar", the main window's own New Event action
    // (its child QAction named kNewEventActionName, when it has one), "Sync Now" and "Quit".
    std::unique_ptr<QMenu> makeContextMenu();
    // Opens or closes the popover as a click on the icon does.
    void togglePopover();

    // The tray icon of the given sync state: the plain application icon, or one with the badge.
    static QIcon iconForSyncState(bool syncing, bool failed);
    // The tooltip for the last sync failure, else the next upcoming event.
    static QString tooltipText(const SyncCoordinator *sync, OccurrenceSource *occurrences,
                               const ViewSettings *settings);
    // The same from the state's sync fields and clock preference.
    static QString tooltipText(const AppState *appState);

protected:
    // Gives the menus it made the texts of a new language.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void syncNowRequested();
    // Requests for the main window (only emitted when there is one).
    void showCalendarRequested();
    void eventFocusRequested(const QString &eventId, const QDate &date);
    void preferencesRequested();
    void quitRequested();

private:
    static constexpr char showActionName[] = "trayShowCalendarAction";
    static constexpr char syncNowActionName[] = "traySyncNowAction";
    static constexpr char quitActionName[] = "trayQuitAction";
    // The texts of the tray's own entries in the current language.
    static void retranslateMenu(QMenu *contextMenu);
    static QString tooltipFor(bool failed, const QString &reason, OccurrenceSource *occurrences,
                              const QString &timePattern);

    SyncCoordinator *sync = nullptr;
    OccurrenceSource *occurrences = nullptr;
    const ViewSettings *settings = nullptr;
    PopoverFactory makePopover;
    QPointer<QWidget> mainWindow;
    QSystemTrayIcon *icon = nullptr;
    QTimer *refreshTimer = nullptr;
    std::unique_ptr<QMenu> menu;
    QPointer<WinTrayPopover> popover;
};

// A sync failure reason as the tray may show it: addresses lose their user information and
// query, and values of password, token and key parameters or Bearer/Basic credentials are
// replaced by "…".
QString redactedFailureText(const QString &reason);
