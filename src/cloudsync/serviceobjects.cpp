#include "cloudsync/serviceobjects.h"

QJsonObject eventToServiceJson(const Event &event)
{
    QJsonObject object{{"id", event.id},
                       {"uid", event.uid},
                       {"title", event.title},
                       {"raw_icalendar", event.rawIcalendar},
                       {"start_time", event.startTime.toMSecsSinceEpoch()},
                       {"is_all_day", event.isAllDay},
                       {"sequence", event.sequence}};
    if (event.endTime)
        object.insert("end_time", event.endTime->toMSecsSinceEpoch());
    if (!event.recurrenceRule.isEmpty())
        object.insert("recurrence_rule", event.recurrenceRule);
    if (!event.masterEventUid.isEmpty())
        object.insert("master_event_uid", event.masterEventUid);
    if (!event.recurrenceId.isEmpty())
        object.insert("recurrence_id", event.recurrenceId);
    return object;
}

QJsonObject taskToServiceJson(const Task &task)
{
    QJsonObject object{{"id", task.id},
                       {"uid", task.uid},
                       {"title", task.title},
                       {"raw_icalendar", task.rawIcalendar},
                       {"status", task.status.toLower()},
                       {"sequence", task.sequence}};
    if (task.dueDate)
        object.insert("due_date", task.dueDate->toMSecsSinceEpoch());
    return object;
}

QJsonObject calendarRegistrationJson(const Calendar &calendar, const QString &serverId)
{
    QJsonObject object{{"id", serverId},
                       {"name", calendar.name},
                       {"color", calendar.color},
                       {"timezone", calendar.timezone}};
    if (!calendar.description.isEmpty())
        object.insert("description", calendar.description);
    return object;
}
