/*
 * Translates between Google event resources and Event records in both directions, with helpers for
 * times, recurrence lines, attendees and reminders. Reading fills a record and keeps the raw
 * resource in it; writing builds a body from the mapped fields alone, so attendees, organizer and
 * links are read but not sent. An update combines the two: the stored resource is read into a
 * record and written out again, and that result is compared with the current record's body. Values
 * that the mapping defaults or reshapes cancel out this way instead of looking like edits.
 */
#include "google/eventmapping.h"

#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/walltime.h"

#include <QJsonArray>
#include <QTimeZone>
#include <QUuid>

namespace Google {

namespace {

// The IANA zone a timed event is written in: its own, or none for UTC and unknown zones.
QTimeZone writtenZone(const QString &timezone)
{
    // The invalid zone returned here is a signal: callers test isValid() and then go by the text's
    // own offset when reading, or write UTC.
    if (timezone.isEmpty() || timezone.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0)
        return {};
    const QByteArray id = timezone.toUtf8();
    return QTimeZone::isTimeZoneIdAvailable(id) ? QTimeZone(id) : QTimeZone();
}

// A "dateTime" wins over a "date" when both are present. With neither, the returned time is
// invalid, which callers must test for.
EventTime eventTimeFromJson(const QJsonObject &json)
{
    EventTime time;
    const QString dateTime = json.value(QLatin1String("dateTime")).toString();
    if (!dateTime.isEmpty()) {
        time.timeZone = json.value(QLatin1String("timeZone")).toString();
        // A wall-clock time without offset belongs to the zone named beside it.
        const QTimeZone zone = writtenZone(time.timeZone);
        if (const auto wall = ProviderJson::isoWallClock(dateTime); wall && zone.isValid()) {
            const auto [date, clock] = *wall;
            time.dateTime = zonedWallTime(date, clock, zone);
            // The clock jumps over this time, so dateTime cannot carry it. It is kept beside the
            // instant for eventTimeToJson to write back; otherwise a series set to 02:30 would
            // move to another hour on its ordinary days.
            if (zonedWallTimeKind(date, clock, zone) == WallTimeKind::Skipped)
                time.skippedWall = clock;
            return time;
        }
        time.dateTime = QDateTime::fromString(dateTime, Qt::ISODateWithMs);
        // The second format is tried only when the first fails; if both fail, the time stays
        // invalid.
        if (!time.dateTime.isValid())
            time.dateTime = QDateTime::fromString(dateTime, Qt::ISODate);
        return time;
    }
    const QString date = json.value(QLatin1String("date")).toString();
    if (!date.isEmpty()) {
        // An all-day date is held as midnight UTC, so date() gives the same day back on any
        // machine: "2024-05-06" becomes 2024-05-06T00:00Z and is written as "2024-05-06" again.
        time.dateTime = ProviderJson::dateAtUtcMidnight(date);
        time.dateOnly = true;
    }
    return time;
}

// Writes one of three forms: a bare date, a time with the event's zone, or a UTC time. Without
// skippedWall, as for an event's end, the skipped-time form is not meant to apply.
QJsonObject eventTimeToJson(const QDateTime &time, bool allDay, const QString &timezone,
                            const QTime &skippedWall = QTime())
{
    QJsonObject json;
    if (allDay) {
        json.insert(QLatin1String("date"), time.date().toString(Qt::ISODate));
        return json;
    }
    const QTimeZone zone = writtenZone(timezone);
    // A start stated at a wall time the clock skips goes as that wall time in its zone, without
    // an offset, so that the series repeats at it on its other days.
    if (const QDate skipped = skippedWallDate(time, skippedWall, zone); zone.isValid() && skipped.isValid()) {
        // UTC only carries the date and clock through formatting here. Built in the event's zone,
        // the nonexistent time would be shifted before it was written.
        json.insert(QLatin1String("dateTime"),
                    QDateTime(skipped, skippedWall, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
        json.insert(QLatin1String("timeZone"), QString::fromUtf8(zone.id()));
    } else if (zone.isValid() && time.isValid()) {
        // In the event's own zone, so that a series keeps its hour across a change of the clocks.
        json.insert(QLatin1String("dateTime"), time.toTimeZone(zone).toString(Qt::ISODate));
        json.insert(QLatin1String("timeZone"), QString::fromUtf8(zone.id()));
    } else {
        // Also taken for a zone name this system does not know: the instant stays right, and the
        // unknown name is not sent.
        json.insert(QLatin1String("dateTime"), ProviderJson::isoUtcText(time));
        json.insert(QLatin1String("timeZone"), QStringLiteral("UTC"));
    }
    return json;
}

QString eventStatusFromJson(const QString &status)
{
    // A missing or unfamiliar status counts as confirmed, so the record holds one of these three
    // values.
    if (status == u"confirmed" || status == u"tentative" || status == u"cancelled")
        return status;
    return QStringLiteral("confirmed");
}

// Returns the first RRULE line without its six-character prefix, so "RRULE:FREQ=DAILY" gives
// "FREQ=DAILY"; eventToJson puts the prefix back. Further RRULE lines stay only in the raw
// resource.
QString rruleFromRecurrence(const QJsonObject &json)
{
    const QJsonArray lines = json.value(QLatin1String("recurrence")).toArray();
    for (const QJsonValue &line : lines) {
        const QString text = line.toString();
        if (text.startsWith(QLatin1String("RRULE:")))
            return text.mid(6);
    }
    return {};
}

bool isDateListLine(const QString &line)
{
    // Only the property name is matched, so forms with parameters such as "EXDATE;TZID=" pass too.
    // A line break inside the text would split it into further properties once it is pasted into
    // the calendar text.
    return (line.startsWith(QLatin1String("EXDATE")) || line.startsWith(QLatin1String("RDATE")))
        && !line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n'));
}

// The EXDATE and RDATE lines of "recurrence", read by the iCalendar reader so that their dates
// mean what they would in a calendar file.
void readDateLists(const QJsonObject &json, Event &event)
{
    QString lines;
    for (const QJsonValue &value : json.value(QLatin1String("recurrence")).toArray()) {
        const QString line = value.toString();
        if (isDateListLine(line))
            lines += line + QLatin1String("\r\n");
    }
    if (lines.isEmpty())
        return;
    // The reader expects a whole calendar, so the lines are wrapped in a minimal event. Its UID is
    // a placeholder: only the two date lists are taken from the result.
    const QList<Event> read = parseIcsEvents(QLatin1String("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n") + lines
                                             + QLatin1String("END:VEVENT\r\nEND:VCALENDAR\r\n"));
    if (read.isEmpty())
        return;
    event.exceptionDates = read.first().exceptionDates;
    event.recurrenceDates = read.first().recurrenceDates;
}

// The EXDATE and RDATE lines of the record, as the iCalendar writer writes them.
QStringList dateListLines(const Event &event)
{
    if (event.exceptionDates.isEmpty() && event.recurrenceDates.isEmpty())
        return {};
    QStringList lines = icsDateListLines(event);
    lines.removeIf([](const QString &line) { return !isDateListLine(line); });
    return lines;
}

// Organizer takes precedence over optional, and anyone else is required. Google's "needsAction"
// matches none of the accepted replies and so ends up as "needs-action", like a missing reply.
Attendee attendeeFromJson(const QJsonObject &json)
{
    Attendee attendee;
    attendee.email = json.value(QLatin1String("email")).toString();
    attendee.name = json.value(QLatin1String("displayName")).toString();
    attendee.type.clear();
    attendee.rsvp = true;
    if (json.value(QLatin1String("organizer")).toBool())
        attendee.role = QStringLiteral("chair");
    else if (json.value(QLatin1String("optional")).toBool())
        attendee.role = QStringLiteral("optional");
    else
        attendee.role = QStringLiteral("required");
    const QString response = json.value(QLatin1String("responseStatus")).toString().toLower();
    if (response == u"accepted" || response == u"declined" || response == u"tentative")
        attendee.status = response;
    else
        attendee.status = QStringLiteral("needs-action");
    return attendee;
}

QList<Reminder> remindersFromJson(const QJsonObject &json)
{
    QList<Reminder> reminders;
    const QJsonArray overrides =
        json.value(QLatin1String("reminders")).toObject().value(QLatin1String("overrides")).toArray();
    for (const QJsonValue &value : overrides) {
        const QJsonObject item = value.toObject();
        // The fallback of -1 marks missing, fractional or out-of-range minutes, and the check
        // below drops them together with negative values. Zero is kept: a reminder at the start
        // itself.
        const int minutes = ProviderJson::wholeNumber(item.value(QLatin1String("minutes")), -1);
        if (minutes < 0)
            continue;
        Reminder reminder;
        reminder.minutesBefore = minutes;
        const QString method = item.value(QLatin1String("method")).toString();
        reminder.action = method.isEmpty() ? QStringLiteral("display") : method;
        reminders.append(reminder);
    }
    return reminders;
}

// Gives what a patch sends for a key the stored resource maps to but the record no longer has. An
// empty array removes the recurrence and empty text clears a text field, while an undefined value
// makes changedKeys leave the key out.
QJsonValue emptyGoogleValue(const QString &key)
{
    if (key == u"reminders")
        return QJsonObject{{QStringLiteral("useDefault"), false}, {QStringLiteral("overrides"), QJsonArray()}};
    if (key == u"recurrence")
        return QJsonArray();
    if (key == u"start" || key == u"end" || key == u"id")
        return QJsonValue(QJsonValue::Undefined);
    return QString();
}

} // namespace

Event eventFromJson(const QJsonObject &json, const QString &calendarId)
{
    Event event;
    // A fresh id for every call. When the event already has a local row, the sync replaces this
    // with the row's own id before updating.
    event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.calendarId = calendarId;
    const QString id = json.value(QLatin1String("id")).toString();
    event.providerEventId = id;
    event.uid = id;
    event.etag = json.value(QLatin1String("etag")).toString();
    event.title = json.value(QLatin1String("summary")).toString();
    // The fallback title does not leak into updates of other fields, because the stored resource
    // is mapped with the same fallback before the comparison.
    if (event.title.isEmpty())
        event.title = QStringLiteral("Untitled Event");
    event.description = json.value(QLatin1String("description")).toString();
    event.location = json.value(QLatin1String("location")).toString();
    event.eventUrl = json.value(QLatin1String("htmlLink")).toString();
    event.conferenceUrl = json.value(QLatin1String("hangoutLink")).toString();

    const EventTime start = eventTimeFromJson(json.value(QLatin1String("start")).toObject());
    event.startTime = start.dateTime;
    event.skippedStartTime = start.skippedWall;
    event.isAllDay = start.dateOnly;
    // All-day events end up here with "UTC" as well, since a zone is read only beside a
    // "dateTime".
    event.timezone = start.timeZone.isEmpty() ? QStringLiteral("UTC") : start.timeZone;
    const EventTime end = eventTimeFromJson(json.value(QLatin1String("end")).toObject());
    // Without a readable end the field stays unset, and writtenEnd() supplies a length when the
    // event is written.
    if (end.dateTime.isValid())
        event.endTime = end.dateTime;

    event.recurrenceRule = rruleFromRecurrence(json);
    readDateLists(json, event);

    const QString masterId = json.value(QLatin1String("recurringEventId")).toString();
    if (!masterId.isEmpty()) {
        const EventTime original = eventTimeFromJson(json.value(QLatin1String("originalStartTime")).toObject());
        // An occurrence whose original start cannot be read keeps its own id as uid, since it
        // could not be placed in the series. Otherwise the key is in UTC:
        // 2024-05-06T09:00:00+02:00 becomes "20240506T070000Z". The master's Google id set here is
        // swapped for its local uid by the sync when the master is known.
        if (original.dateTime.isValid()) {
            event.uid = masterId;
            event.masterEventUid = masterId;
            event.recurrenceId = ProviderJson::occurrenceKey(original.dateTime);
        }
    }

    event.status = eventStatusFromJson(json.value(QLatin1String("status")).toString());
    const QJsonObject organizer = json.value(QLatin1String("organizer")).toObject();
    event.organizerEmail = organizer.value(QLatin1String("email")).toString();
    event.organizerName = organizer.value(QLatin1String("displayName")).toString();
    for (const QJsonValue &value : json.value(QLatin1String("attendees")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QLatin1String("email")).toString().isEmpty())
            continue;
        event.attendees.append(attendeeFromJson(item));
    }
    event.sequence = ProviderJson::wholeNumber(json.value(QLatin1String("sequence")), 0);
    event.lastModified = ProviderJson::timestamp(json.value(QLatin1String("updated")).toString());
    // The resource's creation time is not read. After a push, the sync puts the local row's own
    // value back.
    event.created = event.lastModified;
    event.reminders = remindersFromJson(json);
    // This copy is the baseline against which eventPatchJson compares later edits, so it must
    // match what Google last sent.
    event.rawIcalendar = ProviderJson::compactJson(json);
    event.syncStatus = SyncStatus::Synced;
    return event;
}

// Empty optional fields are left out rather than sent blank. eventPatchJson relies on this: a key
// present in the stored mapping but absent here is recognised as cleared.
QJsonObject eventToJson(const Event &event)
{
    QJsonObject json;
    json.insert(QLatin1String("summary"), event.title);
    if (!event.description.isEmpty())
        json.insert(QLatin1String("description"), event.description);
    if (!event.location.isEmpty())
        json.insert(QLatin1String("location"), event.location);
    json.insert(QLatin1String("start"),
                eventTimeToJson(event.startTime, event.isAllDay, event.timezone, event.skippedStartTime));
    json.insert(QLatin1String("end"), eventTimeToJson(ProviderJson::writtenEnd(event), event.isAllDay, event.timezone));
    // Date lists go out only beside a rule; an event with extra dates but no rule is sent without
    // "recurrence".
    if (!event.recurrenceRule.isEmpty()) {
        QJsonArray recurrence{QStringLiteral("RRULE:") + event.recurrenceRule};
        for (const QString &line : dateListLines(event))
            recurrence.append(line);
        json.insert(QLatin1String("recurrence"), recurrence);
    }
    if (!event.status.isEmpty())
        json.insert(QLatin1String("status"), event.status);
    if (!event.reminders.isEmpty()) {
        QJsonArray overrides;
        for (const Reminder &reminder : event.reminders) {
            // The local "display" is Google's "popup". Other actions pass unchanged, including a
            // "popup" read from Google.
            const bool popup = reminder.action.isEmpty() || reminder.action == u"display";
            overrides.append(QJsonObject{{QStringLiteral("method"), popup ? QStringLiteral("popup") : reminder.action},
                                         {QStringLiteral("minutes"), reminder.minutesBefore}});
        }
        json.insert(QLatin1String("reminders"),
                    QJsonObject{{QStringLiteral("useDefault"), false}, {QStringLiteral("overrides"), overrides}});
    }
    return json;
}

QJsonObject eventPatchJson(const Event &event)
{
    const QJsonObject wanted = eventToJson(event);
    const QJsonObject resource = ProviderJson::storedResource(event.rawIcalendar);
    if (resource.isEmpty())
        return wanted;
    // Both sides must pass through eventToJson. Comparing with the raw resource would report keys
    // the mapping does not handle and mere differences in notation as changes.
    const QJsonObject stored = eventToJson(eventFromJson(resource, event.calendarId));
    // Start and end are tied together, so moving only the end still sends both.
    QJsonObject body = ProviderJson::changedKeys(wanted, stored, {QStringLiteral("start"), QStringLiteral("end")},
                                                 emptyGoogleValue);
    // A patch merges into the stored start and end: the form not sent is cleared, or a change
    // between a timed and an all-day event would leave the event with both.
    for (const QLatin1String key : {QLatin1String("start"), QLatin1String("end")}) {
        if (!body.contains(key))
            continue;
        QJsonObject time = body.value(key).toObject();
        if (time.contains(QLatin1String("date"))) {
            time.insert(QLatin1String("dateTime"), QJsonValue::Null);
            time.insert(QLatin1String("timeZone"), QJsonValue::Null);
        } else {
            time.insert(QLatin1String("date"), QJsonValue::Null);
        }
        body.insert(key, time);
    }
    return body;
}

std::optional<CancelledOccurrence> cancelledOccurrenceFromJson(const QJsonObject &json)
{
    if (json.value(QLatin1String("status")).toString() != u"cancelled")
        return std::nullopt;
    const QString masterId = json.value(QLatin1String("recurringEventId")).toString();
    const EventTime original = eventTimeFromJson(json.value(QLatin1String("originalStartTime")).toObject());
    // Both parts are needed to exclude a date from a series. A cancelled event without them yields
    // nothing and is left to the caller's handling of removals.
    if (masterId.isEmpty() || !original.dateTime.isValid())
        return std::nullopt;
    return CancelledOccurrence{masterId, ProviderJson::occurrenceKey(original.dateTime)};
}

} // namespace Google
