#include "mainwindow/commandpalette.h"

#include "app/appstate.h"
#include "app/eventsearch.h"
#include "app/quickadd.h"
#include "app/viewsettings.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/windowactions.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/walltime.h"
#include "storage/calendarview.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/viewrepository.h"
#include "views/groupdisplayname.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int searchDelayMs = 150;
constexpr int eventLimit = 15;

// The events the palette lists when more match than it shows: the coming ones first, then the
// most recent past ones; a series at its next occurrence.
EventSearchScope eventScope()
{
    EventSearchScope scope;
    scope.shownFrom = QDateTime::currentDateTimeUtc();
    scope.comingFirst = true;
    return scope;
}

} // namespace

CommandPalette::CommandPalette(AppState *state, MainWindow *window, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , appState(state)
    , mainWindow(window)
{
    setObjectName(QStringLiteral("commandPalette"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setFixedWidth(480);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    input = new QLineEdit(this);
    input->setObjectName(QStringLiteral("paletteInput"));
    QFont inputFont = input->font();
    if (inputFont.pointSizeF() > 0)
        inputFont.setPointSizeF(inputFont.pointSizeF() + 2);
    input->setFont(inputFont);
    layout->addWidget(input);

    results = new QListWidget(this);
    results->setObjectName(QStringLiteral("paletteResults"));
    results->setFrameShape(QFrame::NoFrame);
    results->setUniformItemSizes(true);
    results->setSelectionMode(QAbstractItemView::SingleSelection);
    results->setMinimumHeight(180);
    results->setFocusPolicy(Qt::NoFocus);
    results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results->setTextElideMode(Qt::ElideRight);
    layout->addWidget(results);

    searchTimer = new QTimer(this);
    searchTimer->setSingleShot(true);
    searchTimer->setInterval(searchDelayMs);
    connect(searchTimer, &QTimer::timeout, this, &CommandPalette::startSearch);

    connect(input, &QLineEdit::textChanged, this, &CommandPalette::refreshResults);
    connect(input, &QLineEdit::returnPressed, this, &CommandPalette::activateCurrent);
    connect(results, &QListWidget::itemActivated, this, &CommandPalette::activateCurrent);
    input->installEventFilter(this);

    retranslate();
}

CommandPalette::~CommandPalette() = default;

void CommandPalette::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QFrame::changeEvent(event);
}

void CommandPalette::retranslate()
{
    input->setPlaceholderText(tr("Find an event or run a command — today, goto, view, new, resync…"));
    buildCommands();
    // Lists the commands again and looks the typed text up anew, so events are listed in the
    // new language too.
    refreshResults(input->text());
}

void CommandPalette::listCommands(const QString &text)
{
    const QString firstWord = text.trimmed().toLower().section(QLatin1Char(' '), 0, 0);
    for (const Command &command : std::as_const(commands)) {
        if (command.available && !command.available())
            continue;
        if (!firstWord.isEmpty() && !command.name.contains(firstWord))
            continue;
        auto *item = new QListWidgetItem(tr("%1   —   %2").arg(command.usage, command.description), results);
        item->setData(NameOrIdRole, command.name);
    }
}

void CommandPalette::buildCommands()
{
    const auto action = [this](QAction *WindowActions::*member) -> QAction * {
        return mainWindow ? mainWindow->actions()->*member : nullptr;
    };
    // Commands that are window actions trigger the same action as their menu entry and key.
    const auto trigger = [](const std::function<QAction *()> &find) {
        return [find](const QString &) {
            QAction *found = find();
            if (found)
                found->trigger();
            return found != nullptr;
        };
    };
    const auto setMode = [this, trigger](ViewMode mode) {
        return trigger([this, mode]() -> QAction * {
            const qsizetype index = WindowActions::viewModeOrder.indexOf(mode);
            return mainWindow && index >= 0 ? mainWindow->actions()->viewModes.value(index) : nullptr;
        });
    };
    const auto setHorizon = [this, trigger](int days) {
        return trigger([this, days]() -> QAction * {
            const qsizetype index = WindowActions::horizonDays.indexOf(days);
            return mainWindow && index >= 0 ? mainWindow->actions()->horizons.value(index) : nullptr;
        });
    };

    commands = {
        {QStringLiteral("today"), tr("today"), tr("Snap the calendar to today"),
         trigger([action] { return action(&WindowActions::goToday); }), {}},
        {QStringLiteral("goto"), tr("goto YYYY-MM-DD"), tr("Jump to a specific date in Day view"),
         [this](const QString &args) {
             const QDate date = QDate::fromString(args.trimmed(), Qt::ISODate);
             if (!date.isValid())
                 return false;
             appState->navigation->navigateTo(ViewMode::Day, date);
             return true;
         },
         {}},
        {QStringLiteral("view"), tr("view <mode|name>"),
         tr("Switch view mode (day/week/grid/month/year) or active calendar group"),
         [this](const QString &args) { return runView(args); }, {}},
        {QStringLiteral("new"), tr("new <event description>"), tr("Quick-add an event using the NL parser"),
         [this](const QString &args) {
             const QString description = args.trimmed();
             return !description.isEmpty() && !createQuickAddItem(appState->changes, description, QString()).isEmpty();
         },
         {}},
        {QStringLiteral("resync"), tr("resync"), tr("Pull + push every CalDAV calendar"),
         [action](const QString &) {
             if (QAction *sync = action(&WindowActions::syncNow))
                 sync->trigger();
             return true;
         },
         // Only with a sync driver: the window shows Sync Now then.
         [action] {
             QAction *sync = action(&WindowActions::syncNow);
             return sync && sync->isVisible();
         }},
        {QStringLiteral("notifytest"), tr("notifytest"), tr("Fire a test tray notification (verifies the pipeline)"),
         [action](const QString &) {
             if (QAction *notify = action(&WindowActions::testNotification))
                 notify->trigger();
             return true;
         },
         {}},
        {QStringLiteral("day"), tr("day"), tr("Switch to Day view"), setMode(ViewMode::Day), {}},
        {QStringLiteral("week"), tr("week"), tr("Switch to Week view (locale-bracketed 7 days)"),
         setMode(ViewMode::Week), {}},
        {QStringLiteral("days"), tr("days"), tr("Switch to Days view (sliding window)"), setMode(ViewMode::Days),
         {}},
        {QStringLiteral("grid"), tr("grid"), tr("Switch to Grid view"), setMode(ViewMode::Grid), {}},
        {QStringLiteral("month"), tr("month"), tr("Switch to Month view"), setMode(ViewMode::Month), {}},
        {QStringLiteral("year"), tr("year"), tr("Switch to Year view"), setMode(ViewMode::Year), {}},
        {QStringLiteral("3day"), tr("3day"), tr("Days view, 3-day sliding window"), setHorizon(3), {}},
        {QStringLiteral("5day"), tr("5day"), tr("Days view, 5-day sliding window"), setHorizon(5), {}},
        {QStringLiteral("10day"), tr("10day"), tr("Days view, 10-day medium-term horizon"), setHorizon(10), {}},
        {QStringLiteral("14day"), tr("14day"), tr("Days view, 14-day fortnight horizon"), setHorizon(14), {}},
    };
}

QStringList CommandPalette::commandNames() const
{
    QStringList names;
    for (const Command &command : commands)
        names.append(command.name);
    return names;
}

bool CommandPalette::runView(const QString &args)
{
    const QString wanted = args.trimmed().toLower();
    if (wanted.isEmpty())
        return false;
    // The modes "view" switches to by name; any other word looks for a calendar group.
    static const QHash<QString, ViewMode> modes = {{QStringLiteral("day"), ViewMode::Day},
                                                   {QStringLiteral("week"), ViewMode::Week},
                                                   {QStringLiteral("grid"), ViewMode::Grid},
                                                   {QStringLiteral("month"), ViewMode::Month},
                                                   {QStringLiteral("year"), ViewMode::Year}};
    if (modes.contains(wanted)) {
        QAction *mode = mainWindow ? mainWindow->actions()->viewModes.value(
                                         WindowActions::viewModeOrder.indexOf(modes.value(wanted)))
                                   : nullptr;
        if (mode)
            mode->trigger();
        return mode != nullptr;
    }
    // A group is found by the name it is shown under as well as its stored one.
    for (const CalendarView &group : appState->views->getAll()) {
        if (group.name.toLower().contains(wanted) || groupDisplayName(group).toLower().contains(wanted)) {
            appState->activeGroup->setActiveViewId(group.id);
            return true;
        }
    }
    return false;
}

void CommandPalette::showPalette()
{
    {
        const QSignalBlocker blocker(input);
        input->clear();
    }
    refreshResults(QString());
    if (mainWindow) {
        const QRect window = mainWindow->geometry();
        move(window.x() + window.width() / 2 - width() / 2, window.y() + 80);
    }
    show();
    raise();
    activateWindow();
    input->setFocus(Qt::PopupFocusReason);
}

void CommandPalette::refreshResults(const QString &text)
{
    results->clear();
    const QString trimmed = text.trimmed();
    listCommands(text);

    // An answer still on its way is for an older text now, and an Enter waiting for it is void.
    awaitedSerial = 0;
    activateWhenListed = false;
    if (trimmed.size() >= 2) {
        searchText = trimmed;
        searchDue = true;
        searchTimer->start();
    } else {
        searchText.clear();
        searchDue = false;
        searchTimer->stop();
    }
    if (results->count() > 0)
        results->setCurrentRow(0);
}

void CommandPalette::startSearch()
{
    if (!searchDue)
        return;
    searchDue = false;
    if (!search) {
        search = new EventSearch(appState->database->connection().databaseName(), this);
        connect(search, &EventSearch::found, this, &CommandPalette::onFound);
    }
    awaitedSerial = search->request(searchText, eventLimit, eventScope());
}

void CommandPalette::onFound(int serial, const QString &text, const QList<Event> &events)
{
    if (serial != awaitedSerial || text != searchText)
        return;
    awaitedSerial = 0;
    listEvents(events);
    emit eventsListed();
    // A palette closed meanwhile opens nothing.
    if (activateWhenListed && isVisible()) {
        activateWhenListed = false;
        activateCurrent();
    }
    activateWhenListed = false;
}

void CommandPalette::listEvents(const QList<Event> &events)
{
    for (const Event &event : events) {
        auto *item = new QListWidgetItem(eventItemText(event), results);
        item->setData(NameOrIdRole, event.id);
        item->setData(IsEventRole, true);
        if (!event.recurrenceId.isEmpty() && !event.recurrenceRule.isEmpty())
            item->setData(OccurrenceStartRole, event.startTime);
    }
    if (results->currentRow() < 0 && results->count() > 0)
        results->setCurrentRow(0);
}

QString CommandPalette::eventItemText(const Event &event) const
{
    const QLocale locale;
    const QString title = event.title.isEmpty() ? tr("(Untitled)") : displayLine(event.title);
    const QString day = locale.toString(eventFirstDay(event), localDatePattern(WeekdayForm::Short, MonthForm::Short, false));
    const QString when = event.isAllDay
        ? tr("all-day")
        : localWallTimeText(event.startTime, appState->viewSettings->timeFormat(), locale);
    return tr("Event: %1   —   %2 · %3").arg(title, day, when);
}

void CommandPalette::activateCurrent()
{
    if (isSearchDue() && !results->currentItem()) {
        // Enter right after typing, with no command listed: what it opens is the first event
        // found for this text. The search runs now (or the one under way is used) and Enter is
        // taken again once its events are listed; the window goes on meanwhile.
        activateWhenListed = true;
        if (searchDue) {
            searchTimer->stop();
            startSearch();
        }
        return;
    }

    if (const QListWidgetItem *current = results->currentItem(); current && current->data(IsEventRole).toBool()) {
        const QString eventId = current->data(NameOrIdRole).toString();
        const QDateTime occurrenceStart = current->data(OccurrenceStartRole).toDateTime();
        hide();
        openEvent(eventId, occurrenceStart);
        return;
    }

    const QString trimmed = input->text().trimmed();
    if (trimmed.isEmpty())
        return;
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString verb = (space < 0 ? trimmed : trimmed.left(space)).toLower();
    const QString args = space < 0 ? QString() : trimmed.mid(space + 1);

    const auto runNamed = [this, &args](const QString &name) {
        for (const Command &command : std::as_const(commands)) {
            if (command.name != name || (command.available && !command.available()))
                continue;
            if (command.run(args))
                hide();
            return true;
        }
        return false;
    };
    if (runNamed(verb))
        return;
    if (const QListWidgetItem *current = results->currentItem())
        runNamed(current->data(NameOrIdRole).toString());
}

bool CommandPalette::openEvent(const QString &eventId, const QDateTime &occurrenceStart)
{
    std::optional<Event> event = appState->events->getById(eventId);
    if (!event)
        return false;
    if (occurrenceStart.isValid() && !event->recurrenceRule.isEmpty())
        event->startTime = occurrenceStart;
    appState->navigation->navigateTo(ViewMode::Day, eventFirstDay(*event));
    appState->selection->setSelectedEventId(eventId);
    return true;
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            QCoreApplication::sendEvent(results, event);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CommandPalette::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}
