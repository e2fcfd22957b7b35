/*
 * Shows the tasks of the visible calendars as a filtered, sorted and nested list that can be
 * edited by menu or by dragging. Change notices start a short timer, which leads through reload to
 * rebuild: it reads the stored tasks, fills m_items with headers and rows, and makes widgets for
 * the first of them. Scrolling makes the rest, with m_built marking how far that has come. Edits
 * go to the stored tasks and leave the widgets alone; the list follows with the next reload. A
 * running drag holds reloads back until it ends.
 */
#include "mainwindow/taskspane.h"

#include "app/activegroup.h"
#include "app/calendarchanges.h"
#include "app/synccoordinator.h"
#include "storage/account.h"
#include "model/displaytext.h"
#include "model/tasktree.h"
#include "storage/accountrepository.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "theme/wrappedlabel.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskdetailspopover.h"
#include "views/taskrowtexts.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These names are the keys of stored choices; renaming one makes the pane fall back to that
// choice's default.
const QString filterKey = QStringLiteral("ui/tasksFilter");
const QString groupKey = QStringLiteral("ui/tasksGroupByCalendar");
const QString hideCompletedKey = QStringLiteral("ui/tasksHideCompleted");
const QString showNotesKey = QStringLiteral("ui/tasksShowNotes");
const QString showCategoriesKey = QStringLiteral("ui/tasksShowCategories");
const QString fallbackColor = QStringLiteral("#9aa0a6");

// Both numbers count items, that is group headers as well as task rows.
constexpr int firstScreenItems = 30;
constexpr int scrollBatchItems = 30;
// Bounds the walk up the parent links in reachesUid, which would not end on a cycle.
constexpr int maxAncestorSteps = 64;

// The position in this array is the filter's number, used also for the menu actions and their
// texts. Preferences store the word, not the number.
const char *const filterWords[] = {"all", "today", "thisweek", "overdue"};

// A word that is not in the list gives 0, which shows all tasks.
int filterFromWord(const QString &word)
{
    for (int n = 0; n < 4; ++n) {
        if (word == QLatin1String(filterWords[n]))
            return n;
    }
    return 0;
}

// The ids named by a calendar group, or none when the group does not narrow the list.
std::optional<QSet<QString>> groupCalendarIds(const TaskPaneParts &parts)
{
    if (!parts.activeGroup)
        return std::nullopt;
    const std::optional<CalendarView> group = parts.views->getById(parts.activeGroup->activeViewId());
    if (!group)
        return std::nullopt;
    // The group stores its ids as a JSON array of strings: ["a","b"] gives the set of a and b.
    // Text that does not parse, is no array or is an empty array narrows nothing, so such a group
    // shows all visible calendars instead of none.
    const QJsonDocument document = QJsonDocument::fromJson(group->calendarIds.toUtf8());
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    QSet<QString> ids;
    for (const QJsonValue &value : document.array())
        ids.insert(value.toString());
    return ids;
}

// The task must have a due date, since the optional is read unchecked; the callers in passesFilter
// test it first.
QDate dueDay(const Task &task)
{
    return taskValueDate(*task.dueDate, task.dueIsDateOnly);
}

// True when `uid`, or one of its stored ancestors in the calendar, is `sourceUid`.
bool reachesUid(TaskRepository *tasks, QString uid, const QString &calendarId, const QString &sourceUid)
{
    // Starts with `uid` itself and climbs one parent a step. A parent that is missing or deleted
    // ends the chain with an empty uid, which gives false, as does an empty `uid` at the start.
    for (int step = 0; step <= maxAncestorSteps && !uid.isEmpty(); ++step) {
        if (uid == sourceUid)
            return true;
        const std::optional<Task> task = tasks->getByUid(uid, calendarId);
        uid = task && !task->deletedAt ? task->parentTaskUid : QString();
    }
    // A chain longer than any real tree is taken as a cycle.
    return !uid.isEmpty();
}

// Picks a sort order between two neighbours, where 0 means no neighbour or one without a manual
// order. Both 0 gives 10000; 0 and 25000 gives 15000; 0 and 5000 gives 1, as the result must not
// fall to 0; 20000 and 0 gives 30000; 10000 and 20000 gives 15000. The last case adds in 64 bits
// because the sum of two large orders can exceed an int.
int newSortOrder(int before, int after)
{
    if (before == 0)
        return after == 0 ? 10000 : qMax(after - 10000, 1);
    if (after == 0)
        return before + 10000;
    return int((qint64(before) + after) / 2);
}

} // namespace

// The stored choices are read before the menu is built, because its check marks come from them.
// The calls to retranslate and reload stand last, as they write into widgets and actions made
// here.
TasksPane::TasksPane(const TaskPaneParts &parts, QWidget *parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    setMinimumWidth(280);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PreferencesRepository *prefs = m_parts.preferences;
    m_filter = filterFromWord(prefs->get(filterKey, QStringLiteral("all")));
    m_groupByCalendar = prefs->getBool(groupKey, true);
    m_hideCompleted = prefs->getBool(hideCompletedKey, false);
    m_showNotes = prefs->getBool(showNotesKey, false);
    m_showCategories = prefs->getBool(showCategoriesKey, false);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 12, 12, 8);
    headerLayout->setSpacing(8);
    m_title = new QLabel(header);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    headerLayout->addWidget(m_title);
    headerLayout->addStretch(1);
    m_filterButton = new QToolButton(header);
    m_filterButton->setObjectName(QStringLiteral("tasksFilterButton"));
    ThemeFollower::follow(m_filterButton,
                          [this] { m_filterButton->setIcon(Theme::glyphIcon(0xE152, 18, Theme::textPrimary())); });
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->setAutoRaise(true);
    headerLayout->addWidget(m_filterButton);
    outer->addWidget(header);

    auto *menu = new QMenu(m_filterButton);
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (int n = 0; n < 4; ++n) {
        // Added without a text: retranslate writes it, finding the action by its position in
        // m_filterActions.
        QAction *action = menu->addAction(QString());
        action->setCheckable(true);
        action->setChecked(n == m_filter);
        group->addAction(action);
        // The signal triggered is sent for a user's choice but not for setChecked, so setFilter
        // can set the check mark without being called again.
        connect(action, &QAction::triggered, this, [this, n] { setFilter(n); });
        m_filterActions.append(action);
    }
    menu->addSeparator();
    // The order of these entries must match optionTexts in retranslate, which labels the actions
    // by position.
    const struct
    {
        bool checked;
        void (TasksPane::*setter)(bool);
    } options[] = {{m_groupByCalendar, &TasksPane::setGroupByCalendar},
                   {m_hideCompleted, &TasksPane::setHideCompleted},
                   {m_showNotes, &TasksPane::setShowNotes},
                   {m_showCategories, &TasksPane::setShowCategories}};
    for (const auto &option : options) {
        QAction *action = menu->addAction(QString());
        action->setCheckable(true);
        // Set before connecting, because toggled is also sent for setChecked.
        action->setChecked(option.checked);
        connect(action, &QAction::toggled, this, option.setter);
        m_optionActions.append(action);
    }
    m_filterButton->setMenu(menu);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName(QStringLiteral("tasksPaneList"));
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // The stretch at the end keeps a short list at the top. It must stay the last item: buildItems
    // inserts before it and clearList spares it.
    m_list->addStretch(1);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);
    // Queued: the range and position are read after the layout has settled.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &TasksPane::buildNearViewport,
            Qt::QueuedConnection);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TasksPane::buildNearViewport,
            Qt::QueuedConnection);

    m_emptyState = new QWidget(this);
    m_emptyState->setObjectName(QStringLiteral("tasksEmptyState"));
    auto *emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    emptyLayout->setAlignment(Qt::AlignCenter);
    // One part of the spare height goes above the texts and two below, which puts them above the
    // middle.
    emptyLayout->addStretch(1);
    m_emptyTitle = new WrappedLabel(tr("No tasks yet"), m_emptyState);
    QFont emptyFont = m_emptyTitle->font();
    emptyFont.setWeight(QFont::Bold);
    emptyFont.setPointSize(Theme::fontLg());
    m_emptyTitle->setFont(emptyFont);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    // A large font in a narrow column wraps the title rather than cutting it.
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addSpacing(8);
    m_emptyText = new WrappedLabel(tr("Create a task to track what needs doing."), m_emptyState);
    m_emptyText->setProperty("muted", true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(2);
    m_emptyState->hide();
    outer->addWidget(m_emptyState, 1);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(12, 8, 12, 12);
    m_newTaskButton = new QPushButton(footer);
    m_newTaskButton->setCursor(Qt::PointingHandCursor);
    QFont buttonFont = m_newTaskButton->font();
    buttonFont.setWeight(QFont::Bold);
    m_newTaskButton->setFont(buttonFont);
    m_newTaskButton->setMinimumHeight(36);
    footerLayout->addWidget(m_newTaskButton);
    connect(m_newTaskButton, &QPushButton::clicked, this, &TasksPane::newTask);
    outer->addWidget(footer);
    // The button comes with the task form.
    footer->setVisible(bool(formsPort().newTask));

    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(120);
    // A hidden pane does no work on a change; it only notes that it is out of date, and showEvent
    // catches up.
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            reload();
        else
            m_stale = true;
    });
    connect(m_parts.actions.changes->tasks(), &TaskRepository::tasksChanged, this, &TasksPane::scheduleReload);
    connect(m_parts.actions.changes->calendars(), &CalendarRepository::calendarsChanged, this, &TasksPane::scheduleReload);
    // The active group is optional; without one groupCalendarIds narrows nothing, so there is no
    // change to follow.
    if (m_parts.activeGroup)
        connect(m_parts.activeGroup, &ActiveGroup::activeViewChanged, this, &TasksPane::scheduleReload);
    connect(m_parts.views, &ViewRepository::viewsChanged, this, &TasksPane::scheduleReload);
    connect(m_parts.sync, &SyncCoordinator::lastSyncErroredChanged, this, &TasksPane::scheduleReload);

    m_midnightTimer = new QTimer(this);
    m_midnightTimer->setSingleShot(true);
    // Starting the single-shot timer again each time works out the wait from the clock anew, which
    // a fixed 24-hour interval would get wrong on days when the clocks change.
    connect(m_midnightTimer, &QTimer::timeout, this, [this] {
        scheduleReload();
        armMidnightTimer();
    });
    armMidnightTimer();

    retranslate();
    reload();
}

TasksPane::~TasksPane() = default;

void TasksPane::retranslate()
{
    m_title->setText(tr("Tasks"));
    m_filterButton->setToolTip(tr("Filter tasks"));
    // In the order of filterWords.
    const QString filterTexts[] = {tr("All tasks"), tr("Due today"), tr("Due this week"), tr("Overdue")};
    for (int n = 0; n < m_filterActions.size(); ++n)
        m_filterActions[n]->setText(filterTexts[n]);
    const QString optionTexts[] = {tr("Group by calendar"), tr("Hide completed"), tr("Show notes"),
                                   tr("Show categories")};
    for (int n = 0; n < m_optionActions.size(); ++n)
        m_optionActions[n]->setText(optionTexts[n]);
    m_newTaskButton->setText(tr("+ New Task"));
}

void TasksPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The rows, their headers and the empty state are written anew.
        if (isVisible())
            reload();
        else
            m_stale = true;
    }
    QWidget::changeEvent(event);
}

// The waiting time was worked out from the old clock, so the timer is started again. The list
// itself keeps the old day until its next reload.
void TasksPane::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    armMidnightTimer();
}

void TasksPane::armMidnightTimer()
{
    m_midnightTimer->start(msecsToAfterMidnight(m_clock()));
}

void TasksPane::scheduleReload()
{
    // Starting a running timer begins its 120 ms again, so notices at 0, 50 and 100 ms lead to one
    // reload at 220 ms.
    m_reloadTimer->start();
}

void TasksPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Without a missed change the rows are still right, and showing the pane again costs no
    // rebuild.
    if (m_stale)
        reload();
}

void TasksPane::setFilter(int filter)
{
    // Numbers outside 0 to 3 must not get further, since the number indexes filterWords below.
    if (filter < 0 || filter > 3 || filter == m_filter)
        return;
    m_filter = filter;
    // Keeps the menu in step when the call does not come from it; the exclusive group unchecks the
    // former action.
    if (filter < m_filterActions.size())
        m_filterActions[filter]->setChecked(true);
    m_parts.preferences->set(filterKey, QLatin1String(filterWords[filter]));
    reload();
}

// This and the three setters below return early on an unchanged value, which saves a write and a
// rebuild. The member is set before reload, because rebuild reads the members and not the
// preferences.
void TasksPane::setGroupByCalendar(bool on)
{
    if (on == m_groupByCalendar)
        return;
    m_groupByCalendar = on;
    m_parts.preferences->setBool(groupKey, on);
    reload();
}

void TasksPane::setHideCompleted(bool on)
{
    if (on == m_hideCompleted)
        return;
    m_hideCompleted = on;
    m_parts.preferences->setBool(hideCompletedKey, on);
    reload();
}

void TasksPane::setShowNotes(bool on)
{
    if (on == m_showNotes)
        return;
    m_showNotes = on;
    m_parts.preferences->setBool(showNotesKey, on);
    reload();
}

void TasksPane::setShowCategories(bool on)
{
    if (on == m_showCategories)
        return;
    m_showCategories = on;
    m_parts.preferences->setBool(showCategoriesKey, on);
    reload();
}

bool TasksPane::passesFilter(const Task &task, const QDate &today) const
{
    // Reminders have a pane of their own and are left out under every filter.
    if (task.itemType == QLatin1String("reminder"))
        return false;
    // Hiding covers cancelled tasks as well as completed ones. The exceptions in m_keptCompleted
    // have to be filled in before this runs, which rebuild does.
    if (m_hideCompleted && (isTaskCancelled(task) || isTaskCompleted(task)) && !m_keptCompleted.contains(task.uid))
        return false;
    switch (m_filter) {
    case DueToday:
        // A task without a due date passes none of the three date filters.
        return task.dueDate && dueDay(task) == today;
    case DueThisWeek:
        // Seven days counted from today, not a calendar week: on the 10th it takes the 10th to the
        // 16th.
        return task.dueDate && dueDay(task) >= today && dueDay(task) < today.addDays(7);
    case Overdue:
        // Compares whole days, so a task due earlier today is not yet overdue.
        return task.dueDate && dueDay(task) < today;
    default:
        return true;
    }
}

// Puts open tasks before completed ones, then goes by priority, then dated before undated, then by
// due time. Titles decide only between two undated tasks; two with the same due time count as
// equal.
bool TasksPane::lessThan(const Task &a, const Task &b)
{
    const bool doneA = isTaskCompleted(a);
    const bool doneB = isTaskCompleted(b);
    if (doneA != doneB)
        return !doneA;
    // Priority 0 means none and is ranked as 100, behind the set ones: 0, 5 and 1 sort as 1, 5, 0.
    const int priorityA = a.priority == 0 ? 100 : a.priority;
    const int priorityB = b.priority == 0 ? 100 : b.priority;
    if (priorityA != priorityB)
        return priorityA < priorityB;
    if (bool(a.dueDate) != bool(b.dueDate))
        return bool(a.dueDate);
    // The test above has made sure that both tasks have a date or neither has, so reading b's date
    // is valid here.
    if (a.dueDate)
        return *a.dueDate < *b.dueDate;
    return QString::localeAwareCompare(a.title, b.title) < 0;
}

void TasksPane::reload()
{
    // A rebuild would delete the row that is running the drag. The request is remembered, and the
    // dragFinished handler carries it out.
    if (m_dragging) {
        m_reloadAfterDrag = true;
        return;
    }
    m_stale = false;
    // This reload covers whatever a pending timer was waiting to show.
    m_reloadTimer->stop();
    // Painting is off while the list is emptied and refilled, so the half-built state does not
    // flicker.
    m_content->setUpdatesEnabled(false);
    rebuild();
    m_content->setUpdatesEnabled(true);
}

void TasksPane::clearList()
{
    // The one item left is the stretch at the end.
    while (m_list->count() > 1) {
        QLayoutItem *item = m_list->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // Hidden at once but deleted later, because the reload may have been started from a
            // signal of a row inside this batch. Its rows go with it as children.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item over to the caller, and deleting it does not delete the
        // widget.
        delete item;
    }
    m_items.clear();
    // m_built is an index into m_items, so the two have to be reset together.
    m_built = 0;
    m_rowCount = 0;
}

void TasksPane::rebuild()
{
    clearList();
    // Emptied on every rebuild, so that no exceptions from an earlier run remain when completed
    // tasks are no longer hidden.
    m_keptCompleted.clear();

    const QList<Calendar> calendars = m_parts.actions.changes->calendars()->getAll();
    if (calendars.isEmpty()) {
        m_emptyState->show();
        m_scroll->hide();
        return;
    }

    // Read once and passed on, so the filter and the rows agree on the day even if midnight passes
    // during the rebuild.
    const QDate today = m_clock().date();
    m_rowContext = TaskRowContext::fromParts(m_parts, today);

    // Each visible calendar's tasks are read once; "Hide completed" works on the same lists.
    QHash<QString, QList<Task>> tasksOf;
    for (const Calendar &calendar : calendars) {
        if (calendar.isVisible)
            tasksOf.insert(calendar.id, m_parts.actions.changes->tasks()->getForCalendar(calendar.id));
    }
    if (m_hideCompleted) {
        // Takes the lists before any filtering: passesFilter would already have dropped the
        // completed tasks that are to be kept.
        QList<Task> all;
        for (const Calendar &calendar : calendars) {
            if (calendar.isVisible)
                all += tasksOf.value(calendar.id);
        }
        m_keptCompleted = TaskTree::completedKeptByActiveTree(all);
    }

    const std::optional<QSet<QString>> groupIds = groupCalendarIds(m_parts);
    const TaskTree::Comparator order = TaskTree::withManualSortOrder(&TasksPane::lessThan);

    QList<Calendar> taking;
    for (const Calendar &calendar : calendars) {
        if (calendar.isVisible && (!groupIds || groupIds->contains(calendar.id)))
            taking.append(calendar);
    }
    // Relies on m_keptCompleted being final, so it is first called below that step. A calendar's
    // order of tasks is left to the sorting in flatten.
    auto listed = [&](const Calendar &calendar) {
        QList<Task> kept;
        for (const Task &task : tasksOf.value(calendar.id)) {
            if (passesFilter(task, today))
                kept.append(task);
        }
        return kept;
    };

    if (m_groupByCalendar) {
        QHash<QString, QString> accountNames;
        for (const Account &account : m_parts.actions.changes->accounts()->getAll())
            accountNames.insert(account.id, account.name);
        for (const Calendar &calendar : taking) {
            const QList<Task> tasks = listed(calendar);
            // A calendar with nothing to list gets no header either.
            if (tasks.isEmpty())
                continue;
            const QString accountName = accountNames.value(calendar.accountId);
            Item header;
            header.isHeader = true;
            // Account "Work" with calendar "Team" gives "Work / Team". An unknown or unnamed
            // account leaves the calendar's name alone.
            header.headerText = accountName.isEmpty() ? calendar.name
                                                      : QStringLiteral("%1 / %2").arg(accountName, calendar.name);
            const QList<TreeTask> tree = TaskTree::flatten(tasks, order);
            header.colorText = calendar.color;
            // Counts the rows that follow, subtasks included. It is set before push_back, which
            // stores a copy of the header.
            header.count = int(tree.size());
            m_items.push_back(header);
            for (const TreeTask &entry : tree) {
                // The color is not set on these rows, as their header carries it.
                Item row;
                row.task = entry.task;
                row.depth = entry.depth;
                m_items.push_back(row);
            }
        }
    } else {
        QHash<QString, QString> colors;
        for (const Calendar &calendar : calendars)
            colors.insert(calendar.id, calendar.color);
        // Joined before sorting, so tasks of different calendars mix in one order; each row then
        // needs its own calendar's color.
        QList<Task> joined;
        for (const Calendar &calendar : taking)
            joined += listed(calendar);
        for (const TreeTask &entry : TaskTree::flatten(joined, order)) {
            Item row;
            row.task = entry.task;
            row.depth = entry.depth;
            row.colorText = colors.value(entry.task.calendarId, fallbackColor);
            m_items.push_back(row);
        }
    }

    for (const Item &item : m_items) {
        if (!item.isHeader)
            ++m_rowCount;
    }
    updateEmptyState();
    // Only the first items become widgets here, which keeps a reload quick on long lists.
    buildItems(firstScreenItems);
}

void TasksPane::updateEmptyState()
{
    const bool empty = m_rowCount == 0;
    m_emptyState->setVisible(empty);
    m_scroll->setVisible(!empty);
    if (!empty)
        return;
    // The texts are translated anew at each empty reload, which is how a change of language
    // reaches them.
    switch (m_filter) {
    case DueToday:
        m_emptyTitle->setText(tr("Nothing due today"));
        m_emptyText->setText(tr("Switch the filter to see other tasks."));
        break;
    case DueThisWeek:
        m_emptyTitle->setText(tr("Nothing due this week"));
        m_emptyText->setText(tr("Switch the filter to see other tasks."));
        break;
    case Overdue:
        m_emptyTitle->setText(tr("Nothing overdue"));
        m_emptyText->setText(tr("You're caught up. Nice."));
        break;
    default:
        m_emptyTitle->setText(tr("No tasks yet"));
        m_emptyText->setText(tr("Create a task to track what needs doing."));
        break;
    }
}

// Builds the next headers and rows, `count` at most, into batches of their own: a new batch
// leaves the ones above it in place, so the list lays out only the new rows.
void TasksPane::buildItems(int count)
{
    // With 75 items and 30 built, a count of 30 ends at 60, and the next call ends at 75 instead
    // of 90.
    const int end = qMin(int(m_items.size()), m_built + count);
    while (m_built < end) {
        // Made without a parent; inserting it into the list's layout gives it one, which then owns
        // it.
        auto *batch = new QWidget;
        batch->setObjectName(QStringLiteral("tasksPaneBatch"));
        auto *layout = new QVBoxLayout(batch);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // A larger request is split: 45 items become batches of 30 and 15.
        const int batchEnd = qMin(end, m_built + scrollBatchItems);
        for (; m_built < batchEnd; ++m_built)
            layout->addWidget(makeItemWidget(m_items[size_t(m_built)]));
        // The last position belongs to the stretch, so the batch goes just before it.
        m_list->insertWidget(m_list->count() - 1, batch);
    }
}

// Rows are made as they come into view: when the list is scrolled near its end, or does not fill
// its viewport, the next batch is built.
void TasksPane::buildNearViewport()
{
    if (m_built >= int(m_items.size()))
        return;
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    // Waits while more than one page is left below. With a maximum of 1000 and a page of 400,
    // position 500 leaves 500 and builds nothing, while 650 leaves 350 and builds. A list shorter
    // than its viewport has a maximum of 0 and passes too.
    if (bar->maximum() - bar->value() > bar->pageStep())
        return;
    buildItems(scrollBatchItems);
}

QList<TasksPaneRow *> TasksPane::rows()
{
    // Makes all widgets still outstanding, so the caller gets every row and not just those
    // scrolled to. On a long list this costs what the batches were saving.
    buildItems(int(m_items.size()) - m_built);
    QList<TasksPaneRow *> result;
    for (int n = 0; n < m_list->count(); ++n) {
        const QWidget *batch = m_list->itemAt(n)->widget();
        // The stretch at the end has no widget.
        if (!batch)
            continue;
        for (int k = 0; k < batch->layout()->count(); ++k) {
            // The cast leaves out the group headers, which sit in the same batches.
            if (auto *row = qobject_cast<TasksPaneRow *>(batch->layout()->itemAt(k)->widget()))
                result.append(row);
        }
    }
    return result;
}

// Read from m_items, so headers whose widgets are not built yet are included.
QStringList TasksPane::headerTexts() const
{
    QStringList texts;
    for (const Item &item : m_items) {
        if (item.isHeader)
            texts.append(item.headerText);
    }
    return texts;
}

QWidget *TasksPane::makeItemWidget(const Item &item)
{
    if (item.isHeader)
        return makeGroupHeader(item.headerText, item.colorText, item.count);
    auto *row = new TasksPaneRow(m_parts.actions.changes, item.task, m_showNotes, m_showCategories, item.colorText,
                                 item.depth, m_rowContext);
    connect(row, &TasksPaneRow::rowSelected, this, &TasksPane::selectRow);
    connect(row, &TasksPaneRow::rowActivated, this, &TasksPane::activateRow);
    connect(row, &TasksPaneRow::rowContextRequested, this, &TasksPane::showTaskMenu);
    // Queued: the drop is handled after the drag has ended, outside the row's drop event.
    connect(row, &TasksPaneRow::rowDropTargeted, this, &TasksPane::handleRowDrop, Qt::QueuedConnection);
    connect(row, &TasksPaneRow::dragStarted, this, [this] { m_dragging = true; });
    connect(row, &TasksPaneRow::dragFinished, this, [this] {
        // Cleared before the reload is started, or reload would only put itself off again.
        m_dragging = false;
        if (m_reloadAfterDrag) {
            m_reloadAfterDrag = false;
            // Later, so the row that reported the end of its drag has returned first.
            QTimer::singleShot(0, this, &TasksPane::reload);
        }
    });
    return row;
}

QWidget *TasksPane::makeGroupHeader(const QString &text, const QString &colorText, int count)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("tasksGroupHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->setSpacing(8);
    const QColor color(colorText);
    auto *dot = new QLabel(QStringLiteral("●"), header);
    // The stored color is parsed first and written back by name(), so text that is no color gives
    // the fallback instead of a broken style sheet.
    dot->setStyleSheet(QStringLiteral("color: %1;").arg(color.isValid() ? color.name() : fallbackColor));
    QFont dotFont = dot->font();
    dotFont.setPointSize(dotFont.pointSize() + 2);
    dot->setFont(dotFont);
    layout->addWidget(dot);
    auto *name = new QLabel(text, header);
    // A calendar or account name may contain tags, which the label would otherwise take for rich
    // text.
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Bold);
    name->setFont(nameFont);
    layout->addWidget(name);
    layout->addStretch(1);
    auto *number = new QLabel(QString::number(count), header);
    number->setProperty("muted", true);
    layout->addWidget(number);
    return header;
}

void TasksPane::selectRow(const QString &taskId, const QRect &screenRect)
{
    // The row may be older than the stored task, so it is read again by id; one that is gone opens
    // nothing.
    const std::optional<Task> task = m_parts.actions.changes->liveTask(taskId);
    if (!task)
        return;
    auto *popover = new TaskDetailsPopover(m_parts.actions, *task, this);
    // Without a usable row rectangle there is nothing to place the popover beside.
    if (screenRect.isValid())
        showPopoverNear(popover, screenRect);
    else
        showPopoverCentered(popover);
}

void TasksPane::activateRow(const QString &taskId)
{
    const FormsPort &forms = formsPort();
    // The edit function may be unset, in which case activating a row does nothing.
    if (forms.editTask && m_parts.actions.changes->liveTask(taskId))
        forms.editTask(taskId);
}

void TasksPane::newTask()
{
    // Asks for a calendar before opening the form, since a task is stored in one.
    if (m_parts.actions.changes->calendars()->getAll().isEmpty()) {
        showInformation(this, tr("No calendars"), tr("Create a calendar first."));
        return;
    }
    if (formsPort().newTask)
        formsPort().newTask(QStringLiteral("task"));
}

bool TasksPane::writeTask(const Task &task)
{
    return m_parts.actions.changes->changeTask(task);
}

namespace {

// A completed task taking another status is no longer done: its completion date and full
// percentage go, so no client shows it as done.
void leaveCompleted(Task &task)
{
    // Open tasks keep their percentage: cancelling one at 50 leaves it at 50.
    if (!isTaskCompleted(task))
        return;
    task.completedDate.reset();
    task.percentComplete = 0;
}

} // namespace

void TasksPane::showTaskMenu(const QString &rowTaskId, const QPoint &globalPos)
{
    // A copy: the row that sent the id may be rebuilt (and deleted) while the menu runs.
    const QString taskId = rowTaskId;
    const std::optional<Task> task = m_parts.actions.changes->liveTask(taskId);
    if (!task)
        return;
    const FormsPort &forms = formsPort();
    const bool completed = task->status == QLatin1String("completed");
    // This and the cancelled flag are also used after the menu closes, so the choice does what its
    // label said even if the task changed meanwhile.
    const bool inProcess = task->status == QLatin1String("in-process");
    const bool cancelled = isTaskCancelled(*task);

    QMenu menu(this);
    // An action that does not apply stays null. It cannot match the choice below, because a null
    // choice has returned by then.
    QAction *edit = forms.editTask ? menu.addAction(tr("Edit…")) : nullptr;
    QAction *addSubtask = forms.newSubtask ? menu.addAction(tr("Add Subtask")) : nullptr;
    QAction *complete = menu.addAction(completed ? tr("Mark Incomplete") : tr("Mark Complete"));
    QAction *progress = menu.addAction(inProcess ? tr("Clear In Progress") : tr("Mark In Progress"));
    QAction *cancel = menu.addAction(cancelled ? tr("Restore Task") : tr("Mark Cancelled"));
    QAction *topLevel = task->parentTaskUid.isEmpty() ? nullptr : menu.addAction(tr("Make Top-Level"));
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Delete"));

    QAction *chosen = execMenu(&menu, globalPos);
    if (!chosen)
        return;
    // The menu ran an event loop: the task may have changed or gone meanwhile.
    std::optional<Task> current = m_parts.actions.changes->liveTask(taskId);
    if (!current)
        return;
    if (chosen == edit) {
        if (formsPort().editTask)
            formsPort().editTask(taskId);
    } else if (chosen == addSubtask) {
        if (formsPort().newSubtask)
            formsPort().newSubtask(current->uid, current->calendarId);
    } else if (chosen == complete) {
        m_parts.actions.changes->setTaskCompleted(taskId, !isTaskCompleted(*current));
    } else if (chosen == progress) {
        // Has to come before the new status is set, as it checks whether the task still counts as
        // completed.
        leaveCompleted(*current);
        if (inProcess) {
            current->status = QStringLiteral("needs-action");
            current->percentComplete = 0;
        } else {
            current->status = QStringLiteral("in-process");
            // Replaces whatever percentage the task had.
            current->percentComplete = 50;
        }
        writeTask(*current);
    } else if (chosen == cancel) {
        leaveCompleted(*current);
        // The status from before the cancelling is not kept, so a restored task starts again as
        // needing action.
        current->status = cancelled ? QStringLiteral("needs-action") : QStringLiteral("cancelled");
        writeTask(*current);
    } else if (chosen == topLevel) {
        // Its own subtasks refer to it by uid and therefore move with it.
        current->parentTaskUid.clear();
        writeTask(*current);
    } else if (chosen == remove) {
        const auto answer = askQuestion(this, tr("Delete task?"),
                                        tr("Delete \"%1\"? This cannot be undone.").arg(displayLine(current->title)));
        // Deletes by id, so nothing read before the question is written back.
        if (answer == QMessageBox::Yes)
            m_parts.actions.changes->deleteTask(taskId);
    }
}

std::optional<Task> TasksPane::findTaskByUid(const QString &uid) const
{
    if (uid.isEmpty())
        return std::nullopt;
    // A uid is looked up within one calendar at a time. The first calendar holding a task that is
    // not deleted decides, whether or not that calendar is visible.
    for (const Calendar &calendar : m_parts.actions.changes->calendars()->getAll()) {
        std::optional<Task> task = m_parts.actions.changes->tasks()->getByUid(uid, calendar.id);
        if (task && !task->deletedAt)
            return task;
    }
    return std::nullopt;
}

// A drop on the middle zone makes the source a child of the target; a drop before or after makes
// it the target's sibling, with a sort order between its new neighbours. Both tasks are read again
// from their uids, because this runs queued, after the drag has ended.
void TasksPane::handleRowDrop(const QString &sourceUid, const QString &targetUid, TasksPaneRow::DropZone zone)
{
    if (zone == TasksPaneRow::None)
        return;
    const std::optional<Task> source = findTaskByUid(sourceUid);
    const std::optional<Task> target = findTaskByUid(targetUid);
    if (!source || !target || source->id == target->id)
        return;
    // Parents are looked up by uid within the task's own calendar, so a link across calendars
    // would lead nowhere.
    if (source->calendarId != target->calendarId) {
        showInformation(this, tr("Can't move task"),
                        tr("Subtasks must belong to the same calendar as their parent. Move \"%1\" to the same "
                           "calendar first.")
                            .arg(displayLine(source->title)));
        return;
    }
    TaskRepository *tasks = m_parts.actions.changes->tasks();

    if (zone == TasksPaneRow::Child) {
        // Already its child, so there is nothing to write.
        if (source->parentTaskUid == target->uid)
            return;
        // The stored rows may have changed since the row checked: never make a parent cycle.
        if (reachesUid(tasks, target->uid, target->calendarId, source->uid))
            return;
        Task moved = *source;
        moved.parentTaskUid = target->uid;
        writeTask(moved);
        return;
    }

    const QString parent = target->parentTaskUid;
    // Dropping A beside its own child B would make A its own parent: B's parent is A, so the walk
    // finds the source and the drop is refused. A top-level target has an empty parent and passes.
    if (reachesUid(tasks, parent, target->calendarId, source->uid))
        return;

    // The same order as in rebuild, so that neighbours here follow the sequence shown in the list.
    const TaskTree::Comparator order = TaskTree::withManualSortOrder(&TasksPane::lessThan);
    QList<Task> siblings;
    for (const Task &task : tasks->getForCalendar(target->calendarId)) {
        // The source is left out, so positions are counted as if it had already been lifted from
        // the list. Siblings hidden by the filter are still included.
        if (task.uid != source->uid && task.parentTaskUid == parent)
            siblings.append(task);
    }
    std::stable_sort(siblings.begin(), siblings.end(), order);
    qsizetype index = -1;
    for (qsizetype n = 0; n < siblings.size(); ++n) {
        if (siblings[n].uid == target->uid) {
            index = n;
            break;
        }
    }
    if (index < 0)
        return;

    // For siblings X, Y, Z a drop before Y takes X and Y as neighbours, and a drop after Y takes Y
    // and Z.
    const qsizetype prev = zone == TasksPaneRow::Before ? index - 1 : index;
    const qsizetype next = prev + 1;
    // A position beyond either end gives 0, which newSortOrder reads as an open end.
    auto orderAt = [&](qsizetype n) { return n >= 0 && n < siblings.size() ? siblings[n].sortOrder : 0; };
    int before = orderAt(prev);
    int after = orderAt(next);
    // Both neighbours have an order but no whole number fits between them: 7 and 8 need
    // renumbering, while 7 and 9 leave room for 8. The difference is taken in 64 bits so it cannot
    // overflow.
    const bool renumber = before != 0 && after != 0 && qint64(after) - before < 2;

    QList<Task> changed;
    if (renumber) {
        for (qsizetype n = 0; n < siblings.size(); ++n) {
            // Three siblings become 10000, 20000 and 30000, so a drop after the first then gets
            // 15000.
            siblings[n].sortOrder = int((n + 1) * 10000);
            changed.append(siblings[n]);
        }
        // Read again, because the earlier values no longer match the renumbered siblings.
        before = orderAt(prev);
        after = orderAt(next);
    }
    Task moved = *source;
    moved.parentTaskUid = parent;
    moved.sortOrder = newSortOrder(before, after);
    changed.append(moved);
    // The moved task and any renumbered siblings are handed over in one call, as their orders only
    // make sense together.
    m_parts.actions.changes->changeTasks(changed);
}
