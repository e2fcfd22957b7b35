#pragma once

#include "model/attendee.h"
#include "model/reminder.h"
#include "model/syncstatus.h"

#include <QDateTime>
#include <QList>
#include <QTime>
#include <QString>

#include <optional>

// One calendar event (row of `events`), or one occurrence of a recurring series produced by
// the expansion. A master has a recurrence rule and no recurrence id; an override has both a
// master uid and a recurrence id ("yyyyMMddTHHmmssZ", UTC); an occurrence is a copy of its
// master with its own times and recurrence id, never stored.
struct Event
{
    QString id;
    QString calendarId;
    QString uid;
    QString providerEventId;
    QString etag;
    QString href;
    QString title;
    QString description;
    QString location;
    QString geoLocation;
    QDateTime startTime;
    // The wall time the start names when its zone's clock skips that time on its day (02:30 on
    // the day New York goes from 02:00 to 03:00): `startTime` is the instant it is read as
    // (03:30), and a series keeps this wall time on its other days. Null otherwise; a value that
    // no longer names `startTime` (see skippedWallDate()) is ignored.
    QTime skippedStartTime;
    std::optional<QDateTime> endTime;
    bool isAllDay = false;
    QString timezone = QStringLiteral("UTC");
    QString recurrenceRule;  // RRULE value without the property name
    QString recurrenceDates;
    QString exceptionDates;  // JSON array text of excluded starts
    QString recurrenceId;
    QString masterEventUid;
    QString status = QStringLiteral("confirmed");
    QString eventUrl;
    QString conferenceUrl;
    QString organizerEmail;
    QString organizerName;
    int sequence = 0;
    QString rawIcalendar;
    QString color;
    QDateTime created;
    QDateTime lastModified;
    SyncStatus syncStatus = SyncStatus::Synced;
    std::optional<QDateTime> deletedAt;
    QString relatedToUid;
    QList<Reminder> reminders;
    QList<Attendee> attendees;
};
