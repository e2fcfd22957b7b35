#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// Expansion of recurring events into occurrences (RFC 5545 RRULE, RDATE and EXDATE).
// Free functions without state; they run on the caller's thread.

// One parsed RRULE value. Lists hold the valid items of their rule part in the order written;
// an empty list means the part is absent.
struct RecurrenceRule
{
    QString freq;              // upper case; empty when absent
    int interval = 1;          // at least 1
    int count = 0;             // 0 = no limit
    QDateTime until;           // UTC; invalid = no limit; inclusive
    bool untilIsDate = false;  // UNTIL was a date: the whole day, on the series' wall clock, is included
    // UNTIL was a date-time without "Z": on the clock of a floating series (a start in local
    // time), `until`'s date and time are a wall time there, not an instant.
    bool untilIsWallTime = false;
    QStringList byDay;         // upper case as written, ordinals included ("MO", "2TU", "-1FR")
    QList<int> bySecond;       // 0..59
    QList<int> byMinute;       // 0..59
    QList<int> byHour;         // 0..23
    QList<int> byMonthDay;     // 1..31 or -31..-1
    QList<int> byYearDay;      // 1..366 or -366..-1
    QList<int> byWeekNo;       // 1..53 or -53..-1
    QList<int> byMonth;        // 1..12
    QList<int> bySetPos;       // 1..366 or -366..-1
    int weekStart = 1;         // WKST as 1 = Monday .. 7 = Sunday
};

// One extra start of a series with its own length in ms; -1 = the series' length.
struct RecurrenceDate
{
    QDateTime start;
    qint64 durationMs = -1;
};

// A master's recurrence parts as read from its texts: the rule, the excluded starts (ms since the
// epoch) and the extra dates. A caller that keeps masters between expansions keeps these too.
struct ParsedRecurrence
{
    RecurrenceRule rule;
    QSet<qint64> exceptions;
    // Of an all-day series: the days (Julian day numbers) its exception dates name, which it
    // leaves out by date (see allDaySeriesDate).
    QSet<qint64> exceptionDays;
    QList<RecurrenceDate> dates;
};

// Hard limit of the starts generated for one series in one call.
inline constexpr int kMaxGeneratedStarts = 10000;

// The events of a range as the user sees them: plain events unchanged, each master replaced by
// its occurrences that overlap [from, to), stored overrides in place of the occurrences they
// change, then the overrides that matched no occurrence (cancelled ones dropped). An all-day
// series matches its exception dates and overrides by day (see allDaySeriesDate); when two
// overrides name the same day, the first stands for it and the other is not shown.
QList<Event> expandRecurrences(const QList<Event> &events, const QDateTime &from, const QDateTime &to);
// The same; `parsed` gives a master's parts read earlier from its current texts, or nullptr to
// read them here.
QList<Event> expandRecurrences(const QList<Event> &events, const QDateTime &from, const QDateTime &to,
                               const std::function<const ParsedRecurrence *(const Event &master)> &parsed);
// The same, moving the plain events of the given list into the result instead of copying them.
QList<Event> expandRecurrences(QList<Event> &&events, const QDateTime &from, const QDateTime &to,
                               const std::function<const ParsedRecurrence *(const Event &master)> &parsed);

// The same in answer order: by start instant, ties by id, then in the order the others give.
// Cheaper than ordering their result afterwards: each record is built once, in its place.
QList<Event> expandRecurrencesInAnswerOrder(QList<Event> &&events, const QDateTime &from, const QDateTime &to,
                                            const std::function<const ParsedRecurrence *(const Event &master)> &parsed);
// The same over the list's records followed by `more` (read, not owned): as if they were
// appended to the list, without growing it.
QList<Event> expandRecurrencesInAnswerOrder(QList<Event> &&events, const QList<const Event *> &more,
                                            const QDateTime &from, const QDateTime &to,
                                            const std::function<const ParsedRecurrence *(const Event &master)> &parsed);

// The occurrences of one event that end after `from` and start before `to`, in time order.
// An event without a rule is its own single occurrence.
QList<Event> expandRecurringEvent(const Event &event, const QDateTime &from, const QDateTime &to);

// The first occurrence of `event` that starts in [from, to] (an invalid bound limits nothing),
// its exception dates left out; an event without a rule is its own one occurrence. The cost
// depends on how far into the range the occurrence lies, not on the age of the series; an
// occurrence more than some 24,000 years past `from` is not looked for.
std::optional<Event> firstOccurrenceStartingIn(const Event &event, const ParsedRecurrence &parsed,
                                               const QDateTime &from, const QDateTime &to);

// Reads an RRULE value ("FREQ=WEEKLY;BYDAY=MO,WE"); unreadable parts take their defaults.
RecurrenceRule parseRRule(const QString &text);

// Reads the RRULE of `master` as its expansion reads it: an UNTIL without "Z" is a wall time only
// on a series with floating times (see hasFloatingTimes), an instant in UTC on any other.
RecurrenceRule parseSeriesRule(const Event &master);

// Reads a master's `recurrenceRule`, `exceptionDates` and `recurrenceDates`.
ParsedRecurrence parseRecurrence(const Event &master);

// The same, with the master's `recurrenceRule` already read by parseRRule: for a caller that reads
// many series sharing a few rules and reads each rule once.
ParsedRecurrence parseRecurrence(const Event &master, RecurrenceRule rule);

// Reads the `exceptionDates` JSON array into a set of excluded starts (ms since the epoch).
// Items: "yyyyMMddTHHmmssZ" (UTC), "yyyyMMddTHHmmss" (machine local time), "yyyyMMdd" (00:00 UTC).
QSet<qint64> parseExceptionDates(const QString &text);

// The starts of a series that begins at `firstStart`, in time order, up to (not including)
// `to`. `firstStart` is always the first start. Steps happen on the wall clock of
// `firstStart`'s own time representation, so a series in a named zone keeps its local time
// across daylight-saving changes; a wall time in a gap moves forward by the gap, and one that
// lands on the next start shows once but counts towards COUNT. An UNTIL read as a wall time
// (RecurrenceRule::untilIsWallTime) ends a series whose `firstStart` is in local time at that
// wall time on the machine's clock, wherever the machine is.
// With a valid `windowStart`, starts before it may be left out; the ones before it are then
// counted for COUNT without being generated, so the cost depends on the range asked for, not on
// the age of the series. At most kMaxGeneratedStarts starts are returned.
// `skippedFirstWall`, when it is a wall time the clock skips that `firstStart` was read from
// (Event::skippedStartTime), is the series' wall time: the other starts keep it.
QList<QDateTime> generateOccurrenceStarts(const RecurrenceRule &rule, const QDateTime &firstStart,
                                          const QDateTime &to, const QDateTime &windowStart = QDateTime(),
                                          const QTime &skippedFirstWall = QTime());

// 1 for "MO" .. 7 for "SU" (exact, upper case); 0 for anything else.
int weekdayFromCode(QStringView code);

// The exception dates, recurrence ids and overrides of an all-day series name days, whatever
// instant a row was keyed to: the day `at` (an occurrence's start, or an item read as a time)
// names in the series that starts at `seriesStart`. A time at 00:00 UTC names its UTC date (a
// date read from iCalendar is stored so); any other time names its date on the series' own
// clock (an older row keyed to the instant of a local midnight). Invalid for an invalid time.
QDate allDaySeriesDate(const QDateTime &at, const QDateTime &seriesStart);
// The same for one stored item: "yyyyMMdd" names its date; "yyyyMMddTHHmmssZ" and a floating
// "yyyyMMddTHHmmss" are read as times. Invalid when unreadable.
QDate allDaySeriesDate(QStringView item, const QDateTime &seriesStart);
// The recurrence id an override of an all-day series is stored under for `date`:
// "yyyyMMddT000000Z", as the iCalendar reader stores a date recurrence id.
QString allDayRecurrenceId(const QDate &date);
