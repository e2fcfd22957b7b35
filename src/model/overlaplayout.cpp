#include "model/overlaplayout.h"

#include <algorithm>

namespace {

QDateTime endOf(const Event &event)
{
    return event.endTime ? *event.endTime : event.startTime;
}

void closeCluster(QList<LaidOutEvent> &placed, qsizetype clusterStart)
{
    int largestColumn = 0;
    for (qsizetype i = clusterStart; i < placed.size(); ++i)
        largestColumn = std::max(largestColumn, placed.at(i).column);
    for (qsizetype i = clusterStart; i < placed.size(); ++i)
        placed[i].columnCount = largestColumn + 1;
}

} // namespace

QList<LaidOutEvent> layoutEventColumns(QList<Event> events)
{
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        if (a.startTime != b.startTime)
            return a.startTime < b.startTime;
        return endOf(a) < endOf(b);
    });

    QList<LaidOutEvent> placed;
    placed.reserve(events.size());
    struct Running
    {
        QDateTime end;
        int column;
    };
    QList<Running> running;
    QList<bool> columnTaken;
    qsizetype clusterStart = 0;

    for (Event &event : events) {
        const QDateTime start = event.startTime;
        running.removeIf([&start](const Running &r) { return r.end <= start; });
        if (running.isEmpty() && !placed.isEmpty()) {
            closeCluster(placed, clusterStart);
            clusterStart = placed.size();
        }

        columnTaken.fill(false, running.size() + 1);
        for (const Running &r : std::as_const(running)) {
            if (r.column < columnTaken.size())
                columnTaken[r.column] = true;
        }
        const int column = int(columnTaken.indexOf(false));

        const QDateTime end = endOf(event);
        running.append(Running{end, column});
        placed.append(LaidOutEvent{std::move(event), column, 1});
    }
    if (!placed.isEmpty())
        closeCluster(placed, clusterStart);
    return placed;
}
