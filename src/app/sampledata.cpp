#include "app/sampledata.h"

#include "app/appstate.h"
#include "storage/account.h"
#include "storage/accountrepository.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/database.h"
#include "storage/eventrepository.h"
#include "storage/taskrepository.h"
#include "storage/userdata.h"

#include <QStringList>

#include <optional>

namespace {

const QString sampleAccountId = QStringLiteral("sample-account");

struct SampleCalendar
{
    const char *id;
    const char *name;
    const char *color;
};

const SampleCalendar sampleCalendars[] = {
    {"sample-cal-work", "Work", "#1565C0"},
    {"sample-cal-personal", "Personal", "#2E7D32"},
    {"sample-cal-family", "Family", "#E65100"},
    {"sample-cal-birthdays", "Birthdays", "#6A1B9A"},
};

struct SampleEvent
{
    const char *suffix;
    const char *calendarId;
    const char *title;
    int day;
    QTime start;
    int endDay;
    QTime end;
    const char *location;
    const char *description;
    const char *recurrenceRule;
    bool allDay;
};

QDateTime localAt(const QDate &today, int day, QTime time)
{
    return QDateTime(today.addDays(day), time, Qt::LocalTime);
}

bool ensureSampleAccount(AppState *state)
{
    if (std::optional<Account> existing = state->accounts->getById(sampleAccountId)) {
        if (!existing->excludeFromSync) {
            existing->excludeFromSync = true;
            existing->updatedAt = QDateTime::currentDateTimeUtc();
            state->accounts->update(*existing);
        }
        return true;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Account account;
    account.id = sampleAccountId;
    account.name = QStringLiteral("Sample Data");
    account.type = AccountKind::Velmora;
    account.syncIntervalMinutes = 0;
    account.enabled = true;
    account.color = QStringLiteral("#9E9E9E");
    account.excludeFromSync = true;
    account.createdAt = now;
    account.updatedAt = now;
    return state->accounts->insert(account);
}

int ensureSampleCalendars(AppState *state)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int count = 0;
    for (const SampleCalendar &sample : sampleCalendars) {
        const QString id = QString::fromLatin1(sample.id);
        if (state->calendars->getById(id))
            continue;
        Calendar calendar;
        calendar.id = id;
        calendar.accountId = sampleAccountId;
        calendar.url = QStringLiteral("local://calendar/") + id;
        calendar.name = QString::fromLatin1(sample.name);
        calendar.color = QString::fromLatin1(sample.color);
        calendar.timezone = QStringLiteral("UTC");
        calendar.isVisible = true;
        calendar.isReadOnly = false;
        calendar.isDefault = false;
        calendar.supportedComponents = QStringLiteral("[\"VEVENT\"]");
        calendar.allowTasksOverride = false;
        calendar.sortOrder = 0;
        calendar.syncEnabled = false;
        calendar.isShared = false;
        calendar.sharedWithMe = false;
        calendar.createdAt = now;
        calendar.updatedAt = now;
        if (state->calendars->insert(calendar))
            ++count;
    }
    return count;
}

void addSampleEvent(AppState *state, const QString &suffix, const QString &calendarId, const QString &title,
                    const QDateTime &start, const QDateTime &end, const QString &location,
                    const QString &description, const QString &recurrenceRule, bool allDay, int *count)
{
    const QString id = QStringLiteral("sample-event-") + suffix;
    if (state->events->getById(id))
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = title;
    event.startTime = start;
    event.endTime = end;
    event.location = location;
    event.description = description;
    event.recurrenceRule = recurrenceRule;
    event.isAllDay = allDay;
    event.timezone = QStringLiteral("UTC");
    event.status = QStringLiteral("confirmed");
    event.created = now;
    event.lastModified = now;
    event.syncStatus = SyncStatus::Synced;
    event.rawIcalendar = sampleEventIcs(event);
    if (state->events->insert(event) && count)
        ++*count;
}

void addSampleTask(AppState *state, const QString &suffix, const QString &calendarId, const QString &title,
                   std::optional<QDateTime> due, int priority, bool completed, int *count)
{
    const QString id = QStringLiteral("sample-task-") + suffix;
    if (state->tasks->getById(id))
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Task task;
    task.id = id;
    task.uid = id;
    task.calendarId = calendarId;
    task.title = title;
    task.dueDate = due;
    task.priority = priority;
    if (completed) {
        task.status = QStringLiteral("completed");
        task.percentComplete = 100;
        task.completedDate = now;
    } else {
        task.status = QStringLiteral("needs-action");
    }
    task.created = now;
    task.lastModified = now;
    task.syncStatus = SyncStatus::Synced;
    task.rawIcalendar = sampleTaskIcs(task);
    if (state->tasks->insert(task) && count)
        ++*count;
}

} // namespace

QString sampleEventIcs(const Event &event)
{
    QStringList lines = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                         QStringLiteral("PRODID:-//Velmora//Calendar Desktop//EN"), QStringLiteral("BEGIN:VEVENT"),
                         QStringLiteral("UID:") + event.uid, QStringLiteral("SUMMARY:") + event.title};
    if (event.isAllDay) {
        lines.append(QStringLiteral("DTSTART;VALUE=DATE:") + event.startTime.toLocalTime().toString(QStringLiteral("yyyyMMdd")));
        if (event.endTime)
            lines.append(QStringLiteral("DTEND;VALUE=DATE:") + event.endTime->toLocalTime().toString(QStringLiteral("yyyyMMdd")));
    } else {
        const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
        lines.append(QStringLiteral("DTSTART:") + event.startTime.toUTC().toString(format));
        if (event.endTime)
            lines.append(QStringLiteral("DTEND:") + event.endTime->toUTC().toString(format));
    }
    if (!event.location.isEmpty())
        lines.append(QStringLiteral("LOCATION:") + event.location);
    if (!event.description.isEmpty())
        lines.append(QStringLiteral("DESCRIPTION:") + event.description);
    if (!event.recurrenceRule.isEmpty())
        lines.append(QStringLiteral("RRULE:") + event.recurrenceRule);
    lines.append(QStringLiteral("END:VEVENT"));
    lines.append(QStringLiteral("END:VCALENDAR"));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString sampleTaskIcs(const Task &task)
{
    QStringList lines = {QStringLiteral("BEGIN:VCALENDAR"), QStringLiteral("VERSION:2.0"),
                         QStringLiteral("PRODID:-//Velmora//Calendar Desktop//EN"), QStringLiteral("BEGIN:VTODO"),
                         QStringLiteral("UID:") + task.uid, QStringLiteral("SUMMARY:") + task.title,
                         QStringLiteral("STATUS:") + task.status.toUpper()};
    if (task.priority > 0)
        lines.append(QStringLiteral("PRIORITY:") + QString::number(task.priority));
    if (task.dueDate)
        lines.append(QStringLiteral("DUE:") + task.dueDate->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    lines.append(QStringLiteral("END:VTODO"));
    lines.append(QStringLiteral("END:VCALENDAR"));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool holdsUserData(AppState *state)
{
    return !state->database
        || holdsUserData(*state->database, {QStringLiteral("personal-local-account"), sampleAccountId},
                         QStringLiteral("sample-"));
}

int loadSampleData(AppState *state)
{
    if (!state || !state->accounts || !state->calendars || !state->events || !state->tasks)
        return 0;
    if (holdsUserData(state))
        return 0;
    if (!ensureSampleAccount(state))
        return 0;
    int count = ensureSampleCalendars(state);

    const QDate today = QDate::currentDate();
    const SampleEvent events[] = {
        {"yesterday-retro", "sample-cal-work", "Sprint retrospective", -1, {15, 0}, -1, {16, 0}, "", "Review what went well and what to improve", "", false},
        {"today-deadline", "sample-cal-work", "Project Phoenix deadline", 0, {0, 0}, 1, {0, 0}, "", "Final submission for Project Phoenix", "", true},
        {"today-run", "sample-cal-personal", "Morning run", 0, {6, 30}, 0, {7, 15}, "", "", "", false},
        {"today-standup", "sample-cal-work", "Team standup", 0, {9, 0}, 0, {9, 30}, "", "", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", false},
        {"today-design", "sample-cal-work", "Design review", 0, {10, 30}, 0, {11, 30}, "", "Review new dashboard mockups with design team", "", false},
        {"today-lunch", "sample-cal-personal", "Lunch with Jordan", 0, {12, 0}, 0, {13, 0}, "Green Bowl Kitchen - Main St", "", "", false},
        {"today-sprint", "sample-cal-work", "Sprint planning", 0, {14, 0}, 0, {15, 30}, "", "Plan next sprint priorities and assignments", "", false},
        {"today-yoga", "sample-cal-personal", "Yoga class", 0, {17, 30}, 0, {18, 30}, "Sunrise Stretch Studio", "", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR", false},
        {"today-date", "sample-cal-family", "Date night", 0, {19, 0}, 0, {21, 0}, "Riverside Bistro", "", "", false},
        {"tom-client", "sample-cal-work", "Client presentation", 1, {10, 0}, 1, {11, 0}, "Conference Room B", "Q1 progress presentation for Acme Corp", "", false},
        {"tom-dentist", "sample-cal-personal", "Dentist appointment", 1, {14, 0}, 1, {15, 0}, "Maple Street Dental Care", "", "", false},
        {"d2-1on1", "sample-cal-work", "1:1 with manager", 2, {11, 0}, 2, {11, 30}, "", "", "FREQ=WEEKLY", false},
        {"d2-pickup", "sample-cal-family", "Pick up kids", 2, {15, 45}, 2, {16, 15}, "Maple Grove School", "", "FREQ=WEEKLY;BYDAY=MO,WE,FR", false},
        {"d3-bookclub", "sample-cal-personal", "Book club", 3, {19, 0}, 3, {21, 0}, "Downtown Library", "", "FREQ=MONTHLY;BYDAY=1TH", false},
        {"d5-happy-hour", "sample-cal-work", "Happy hour", 5, {17, 0}, 5, {19, 0}, "The Copper Lantern", "", "", false},
        {"d5-birthday", "sample-cal-family", "Lily's birthday party", 5, {15, 0}, 5, {18, 0}, "42 Oak Street", "Bring a wrapped gift and swimsuit", "", false},
        {"d2-redeye", "sample-cal-personal", "Red-eye to Tokyo (multi-day timed)", 2, {21, 30}, 4, {6, 15}, "Bayview → Eastport", "", "", false},
        {"d6-conf", "sample-cal-work", "Buildweek 2026 (multi-day all-day)", 6, {0, 0}, 9, {0, 0}, "Harborside Convention Hall", "Three-day conference, badge required", "", true},
    };
    for (const SampleEvent &sample : events) {
        addSampleEvent(state, QString::fromUtf8(sample.suffix), QString::fromUtf8(sample.calendarId),
                       QString::fromUtf8(sample.title), localAt(today, sample.day, sample.start),
                       localAt(today, sample.endDay, sample.end), QString::fromUtf8(sample.location),
                       QString::fromUtf8(sample.description), QString::fromUtf8(sample.recurrenceRule),
                       sample.allDay, &count);
    }

    const QString work = QStringLiteral("sample-cal-work");
    const QString personal = QStringLiteral("sample-cal-personal");
    const QString family = QStringLiteral("sample-cal-family");
    addSampleTask(state, "review-mockups", work, "Review design mockups", localAt(today, 1, {17, 0}), 5, false, &count);
    addSampleTask(state, "q1-report", work, "Prepare Q1 report", localAt(today, -2, {17, 0}), 2, false, &count);
    addSampleTask(state, "anniversary", family, "Book restaurant for anniversary", localAt(today, 7, {17, 0}), 4, false, &count);
    addSampleTask(state, "buy-gift", family, "Buy birthday gift for Mom", localAt(today, 14, {17, 0}), 3, false, &count);
    addSampleTask(state, "dentist-followup", personal, "Schedule dentist follow-up", localAt(today, 12, {12, 0}), 8, false, &count);
    addSampleTask(state, "buy-milk", personal, "Buy milk", std::nullopt, 0, false, &count);
    addSampleTask(state, "renew-license", personal, "Renew driver's license", localAt(today, 30, {17, 0}), 5, false, &count);
    addSampleTask(state, "old-completed", work, "File expense report", localAt(today, -3, {17, 0}), 5, true, &count);
    return count;
}

int clearSampleData(AppState *state)
{
    if (!state || !state->events || !state->tasks || !state->calendars || !state->accounts)
        return 0;
    // Events first (with their child rows), then tasks: the calendars and the account can only
    // go once nothing points at them.
    int removed = 0;
    for (const int count : {state->events->hardDeleteByIdPrefix(QStringLiteral("sample-event-")),
                            state->tasks->hardDeleteByIdPrefix(QStringLiteral("sample-task-")),
                            state->calendars->removeByIdPrefix(QStringLiteral("sample-cal-")),
                            state->accounts->removeRow(sampleAccountId)}) {
        if (count > 0)
            removed += count;
    }
    return removed;
}
