#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <memory>

class AppState;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
#include "app/traypopover.h"

// The program in the system tray: the application icon with a badge while a sync runs (blue)
// or after one failed (red), a tooltip naming the next event or the failure, a menu and the
// popover. Without a system tray it creates nothing. The main window's operations are reached
// through the request signals, which the application connects. GUI thread only.
class TrayManager : public QObject
{
    Q_OBJECT

public:
    TrayManager(AppState *appState, QWidget *mainWindow, QObject *parent = nullptr);
    ~TrayManager() override;

    void setup();
    void updateIcon();
    void updateTooltip();

    QSystemTrayIcon *trayIcon() const { return icon; }
    WinTrayPopover *trayPopover() const { return popover.data(); }
    QMenu *contextMenu() const { return menu.get(); }
    // Opens or closes the popover as a click on the icon does.
    void togglePopover();

    // The tray icon of the given sync state: the plain application icon, or one with the badge.
    static QIcon iconForSyncState(bool syncing, bool failed);
    // The tooltip for the state's sync failure or its next upcoming event.
    static QString tooltipText(const AppState *appState);

signals:
    void syncNowRequested();
    // Requests for the main window (only emitted when there is one).
    void showCalendarRequested();
    void eventFocusRequested(const QString &eventId, const QDate &date);
    void preferencesRequested();
    void quitRequested();

private:
    AppState *appState = nullptr;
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
