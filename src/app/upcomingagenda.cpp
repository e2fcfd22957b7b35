#include "app/upcomingagenda.h"

#include "app/appstate.h"
#include "model/filterrules.h"
#include "model/recurrence.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

QStringList activeViewCalendarIds(const AppState *state)
{
    QStringList ids;
    if (!state || !state->calendars)
        return ids;
    if (state->views) {
        if (const auto group = state->views->getById(state->activeViewId)) {
            const QJsonDocument document = QJsonDocument::fromJson(group->calendarIds.toUtf8());
            if (document.isArray()) {
                for (const QJsonValue &value : document.array())
                    ids.append(value.toString());
            }
        }
    }
    if (!ids.isEmpty())
        return ids;
    for (const Calendar &calendar : state->calendars->getAll()) {
        if (calendar.isVisible)
            ids.append(calendar.id);
    }
    return ids;
}

QList<Event> upcomingEvents(const AppState *state)
{
    QList<Event> result;
    if (!state || !state->events)
        return result;
    const QStringList calendarIds = activeViewCalendarIds(state);
    if (calendarIds.isEmpty())
        return result;

    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QDate tomorrow = today.addDays(1);
    const QDateTime from(today, QTime(0, 0));
    const QDateTime to(tomorrow, QTime(23, 59, 59));

    const QList<Event> stored = state->events->getInRange(from, to, calendarIds);
    const QList<Event> occurrences = expandRecurrences(stored, from, to);
    const QList<FilterRule> rules = state->filterRules ? state->filterRules->getEnabled() : QList<FilterRule>();
    const FilteredEvents filtered = applyFilterRules(occurrences, rules);

    for (const Event &event : filtered.events) {
        if (event.isAllDay) {
            const QDate startDate = event.startTime.date();
            if (startDate == today || startDate == tomorrow)
                result.append(event);
        } else if (event.endTime.value_or(event.startTime) > now) {
            result.append(event);
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Event &a, const Event &b) { return a.startTime < b.startTime; });
    return result;
}

std::optional<Event> nextUpcomingEvent(const AppState *state)
{
    const QList<Event> upcoming = upcomingEvents(state);
    if (upcoming.isEmpty())
        return std::nullopt;
    return upcoming.first();
}
