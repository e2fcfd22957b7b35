#pragma once

#include "model/icalreader.h"
#include "model/icalsyntax.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Whether the reader's record of a VEVENT has a DTSTART at its own level that the reader can read
// (the last one there counts); an import leaves the others out as damaged.
inline bool hasReadableStart(const Event &event)
{
    int depth = -1;  // outside the VEVENT
    QString start;
    bool hasStart = false;
    for (const QString &line : unfoldIcsLines(event.rawIcalendar)) {
        const ContentLine content = parseContentLine(line);
        const bool isEvent = content.value.compare(u"VEVENT", Qt::CaseInsensitive) == 0;
        if (depth < 0) {
            depth = content.name == u"BEGIN" && isEvent && line.size() == 12 ? 0 : -1;
        } else if (content.name == u"BEGIN") {
            ++depth;
        } else if (content.name == u"END") {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && content.name == u"DTSTART") {
            start = content.value;
            hasStart = true;
        }
    }
    return hasStart && IcsSyntax::isDateTimeValue(start);
}

// The records one pass over a text takes: the reader's, less those of VEVENTs without a readable
// DTSTART at their own level (left out as damaged).
inline QList<Event> recordsOfWholeEvents(const QString &text)
{
    QList<Event> kept;
    for (const Event &event : parseIcsEvents(text)) {
        if (hasReadableStart(event))
            kept << event;
    }
    return kept;
}

// The records an import of a file takes: those of whole events, less every record of a UID that
// has a record left out as damaged, so that a series is taken whole or not at all. (A VEVENT
// without its END gives the reader no record, so its series is not seen here.)
inline QList<Event> recordsOfWholeSeries(const QString &text)
{
    const QList<Event> records = parseIcsEvents(text);
    QSet<QString> damaged;
    for (const Event &event : records) {
        if (!hasReadableStart(event))
            damaged.insert(event.uid);
    }
    QList<Event> kept;
    for (const Event &event : records) {
        if (!damaged.contains(event.uid))
            kept << event;
    }
    return kept;
}
