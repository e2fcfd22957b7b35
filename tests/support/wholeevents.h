#pragma once

#include "model/icalreader.h"
#include "model/icalsyntax.h"

#include <QList>
#include <QString>
#include <QStringList>

// The records an import takes from a text: the reader's, less those of VEVENTs whose last
// DTSTART at their own level the reader cannot read (left out as damaged).
inline QList<Event> recordsOfWholeEvents(const QString &text)
{
    QList<Event> kept;
    for (const Event &event : parseIcsEvents(text)) {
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
        if (!hasStart || IcsSyntax::isDateTimeValue(start))
            kept << event;
    }
    return kept;
}
