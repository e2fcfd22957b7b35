#pragma once

#include "model/event.h"

#include <QDate>

// The calendar days an event covers, the one rule every view, pane and the tray use to place
// an event on a day.
// - An all-day event covers the dates it was stored for, whatever the local time zone: from the
//   start's own date to the day before the end's date (the end is exclusive); without a later
//   end, the start date alone.
// - A timed event covers the local dates it touches: from the local date of its start to the
//   local date of its end, where an end at exactly the first instant of a local day (its
//   midnight, or where the clock skips midnight the instant it jumps to) does not touch that day
//   nor a date the clock skipped whole just before it.
//   Without an end, or with an end before its start, the start's local date alone.
struct EventDays
{
    QDate first;
    QDate last;  // inclusive; never before `first`

    bool contains(const QDate &date) const { return date >= first && date <= last; }
    qint64 dayCount() const { return first.daysTo(last) + 1; }
};

EventDays eventDays(const Event &event);
// The same for a caller that converted the event's start and end to local time already (as
// `toLocalTime` gives them; an invalid end for an event without one). All-day events read
// neither.
EventDays eventDays(const Event &event, const QDateTime &localStart, const QDateTime &localEnd);
// The day the event is listed under in one-day-per-event views: its first covered day.
QDate eventFirstDay(const Event &event);
bool eventCoversDate(const Event &event, const QDate &date);
// The value an all-day date is stored as: 00:00 of the date in `spec` (the machine's local time,
// as the form stores it, or UTC, as a file's date and a task's date-only value are stored); where
// the machine's clock skips that midnight or the whole date, 00:00 UTC. Its own date() is `date`
// in every zone, which is all that is read of it.
QDateTime allDayValue(const QDate &date, Qt::TimeSpec spec = Qt::LocalTime);
// The same in the time representation of `reference` (UTC, its offset, its zone or local time),
// or 00:00 UTC where that clock skips the date's midnight or the whole date.
QDateTime allDayValueLike(const QDate &date, const QDateTime &reference);
// The moment the event begins on the user's clock: an all-day event at the start of the local
// day of its first day, whatever zone its dates were stored in (an iCalendar date is stored at 00:00 UTC,
// one entered here at local midnight); a timed event at its start. What orders events by start
// and what reminders count back from.
QDateTime eventStartOnLocalClock(const Event &event);
