#include "app/quickadd.h"

#include "app/appstate.h"
#include "model/icalwriter.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QUuid>

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString titleFor(const QString &text, const NLParser::ParseResult &parsed)
{
    return parsed.title.isEmpty() ? text.trimmed() : parsed.title;
}

bool takesTasks(const Calendar &calendar)
{
    return calendar.allowTasksOverride || calendar.supportedComponents.contains(u"VTODO", Qt::CaseInsensitive);
}

// A calendar that lists no component at all takes every kind, as CalDAV servers do.
bool takesEvents(const Calendar &calendar)
{
    const QString &components = calendar.supportedComponents;
    if (components.contains(u"VEVENT", Qt::CaseInsensitive))
        return true;
    return !components.contains(u"VTODO", Qt::CaseInsensitive) && !components.contains(u"VJOURNAL", Qt::CaseInsensitive);
}

bool canTake(const Calendar &calendar, bool forTask)
{
    if (calendar.isReadOnly)
        return false;
    return forTask ? takesTasks(calendar) : takesEvents(calendar);
}

// An impossible clock value or day ("at 25", "feb 30") is refused rather than stored.
bool namesImpossibleTime(const NLParser::ParseResult &parsed)
{
    return parsed.hasInvalidDateTime || !parsed.start.isValid() || (parsed.end && !parsed.end->isValid());
}

Task baseTask(const QString &text, const NLParser::ParseResult &parsed, const QString &calendarId)
{
    Task task;
    task.id = newId();
    task.uid = task.id;
    task.calendarId = calendarId;
    task.title = titleFor(text, parsed);
    task.status = QStringLiteral("needs-action");
    task.categories = parsed.tags;
    task.created = QDateTime::currentDateTimeUtc();
    task.lastModified = task.created;
    task.sequence = 0;
    task.syncStatus = QStringLiteral("pending");
    return task;
}

} // namespace

Task buildQuickAddReminder(const AppState *, const QString &text, const NLParser::ParseResult &parsed,
                           const QString &calendarId)
{
    Task task = baseTask(text, parsed, calendarId);
    task.itemType = QStringLiteral("reminder");
    if (parsed.hasTime)
        task.dueDate = parsed.start;
    else if (parsed.allDay)
        task.dueDate = QDateTime(parsed.start.date(), QTime(9, 0), parsed.start.timeZone());
    if (task.dueDate) {
        task.dueIsDateOnly = false;
        Reminder reminder;
        reminder.taskId = task.id;
        reminder.minutesBefore = 0;
        reminder.action = QStringLiteral("display");
        reminder.acknowledged = false;
        task.reminders.append(reminder);
    }
    task.rawIcalendar = taskToIcs(task);
    return task;
}

Task buildQuickAddTask(const AppState *, const QString &text, const NLParser::ParseResult &parsed,
                       const QString &calendarId)
{
    Task task = baseTask(text, parsed, calendarId);
    task.itemType = QStringLiteral("task");
    if (parsed.hasTime) {
        task.dueDate = parsed.start;
        task.dueIsDateOnly = false;
    } else if (parsed.allDay) {
        task.dueDate = QDateTime(parsed.start.date(), QTime(0, 0), parsed.start.timeZone());
        task.dueIsDateOnly = true;
    }
    task.rawIcalendar = taskToIcs(task);
    return task;
}

Event buildQuickAddEvent(const AppState *, const QString &text, const QString &calendarId)
{
    if (text.trimmed().isEmpty())
        return Event();
    const NLParser::ParseResult parsed = NLParser::parse(text, QDateTime::currentDateTime());
    Event event;
    event.title = titleFor(text, parsed);
    event.startTime = parsed.start;
    event.endTime = parsed.end;
    event.isAllDay = parsed.allDay;
    event.timezone = QStringLiteral("UTC");
    event.calendarId = calendarId;
    event.status = QStringLiteral("confirmed");
    event.syncStatus = QStringLiteral("pending");
    event.id = newId();
    event.uid = event.id;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    event.sequence = 0;
    event.rawIcalendar = eventToIcs(event);
    return event;
}

QString resolveQuickAddCalendar(const AppState *state, const QString &calendarId, bool forTask)
{
    if (!state || !state->calendars)
        return QString();
    if (!calendarId.isEmpty()) {
        const std::optional<Calendar> given = state->calendars->getById(calendarId);
        if (given && canTake(*given, forTask))
            return given->id;
    }
    QList<Calendar> candidates;
    for (const Calendar &calendar : state->calendars->getAll()) {
        if (canTake(calendar, forTask))
            candidates.append(calendar);
    }
    for (const Calendar &calendar : candidates) {
        if (calendar.isDefault)
            return calendar.id;
    }
    for (const Calendar &calendar : candidates) {
        if (calendar.isVisible)
            return calendar.id;
    }
    return candidates.isEmpty() ? QString() : candidates.first().id;
}

QString createQuickAddItem(const AppState *state, const QString &text, const QString &calendarId)
{
    if (!state || !state->events || !state->tasks)
        return QString();
    const NLParser::ParseResult parsed = NLParser::parse(text, QDateTime::currentDateTime());
    if (text.trimmed().isEmpty() || namesImpossibleTime(parsed))
        return QString();

    if (parsed.isReminder || parsed.isTask) {
        const QString target = resolveQuickAddCalendar(state, calendarId, true);
        const Task task = parsed.isReminder ? buildQuickAddReminder(state, text, parsed, target)
                                            : buildQuickAddTask(state, text, parsed, target);
        if (task.title.isEmpty() || task.calendarId.isEmpty() || !state->tasks->insert(task))
            return QString();
        return task.id;
    }

    const QString target = resolveQuickAddCalendar(state, calendarId, false);
    const Event event = buildQuickAddEvent(state, text, target);
    if (event.title.isEmpty() || event.calendarId.isEmpty() || !event.startTime.isValid()
        || !state->events->insert(event))
        return QString();
    return event.id;
}
