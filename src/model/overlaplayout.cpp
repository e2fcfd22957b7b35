#include "model/overlaplayout.h"

#include <algorithm>
#include <limits>

namespace {

QDateTime endOf(const Event &event)
{
    return event.endTime ? *event.endTime : event.startTime;
}

// Whether two spans share time; one without length takes up its instant.
bool overlap(const ColumnInterval &a, const ColumnInterval &b)
{
    return a.start < std::max(b.end, b.start + 1) && b.start < std::max(a.end, a.start + 1);
}

// Gives the cluster's entries their column count and lets each reach right over the sub-columns
// that nothing overlapping it uses.
void closeCluster(QList<ColumnPlacement> &placed, const QList<ColumnInterval> &sorted, qsizetype clusterStart,
                  int largestColumn)
{
    const int count = largestColumn + 1;
    for (qsizetype i = clusterStart; i < placed.size(); ++i) {
        ColumnPlacement &placement = placed[i];
        placement.columnCount = count;
        // The leftmost sub-column right of this one that an overlapping entry uses. The entries
        // run by start, so none after the first that starts past this one's end overlaps it, and
        // the next sub-column is as near as a block can be.
        int blocked = count;
        const ColumnInterval &own = sorted.at(i);
        const qint64 ownEnd = std::max(own.end, own.start + 1);
        for (qsizetype j = clusterStart; j < placed.size() && blocked > placement.column + 1; ++j) {
            if (j > i && sorted.at(j).start >= ownEnd)
                break;
            const int column = placed.at(j).column;
            if (j != i && column > placement.column && column < blocked && overlap(own, sorted.at(j)))
                blocked = column;
        }
        placement.columnSpan = blocked - placement.column;
    }
}

} // namespace

QList<ColumnPlacement> layoutIntervalColumns(const QList<ColumnInterval> &sorted)
{
    QList<ColumnPlacement> placed;
    placed.reserve(sorted.size());
    // The end of the event running in each sub-column; a sub-column whose event ended is free.
    // An event is placed in the leftmost free sub-column; a cluster ends when none runs.
    QList<qint64> columnEnds;
    qsizetype running = 0;
    int largestColumn = 0;
    qsizetype clusterStart = 0;
    constexpr qint64 freeColumn = std::numeric_limits<qint64>::min();

    for (const ColumnInterval &interval : sorted) {
        for (qint64 &end : columnEnds) {
            if (end != freeColumn && end <= interval.start) {
                end = freeColumn;
                --running;
            }
        }
        if (running == 0 && !placed.isEmpty()) {
            closeCluster(placed, sorted, clusterStart, largestColumn);
            clusterStart = placed.size();
            largestColumn = 0;
            columnEnds.clear();
        }
        const auto freeSlot = std::find(columnEnds.begin(), columnEnds.end(), freeColumn);
        const int column = int(freeSlot - columnEnds.begin());
        if (freeSlot == columnEnds.end())
            columnEnds.append(interval.end);
        else
            *freeSlot = interval.end;
        ++running;
        largestColumn = std::max(largestColumn, column);
        placed.append(ColumnPlacement{column, 1, 1});
    }
    if (!placed.isEmpty())
        closeCluster(placed, sorted, clusterStart, largestColumn);
    return placed;
}

QList<LaidOutEvent> layoutEventColumns(QList<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        if (a.startTime != b.startTime)
            return a.startTime < b.startTime;
        return endOf(a) < endOf(b);
    });

    QList<ColumnInterval> intervals;
    intervals.reserve(events.size());
    for (const Event &event : std::as_const(events))
        intervals.append(ColumnInterval{event.startTime.toMSecsSinceEpoch(), endOf(event).toMSecsSinceEpoch()});
    const QList<ColumnPlacement> placement = layoutIntervalColumns(intervals);

    QList<LaidOutEvent> placed;
    placed.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        placed.append(LaidOutEvent{std::move(events[i]), placement.at(i).column, placement.at(i).columnCount,
                                   placement.at(i).columnSpan});
    return placed;
}
