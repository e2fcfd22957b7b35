#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

// Days on a clock as spans of instants: a day runs from the first instant of its date to the
// first instant of the next, so a day with a clock change is 23 or 25 hours long, and a day whose
// midnight the clock skips begins where the clock jumps (01:00 in Santiago on 8 Sep 2024). A date
// the clock skips whole (30 Dec 2011 in Apia) has no instant: its day is empty, at the start of
// the next. Every
// view, agenda, pane and editor takes a day's bounds from here. Any thread.

// The first instant of `date` on the machine's clock, as a local date-time. Invalid for an
// invalid date.
QDateTime localDayStart(const QDate &date);
// The first instant of `date` on `zone`'s clock, as a date-time in that zone.
QDateTime zonedDayStart(const QDate &date, const QTimeZone &zone);
// The first instant of `date` in the time representation of `reference`: UTC, its fixed offset,
// its zone or the machine's clock.
QDateTime dayStartLike(const QDate &date, const QDateTime &reference);

// Whether `instant` is the first instant of its day on the machine's clock: local midnight (its
// first pass where the clock shows it twice), or where the clock skips midnight the instant it
// jumps to.
bool isLocalDayStart(const QDateTime &instant);

// `count` whole days on the machine's clock from `first`: [start, end).
struct LocalDays
{
    QDateTime start;
    QDateTime end;  // the first instant of the day after the last; exclusive

    bool contains(const QDateTime &instant) const { return instant >= start && instant < end; }
};

LocalDays localDays(const QDate &first, qint64 count);
inline LocalDays localDay(const QDate &date)
{
    return localDays(date, 1);
}
// The instants to read for what shows on `count` days from `first`: the days' own, from 00:00 UTC
// of `first` instead where the clock skips that date whole. Such a date has no instant of its
// own, and its all-day events lie before the next day's start: from 00:00 UTC of the date
// (`allDayValue`), up to the jump where one ends on the next day's first instant. Every event
// read is then placed by its days (`eventDays`), so that the timed ones of the day before stay
// on it.
LocalDays localDaysToRead(const QDate &first, qint64 count);
