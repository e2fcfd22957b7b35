#pragma once

#include <QtGlobal>

#include <vector>

// The offsets from UTC of the machine's clock as local times are converted now: the offset at the
// start of a span from the start of last year to the start of the third year ahead (in UTC), and
// each change within the span, to the second. Local times in that span convert alike while a
// reading holds, which the zone's name does not tell: a zone file replaced under the same name (a
// new release of the zone database) moves them. The clock is looked at every four weeks of the
// span and about each change, so a change within four weeks of another may be missed. For what
// is kept with answers worked out in local time. Any thread.
struct LocalClockOffsets
{
    struct Change
    {
        qint64 atSeconds = 0;  // since the epoch
        long offset = 0;       // in seconds, from then on

        bool operator==(const Change &) const = default;
    };

    qint64 fromSeconds = 0;
    qint64 toSeconds = 0;
    long offsetAtFrom = 0;
    std::vector<Change> changes;

    bool operator==(const LocalClockOffsets &) const = default;

    // A reading of the clock: some hundred conversions.
    static LocalClockOffsets read();
    // Whether a reading now would give this one (of the same span, with the same offsets and
    // changes): a few dozen conversions.
    bool holds() const;
};
