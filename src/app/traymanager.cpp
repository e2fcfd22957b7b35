/*
 * Puts the program in the system tray and keeps its icon, tooltip and menu in step with the sync
 * state and the next event. `setup` builds the parts and connects change signals to `updateIcon`
 * and `updateTooltip`, which recompute their result from the current state instead of taking it
 * from the signal. Clicks in the menu and the popover leave as request signals, and those meant
 * for the main window are held back once that window is gone. A failed sync takes precedence over
 * the next event in both badge and tooltip, and its reason is shortened before it is shown.
 */
#include "app/traymanager.h"

#include "app/appstate.h"
#include "app/clockformat.h"
#include "app/occurrencesource.h"
#include "app/synccoordinator.h"
#include "app/traypopover.h"
#include "app/upcomingagenda.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/walltime.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

const QString appIconPath = QStringLiteral(":/icons/app-icon.png");

} // namespace

QString redactedFailureText(const QString &reason)
{
    static const QRegularExpression urlPattern(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s"'<>]+)"));
    static const QRegularExpression credentialPattern(
        QStringLiteral(R"(\b(Bearer|Basic)\s+[A-Za-z0-9\-._~+/=]+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression secretParameter(
        QStringLiteral(R"(\b([A-Za-z_]*(?:password|passwd|token|secret|api_?key|code)[A-Za-z_]*)\s*([=:])\s*[^\s&,;)\]"']+)"),
        QRegularExpression::CaseInsensitiveOption);

    QString text;
    qsizetype last = 0;
    // Text between addresses is copied unchanged, with `last` marking the end of the previous
    // match. Of an address the scheme, host and path remain. With no match `last` stays 0 and the
    // whole reason is appended after the loop.
    for (auto it = urlPattern.globalMatch(reason); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += reason.mid(last, match.capturedStart() - last);
        QUrl url(match.captured(), QUrl::TolerantMode);
        url.setUserInfo(QString());
        url.setQuery(QString());
        url.setFragment(QString());
        text += url.toString();
        last = match.capturedEnd();
    }
    text += reason.mid(last);
    // Credentials must be replaced before parameters. "token: Bearer abc" first becomes "token:
    // Bearer …" and then "token:… …". In the other order the parameter value would end at the
    // space after "Bearer", and "abc" would stay in the text.
    text.replace(credentialPattern, QStringLiteral("\\1 …"));
    // The name may have letters or underscores around the key word, and spaces around the sign are
    // dropped: "access_token = abc&x=1" becomes "access_token=…&x=1".
    text.replace(secretParameter, QStringLiteral("\\1\\2…"));
    return text;
}

TrayManager::TrayManager(SyncCoordinator *sync, OccurrenceSource *occurrences, const ViewSettings *settings,
                         PopoverFactory makePopover, QWidget *mainWindow, QObject *parent)
    : QObject(parent)
    , sync(sync)
    , occurrences(occurrences)
    , settings(settings)
    , makePopover(std::move(makePopover))
    , mainWindow(mainWindow)
{
}

// A null state gives null parts, which the update methods accept. The factory keeps the plain
// state pointer and uses it when `setup` runs, so the state must still exist then.
TrayManager::TrayManager(AppState *appState, QWidget *mainWindow, QObject *parent)
    : TrayManager(appState ? appState->sync : nullptr, appState ? appState->occurrences : nullptr,
                  appState ? appState->viewSettings : nullptr,
                  [appState](QWidget *parentWindow) { return new WinTrayPopover(appState, parentWindow); }, mainWindow,
                  parent)
{
}

// The QPointer turns null when the main window has already destroyed the popover as its child, so
// it is not deleted twice.
TrayManager::~TrayManager()
{
    // Without a main window the popover has no parent to go with.
    if (popover && !popover->parent())
        delete popover.data();
}

// Call it once: a second call would add another icon and timer and connect the signals again.
void TrayManager::setup()
{
    // Leaving here keeps `icon` and `popover` null, which the update methods and `togglePopover`
    // test for.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;

    icon = new QSystemTrayIcon(this);
    updateIcon();
    updateTooltip();

    // The icon does not take ownership of its context menu, so `menu` has to keep it alive.
    menu = makeContextMenu();
    icon->setContextMenu(menu.get());

    if (makePopover)
        popover = makePopover(mainWindow);
    if (popover) {
        connect(popover, &WinTrayPopover::openMainWindow, this, [this] {
            if (mainWindow)
                emit showCalendarRequested();
        });
        connect(popover, &WinTrayPopover::requestFocusOnEvent, this, [this](const QString &eventId, const QDate &date) {
            if (mainWindow)
                emit eventFocusRequested(eventId, date);
        });
        connect(popover, &WinTrayPopover::openSettings, this, [this] {
            if (mainWindow)
                emit preferencesRequested();
        });
        // Forwarded without a window check, since a sync does not need the main window.
        connect(popover, &WinTrayPopover::syncNowRequested, this, &TrayManager::syncNowRequested);
    }

    // The context click is left out because it opens the menu set above.
    connect(icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick
            || reason == QSystemTrayIcon::MiddleClick)
            togglePopover();
    });
    icon->show();

    // The tooltip depends on the clock as well as on the data: at midnight "tomorrow at" must
    // become "at" although no event changed.
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(60000);
    connect(refreshTimer, &QTimer::timeout, this, &TrayManager::updateTooltip);
    refreshTimer->start();

    if (occurrences)
        connect(occurrences, &OccurrenceSource::changed, this, &TrayManager::updateTooltip);
    // A running sync shows only in the badge, while a failure also changes the tooltip, hence the
    // second connection for it.
    if (sync) {
        connect(sync, &SyncCoordinator::syncBusyChanged, this, &TrayManager::updateIcon);
        connect(sync, &SyncCoordinator::lastSyncErroredChanged, this, &TrayManager::updateIcon);
        connect(sync, &SyncCoordinator::lastSyncErroredChanged, this, &TrayManager::updateTooltip);
    }
}

std::unique_ptr<QMenu> TrayManager::makeContextMenu()
{
    auto contextMenu = std::make_unique<QMenu>();
    QAction *show = contextMenu->addAction(QString(), this, [this] {
        if (mainWindow)
            emit showCalendarRequested();
    });
    // The object names are the keys by which `retranslateMenu` finds the entries; an action with
    // another name keeps its text.
    show->setObjectName(QLatin1String(showActionName));
    // The window's own action: the same command, text and enabled state as its File menu.
    if (mainWindow) {
        if (QAction *newEvent = mainWindow->findChild<QAction *>(QLatin1String(kNewEventActionName)))
            contextMenu->addAction(newEvent);
    }
    QAction *syncNow = contextMenu->addAction(QString(), this, &TrayManager::syncNowRequested);
    syncNow->setObjectName(QLatin1String(syncNowActionName));
    contextMenu->addSeparator();
    QAction *quit = contextMenu->addAction(QString(), this, [this] {
        if (mainWindow)
            emit quitRequested();
        else
            QCoreApplication::quit();
    });
    quit->setObjectName(QLatin1String(quitActionName));
    retranslateMenu(contextMenu.get());
    // This object is not a widget and gets no language change of its own, so it watches the menu
    // for it.
    contextMenu->installEventFilter(this);
    return contextMenu;
}

void TrayManager::retranslateMenu(QMenu *contextMenu)
{
    for (QAction *action : contextMenu->actions()) {
        if (action->objectName() == QLatin1String(showActionName))
            action->setText(tr("&Show Calendar"));
        else if (action->objectName() == QLatin1String(syncNowActionName))
            action->setText(tr("Sync &Now"));
        else if (action->objectName() == QLatin1String(quitActionName))
            action->setText(tr("&Quit"));
    }
}

bool TrayManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        if (auto *contextMenu = qobject_cast<QMenu *>(watched))
            retranslateMenu(contextMenu);
    }
    return QObject::eventFilter(watched, event);
}

void TrayManager::togglePopover()
{
    if (!popover)
        return;
    if (popover->isVisible()) {
        popover->hide();
        return;
    }
    const QRect geometry = icon ? icon->geometry() : QRect();
    // An empty geometry means the platform does not report where the icon is; the click position
    // is then the best anchor.
    const QPoint anchor = geometry.isEmpty() ? QCursor::pos() : geometry.center();
    popover->showAt(anchor);
}

QIcon TrayManager::iconForSyncState(bool syncing, bool failed)
{
    const QIcon appIcon(appIconPath);
    QColor badge;
    // Failure is tested first, so a sync that runs after a failed one keeps the red badge.
    if (failed)
        badge = QColor(229, 57, 53);
    else if (syncing)
        badge = QColor(66, 133, 244);
    else
        return appIcon;

    QIcon badged;
    for (int s : {16, 24, 32, 48}) {
        QPixmap pixmap = appIcon.pixmap(QSize(s, s), QIcon::Normal, QIcon::Off);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(badge);
        painter.setPen(QPen(QColor(255, 255, 255, 230), std::max(1, s / 24)));
        // The badge is 38 percent of the side, at least 6 pixels: 16 gives 6, 24 gives 9, 32 gives
        // 12 and 48 gives 18. Its outline is 1 pixel wide up to size 32 and 2 at size 48.
        const int d = std::max(6, s * 38 / 100);
        painter.drawEllipse(s - d, s - d, d - 1, d - 1);
        // Painting must end before the pixmap is copied into the icon.
        painter.end();
        badged.addPixmap(pixmap);
    }
    return badged;
}

void TrayManager::updateIcon()
{
    if (!icon)
        return;
    const bool syncing = sync && sync->inFlight() > 0;
    const bool failed = sync && sync->lastSyncErrored();
    icon->setIcon(iconForSyncState(syncing, failed));
}

QString TrayManager::tooltipText(const SyncCoordinator *sync, OccurrenceSource *occurrences,
                                 const ViewSettings *settings)
{
    return tooltipFor(sync && sync->lastSyncErrored(), sync ? sync->lastSyncError() : QString(), occurrences,
                      settingsTimeFormatPattern(settings));
}

// A null state is accepted, but a non-null one must have `sync` set, as it is used without a test.
QString TrayManager::tooltipText(const AppState *appState)
{
    return tooltipFor(appState && appState->sync->lastSyncErrored(), appState ? appState->sync->lastSyncError() : QString(),
                      appState ? appState->occurrences : nullptr, timeFormatPattern(appState));
}

QString TrayManager::tooltipFor(bool failed, const QString &failureReason, OccurrenceSource *occurrences,
                                const QString &timePattern)
{
    if (failed) {
        const QString reason = redactedFailureText(failureReason);
        return reason.isEmpty() ? tr("Velmora Calendar — Last sync failed")
                                : tr("Velmora Calendar — Sync failed: %1").arg(reason);
    }
    const std::optional<Event> next =
        occurrences ? nextUpcomingEvent(*occurrences, QDateTime::currentDateTime()) : std::nullopt;
    if (!next)
        return tr("Velmora Calendar — No upcoming events");

    const QString title = next->title.isEmpty() ? tr("Untitled") : displayLine(next->title);
    const QDate today = QDate::currentDate();
    const QLocale locale;
    // An all-day start is a calendar day, so its date is read without conversion. Midnight UTC
    // turned into a zone five hours behind would name the day before.
    if (next->isAllDay) {
        const QDate day = next->startTime.date();
        QString dayText;
        if (day == today)
            dayText = tr("today");
        else if (day == today.addDays(1))
            dayText = tr("tomorrow");
        else
            dayText = locale.toString(day, localDatePattern(WeekdayForm::Short, MonthForm::Short, false));
        // Both values go into one `arg` call, so a "%2" inside a title is not taken for a
        // placeholder.
        return tr("Velmora Calendar — Next: %1 (%2, all day)").arg(title, dayText);
    }
    // A timed event is converted before its date is read, since the local day can differ from the
    // stored one.
    const QDateTime localStart = next->startTime.toLocalTime();
    const QDate day = localStart.date();
    const QString time = localWallTimeText(localStart, timePattern, locale);
    QString when;
    if (day == today)
        when = tr("at %1").arg(time);
    else if (day == today.addDays(1))
        when = tr("tomorrow at %1").arg(time);
    else
        when = QStringLiteral("%1 %2").arg(locale.toString(day, localDatePattern(WeekdayForm::Short, MonthForm::Short, false)), time);
    return tr("Velmora Calendar — Next: %1 %2").arg(title, when);
}

void TrayManager::updateTooltip()
{
    if (icon)
        icon->setToolTip(tooltipText(sync, occurrences, settings));
}
