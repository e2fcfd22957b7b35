#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>

// One painted event box or pill: what a click at a point hits. The timeline and the week grid
// rebuild their list with every layout.
struct TimelineHitRect
{
    QString eventId;
    QRect rect;  // widget coordinates
    QDateTime occurrenceStart;  // the start of the occurrence this box shows
};
