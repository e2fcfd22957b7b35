#pragma once

#include "model/event.h"
#include "provider/providerjson.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The mapping between Google Calendar event resources (API version 3) and `Event` records.
// Nothing is reported or rejected: a missing key or a value of another JSON type reads as the
// empty text, 0, false or an invalid time. Pure functions, safe on any thread.
namespace Google {

// One event resource to a new record of the local calendar `calendarId`. The record keeps the
// whole resource as compact JSON in `rawIcalendar`. An occurrence of a series (one with
// "recurringEventId") becomes an override row: `uid` and `masterEventUid` hold the master's id,
// `recurrenceId` the occurrence's original start and `providerEventId` its own id.
Event eventFromJson(const QJsonObject &json, const QString &calendarId);

// The whole body with which the event is created on Google.
QJsonObject eventToJson(const Event &event);

// The body of an update: the keys whose mapped value differs from the mapping of the resource
// stored in `rawIcalendar` (start and end go together; a key the record no longer has goes out
// empty). Empty when nothing changed; the whole body when no resource is stored.
QJsonObject eventPatchJson(const Event &event);

// The master and original start of an occurrence that Google reports as cancelled; nothing for
// any other resource.
std::optional<CancelledOccurrence> cancelledOccurrenceFromJson(const QJsonObject &json);

} // namespace Google
