/*
 * Turns one line of typed text into a task or event record and hands it to the writer of user
 * changes. planQuickAdd parses the text, picks a calendar and builds the whole record without
 * writing, and storeQuickAddPlan writes such a plan, so a preview can run the first half alone. A
 * refusal found while planning travels unchanged into the result, and quickAddRefusalText words it
 * for the user. Nothing is remembered between calls; the current time and the calendars are read
 * afresh.
 */
#include "app/quickadd.h"

#include "app/appstate.h"
#include "app/calendarchanges.h"
#include "model/displaytext.h"
#include "model/eventdays.h"
#include "model/eventzone.h"
#include "model/icalwriter.h"
#include "model/walltime.h"
#include "storage/calendarrepository.h"
#include "storage/capabilities.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// When the parser leaves no title, the whole trimmed text serves. Text that is not blank therefore
// gets a title, which storeQuickAddPlan insists on.
QString titleFor(const QString &text, const NLParser::ParseResult &parsed)
{
    return parsed.title.isEmpty() ? text.trimmed() : parsed.title;
}

// A calendar that lists no component at all takes every kind, as CalDAV servers do.
bool takesEvents(const Calendar &calendar)
{
    const QString &components = calendar.supportedComponents;
    if (components.contains(u"VEVENT", Qt::CaseInsensitive))
        return true;
    // An empty list passes here; "VTODO" alone fails, while "VTODO,VEVENT" has already passed
    // above.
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
    // The start must be valid even for a text that names no time; the end counts only when there
    // is one.
    return parsed.hasInvalidDateTime || !parsed.start.isValid() || (parsed.end && !parsed.end->isValid());
}

// A timed value as its UTC instant, so the stored text, the iCalendar text and every display
// read the same moment whatever zone the program later runs in.
QDateTime asInstant(const QDateTime &value)
{
    return value.isValid() ? value.toUTC() : value;
}

// The part reminders and tasks share. The caller still sets the item type and due date, and writes
// the iCalendar text last, because that text is made from the finished record.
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
    // Copied rather than read from the clock again, so a new item has equal stamps.
    task.lastModified = task.created;
    task.sequence = 0;
    task.syncStatus = SyncStatus::Pending;
    return task;
}

Event eventFrom(const QString &text, const NLParser::ParseResult &parsed, const QString &calendarId)
{
    Event event;
    event.title = titleFor(text, parsed);
    // An all-day event is stored on its dates, as the form stores them; a timed one as the
    // instant it names.
    if (parsed.allDay) {
        event.startTime = allDayValue(parsed.start.date());
        if (parsed.end)
            event.endTime = allDayValue(parsed.end->date());
    } else {
        event.startTime = asInstant(parsed.start);
        if (parsed.end)
            event.endTime = asInstant(*parsed.end);
    }
    event.isAllDay = parsed.allDay;
    // The start and end of a timed event are in UTC by now and no longer tell the zone, so it is
    // recorded beside them.
    event.timezone = systemZoneId();
    event.calendarId = calendarId;
    event.status = QStringLiteral("confirmed");
    event.syncStatus = SyncStatus::Pending;
    event.id = newId();
    event.uid = event.id;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    event.sequence = 0;
    // Last, since a field set after this would be absent from the text.
    event.rawIcalendar = eventToIcs(event);
    return event;
}

} // namespace

Task buildQuickAddReminder(const AppState *, const QString &text, const NLParser::ParseResult &parsed,
                           const QString &calendarId)
{
    Task task = baseTask(text, parsed, calendarId);
    task.itemType = QStringLiteral("reminder");
    // A clock time wins over a bare day. A day alone is due at 09:00 on that date: with a start
    // two hours ahead of UTC, that is stored as 07:00 UTC. With neither, the reminder has no due
    // date.
    if (parsed.hasTime)
        task.dueDate = asInstant(parsed.start);
    else if (parsed.allDay)
        task.dueDate = asInstant(wallTimeLike(parsed.start.date(), QTime(9, 0), parsed.start));
    // The alarm counts back from the due date, so an undated item gets none; zero minutes before
    // means at the due time itself.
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
    // Unlike a reminder, a task with a bare day keeps just the date and gets no clock time or
    // alarm.
    if (parsed.hasTime) {
        task.dueDate = asInstant(parsed.start);
        task.dueIsDateOnly = false;
    } else if (parsed.allDay) {
        // A date-only value, at 00:00 UTC of its date as every task reader takes it.
        task.dueDate = allDayValue(parsed.start.date(), Qt::UTC);
        task.dueIsDateOnly = true;
    }
    task.rawIcalendar = taskToIcs(task);
    return task;
}

// Makes an event whatever kind the parser recognised, and uses calendarId as given: the kind, time
// and calendar checks belong to planQuickAdd.
Event buildQuickAddEvent(const AppState *, const QString &text, const QString &calendarId)
{
    if (text.trimmed().isEmpty())
        return Event();
    return eventFrom(text, NLParser::parse(text, QDateTime::currentDateTime()), calendarId);
}

QString resolveQuickAddCalendar(const AppState *state, const QString &calendarId, bool forTask)
{
    return resolveQuickAddCalendar(state ? state->calendars : nullptr, calendarId, forTask);
}

QString resolveQuickAddCalendar(const CalendarRepository *calendars, const QString &calendarId, bool forTask)
{
    if (!calendars)
        return QString();
    if (!calendarId.isEmpty()) {
        const std::optional<Calendar> given = calendars->getById(calendarId);
        // A given calendar that is gone or cannot take the kind is passed over without an error,
        // and the search below decides.
        if (given && canTake(*given, forTask))
            return given->id;
    }
    // Filtered before ranking, so a read-only default cannot win. With A visible and B a hidden
    // default, B is chosen; were B read-only, it would be A.
    QList<Calendar> candidates;
    for (const Calendar &calendar : calendars->getAll()) {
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

QuickAddPlan planQuickAddItem(const AppState *state, const QString &text, const QString &calendarId)
{
    return planQuickAdd(state ? state->calendars : nullptr, text, calendarId, QDateTime::currentDateTime());
}

// Blank text and impossible times return before any calendar lookup, with kind Nothing. A
// NoCalendar plan still carries its kind and full record, with an empty calendar id, so callers
// must test the refusal and not the kind to learn whether it can be stored.
QuickAddPlan planQuickAdd(const CalendarRepository *calendars, const QString &text, const QString &calendarId,
                          const QDateTime &now)
{
    QuickAddPlan plan;
    if (text.trimmed().isEmpty()) {
        plan.refusal = QuickAddRefusal::Blank;
        return plan;
    }
    const NLParser::ParseResult parsed = NLParser::parse(text, now);
    if (namesImpossibleTime(parsed)) {
        plan.refusal = QuickAddRefusal::ImpossibleTime;
        return plan;
    }
    if (parsed.isReminder || parsed.isTask) {
        const QString target = resolveQuickAddCalendar(calendars, calendarId, true);
        // A text marked as both becomes a reminder. The builders ignore their state argument,
        // hence the null.
        plan.task = parsed.isReminder ? buildQuickAddReminder(nullptr, text, parsed, target)
                                      : buildQuickAddTask(nullptr, text, parsed, target);
        plan.kind = QuickAddPlan::Kind::Task;
        if (target.isEmpty())
            plan.refusal = QuickAddRefusal::NoCalendar;
        return plan;
    }
    const QString target = resolveQuickAddCalendar(calendars, calendarId, false);
    plan.event = eventFrom(text, parsed, target);
    plan.kind = QuickAddPlan::Kind::Event;
    // Checks the start again after its conversion for storage. This comes before the calendar
    // test, so a bad time is the reason given when both apply.
    if (!plan.event.startTime.isValid())
        plan.refusal = QuickAddRefusal::ImpossibleTime;
    else if (target.isEmpty())
        plan.refusal = QuickAddRefusal::NoCalendar;
    return plan;
}

QuickAddResult storeQuickAddPlan(CalendarChanges *changes, const QuickAddPlan &plan)
{
    if (plan.refusal != QuickAddRefusal::None)
        return {QString(), plan.refusal};
    // The writer gives the new row its id; the uid follows it, as the plan's did.
    QString id;
    // A null writer, a plan of kind Nothing or an empty title matches neither branch; the id stays
    // empty and the result is SaveFailed, just as when the writer returns no id.
    if (changes && plan.kind == QuickAddPlan::Kind::Task && !plan.task.title.isEmpty()) {
        Task task = plan.task;
        task.uid.clear();
        id = changes->addTask(task);
    } else if (changes && plan.kind == QuickAddPlan::Kind::Event && !plan.event.title.isEmpty()) {
        Event event = plan.event;
        event.uid.clear();
        const QString undoSummary =
            QCoreApplication::translate("QuickAdd", "Created \"%1\"").arg(displayLine(event.title));
        id = changes->addEvent(event, undoSummary);
    }
    if (id.isEmpty())
        return {QString(), QuickAddRefusal::SaveFailed};
    return {id, QuickAddRefusal::None};
}

QuickAddResult addQuickAddItem(CalendarChanges *changes, const QString &text, const QString &calendarId)
{
    // Tested here because the next statement already dereferences the writer to reach its
    // calendars.
    if (!changes)
        return {QString(), QuickAddRefusal::SaveFailed};
    const QuickAddPlan plan = planQuickAdd(changes->calendars(), text, calendarId, QDateTime::currentDateTime());
    return storeQuickAddPlan(changes, plan);
}

QString quickAddRefusalText(QuickAddRefusal refusal)
{
    switch (refusal) {
    case QuickAddRefusal::None:
        return QString();
    case QuickAddRefusal::Blank:
        return QCoreApplication::translate("QuickAdd", "There is nothing to add.");
    case QuickAddRefusal::ImpossibleTime:
        return QCoreApplication::translate("QuickAdd", "The text names a time or date that does not exist.");
    case QuickAddRefusal::NoCalendar:
        return QCoreApplication::translate("QuickAdd", "No calendar can take the item.");
    // Leaves the switch for the general sentence below, which also answers a value outside the
    // enum.
    case QuickAddRefusal::SaveFailed:
        break;
    }
    return QCoreApplication::translate("QuickAdd", "The item could not be saved.");
}

QString createQuickAddItem(CalendarChanges *changes, const QString &text, const QString &calendarId)
{
    // Drops the reason for a refusal; a caller that has to explain one needs addQuickAddItem.
    return addQuickAddItem(changes, text, calendarId).id;
}
