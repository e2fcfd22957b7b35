/*
 * Shows one task as a card, from a copy taken at construction, and turns its buttons into writes
 * through the context's changes or calls to the forms port. The constructor closes the card that
 * was open, builds the labels with the optional ones hidden, then fills them and reveals those
 * that have content. While on screen the card filters the whole application's events, so that a
 * press outside closes it. Its actions copy what they need into locals before closing, because the
 * card deletes itself on close.
 */
#include "views/taskdetailspopover.h"

#include "app/calendarchanges.h"
#include "app/viewsettings.h"
#include "model/datetexts.h"
#include "model/displaytext.h"
#include "model/tasktree.h"
#include "model/walltime.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "theme/theme.h"
#include "theme/themefollower.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskrowtexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The one slot for the open card. As a QPointer it turns null by itself when the card is
// destroyed, so no destructor has to reset it.
QPointer<TaskDetailsPopover> &currentTaskPopover()
{
    static QPointer<TaskDetailsPopover> current;
    return current;
}

QLabel *makeLabel(QWidget *parent, bool muted, Qt::TextFormat format, bool wrap = true)
{
    auto *label = new QLabel(parent);
    label->setWordWrap(wrap);
    // Set explicitly, since Qt's automatic detection would render a plain title or note that
    // happens to look like markup.
    label->setTextFormat(format);
    if (muted)
        label->setProperty("muted", true);
    return label;
}

} // namespace

QDate taskValueDate(const QDateTime &value, bool dateOnly)
{
    // A date-only value is its date at 00:00 UTC and must be read in UTC: west of Greenwich, 10
    // May 00:00 UTC is still 9 May in local time. A timed value is an instant, so its day is the
    // local one.
    return dateOnly ? value.toUTC().date() : value.toLocalTime().date();
}

QString taskDateText(const QDateTime &value, bool dateOnly, const QDate &today, const QString &timeFormat)
{
    const QDate date = taskValueDate(value, dateOnly);
    // Midnight doubles as "no time to show": a date-only value is given it here, and a timed value
    // at exactly 00:00 local time ends up the same way, as the day alone.
    const QTime time = dateOnly ? QTime(0, 0) : value.toLocalTime().time();
    QString day;
    if (date == today)
        day = TaskDetailsPopover::tr("Today");
    else if (date == today.addDays(1))
        day = TaskDetailsPopover::tr("Tomorrow");
    else if (date == today.addDays(-1))
        day = TaskDetailsPopover::tr("Yesterday");
    else
        day = localDateText(date, WeekdayForm::Long, MonthForm::Long, true);
    if (time == QTime(0, 0))
        return day;
    return day + QStringLiteral("  ·  ") + localWallTimeText(value, timeFormat);
}

std::optional<Task> liveStoredTask(TaskRepository &tasks, const QString &taskId)
{
    std::optional<Task> stored = tasks.getById(taskId);
    if (stored && stored->deletedAt)
        stored.reset();
    return stored;
}

bool isTaskOverdue(const Task &task, const QDate &today)
{
    // Compares days, not instants: a task due at 9:00 today is not overdue at 17:00, only from
    // tomorrow on. The test of `dueDate` has to stay first, as the last operand dereferences it.
    return task.dueDate && !isTaskCompleted(task) && !isTaskCancelled(task)
        && taskValueDate(*task.dueDate, task.dueIsDateOnly) < today;
}

void closeTaskPopover()
{
    if (currentTaskPopover())
        currentTaskPopover()->close();
}

TaskDetailsPopover::TaskDetailsPopover(const ViewActionContext &context, const Task &task, QWidget *parent)
    : QFrame(nullptr), m_context(context), m_task(task)
{
    // A reference to the shared slot, so the assignment below registers this card. The earlier
    // card has to be closed before that, while the slot still points to it.
    QPointer<TaskDetailsPopover> &current = currentTaskPopover();
    if (current && current != this)
        current->close();
    current = this;
    setUpPopoverFrame(this, parent, QStringLiteral("taskDetailsPopover"), 460);
    buildUi();
    populate();
}

TaskDetailsPopover::~TaskDetailsPopover()
{
    // `qApp` is null once the application object is gone, which a card may outlive. Removing a
    // filter that hideEvent() already took off does no harm.
    if (qApp)
        qApp->removeEventFilter(this);
}

void TaskDetailsPopover::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);

    m_title = makeLabel(this, false, Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(Theme::fontLg());
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    m_start = makeLabel(this, true, Qt::RichText);
    m_due = makeLabel(this, true, Qt::RichText);
    m_calendar = makeLabel(this, false, Qt::RichText);
    m_priority = makeLabel(this, false, Qt::RichText, false);
    m_categories = makeLabel(this, false, Qt::RichText);
    m_notes = makeLabel(this, false, Qt::PlainText);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_linkedEvents = makeLabel(this, true, Qt::RichText);
    m_linkedEvents->setCursor(Qt::PointingHandCursor);
    // No handler is connected to the label's link signal; eventFilter() takes presses on it
    // instead.
    m_linkedEvents->installEventFilter(this);
    for (QLabel *label : {m_title, m_start, m_due, m_calendar, m_priority, m_categories, m_notes, m_linkedEvents})
        layout->addWidget(label);
    // Title and calendar are left out because populate() gives them text for every task. The
    // others stay hidden, and take no room in the layout, until it finds content for them.
    for (QLabel *label : {m_start, m_due, m_priority, m_categories, m_notes, m_linkedEvents})
        label->hide();

    layout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_editButton = new QPushButton(tr("Edit…"), this);
    m_editButton->setDefault(true);
    m_addSubtaskButton = new QPushButton(tr("Add Subtask"), this);
    // Has no text yet: the wording depends on whether the task is completed and is set at the end
    // of populate().
    m_toggleButton = new QPushButton(this);
    m_deleteButton = new QPushButton(tr("Delete"), this);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_addSubtaskButton);
    buttons->addWidget(m_toggleButton);
    buttons->addStretch();
    buttons->addWidget(m_deleteButton);
    layout->addLayout(buttons);
    connect(m_editButton, &QPushButton::clicked, this, &TaskDetailsPopover::onEdit);
    connect(m_addSubtaskButton, &QPushButton::clicked, this, &TaskDetailsPopover::onAddSubtask);
    connect(m_toggleButton, &QPushButton::clicked, this, &TaskDetailsPopover::onToggle);
    connect(m_deleteButton, &QPushButton::clicked, this, &TaskDetailsPopover::onDelete);
}

// Meant to run once, after buildUi() has made the labels. It shows labels but hides none, and sets
// the strike-out and the overdue flag without resetting them, so filling the same card again for
// another task would leave traces of the first.
void TaskDetailsPopover::populate()
{
    const bool completed = isTaskCompleted(m_task);
    const QString accent = Theme::accent().name();
    // The settings may be null, and the 12-hour pattern then stands in; the context's `changes` is
    // used below without a check and may not be.
    const QString clock = m_context.settings ? m_context.settings->timeFormat() : QStringLiteral("h:mm AP");
    m_title->setText(m_task.title.isEmpty() ? tr("(Untitled task)") : displayLine(m_task.title));
    if (completed) {
        QFont font = m_title->font();
        font.setStrikeOut(true);
        m_title->setFont(font);
    }
    if (m_task.startDate) {
        const QString start = taskDateText(*m_task.startDate, m_task.startIsDateOnly, QDate::currentDate(), clock);
        m_start->setText(iconLineHtml(QChar(startGlyph), tr("Starts %1").arg(start)));
        m_start->show();
    }
    if (m_task.dueDate) {
        const QString due = taskDateText(*m_task.dueDate, m_task.dueIsDateOnly, QDate::currentDate(), clock);
        m_due->setText(iconLineHtml(QChar(dueGlyph), due));
        m_due->show();
        if (isTaskOverdue(m_task)) {
            m_overdue = true;
            QPalette palette = m_due->palette();
            palette.setColor(QPalette::WindowText, Theme::danger());
            m_due->setPalette(palette);
            // Receives the function itself, not the colour it returns at this moment.
            ThemeFollower::setTextColor(m_due, Theme::danger);
        }
    }
    m_calendar->setText(
        popoverCalendarLineHtml(*m_context.changes->calendars(), *m_context.changes->accounts(), m_task.color, m_task.calendarId));

    // A priority of 0 or less counts as none, and a completed task shows none. The bands are 1 to
    // 3 high, 4 to 6 medium and 7 upwards low, so 5 reads "Medium priority".
    if (m_task.priority > 0 && !completed) {
        const QString color = priorityColor(m_task.priority).name();
        QString word;
        if (m_task.priority <= 3)
            word = tr("High");
        else if (m_task.priority <= 6)
            word = tr("Medium");
        else
            word = tr("Low");
        m_priority->setText(QStringLiteral("<span style=\"color:%1;\">●</span> %2")
                                .arg(color, tr("%1 priority").arg(word).toHtmlEscaped()));
        m_priority->show();
    }

    QStringList chips;
    for (const QString &category : m_task.categories) {
        if (category.trimmed().isEmpty())
            continue;
        // The label is rich text, so the name is escaped; a category such as "a<b" would otherwise
        // be parsed as markup. All three values go into one arg() call, which keeps a "%1" inside
        // a category name from being taken for a placeholder.
        chips.append(QStringLiteral("<span style=\"background:%1; color:%2; padding:1px 6px; border-radius:8px; "
                                    "font-size:11px;\">%3</span>")
                         .arg(Theme::surfaceMuted().name(), Theme::textMuted().name(), category.toHtmlEscaped()));
    }
    if (!chips.isEmpty()) {
        m_categories->setText(chips.join(QStringLiteral("&nbsp;")));
        m_categories->show();
    }
    if (!m_task.description.isEmpty()) {
        m_notes->setText(displayText(m_task.description));
        m_notes->show();
    }

    // Events point to a task by its uid, not by its row id, so a task without a uid has no links
    // to look up.
    const QList<Event> linked = m_task.uid.isEmpty() ? QList<Event>() : m_context.changes->events()->getRelatedTo(m_task.uid);
    if (!linked.isEmpty()) {
        m_linkedEventId = linked.first().id;
        QStringList anchors;
        for (const Event &event : linked)
            anchors.append(QStringLiteral("<a href=\"open-event:%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
                               .arg(event.id.toHtmlEscaped(), accent,
                                    (event.title.isEmpty() ? tr("(Untitled event)") : displayLine(event.title)).toHtmlEscaped()));
        const QString word = linked.size() == 1 ? tr("Linked event:") : tr("Linked events:");
        m_linkedEvents->setText(
            QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\"><span style=\"font-family:'%3'; "
                           "font-size:14px;\">%4</span>&nbsp;&nbsp;%5</a> %6")
                .arg(QStringLiteral("open-event:%1").arg(m_linkedEventId.toHtmlEscaped()), accent,
                     Theme::iconFontFamily().toHtmlEscaped(), QString(QChar(0xE89E)), word.toHtmlEscaped(),
                     anchors.join(QStringLiteral(", "))));
        m_linkedEvents->show();
    }
    m_toggleButton->setText(completed ? tr("Mark incomplete") : tr("Mark complete"));
}

void TaskDetailsPopover::onEdit()
{
    const QString taskId = m_task.id;
    QPointer<TaskDetailsPopover> self(this);
    // Waits for the event loop, so that the card is not closed, nor the form opened, from inside
    // its own button's click. The guarded pointer covers a card that is gone by then, and the
    // window as context cancels the call if it is destroyed first.
    QTimer::singleShot(0, window(), [self, taskId] {
        if (self)
            self->close();
        if (formsPort().editTask)
            formsPort().editTask(taskId);
    });
}

void TaskDetailsPopover::onAddSubtask()
{
    // The parent's uid and calendar are passed on, copied now because the card may be gone when
    // the timer fires.
    const QString uid = m_task.uid;
    const QString calendarId = m_task.calendarId;
    QPointer<TaskDetailsPopover> self(this);
    QTimer::singleShot(0, window(), [self, uid, calendarId] {
        if (self)
            self->close();
        if (formsPort().newSubtask)
            formsPort().newSubtask(uid, calendarId);
    });
}

void TaskDetailsPopover::onToggle()
{
    CalendarChanges *changes = m_context.changes;
    const QString taskId = m_task.id;
    // Taken from the card's own copy of the task, so it is the change the button's text offered,
    // even if the stored task has changed since.
    const bool complete = !isTaskCompleted(m_task);
    QPointer<QWidget> window = this->window();
    close();
    if (!changes->setTaskCompleted(taskId, complete))
        reportFailedWrite(window);
}

void TaskDetailsPopover::onDelete()
{
    const QString name = m_task.title.isEmpty() ? tr("Task") : displayLine(m_task.title);
    CalendarChanges *changes = m_context.changes;
    const QString taskId = m_task.id;
    QPointer<QWidget> window = this->window();
    // From here on only locals are used, as the card deletes itself on close.
    close();
    // The task may have been deleted elsewhere while the card was open; there is nothing to
    // confirm then.
    if (!changes->liveTask(taskId))
        return;
    if (askQuestion(nullptr, tr("Delete task?"), tr("Delete \"%1\"? This cannot be undone.").arg(name))
        != QMessageBox::Yes)
        return;
    if (!changes->deleteTask(taskId))
        reportFailedWrite(window);
}

// Sees the events of every object in the application while the card is shown, not just those of
// its own label, so anything but a mouse press is passed on at once.
bool TaskDetailsPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_linkedEvents) {
            // The id and the callback are copied first, so that closing the card before the
            // event's details open cannot affect them.
            const QString eventId = m_linkedEventId;
            const auto show = formsPort().showEventDetails;
            if (show && !eventId.isEmpty()) {
                close();
                show(eventId, QDate());
            }
            // The press is consumed even when nothing could be opened, so it does not reach the
            // outside test below.
            return true;
        }
        if (isPressOutsidePopover(this, watched, static_cast<QMouseEvent *>(event)->globalPosition()))
            close();
        // Not consumed: the widget under the pointer still gets the press that closed the card, so
        // one click does both.
        return false;
    }
    return QFrame::eventFilter(watched, event);
}

void TaskDetailsPopover::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TaskDetailsPopover::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Active only while the card is on screen, as hideEvent() takes it off again. Showing the card
    // twice does not double it, since Qt keeps a filter object once per watched object.
    qApp->installEventFilter(this);
    raise();
}

void TaskDetailsPopover::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
}
