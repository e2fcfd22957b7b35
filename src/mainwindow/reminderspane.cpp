/*
 * Shows the reminders of the visible calendars, narrowed to the active group, as a list in
 * sections, with a short text in its place when there are none. Change signals from the
 * repositories and the active group lead to one delayed reload, which collects the reminders
 * again, sorts them into sections and rebuilds the rows. A hidden pane only marks itself stale and
 * reloads when it is shown. Rows report a task id, and the handlers look the task up again before
 * acting. Edits go through the shared changes object, and the list follows when tasksChanged
 * arrives.
 */
#include "mainwindow/reminderspane.h"

#include "app/activegroup.h"
#include "app/calendarchanges.h"
#include "model/displaytext.h"
#include "model/tasktree.h"
#include "storage/calendarrepository.h"
#include "storage/taskrepository.h"
#include "storage/viewrepository.h"
#include "theme/theme.h"
#include "theme/wrappedlabel.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskdetailspopover.h"

#include <QEvent>
#include <QHBoxLayout>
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

// A completed reminder without a completion date is placed by its last modification, so it still
// has a position in the newest-first list.
QDateTime completionKey(const Task &task)
{
    return task.completedDate ? *task.completedDate : task.lastModified;
}

// Dated before undated, earlier due first, undated by title.
bool sectionLess(const Task &a, const Task &b)
{
    if (bool(a.dueDate) != bool(b.dueDate))
        return bool(a.dueDate);
    // Past the test above, both have a due date or neither has, so checking `a` alone is enough
    // before both are dereferenced.
    if (a.dueDate)
        return *a.dueDate < *b.dueDate;
    return QString::localeAwareCompare(a.title, b.title) < 0;
}

} // namespace

// Builds header, list, empty state and footer without texts, then the timers and connections.
// retranslate() fills in the texts and reload() the rows, and both come last because they use the
// widgets and the timer made here.
RemindersPane::RemindersPane(const TaskPaneParts &parts, QWidget *parent)
    : QWidget(parent)
    , m_parts(parts)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 12, 8);
    headerLayout->setSpacing(8);
    m_title = new QLabel(header);
    QFont titleFont = m_title->font();
    titleFont.setWeight(QFont::Bold);
    titleFont.setPointSize(Theme::fontLg());
    m_title->setFont(titleFont);
    headerLayout->addWidget(m_title);
    headerLayout->addStretch(1);
    m_clearButton = new QPushButton(header);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    // Clear belongs to the completed list, so it stays hidden until setShowCompleted() turns that
    // list on.
    m_clearButton->hide();
    connect(m_clearButton, &QPushButton::clicked, this, &RemindersPane::clearCompleted);
    headerLayout->addWidget(m_clearButton);
    m_completedToggle = new QToolButton(header);
    m_completedToggle->setObjectName(QStringLiteral("remindersCompletedToggle"));
    m_completedToggle->setCheckable(true);
    m_completedToggle->setCursor(Qt::PointingHandCursor);
    connect(m_completedToggle, &QToolButton::toggled, this, &RemindersPane::setShowCompleted);
    headerLayout->addWidget(m_completedToggle);
    outer->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(m_scroll);
    m_content->setObjectName(QStringLiteral("remindersPaneList"));
    m_list = new QVBoxLayout(m_content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // This stretch stays the last item of the list for the pane's whole life: it pushes short
    // lists to the top, reload() leaves it in place, and addSection() inserts in front of it.
    m_list->addStretch(1);
    m_scroll->setWidget(m_content);
    outer->addWidget(m_scroll, 1);

    // A short pane (the window's right column on a laptop) scrolls the empty state's texts rather
    // than squeezing them, and so needs no more height than a list does.
    m_emptyScroll = new QScrollArea(this);
    m_emptyScroll->setWidgetResizable(true);
    m_emptyScroll->setFrameShape(QFrame::NoFrame);
    m_emptyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emptyState = new QWidget(m_emptyScroll);
    m_emptyState->setObjectName(QStringLiteral("remindersEmptyState"));
    auto *emptyLayout = new QVBoxLayout(m_emptyState);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    // The labels span the pane and centre their own lines: a centred layout would give them only
    // the width they ask for and lay their wrapped lines out for that width.
    emptyLayout->addStretch(1);
    m_emptyTitle = new WrappedLabel(m_emptyState);
    QFont emptyFont = m_emptyTitle->font();
    emptyFont.setWeight(QFont::Bold);
    emptyFont.setPointSize(Theme::fontLg());
    m_emptyTitle->setFont(emptyFont);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    // A large font in a narrow column wraps the title rather than cutting it.
    emptyLayout->addWidget(m_emptyTitle);
    emptyLayout->addSpacing(8);
    m_emptyText = new WrappedLabel(m_emptyState);
    m_emptyText->setProperty("muted", true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_emptyText);
    emptyLayout->addStretch(2);
    m_emptyScroll->setWidget(m_emptyState);
    // Two things change the height the wrapped texts need: a new viewport width, and a new text or
    // font, which reaches the empty state as a layout request. eventFilter() handles both, so both
    // objects are watched.
    m_emptyScroll->viewport()->installEventFilter(this);
    m_emptyState->installEventFilter(this);
    m_emptyScroll->hide();
    outer->addWidget(m_emptyScroll, 1);

    auto *footer = new QWidget(this);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(12, 8, 12, 12);
    m_newButton = new QPushButton(footer);
    m_newButton->setCursor(Qt::PointingHandCursor);
    QFont buttonFont = m_newButton->font();
    buttonFont.setWeight(QFont::Bold);
    m_newButton->setFont(buttonFont);
    m_newButton->setMinimumHeight(36);
    footerLayout->addWidget(m_newButton);
    connect(m_newButton, &QPushButton::clicked, this, &RemindersPane::newReminder);
    outer->addWidget(footer);
    // The button comes with the task form.
    footer->setVisible(bool(formsPort().newTask));

    // Collects a burst of change signals into one reload. A pane that is hidden when the timer
    // fires skips the work and leaves it to showEvent() through m_stale.
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(120);
    connect(m_reloadTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            reload();
        else
            m_stale = true;
    });
    connect(m_parts.actions.changes->tasks(), &TaskRepository::tasksChanged, this, &RemindersPane::scheduleReload);
    connect(m_parts.actions.changes->calendars(), &CalendarRepository::calendarsChanged, this, &RemindersPane::scheduleReload);
    // The active group is optional here; without one, collectReminders() does not narrow the list.
    if (m_parts.activeGroup)
        connect(m_parts.activeGroup, &ActiveGroup::activeViewChanged, this, &RemindersPane::scheduleReload);
    connect(m_parts.views, &ViewRepository::viewsChanged, this, &RemindersPane::scheduleReload);

    // Which section a reminder belongs to depends on today's date, so the list must be rebuilt
    // after midnight even if no data changed. The timer is single-shot and arms itself again for
    // the following night.
    m_midnightTimer = new QTimer(this);
    m_midnightTimer->setSingleShot(true);
    connect(m_midnightTimer, &QTimer::timeout, this, [this] {
        scheduleReload();
        armMidnightTimer();
    });
    armMidnightTimer();

    retranslate();
    reload();
}

RemindersPane::~RemindersPane() = default;

// Sets only the fixed texts. Section titles and row texts are made in reload(), so a language
// change needs both.
void RemindersPane::retranslate()
{
    m_title->setText(tr("Reminders"));
    m_clearButton->setText(tr("Clear"));
    m_clearButton->setToolTip(tr("Delete all completed reminders"));
    m_completedToggle->setText(tr("Completed"));
    m_completedToggle->setToolTip(tr("Show completed reminders"));
    m_emptyTitle->setText(tr("No reminders yet"));
    m_emptyText->setText(tr("Add a reminder to get a nudge at the time you set."));
    m_newButton->setText(tr("+ New Reminder"));
}

void RemindersPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The sections and their rows are written anew.
        if (isVisible())
            reload();
        else
            m_stale = true;
    }
    QWidget::changeEvent(event);
}

// The pending midnight timeout was computed from the old clock, so it is computed anew. Rows
// already shown keep their sections until the next reload.
void RemindersPane::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    armMidnightTimer();
}

void RemindersPane::armMidnightTimer()
{
    m_midnightTimer->start(msecsToAfterMidnight(m_clock()));
}

// Starting a running timer begins its 120 ms again: with changes at 0, 50 and 100 ms, the list is
// rebuilt once, at about 220 ms.
void RemindersPane::scheduleReload()
{
    m_reloadTimer->start();
}

// Catches up on what changed while the pane was hidden; reload() clears m_stale, so showing the
// pane again without new changes costs nothing.
void RemindersPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        reload();
}

// While the empty state is showing, its full height replaces the scroll area's share of the
// layout's hint. isVisibleTo() asks whether the area would show together with the pane, so the
// answer also holds before the pane itself is on screen.
QSize RemindersPane::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // The empty state whole, its texts wrapped beside a scroll bar: then they fit whether the
    // scroll area shows one or not, as the area decides by the width it had. This stands in for
    // the scroll area's hint, which keeps the empty state's hint from when it was first asked,
    // before a later font.
    if (m_emptyScroll->isVisibleTo(this)) {
        const int width = m_emptyScroll->contentsRect().width() - m_emptyScroll->verticalScrollBar()->sizeHint().width();
        const int whole = std::max(m_emptyState->layout()->totalHeightForWidth(width), m_emptyState->sizeHint().height());
        // Swaps one height for the other: with a hint of 300, an area hint of 100 and texts
        // needing 160, the result is 360. The difference may also be negative and lower the hint.
        hint.rheight() += whole - m_emptyScroll->sizeHint().height();
    }
    return hint;
}

bool RemindersPane::eventFilter(QObject *watched, QEvent *event)
{
    // The empty state's texts wrap: at the viewport's width it is never made shorter than they
    // need, so a short pane scrolls them instead of squeezing a label.
    const bool resized = watched == m_emptyScroll->viewport() && event->type() == QEvent::Resize;
    const bool relaidOut = watched == m_emptyState && event->type() == QEvent::LayoutRequest;
    // The minimum height makes the resizable scroll area scroll: texts needing 200 px in a
    // viewport of 150 px keep their 200. The event is only observed and still reaches its
    // receiver.
    if (resized || relaidOut)
        m_emptyState->setMinimumHeight(m_emptyState->layout()->totalHeightForWidth(m_emptyScroll->viewport()->width()));
    return QWidget::eventFilter(watched, event);
}

// For callers that have no calendar list at hand; reload() passes the one it has already read for
// the colours.
QList<Task> RemindersPane::collectReminders(bool completedOnly) const
{
    return collectReminders(completedOnly, m_parts.actions.changes->calendars()->getAll());
}

// Returns the completed reminders when `completedOnly` is set, else the open ones. Calendars
// hidden by the user are left out even when the active group lists them.
QList<Task> RemindersPane::collectReminders(bool completedOnly, const QList<Calendar> &calendars) const
{
    // Unset means no narrowing by group. It stays unset when there is no stored group, and when
    // the group's id list is empty or not a JSON array: `["a","b"]` keeps calendars a and b, while
    // `[]` keeps every visible calendar.
    std::optional<QSet<QString>> groupIds;
    const QString groupId = m_parts.activeGroup ? m_parts.activeGroup->activeViewId() : QString();
    if (const std::optional<CalendarView> group = m_parts.views->getById(groupId)) {
        const QJsonDocument document = QJsonDocument::fromJson(group->calendarIds.toUtf8());
        if (document.isArray() && !document.array().isEmpty()) {
            groupIds.emplace();
            for (const QJsonValue &value : document.array())
                groupIds->insert(value.toString());
        }
    }
    QList<Task> result;
    for (const Calendar &calendar : calendars) {
        if (!calendar.isVisible || (groupIds && !groupIds->contains(calendar.id)))
            continue;
        for (const Task &task : m_parts.actions.changes->tasks()->getForCalendar(calendar.id)) {
            if (task.itemType != QLatin1String("reminder"))
                continue;
            const bool completed = task.status == QLatin1String("completed");
            const bool cancelled = task.status == QLatin1String("cancelled");
            // The condition reads as completedOnly ? completed : (!completed && !cancelled), so a
            // cancelled reminder appears in neither list.
            if (completedOnly ? completed : !completed && !cancelled)
                result.append(task);
        }
    }
    return result;
}

// Rebuilds the whole list from the repositories. It first drops the stale mark and any pending
// timer, since this run already covers the changes they stood for, and painting of the list is
// held back until the new rows are in.
void RemindersPane::reload()
{
    m_stale = false;
    m_reloadTimer->stop();
    m_content->setUpdatesEnabled(false);
    // Stops at one item, the trailing stretch, which addSection() needs as its insertion mark.
    while (m_list->count() > 1) {
        QLayoutItem *item = m_list->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // takeAt() only removes the row from the layout; the widget is still a child of the
            // content and would stay on screen, so it is hidden at once. Deletion waits for the
            // event loop because the row may be the sender of the signal being handled.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_sections.clear();

    const QList<Calendar> calendars = m_parts.actions.changes->calendars()->getAll();
    QHash<QString, QString> colors;
    for (const Calendar &calendar : calendars)
        colors.insert(calendar.id, calendar.color);
    QList<Task> list = collectReminders(m_showCompleted, calendars);
    const bool empty = list.isEmpty();
    m_emptyState->setVisible(empty);
    m_emptyScroll->setVisible(empty);
    m_scroll->setVisible(!empty);
    if (!empty) {
        // The clock is read once, so the grouping below and the row context use the same day. The
        // context must be set before addSection(), which hands it to each row.
        const QDate today = m_clock().date();
        m_rowContext = TaskRowContext::fromParts(m_parts, today);
        if (m_showCompleted) {
            // The reversed comparison puts the latest completion first, and reminders with equal
            // times keep the order they were collected in.
            std::stable_sort(list.begin(), list.end(),
                             [](const Task &a, const Task &b) { return completionKey(a) > completionKey(b); });
            addSection(tr("Completed"), list, colors);
        } else {
            QList<Task> overdue, dueToday, upcoming, undated;
            for (const Task &task : list) {
                if (!task.dueDate) {
                    undated.append(task);
                    continue;
                }
                // Only the day counts, not the time: at 15:00, a reminder due at 09:00 the same
                // day is listed under Today and moves to Overdue after midnight.
                const QDate day = taskValueDate(*task.dueDate, task.dueIsDateOnly);
                if (day == today)
                    dueToday.append(task);
                else if (day < today)
                    overdue.append(task);
                else
                    upcoming.append(task);
            }
            // The loop runs over pointers because a braced list of the lists themselves would sort
            // copies.
            for (QList<Task> *section : {&overdue, &dueToday, &upcoming})
                std::stable_sort(section->begin(), section->end(), sectionLess);
            addSection(tr("Overdue"), overdue, colors);
            addSection(tr("Today"), dueToday, colors);
            addSection(tr("Upcoming"), upcoming, colors);
            addSection(tr("No date"), undated, colors);
        }
    }
    m_content->setUpdatesEnabled(true);
}

// Appends a header with the title and count, then one row for each reminder in the order given;
// sorting is the caller's job. An empty list adds nothing, so no header stands without rows.
void RemindersPane::addSection(const QString &title, const QList<Task> &reminders,
                               const QHash<QString, QString> &colors)
{
    if (reminders.isEmpty())
        return;
    Section section;
    section.title = title;

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("remindersSectionHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(12, 12, 12, 8);
    layout->setSpacing(8);
    auto *name = new QLabel(title, header);
    QFont nameFont = name->font();
    nameFont.setWeight(QFont::Bold);
    name->setFont(nameFont);
    layout->addWidget(name);
    layout->addStretch(1);
    auto *count = new QLabel(QString::number(reminders.size()), header);
    count->setProperty("muted", true);
    layout->addWidget(count);
    // The last position belongs to the stretch: with only the stretch present the count is 1 and
    // the header goes to index 0, then the first row finds a count of 2 and goes to index 1.
    // Inserting also gives the parentless header its parent.
    m_list->insertWidget(m_list->count() - 1, header);

    for (const Task &reminder : reminders) {
        // A reminder whose calendar is not in the map gets an empty colour string.
        auto *row = new TasksPaneRow(m_parts.actions.changes, reminder, false, true,
                                     colors.value(reminder.calendarId), 0, m_rowContext);
        row->dragEnabled = false;
        connect(row, &TasksPaneRow::rowSelected, this, &RemindersPane::selectRow);
        connect(row, &TasksPaneRow::rowActivated, this, &RemindersPane::activateRow);
        connect(row, &TasksPaneRow::rowContextRequested, this, &RemindersPane::showReminderMenu);
        m_list->insertWidget(m_list->count() - 1, row);
        section.titles.append(reminder.title);
    }
    m_sections.append(section);
}

// Reads the rows from the layout, so those a reload has taken out but not yet deleted are left
// out. Headers fail the cast, and the stretch has no widget. The pointers hold only until the next
// reload.
QList<TasksPaneRow *> RemindersPane::rows() const
{
    QList<TasksPaneRow *> result;
    for (int n = 0; n < m_list->count(); ++n) {
        if (auto *row = qobject_cast<TasksPaneRow *>(m_list->itemAt(n)->widget()))
            result.append(row);
    }
    return result;
}

void RemindersPane::setShowCompleted(bool on)
{
    if (on == m_showCompleted)
        return;
    // The new state must be stored before the button is touched: setChecked() emits toggled, which
    // calls this method again, and that inner call then ends at the comparison above instead of
    // reloading a second time.
    m_showCompleted = on;
    if (m_completedToggle->isChecked() != on)
        m_completedToggle->setChecked(on);
    m_clearButton->setVisible(on);
    reload();
}

// Covers the same calendars as the list on screen: completed reminders in hidden calendars, or
// outside the active group, are not deleted.
void RemindersPane::clearCompleted()
{
    const QList<Task> list = collectReminders(true);
    if (list.isEmpty())
        return;
    const auto answer = askQuestion(this, tr("Clear completed reminders?"),
                                    tr("Delete all %n completed reminder(s)? This cannot be undone.", nullptr,
                                       int(list.size())));
    if (answer != QMessageBox::Yes)
        return;
    // The ids come from the list read before the question, so what is deleted is exactly the set
    // whose number the user confirmed.
    QStringList ids;
    for (const Task &task : list)
        ids.append(task.id);
    m_parts.actions.changes->deleteTasks(ids);
}

// Opens the popover beside the row, or centred when the row gives no valid rectangle. A task that
// is no longer live, perhaps removed before the delayed reload caught up, opens nothing.
void RemindersPane::selectRow(const QString &taskId, const QRect &screenRect)
{
    const std::optional<Task> task = m_parts.actions.changes->liveTask(taskId);
    if (!task)
        return;
    auto *popover = new TaskDetailsPopover(m_parts.actions, *task, this);
    if (screenRect.isValid())
        showPopoverNear(popover, screenRect);
    else
        showPopoverCentered(popover);
}

// Does nothing when no edit form is installed or the task is gone.
void RemindersPane::activateRow(const QString &taskId)
{
    const FormsPort &forms = formsPort();
    if (forms.editTask && m_parts.actions.changes->liveTask(taskId))
        forms.editTask(taskId);
}

// The calendar check comes first, so a user without calendars is told why no form opens.
void RemindersPane::newReminder()
{
    if (m_parts.actions.changes->calendars()->getAll().isEmpty()) {
        showInformation(this, tr("No calendars"), tr("Create a calendar first."));
        return;
    }
    if (formsPort().newTask)
        formsPort().newTask(QStringLiteral("reminder"));
}

void RemindersPane::showReminderMenu(const QString &rowTaskId, const QPoint &globalPos)
{
    // A copy: the row that sent the id may be rebuilt (and deleted) while the menu runs.
    const QString taskId = rowTaskId;
    const std::optional<Task> reminder = m_parts.actions.changes->liveTask(taskId);
    if (!reminder)
        return;
    QMenu menu(this);
    // Without an edit form the entry is left out and `edit` stays null. The test of `chosen` for
    // null after the menu closes therefore has to precede the comparison with `edit`, or a
    // dismissed menu would match it.
    QAction *edit = formsPort().editTask ? menu.addAction(tr("Edit…")) : nullptr;
    QAction *complete = menu.addAction(reminder->status == QLatin1String("completed") ? tr("Mark Incomplete")
                                                                                      : tr("Mark Complete"));
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Delete"));

    QAction *chosen = execMenu(&menu, globalPos);
    if (!chosen)
        return;
    // The menu ran an event loop: read the item again.
    const std::optional<Task> current = m_parts.actions.changes->liveTask(taskId);
    if (!current)
        return;
    if (chosen == edit) {
        if (formsPort().editTask)
            formsPort().editTask(taskId);
    } else if (chosen == complete) {
        m_parts.actions.changes->setTaskCompleted(taskId, !isTaskCompleted(*current));
    } else if (chosen == remove) {
        // The title comes from the copy read after the menu closed, so the question names the
        // reminder as it is now stored.
        const auto answer = askQuestion(this, tr("Delete reminder?"),
                                        tr("Delete \"%1\"? This cannot be undone.").arg(displayLine(current->title)));
        if (answer == QMessageBox::Yes)
            m_parts.actions.changes->deleteTask(taskId);
    }
}
