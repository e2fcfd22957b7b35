#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Writing iCalendar (RFC 5545) text for events and tasks. Every line ends in CR LF and
// nothing is folded. All functions are free of state and safe on any thread.

// The TEXT escape: line breaks become "\n"; comma, semicolon and backslash get a backslash.
QString escapeIcsText(const QString &text);

// A VCALENDAR holding one VTODO for the task, DTSTAMP = now (UTC).
QString taskToIcs(const Task &task);

// A VCALENDAR holding one VEVENT with every field the event holds: times as dates for all-day
// events, as wall time with TZID (and a VTIMEZONE) for a named zone, else in UTC; recurrence,
// exceptions, organizer, attendees and one VALARM per reminder. DTSTAMP = now (UTC).
QString eventToIcs(const Event &event);

// The EXDATE and RDATE lines eventToIcs writes for the event, without their line ends.
QStringList icsDateListLines(const Event &event);

// `raw` with the event's VEVENT (found by UID and recurrence id) brought up to date from the
// record. Only properties whose value the record changes are rewritten (keeping their unknown
// parameters); everything else of the text stays as it was: X- and unknown properties,
// CATEGORIES, ATTACH, CONFERENCE, VTIMEZONEs, other VEVENTs, alarms the record still holds.
// A VTIMEZONE is added for a zone that a written line names and the text lacks. Returns `raw`
// unchanged when nothing differs, and `eventToIcs(event)` when `raw` holds no VEVENT of the
// event's series.
QString updateIcsEvent(const QString &raw, const Event &event);

// `raw` with the task's VTODO (the first with its UID) brought up to date from the record, as
// updateIcsEvent does for events: only properties whose value the record changes are rewritten
// (keeping their unknown parameters, and the zone of a zoned DTSTART or DUE); COMMENT, X- and
// unknown properties, relations other than the parent, a parent relation written without
// RELTYPE, other components and alarms the record still holds stay as they were. Returns `raw`
// unchanged when nothing differs, and `taskToIcs(task)` when `raw` holds no VTODO of the task.
QString updateIcsTask(const QString &raw, const Task &task);

// Moves the first VEVENT of `text` to `start`..`end` (pass the start again for an event
// without end), keeping every other line. A start or end given with a known TZID keeps its
// zone; a date value stays a date while the new times are both midnight; the event's own
// DURATION is dropped in favour of DTEND. Returns `text` unchanged when it is empty, the start
// is invalid or it holds no VEVENT.
QString rewriteIcsEventTimes(const QString &text, const QDateTime &start, const QDateTime &end);
