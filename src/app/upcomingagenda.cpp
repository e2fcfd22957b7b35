#include "app/upcomingagenda.h"

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "model/eventdays.h"
#include "model/localday.h"

#include <algorithm>

QStringList activeViewCalendarIds(const AppState *state)
{
    if (!state || !state->occurrences)
        return {};
    return state->occurrences->activeCalendarIds();
}

QList<Event> upcomingEvents(OccurrenceSource &occurrences, const QDateTime &now)
{
    const QDate today = now.date();
    const QDate tomorrow = today.addDays(1);
    const LocalDays days = localDays(today, 2);

    QList<Event> result;
    for (const Event &event : occurrences.load(days.start, days.end).events) {
        if (event.isAllDay) {
            const EventDays days = eventDays(event);
            if (days.first <= tomorrow && days.last >= today)
                result.append(event);
        } else if (event.endTime.value_or(event.startTime) > now) {
            result.append(event);
        }
    }
    // All-day events take their place at local midnight of their date, not at the instant their
    // date was stored at (an iCalendar date's UTC midnight is afternoon of the day before west
    // of UTC).
    std::stable_sort(result.begin(), result.end(), [](const Event &a, const Event &b) {
        return eventStartOnLocalClock(a) < eventStartOnLocalClock(b);
    });
    return result;
}

std::optional<Event> nextUpcomingEvent(OccurrenceSource &occurrences, const QDateTime &now)
{
    const QList<Event> upcoming = upcomingEvents(occurrences, now);
    if (upcoming.isEmpty())
        return std::nullopt;
    return upcoming.first();
}
