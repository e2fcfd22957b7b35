#pragma once

#include <QtGlobal>

#include <vector>

// The offsets from UTC of the machine's clock as local times are converted now: the offset at the
// start of a span from the start of last year to the start of the fourth year ahead (in UTC),
// and each change within the span, to the second. Two readings are equal while local times in
// that span convert alike, which the zone's name does not tell: a zone file replaced under the
// same name (a new release of the zone database) moves them. A change within a week of another
// may be missed. For what is kept with answers worked out in local time. A reading costs a few
// hundred conversions. Any thread.
struct LocalClockOffsets
{
    struct Change
    {
        qint64 atSeconds = 0;  // since the epoch
        long offset = 0;       // in seconds, from then on

        bool operator==(const Change &) const = default;
    };

    qint64 fromSeconds = 0;
    long offsetAtFrom = 0;
    std::vector<Change> changes;

    bool operator==(const LocalClockOffsets &) const = default;

    static LocalClockOffsets read();
};
