#pragma once

#include "model/event.h"
#include "provider/providerjson.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The mapping between Microsoft Graph event resources (version 1.0) and `Event` records,
// including Graph's recurrence patterns and RRULE text in both directions. Nothing is reported
// or rejected: a missing key or a value of another JSON type reads as the empty text, 0, false
// or an invalid time. Pure functions, safe on any thread.
namespace Microsoft {

// One event resource to a new record of the local calendar `calendarId`; `ownEmail` is the
// user's address, whose attendee entry takes the event's own response. An occurrence of a series
// (one with "seriesMasterId") becomes an override row keyed by the master's id and the
// occurrence's original start; the record keeps the resource as compact JSON in `rawIcalendar`.
Event eventFromJson(const QJsonObject &json, const QString &calendarId, const QString &ownEmail);

// The whole body with which the event is created through Graph.
QJsonObject eventToJson(const Event &event);

// The body of an update: the keys whose mapped value differs from the mapping of the resource
// stored in `rawIcalendar` (start, end and "isAllDay" go together; a key the record no longer
// has goes out empty). Empty when nothing changed; the whole body when no resource is stored.
QJsonObject eventPatchJson(const Event &event);

// Graph reads a wall time that the zone's clock shows twice as standard time, its later pass: a
// series whose first start is the earlier pass (01:30 EDT on the day New York goes back) goes
// out at its wall time, so that it repeats at it, and Graph puts its first occurrence an hour
// late. That occurrence's start on Graph, and the update that moves it to the instant meant;
// nothing for any other record.
std::optional<OccurrenceMove> firstOccurrenceMove(const Event &event);

// The value an If-Match on the event takes: its "@odata.etag", else its "changeKey".
QString etagOfEvent(const QJsonObject &json);

// Whether Graph can hold the record's recurrence rule as it stands: true without a rule, or when
// the rule is the one of the resource stored in `rawIcalendar`.
bool recurrenceSendable(const Event &event);

// The master and original start of an occurrence that Graph reports as cancelled; nothing for
// any other resource.
std::optional<CancelledOccurrence> cancelledOccurrenceFromJson(const QJsonObject &json);

} // namespace Microsoft
