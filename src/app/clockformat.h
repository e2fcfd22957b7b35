#pragma once

#include <QDateTime>
#include <QString>

class AppState;
class ViewSettings;

// The user's clock, from the preference "ui/timeFormat": "24" selects the 24-hour clock, any
// other value or no row the 12-hour clock. Read afresh on every call. The state may be null.
bool uses24HourClock(const AppState *state);
// "HH:mm" for the 24-hour clock, "h:mm AP" for the 12-hour clock.
QString timeFormatPattern(const AppState *state);
// The same from the cached view settings; the 12-hour clock without them.
QString settingsTimeFormatPattern(const ViewSettings *settings);
// The whole hours of a time axis in a clock pattern: "h AP" ("1 PM") for the 12-hour clock,
// the pattern itself ("13:00") for the 24-hour clock.
QString hourLabelPattern(const QString &timePattern);
// The date-time's time of day on the machine's clock in the user's clock format, with the zone's
// abbreviation where that clock shows the time twice that day (`localWallTimeText`).
QString formatTime(const AppState *state, const QDateTime &dateTime);
