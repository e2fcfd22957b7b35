#pragma once

#include <QDate>

class AppState;

// A crowded day for looking at the views: overlapping events, several all-day events (some
// spanning days), repeating and overnight series, long and markup-like titles, an invalid
// colour, and events with reminders and pending changes in a CalDAV calendar.
void addBusyDay(AppState *state, const QDate &date);

// The busy day and, around it, overlapping events, an overnight one, a twice-a-day series and
// events in the following week.
void addBusyWeek(AppState *state, const QDate &date);
