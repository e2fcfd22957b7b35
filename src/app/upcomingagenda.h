#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

class AppState;
class OccurrenceSource;

// The short agenda of the tray and the calendar selection the views share. GUI thread only.

// The calendars the views show: those of the active calendar group (see `groupCalendarIds`);
// none when the active id names no group.
QStringList activeViewCalendarIds(const AppState *state);
// Today's and tomorrow's occurrences of the active group's calendars, after the filter rules,
// that still lie ahead of `now` (all-day ones covering today or tomorrow, also when they began
// earlier; the others until their end), ordered by start on the user's clock: an all-day event
// at local midnight of its first day.
QList<Event> upcomingEvents(OccurrenceSource &occurrences, const QDateTime &now);
// The first of `upcomingEvents`, if any.
std::optional<Event> nextUpcomingEvent(OccurrenceSource &occurrences, const QDateTime &now);
