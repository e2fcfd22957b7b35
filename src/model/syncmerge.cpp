#include "model/syncmerge.h"

#include <algorithm>
#include <functional>

namespace {

bool sameInstant(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a.toMSecsSinceEpoch() == b.toMSecsSinceEpoch());
}

bool sameInstant(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    return a.has_value() == b.has_value() && (!a || sameInstant(*a, *b));
}

QList<int> reminderMinutes(const QList<Reminder> &reminders)
{
    QList<int> minutes;
    for (const Reminder &reminder : reminders)
        minutes.append(reminder.minutesBefore);
    std::sort(minutes.begin(), minutes.end());
    return minutes;
}

QStringList attendeeKeys(const QList<Attendee> &attendees)
{
    QStringList keys;
    for (const Attendee &attendee : attendees)
        keys.append(attendee.email.toLower() + u'\n' + attendee.name + u'\n' + attendee.role + u'\n' + attendee.status);
    keys.sort();
    return keys;
}

// One property of a record: its name, how two records compare in it and how it is copied.
template<typename Record>
struct Property
{
    const char *name;
    std::function<bool(const Record &, const Record &)> same;
    std::function<void(const Record &from, Record &to)> copy;
};

template<typename Record, typename Field>
Property<Record> plain(const char *name, Field Record::*field)
{
    return {name, [field](const Record &a, const Record &b) { return a.*field == b.*field; },
            [field](const Record &from, Record &to) { to.*field = from.*field; }};
}

const QList<Property<Event>> &eventProperties()
{
    static const QList<Property<Event>> properties = {
        plain("SUMMARY", &Event::title),
        plain("DESCRIPTION", &Event::description),
        plain("LOCATION", &Event::location),
        plain("GEO", &Event::geoLocation),
        {"DTSTART",
         [](const Event &a, const Event &b) {
             return sameInstant(a.startTime, b.startTime) && sameInstant(a.endTime, b.endTime)
                 && a.isAllDay == b.isAllDay && a.timezone == b.timezone;
         },
         [](const Event &from, Event &to) {
             to.startTime = from.startTime;
             to.skippedStartTime = from.skippedStartTime;
             to.endTime = from.endTime;
             to.isAllDay = from.isAllDay;
             to.timezone = from.timezone;
         }},
        plain("RRULE", &Event::recurrenceRule),
        plain("RDATE", &Event::recurrenceDates),
        plain("EXDATE", &Event::exceptionDates),
        plain("STATUS", &Event::status),
        plain("URL", &Event::eventUrl),
        plain("CONFERENCE", &Event::conferenceUrl),
        {"ORGANIZER",
         [](const Event &a, const Event &b) {
             return a.organizerEmail == b.organizerEmail && a.organizerName == b.organizerName;
         },
         [](const Event &from, Event &to) {
             to.organizerEmail = from.organizerEmail;
             to.organizerName = from.organizerName;
         }},
        plain("COLOR", &Event::color),
        plain("RELATED-TO", &Event::relatedToUid),
        {"VALARM", [](const Event &a, const Event &b) { return reminderMinutes(a.reminders) == reminderMinutes(b.reminders); },
         [](const Event &from, Event &to) { to.reminders = from.reminders; }},
        {"ATTENDEE", [](const Event &a, const Event &b) { return attendeeKeys(a.attendees) == attendeeKeys(b.attendees); },
         [](const Event &from, Event &to) { to.attendees = from.attendees; }},
    };
    return properties;
}

const QList<Property<Task>> &taskProperties()
{
    static const QList<Property<Task>> properties = {
        plain("SUMMARY", &Task::title),
        plain("DESCRIPTION", &Task::description),
        {"STATUS",
         [](const Task &a, const Task &b) {
             return a.status == b.status && a.percentComplete == b.percentComplete
                 && sameInstant(a.completedDate, b.completedDate);
         },
         [](const Task &from, Task &to) {
             to.status = from.status;
             to.percentComplete = from.percentComplete;
             to.completedDate = from.completedDate;
         }},
        plain("PRIORITY", &Task::priority),
        {"DUE",
         [](const Task &a, const Task &b) { return sameInstant(a.dueDate, b.dueDate) && a.dueIsDateOnly == b.dueIsDateOnly; },
         [](const Task &from, Task &to) {
             to.dueDate = from.dueDate;
             to.dueIsDateOnly = from.dueIsDateOnly;
         }},
        {"DTSTART",
         [](const Task &a, const Task &b) {
             return sameInstant(a.startDate, b.startDate) && a.startIsDateOnly == b.startIsDateOnly;
         },
         [](const Task &from, Task &to) {
             to.startDate = from.startDate;
             to.startIsDateOnly = from.startIsDateOnly;
         }},
        plain("CATEGORIES", &Task::categories),
        plain("RELATED-TO", &Task::parentTaskUid),
        plain("RRULE", &Task::recurrenceRule),
        plain("COLOR", &Task::color),
        {"VALARM", [](const Task &a, const Task &b) { return reminderMinutes(a.reminders) == reminderMinutes(b.reminders); },
         [](const Task &from, Task &to) { to.reminders = from.reminders; }},
    };
    return properties;
}

template<typename Record>
QStringList mergeInto(const QList<Property<Record>> &properties, const Record &base, const Record &local,
                      const Record &server, Record &merged)
{
    QStringList replaced;
    for (const Property<Record> &property : properties) {
        if (property.same(local, base)) {
            property.copy(server, merged);
            continue;
        }
        if (!property.same(server, base) && !property.same(server, local))
            replaced.append(QString::fromLatin1(property.name));
    }
    merged.sequence = std::max(local.sequence, server.sequence);
    return replaced;
}

} // namespace

EventMerge mergeEventChanges(const Event &base, const Event &local, const Event &server)
{
    EventMerge result{local, {}};
    result.replaced = mergeInto(eventProperties(), base, local, server, result.merged);
    return result;
}

TaskMerge mergeTaskChanges(const Task &base, const Task &local, const Task &server)
{
    TaskMerge result{local, {}};
    result.replaced = mergeInto(taskProperties(), base, local, server, result.merged);
    return result;
}

bool eventChangedFrom(const Event &base, const Event &server)
{
    const QList<Property<Event>> &properties = eventProperties();
    return std::any_of(properties.cbegin(), properties.cend(),
                       [&](const Property<Event> &property) { return !property.same(base, server); });
}
