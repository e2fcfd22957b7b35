#pragma once

#include "model/event.h"

#include <QList>

// One timed event placed in a day column: drawn from sub-column `column` over `columnSpan` of
// `columnCount` equal parts. Every event of an overlap cluster has the same `columnCount`; the
// span reaches right over the sub-columns that no event overlapping it in time uses.
struct LaidOutEvent
{
    Event event;
    int column = 0;
    int columnCount = 1;
    int columnSpan = 1;
};

// Places the timed events of one day column side by side where they overlap. The result holds
// one entry per event, sorted by start, then end (an event without an end ends at its start).
QList<LaidOutEvent> layoutEventColumns(QList<Event> events);

// A span of time in any unit that orders like time, e.g. milliseconds since the epoch.
struct ColumnInterval
{
    qint64 start = 0;
    qint64 end = 0;  // the start when the event has no end
};

struct ColumnPlacement
{
    int column = 0;
    int columnCount = 1;
    int columnSpan = 1;
};

// The same placement for spans already sorted by start, then end: one entry per span, in order.
QList<ColumnPlacement> layoutIntervalColumns(const QList<ColumnInterval> &sorted);
