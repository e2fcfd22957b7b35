#pragma once

#include "model/event.h"
#include "model/task.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Reading iCalendar (RFC 5545) text into events and tasks. The reader never fails: input it
// cannot use yields fewer records or fields left at their defaults. All functions are free of
// state and safe on any thread.

// One unfolded content line: `name` in upper case, parameter names in upper case with their
// values exactly as written (double quotes included), and the raw value after the first colon
// that is not inside a quoted parameter value.
struct ContentLine
{
    QString name;
    QHash<QString, QString> params;
    QString value;
};

// One event per VEVENT that has a UID, in text order. Only the VEVENT's own properties are
// read (a VALARM's lines feed only its reminder). `rawIcalendar` holds the VEVENT's unfolded
// lines in a VCALENDAR of our own, with CR LF line ends, after the text's VTIMEZONE for each
// zone name it uses that the zone database does not know. `id` and `calendarId` stay empty.
// A TZID names an IANA zone, a Windows zone (read as its IANA zone) or a zone the text's
// VTIMEZONE defines (read by its rules; `timezone` takes the IANA zone whose offsets match
// them, else the name); a time without zone or "Z" is floating and read in local time.
QList<Event> parseIcsEvents(const QString &text);
// The same, asking `stopRequested` before each VEVENT: once it says yes, the events read so
// far are returned.
QList<Event> parseIcsEvents(const QString &text, const std::function<bool()> &stopRequested);

// One task per VTODO that has a UID, in text order; `rawIcalendar` holds the VTODO alone.
QList<Task> parseIcsTasks(const QString &text);
// The tasks of one resource as the program keeps them, one per UID in text order: a series'
// master (its VTODO without RECURRENCE-ID) wherever it stands, else the first VTODO of the UID.
QList<Task> parseIcsTaskRows(const QString &text);

// The VTIMEZONE component of the text whose TZID is `id` (double quotes aside), as the text
// writes it and ending with a line end; empty when the text defines no such zone.
QString icsZoneDefinition(QStringView text, QStringView id);

QStringList unfoldIcsLines(const QString &text);
ContentLine parseContentLine(const QString &line);
// The parameter's value when `key` is present (even when empty), else `fallback`.
QString contentLineParam(const QHash<QString, QString> &params, const QString &key,
                         const QString &fallback = QString());
QString unescapeIcsText(const QString &text);
// A DATE value gives 00:00 UTC of that day and sets `*isDateOnly`; a DATE-TIME is UTC with a
// trailing "Z", else wall time in the zone of the TZID parameter (an IANA or Windows name),
// else local time.
QDateTime parseIcsDateTime(const QString &value, const QHash<QString, QString> &params,
                           bool *isDateOnly = nullptr);
// Whole seconds of a DURATION value; 0 for empty, negative or unreadable values.
qint64 parseIcsDuration(const QString &value);
