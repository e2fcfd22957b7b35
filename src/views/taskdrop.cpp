/*
 * Decides what a drop on a calendar view does. Calendar files come first and go to the import;
 * otherwise the task's row id is read from the mime data, the stored task is looked up, and the
 * configured action drafts an event or sets the start or due date. When no action applies, a menu
 * offers the choices once the drop handler has returned. The task travels by value, so the menu
 * acts on it as it was at the drop.
 */
#include "views/taskdrop.h"

#include "app/calendarchanges.h"
#include "app/viewsettings.h"
#include "model/event.h"
#include "model/eventdays.h"
#include "model/task.h"
#include "storage/taskrepository.h"
#include "views/eventdetailspopover.h"
#include "views/formsport.h"
#include "views/taskdragmime.h"

#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {

QDate dropDate(const QDateTime &dropTime)
{
    // The local day, as the user sees it: a drop at 23:30 stays on that day even where UTC has
    // already reached the next.
    return dropTime.toLocalTime().date();
}

// Only fills in a draft and hands it to the event form; nothing is stored here.
void makeEventFromTask(const Task &task, const QDateTime &dropTime, bool allDay, QWidget *)
{
    const auto &form = formsPort().newEventFrom;
    if (!form)
        return;
    Event event;
    event.title = task.title;
    event.description = task.description;
    event.isAllDay = allDay;
    if (allDay) {
        event.startTime = allDayValue(dropDate(dropTime));
        // One whole day ends where the next begins: a drop on 10 May gives 10 May to 11 May.
        event.endTime = allDayValue(dropDate(dropTime).addDays(1));
    } else {
        event.startTime = dropTime;
        // A timed drop gets one hour, so 14:30 ends at 15:30.
        event.endTime = dropTime.addSecs(3600);
    }
    event.calendarId = task.calendarId;
    if (!task.color.isEmpty())
        event.color = task.color;
    // Links the event to its task; the task card finds its linked events by this uid.
    event.relatedToUid = task.uid;
    form(event);
}

void setTaskDateFromDrop(CalendarChanges *changes, Task task, bool isStart, const QDateTime &dropTime, bool allDay,
                         QWidget *parent)
{
    // A date-only task value is its date at 00:00 UTC, as every task reader takes it; a timed one
    // is the instant dropped on, kept in UTC so that it stays put when the machine's zone changes.
    const QDateTime value = allDay ? allDayValue(dropDate(dropTime), Qt::UTC) : dropTime.toUTC();
    if (isStart) {
        task.startDate = value;
        task.startIsDateOnly = allDay;
    } else {
        task.dueDate = value;
        task.dueIsDateOnly = allDay;
    }
    if (!changes->changeTask(task)) {
        showMainWindowMessage(parent, TaskDrop::tr("Couldn't update task — see log."), 5000);
        return;
    }
    const QString name = task.title.isEmpty() ? TaskDrop::tr("Task") : task.title;
    const QLocale locale = QLocale::system();
    // The date-only value is midnight UTC, so its date is read as it stands; turned into local
    // time it would name the day before west of Greenwich.
    const QString when = allDay ? locale.toString(value.date(), QLocale::ShortFormat)
                                : locale.toString(value.toLocalTime(), QLocale::ShortFormat);
    const QString message = isStart ? TaskDrop::tr("Set start date for \"%1\" to %2").arg(name, when)
                                    : TaskDrop::tr("Set due date for \"%1\" to %2").arg(name, when);
    showMainWindowMessage(parent, message, 4000);
}

void showTaskDropMenu(CalendarChanges *changes, const Task &task, const QDateTime &dropTime, bool allDay,
                      const QPoint &globalPos, const QPointer<QWidget> &parent)
{
    // The menu is opened from a timer, and the view may have been destroyed since the drop.
    if (!parent)
        return;
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("taskDropMenu"));
    // The actions can hold a raw pointer because the menu is the host's child and is destroyed
    // along with it.
    QWidget *host = parent;
    if (formsPort().newEventFrom) {
        menu->addAction(TaskDrop::tr("Create event from task"), menu, [=] {
            makeEventFromTask(task, dropTime, allDay, host);
        });
    }
    menu->addAction(TaskDrop::tr("Set start date"), menu, [=] {
        setTaskDateFromDrop(changes, task, true, dropTime, allDay, host);
    });
    menu->addAction(TaskDrop::tr("Set due date"), menu, [=] {
        setTaskDateFromDrop(changes, task, false, dropTime, allDay, host);
    });
    menu->popup(globalPos);
}

} // namespace

QStringList icsPathsFromMime(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // Only the name is tested, in any case, so "Holiday.ICS" passes; the content is not looked
        // at.
        if (path.toLower().endsWith(QLatin1String(".ics")))
            paths.append(path);
    }
    return paths;
}

bool viewAcceptsDrop(const QMimeData *mime)
{
    // Tests what the drag carries, not whether the id still names a task; handleTaskDrop() finds
    // that out.
    return mime && (mime->hasFormat(taskIdMimeType()) || !icsPathsFromMime(mime).isEmpty());
}

QString taskIdFromMime(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(taskIdMimeType()))
        return QString();
    return QString::fromUtf8(mime->data(taskIdMimeType()));
}

void handleTaskDrop(const ViewActionContext &context, const QString &taskId, const QDateTime &dropTime, bool allDay,
                    const QPoint &globalPos, QWidget *parent)
{
    CalendarChanges *changes = context.changes;
    if (!changes || taskId.isEmpty() || !dropTime.isValid())
        return;
    const std::optional<Task> task = changes->tasks()->getById(taskId);
    if (!task)
        return;
    // Empty without settings, which leads to the menu, as does any value other than the three
    // compared below.
    const QString action = context.settings ? context.settings->taskDropAction() : QString();
    // Without the event form an event cannot be made; the menu then offers what can be done.
    if (action == u"event" && formsPort().newEventFrom) {
        makeEventFromTask(*task, dropTime, allDay, parent);
    } else if (action == u"start") {
        setTaskDateFromDrop(changes, *task, true, dropTime, allDay, parent);
    } else if (action == u"due") {
        setTaskDateFromDrop(changes, *task, false, dropTime, allDay, parent);
    } else {
        // After the view's drop handler has returned: a menu opened inside a drop would run
        // while the drag is still being finished.
        const QPointer<QWidget> guarded(parent);
        const Task captured = *task;
        // With the view as context the timer is dropped if the view goes first. Without a view
        // `changes` takes that role, and showTaskDropMenu() then returns without a menu.
        QTimer::singleShot(0, parent ? static_cast<QObject *>(parent) : static_cast<QObject *>(changes),
                           [changes, captured, dropTime, allDay, globalPos, guarded] {
                               showTaskDropMenu(changes, captured, dropTime, allDay, globalPos, guarded);
                           });
    }
}

bool handleViewDrop(const ViewActionContext &context, const QMimeData *mime, const QDateTime &dropTime, bool allDay,
                    const QPoint &globalPos, QWidget *parent)
{
    const QStringList paths = icsPathsFromMime(mime);
    if (!paths.isEmpty()) {
        // Any task in the same drop is ignored; without the import the drop is refused.
        const auto &import = formsPort().importIcs;
        if (!import)
            return false;
        import(paths);
        return true;
    }
    const QString taskId = taskIdFromMime(mime);
    if (taskId.isEmpty() || !dropTime.isValid())
        return false;
    // The true that follows means the drop was taken, not that the task was changed:
    // handleTaskDrop() returns nothing, and a menu may still be to come.
    handleTaskDrop(context, taskId, dropTime, allDay, globalPos, parent);
    return true;
}
