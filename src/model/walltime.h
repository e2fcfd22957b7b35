#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QTimeZone>

// Wall-clock times turned into instants, for every reader, form and drag: a time the clock
// passes twice names its first pass, and a time the clock skips is read with the offset in force
// before the skip, so that it lands as far past the change as it names past the skipped hour's
// start (02:30 on the day New York skips from 02:00 to 03:00 is 03:30 EDT). Any thread.

// The instant `time` on `date` names on `zone`'s clock, as a date-time in that zone. Invalid for
// an invalid date, time or zone.
QDateTime zonedWallTime(const QDate &date, const QTime &time, const QTimeZone &zone);
// The same on the machine's clock, as a local date-time.
QDateTime localWallTime(const QDate &date, const QTime &time);
// The same in the time representation of `reference`: UTC, its fixed offset, its zone or local
// time.
QDateTime wallTimeLike(const QDate &date, const QTime &time, const QDateTime &reference);

// What the clock does at a wall time: shows it once, skips it (a daylight-saving gap) or shows
// it twice (the hour that is repeated when the clock goes back).
enum class WallTimeKind { Single, Skipped, Repeated };
WallTimeKind zonedWallTimeKind(const QDate &date, const QTime &time, const QTimeZone &zone);
// The same on the machine's clock.
WallTimeKind localWallTimeKind(const QDate &date, const QTime &time);

// The later pass of a wall time the machine's clock shows twice (01:30 EST on the day New York
// goes back from 02:00 EDT to 01:00 EST), as a local date-time; invalid for any other wall time.
QDateTime localWallTimeLaterPass(const QDate &date, const QTime &time);

// Whether the wall time `instant` shows on `zone`'s clock names that instant again: false for
// the later pass of a repeated hour, which a wall-clock text without an offset cannot name.
bool wallTimeNamesInstant(const QDateTime &instant, const QTimeZone &zone);

// The date on which `wall` is a time that `zone`'s clock skips and that is read as the instant
// `start` (02:30 on the day New York goes from 02:00 to 03:00, for 03:30 EDT); invalid when
// there is none.
QDate skippedWallDate(const QDateTime &start, const QTime &wall, const QTimeZone &zone);
// The same on the machine's clock.
QDate skippedLocalWallDate(const QDateTime &start, const QTime &wall);
// The same for a start in a named zone, in that zone, and for a local (floating) start on the
// machine's clock; invalid for any other start.
QDate skippedWallDate(const QDateTime &start, const QTime &wall);

// The machine's wall time of `instant` in the clock pattern `pattern`, followed by the zone's
// abbreviation where the clock shows that time twice that day ("1:30 AM EDT", "1:30 AM EST"),
// so that the two passes can be told apart.
QString localWallTimeText(const QDateTime &instant, const QString &pattern, const QLocale &locale = QLocale());
// The machine's date of `instant` in the date pattern `datePattern`, two spaces, and its wall time
// as localWallTimeText writes it ("Sun, Nov 7  1:30 AM EDT").
QString localWallDateTimeText(const QDateTime &instant, const QString &datePattern, const QString &timePattern,
                              const QLocale &locale = QLocale());
// The zone's abbreviation that localWallTimeText adds after the time of `instant` ("EDT"), for
// a time written in a form of its own; empty where the machine's clock shows that time once.
QString localWallTimePassName(const QDateTime &instant);

// The wall time that `zone`'s clock skips and that is read as `instant` (02:30 for 03:30 EDT on
// the day New York goes from 02:00 to 03:00); null when there is none.
QTime skippedWallNaming(const QDateTime &instant, const QTimeZone &zone);
