#pragma once

#include <QDate>
#include <QMainWindow>
#include <QPointer>

class AppState;
#include "app/notificationservice.h"
#include <QSystemTrayIcon>

// The window the program shows until the full main window exists: it carries the main window's
// operations that the tray, the reminders and the single-instance channel call, and hides to
// the tray on close while a tray icon is shown and "ui/closeToTray" (default on) allows it.
class StandInWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StandInWindow(AppState *appState, QWidget *parent = nullptr);
    ~StandInWindow() override;

    void setTrayIcon(QSystemTrayIcon *icon) { trayIcon = icon; }
    void setNotificationService(NotificationService *service) { notifications = service; }

    // Stores a quick-add text from the command line; the window shows only when `showWindow`.
    // Returns the reason nothing was stored, empty when the item was stored.
    QString addFromCommand(const QString &text, bool showWindow);

public slots:
    void focusWindow();
    void showToday();
    void openNewEventDialog();
    void quickAddFromCommand(const QString &text);
    void importIcsFromCommand(const QString &path);
    void showEventDetails(const QString &eventId, const QDate &date);
    void runSyncNow();
    void openPreferences();
    void quitApplication();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    AppState *appState = nullptr;
    QPointer<QSystemTrayIcon> trayIcon;
    QPointer<NotificationService> notifications;
    bool quitting = false;
};
