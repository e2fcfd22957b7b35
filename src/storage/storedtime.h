#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QTimeZone>
#include <QVariant>

#include <optional>

// Date-times as the event and task tables hold them: ISO-8601 text at seconds precision, ending
// in "Z" for UTC, "+hh:mm"/"-hh:mm" for an offset or a named zone, and nothing for local time. A
// value whose offset has seconds is stored in UTC.

// The stored text of a value; a null text for an invalid value. Milliseconds are dropped.
QString storedTimeText(const QDateTime &value);

// The stored text of an event's start. A start read from a wall time that its zone's clock
// skips (`skippedWall` on `zone`'s clock, see Event::skippedStartTime) is written as that wall
// time with the offset in force before the skip ("2027-03-14T02:30:00-05:00" for 03:30 EDT),
// which names the same instant; a floating (local) start as that wall time without a suffix; any
// other start as storedTimeText() writes it.
QString storedStartText(const QDateTime &start, const QTime &skippedWall, const QTimeZone &zone);
// The skipped wall time a start read back from its stored text (parseStoredTime) holds for an
// event in `zone`, as storedStartText() wrote it; null for any other start.
QTime skippedWallOfStored(const QDateTime &stored, const QTimeZone &zone);

// The wall time a stored local text (a floating start, see storedStartText()) names when the
// machine's clock skips it; null for any other text.
QTime skippedWallOfStoredText(QStringView text);

// Reads a stored text back with the time spec its suffix gives (UTC, a fixed offset, or local
// time, a local wall time read as localWallTime() reads it). Anything Qt's ISO reader accepts is
// read; an empty or unreadable text gives an invalid value.
QDateTime parseStoredTime(QStringView text);
// Reads a row's bookkeeping time (created, last modified) back: SQLite's datetime('now') text
// ("2026-12-17 00:40:07", a space and no offset), which rows leaving the column to its default
// hold, is UTC; any other text, a local "T" text included, as parseStoredTime() reads it.
QDateTime parseStoredRowTime(QStringView text);

// Text bound for a range query on stored times: the instant moved by `marginSeconds`, written as
// UTC wall-clock digits without a suffix. Comparing stored texts against it as text finds every
// value of any suffix whose offset is smaller than the margin.
QString storedTimeBound(const QDateTime &instant, qint64 marginSeconds);

// The stored text of a value, or of the current time when the value is invalid.
QString storedTimeOrNow(const QDateTime &value);

// The value to bind for an optional time: its stored text, or a NULL text when absent.
QVariant storedTimeValue(const std::optional<QDateTime> &value);
