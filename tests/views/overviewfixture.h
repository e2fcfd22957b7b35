#pragma once

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "model/event.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>

// Events for the overview tests: the seeded Personal calendar, local times unless stated.
namespace Overview {

inline const QString personal = QStringLiteral("velmora-personal-default");

inline Event timedEvent(const QString &id, const QDateTime &start, const QDateTime &end,
                        const QString &calendarId = personal)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendarId;
    event.title = id;
    event.startTime = start.toUTC();
    event.endTime = end.toUTC();
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

inline Event timedEvent(const QString &id, const QDate &date, const QTime &time, int minutes = 60)
{
    const QDateTime start(date, time);
    return timedEvent(id, start, start.addSecs(60 * minutes));
}

// All day from `first` to `last` inclusive, stored as the dates at 00:00 UTC with an exclusive end.
inline Event allDayEvent(const QString &id, const QDate &first, const QDate &last)
{
    Event event = timedEvent(id, QDateTime(first, QTime(0, 0), QTimeZone::utc()),
                             QDateTime(last.addDays(1), QTime(0, 0), QTimeZone::utc()));
    event.isAllDay = true;
    return event;
}

// An initialised state with the given events stored.
struct State
{
    StateFixture fixture;
    AppState *state = nullptr;

    explicit State(const QList<Event> &events = {})
    {
        state = fixture.open();
        if (events.isEmpty())
            return;
        // Let the stores' coalesced change notice pass, so that it does not reach a view later.
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        for (const Event &event : events)
            insert(event);
        changed.wait(2000);
    }

    bool insert(const Event &event) { return state->events->insert(event); }
    int loads() const { return state->occurrences->loadCount(); }
};

} // namespace Overview
