#pragma once

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "views/formsport.h"

#include <QSignalSpy>

// Events and tasks stored in the seeded Personal calendar, and a port that records what the
// popovers and the agenda ask of the layers above them.

inline const QString personalCalendarId = QStringLiteral("velmora-personal-default");

inline Event makeEvent(const QString &id, const QDateTime &start, const std::optional<QDateTime> &end,
                       bool allDay = false)
{
    Event event;
    event.id = id;
    event.uid = id + QStringLiteral("-uid");
    event.calendarId = personalCalendarId;
    event.title = id;
    event.startTime = start;
    event.endTime = end;
    event.isAllDay = allDay;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// An all-day event as stored: its dates at midnight UTC, the end exclusive.
inline Event makeAllDay(const QString &id, const QDate &first, int days)
{
    return makeEvent(id, QDateTime(first, QTime(0, 0), Qt::UTC), QDateTime(first.addDays(days), QTime(0, 0), Qt::UTC),
                     true);
}

inline Task makeTask(const QString &id, int priority = 0)
{
    Task task;
    task.id = id;
    task.uid = id + QStringLiteral("-uid");
    task.calendarId = personalCalendarId;
    task.title = id;
    task.priority = priority;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    return task;
}

// A date-only value as stored: midnight UTC of the date.
inline QDateTime dateOnly(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

// What the fake port saw.
struct PortRecorder
{
    QStringList editedEvents;
    QStringList editedTasks;
    QStringList shownTasks;
    QStringList shownEvents;
    QStringList questions;  // "title|text|default"
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QStringList scopeQuestions;  // the titles the recurring scope was asked for
    RecurringEditScope scopeAnswer = RecurringEditScope::AllEvents;
    std::function<QAction *(QMenu *, const QPoint &)> menu;

    void install()
    {
        FormsPort &port = formsPort();
        port = FormsPort();
        port.editEvent = [this](const QString &id) { editedEvents.append(id); };
        port.editTask = [this](const QString &id) { editedTasks.append(id); };
        port.showTaskDetails = [this](const QString &id) { shownTasks.append(id); };
        port.showEventDetails = [this](const QString &id, const QDate &) { shownEvents.append(id); };
        port.question = [this](QWidget *, const QString &title, const QString &text, QMessageBox::StandardButtons,
                               QMessageBox::StandardButton defaultButton) {
            questions.append(QStringLiteral("%1|%2|%3").arg(title, text, defaultButton == QMessageBox::No
                                                                              ? QStringLiteral("No")
                                                                              : QStringLiteral("other")));
            return answer;
        };
        port.execMenu = [this](QMenu *m, const QPoint &pos) { return menu ? menu(m, pos) : nullptr; };
        port.askDeleteScope = [this](QWidget *, const QString &title) {
            scopeQuestions.append(title);
            return scopeAnswer;
        };
    }
};

// Inserts and waits for the change notice, so nothing arrives later.
inline bool storeEvents(AppState *state, const QList<Event> &events)
{
    QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
    for (const Event &event : events) {
        if (!state->events->insert(event))
            return false;
    }
    return changed.wait(2000);
}

inline bool storeTasks(AppState *state, const QList<Task> &tasks)
{
    QSignalSpy changed(state->tasks, &TaskRepository::tasksChanged);
    for (const Task &task : tasks) {
        if (!state->tasks->insert(task))
            return false;
    }
    return changed.wait(2000);
}
