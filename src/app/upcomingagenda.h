#pragma once

#include "model/event.h"

#include <QList>
#include <QStringList>

#include <optional>

class AppState;

// The short agenda of the tray, read afresh through the state on every call. GUI thread only.

// The calendars of the active calendar group, or every visible calendar when the group is not
// found or lists none.
QStringList activeViewCalendarIds(const AppState *state);
// Today's and tomorrow's events of those calendars that still lie ahead (all-day events of
// today and tomorrow; other events until their end), recurrences expanded and the filter rules
// applied, ordered by start.
QList<Event> upcomingEvents(const AppState *state);
// The first of `upcomingEvents`, if any.
std::optional<Event> nextUpcomingEvent(const AppState *state);
