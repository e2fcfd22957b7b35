#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>

// UNTIL of a recurrence rule in the value type of the series' start: a date for an all-day
// series, a UTC date-time for a timed one, a floating date-time for one with floating times
// (no zone, no "Z"). Editors write UNTIL as a chosen day; the save turns it
// into what the series' DTSTART asks for.

// The day an UNTIL value names for the user: a date as written, a UTC date-time ("…Z") as the
// date of its instant in `zone`, a floating date-time as its own date. Invalid when it does not
// read.
QDate untilDay(const QString &untilValue, const QTimeZone &zone);

// `rule` with its UNTIL converted to the start's value type: for an all-day series the day it
// names as "yyyyMMdd"; for a timed series, a date becomes the end of that day in `zone` as UTC
// "yyyyMMddTHHmmssZ", or, when `startIsFloating`, as the floating wall time "yyyyMMddT235959"
// that ends that day wherever the series is shown. An UNTIL that already is a date-time (with or
// without "Z") for a timed start, an unreadable one and a rule without UNTIL are left as they
// are; every other part keeps its place and letter case.
QString ruleWithUntilMatchingStart(const QString &rule, bool startIsDate, const QTimeZone &zone,
                                   bool startIsFloating = false);
