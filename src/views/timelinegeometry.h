#pragma once

#include "model/event.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QTime>

#include <optional>

// Geometry shared by the timeline and the views around it: the hour gutter, the pixel height of an hour and
// the y of a time. All times are read in local time; a painted day runs from its local midnight to
// the next (23 or 25 hours at a clock change).

// Width of the hour-label gutter at the left of a timeline, in pixels.
inline constexpr int timelineGutterWidth = 64;

// Pixels per hour actually used: the set hour height, stretched so 24 hours fill a taller widget.
int effectiveHourHeight(int hourHeight, int widgetHeight);

// The y of a time of day at `hourHeight` pixels per hour; seconds are ignored, the result
// truncated.
int timelineMinutesToY(int hourHeight, const QTime &time);

// The y of a date-time in the column of `date`: its local time of day on that date, 0 before the
// date, 24 hours' height after it.
int timelineDateTimeToY(int hourHeight, const QDateTime &dateTime, const QDate &date);

// The wall-clock row of an instant, as its local date and time held as UTC digits (a face), so
// that the rows of the two passes of a repeated hour compare equal. A start opens the row of its
// own local time; an end closes the row the clock reached just before it, which differs only
// where the clock goes back at that very instant (an end at 01:00 EST that follows 01:59 EDT
// closes the 02:00 row).
QDateTime timelineStartFace(const QDateTime &instant);
QDateTime timelineEndFace(const QDateTime &instant);

// The part of a timed occurrence that falls on `date` (local midnight to local midnight): a copy
// whose start is raised to the day's start and whose end is lowered to the day's end. Nothing when
// it does not touch the day: an occurrence ending exactly at the day's start is not on it, one
// without an end only on the day it starts. An end before the start counts as no end.
std::optional<Event> clipToDay(const Event &occurrence, const QDate &date);

// The shaded rectangles outside the working hours [startHour, endHour) of a timeline: above the
// start and below the end, from `left` and `width` wide; none for 0..24. Hours are clamped to 0..24.
QList<QRect> workingHoursShading(int startHour, int endHour, int hourHeight, int left, int width, int height);

// Where the labels of the hours 1 to 23 go at `hourHeight` pixels per hour (index 0 holds 1 AM):
// a rectangle 56 × 16 at the left, its middle on the hour's line. A scroll area shows the rows from
// `visibleTop` down; a label that would be cut there is moved down to start at it while its line
// is in view, and is left out (a null rectangle) while its line is above it.
QList<QRect> hourLabelRects(int hourHeight, int visibleTop);

// A font `delta` points larger (negative: smaller), never below `minimumPointSize`; a font sized
// in pixels changes by the same number of pixels.
QFont resizedFont(const QFont &font, int delta, int minimumPointSize = 1);
