/*
 * Commands from outside reach the window here: most bring it to the front and write the chosen day
 * or event into the shared AppState, which may be null and is tested before use. Quick-add text is
 * checked, stored through addQuickAddItem and reported twice, in the status bar for most outcomes
 * and to the caller as a reason string. Closing may only hide the window, unless quitApplication
 * has set the quitting flag first.
 */
#include "app/standinwindow.h"

#include "app/appstate.h"
#include "app/notificationservice.h"
#include "app/quickadd.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>

StandInWindow::StandInWindow(AppState *appState, QWidget *parent)
    : QMainWindow(parent)
    , appState(appState)
{
    setWindowTitle(tr("Velmora Calendar"));
    resize(1100, 720);
    statusBar();
}

StandInWindow::~StandInWindow() = default;

void StandInWindow::focusWindow()
{
    // show() leaves a minimized window minimized, so that case needs showNormal(). The other case
    // keeps show(), because showNormal() would also undo a maximized window.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void StandInWindow::showToday()
{
    focusWindow();
    if (appState)
        appState->setCurrentDate(QDate::currentDate());
}

void StandInWindow::openNewEventDialog()
{
    focusWindow();
}

void StandInWindow::quickAddFromCommand(const QString &text)
{
    addFromCommand(text, true);
}

QString StandInWindow::addFromCommand(const QString &text, bool showWindow)
{
    if (showWindow)
        focusWindow();
    const QString trimmed = text.trimmed();
    if (!appState)
        return quickAddRefusalText(QuickAddRefusal::SaveFailed);
    // Text of spaces alone, such as "   ", is empty after trimming and is refused as blank before
    // the calendars are looked at.
    if (trimmed.isEmpty())
        return quickAddRefusalText(QuickAddRefusal::Blank);
    if (!appState->calendars || appState->calendars->getAll().isEmpty()) {
        statusBar()->showMessage(tr("Quick-add ignored: no calendars configured."), 5000);
        return quickAddRefusalText(QuickAddRefusal::NoCalendar);
    }
    // An empty id in the result is the sign that nothing was stored; only then is the refusal
    // read.
    const QuickAddResult result = addQuickAddItem(appState, trimmed, QString());
    if (!result.id.isEmpty()) {
        statusBar()->showMessage(tr("Added: %1").arg(trimmed), 4000);
        return QString();
    }
    const QString reason = quickAddRefusalText(result.refusal);
    // Both values go in with one arg() call: chained calls would replace a "%2" typed in the
    // user's own text.
    statusBar()->showMessage(tr("Quick-add refused \"%1\": %2").arg(trimmed, reason), 5000);
    return reason;
}

void StandInWindow::importIcsFromCommand(const QString &)
{
    focusWindow();
}

void StandInWindow::showEventDetails(const QString &eventId, const QDate &date)
{
    if (appState) {
        if (date.isValid())
            appState->setCurrentDate(date);
        if (!eventId.isEmpty())
            appState->setSelectedEventId(eventId);
    }
    focusWindow();
}

void StandInWindow::runSyncNow()
{
}

void StandInWindow::openPreferences()
{
    focusWindow();
}

void StandInWindow::quitApplication()
{
    // Set before closeAllWindows(), whose close events reach closeEvent; otherwise the window
    // could hide to the tray and refuse to close.
    quitting = true;
    QApplication::closeAllWindows();
    QApplication::quit();
}

void StandInWindow::closeEvent(QCloseEvent *event)
{
    // Without preferences to ask, closing to the tray counts as switched on.
    const bool closeToTray = !appState || !appState->preferences
                             || appState->preferences->getBool(QStringLiteral("ui/closeToTray"), true);
    if (!quitting && trayIcon && trayIcon->isVisible() && closeToTray) {
        hide();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
