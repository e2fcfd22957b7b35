#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>

// The zones events keep their times in.

// The id of the machine's time zone as new events take it, so that a series entered here
// repeats on the user's wall clock whatever name the machine gives its zone: an IANA id such as
// "America/New_York" (a link such as "US/Eastern" gives the id it links to, or stays itself
// when the database holds it as a zone of its own), the IANA zone whose offsets a POSIX rule
// ("EST5EDT,M3.2.0,M11.1.0") has now and in the coming years, else the rule itself; "UTC" for
// a zone that is UTC or that has neither.
QString systemZoneId();

// Whether `id` names a zone of the machine's zone database (an IANA id, or a link such as
// "US/Eastern" or "Europe/Kiev"), or one of Qt's UTC ids. Qt also takes any other word as a
// POSIX rule ("Eastern" as UTC, "Zone1" as UTC-1), which this does not count. Reads the zone
// database, as QTimeZone does; the answers are remembered for the process. Any thread.
bool isZoneDatabaseId(QStringView id);

// The zone a stored zone id names: a zone of the database (isZoneDatabaseId), or a POSIX rule
// spelt out with its daylight-saving changes ("EST5EDT,M3.2.0,M11.1.0"), as a machine's own zone
// may be. Invalid for anything else.
QTimeZone namedZone(const QString &id);

// The zone an event keeps its times on: the zone its `timezone` names (namedZone, or a Windows
// name), else the one the VTIMEZONE of that name in its stored text defines. Invalid for "UTC",
// an empty name, and a name neither the database nor the text knows. Any thread.
QTimeZone eventTimeZone(const Event &event);

// Gives `read` (a copy of the event as a service or another client answered it) the wall time
// that `stated` (the row as this program holds it) states for its start when the clock skips it
// (Event::skippedStartTime), where `read` names the same instant in the same zone without it,
// as a service that answers with instants does. `read`'s start is then in that zone. Returns
// whether it did.
bool keepStatedSkippedStart(Event &read, const Event &stated);

// The instant `at` on the clock an event keeps its times on: its zone (eventTimeZone), or else
// the representation of its stored start (UTC, a fixed offset, or the local wall clock of a
// floating time). An all-day event's values are dates and come back unchanged.
QDateTime onEventClock(const Event &event, const QDateTime &at);

// Whether the event keeps floating times: a timed start in local time with no zone named, as a
// DATE-TIME without zone or "Z" is read. Its times are wall times, shown at the same clock time
// wherever the machine is, and every edit keeps them so.
bool hasFloatingTimes(const Event &event);
