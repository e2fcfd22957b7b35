#pragma once

#include <QString>

// One attendee of an event (row of `attendees`). Words are stored in lower case.
struct Attendee
{
    QString id;
    QString eventId;
    QString email;
    QString name;
    QString role = QStringLiteral("required");
    QString status = QStringLiteral("needs-action");
    QString type;
    bool rsvp = false;
};
