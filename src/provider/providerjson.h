#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "model/event.h"

#include <functional>
#include <optional>
#include <utility>

// Pieces shared by the Google and Graph event mappings: one start or end read from provider
// JSON, the key of an occurrence, and the body of an update that carries only what changed.
// Pure functions, safe on any thread.

// One start or end read from provider JSON. A date is 00:00 UTC of that day, as the iCalendar
// reader reads a DATE, so an all-day event keeps its day in every zone.
struct EventTime
{
    QDateTime dateTime; // invalid when nothing usable was found
    bool dateOnly = false;
    QString timeZone; // the zone text beside a date-time; empty for a date
    // The wall time a date-time without offset states when the zone's clock skips it (02:30 on
    // the day New York goes from 02:00 to 03:00, read as 03:30 EDT); null otherwise.
    QTime skippedWall;
};

// An occurrence that the provider reports as cancelled: the series master's provider id and
// the occurrence's original start, as `recurrenceId` would hold it.
struct CancelledOccurrence
{
    QString masterProviderId;
    QString recurrenceId;
};

// A new series' first occurrence that the provider puts elsewhere than meant: the start the
// provider gives it, and the body of the update that moves that occurrence to the start meant.
struct OccurrenceMove
{
    QDateTime providerStart;
    QJsonObject body;
};

namespace ProviderJson {

// A provider time stamp: ISO 8601 with milliseconds, else plain ISO 8601 (that result used
// whether valid or not); the current UTC time for an empty text.
QDateTime timestamp(const QString &text);

// 00:00 UTC of an ISO date ("yyyy-MM-dd"); invalid for anything else.
QDateTime dateAtUtcMidnight(const QString &isoDate);

// A JSON number that is a whole int; `fallback` for anything else.
int wholeNumber(const QJsonValue &value, int fallback);

// The end an event is written with: its own, else one day (all-day) or one hour after the
// start; an all-day end on or before the start's day becomes the next day (ends are exclusive).
QDateTime writtenEnd(const Event &event);

// `time` in UTC as Qt::ISODateWithMs writes it ("yyyy-MM-ddTHH:mm:ss.zzzZ"); empty when invalid.
QString isoUtcText(const QDateTime &time);

// The date and time of an ISO 8601 text without offset ("yyyy-MM-ddTHH:mm:ss[.fff]"), read
// without a detour through the local zone; nullopt when the text is not of that form.
std::optional<std::pair<QDate, QTime>> isoWallClock(QStringView text);

// The key the expansion gives the occurrence starting at `start`: UTC "yyyyMMddTHHmmssZ".
QString occurrenceKey(const QDateTime &start);

// The record's value of a resource as compact JSON text.
QString compactJson(const QJsonObject &object);

// The object `rawIcalendar` holds when it is a provider resource; an empty object otherwise.
QJsonObject storedResource(const QString &rawIcalendar);

// The keys of `wanted` whose value differs from `stored`, plus the keys of `stored` that
// `wanted` lacks, which get `emptyValue(key)` (an undefined value leaves the key out). When one
// key of `together` changed, all of them go.
QJsonObject changedKeys(const QJsonObject &wanted, const QJsonObject &stored, const QStringList &together,
                        const std::function<QJsonValue(const QString &key)> &emptyValue);

} // namespace ProviderJson
