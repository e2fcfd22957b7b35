#pragma once

#include "model/event.h"

#include <QDateTime>
#include <QString>

// The zones events keep their times in.

// The id of the machine's time zone as new events take it (an IANA id such as
// "America/New_York"), so that a series entered here repeats on the user's wall clock; "UTC"
// when the machine's zone has no id the zone database knows.
QString systemZoneId();

// The instant `at` on the clock an event keeps its times on: its named zone, or else the
// representation of its stored start (UTC, a fixed offset, or the local wall clock of a
// floating time). An all-day event's values are dates and come back unchanged.
QDateTime onEventClock(const Event &event, const QDateTime &at);

// Whether the event keeps floating times: a timed start in local time with no zone named, as a
// DATE-TIME without zone or "Z" is read. Its times are wall times, shown at the same clock time
// wherever the machine is, and every edit keeps them so.
bool hasFloatingTimes(const Event &event);
