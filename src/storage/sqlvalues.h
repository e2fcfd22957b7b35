#pragma once

#include <QDateTime>
#include <QVariant>

#include <optional>

// Conversions between record fields and the column values of the settings-like stores
// (accounts, calendars, groups, templates, filter rules). Time stamps are ISO-8601 text at
// seconds precision; an invalid or absent time is SQL NULL.
namespace SqlValues {

// The current UTC time as stored: "2026-03-01T08:30:00Z".
QString nowText();

// The value to bind for a time: ISO-8601 text, or a NULL text when the time is invalid.
QVariant timeValue(const QDateTime &time);
QVariant timeValue(const std::optional<QDateTime> &time);

// A stored time read back. SQLite's own defaults ("YYYY-MM-DD HH:MM:SS") carry no zone and
// are UTC; text that does not parse gives an invalid time.
QDateTime parseTime(const QVariant &value);

// A nullable time column: absent when the text is empty, else the parsed time.
std::optional<QDateTime> parseOptionalTime(const QVariant &value);

} // namespace SqlValues
