#pragma once

// How an event store reads a long range over most calendars: a range longer than `minimumDays`
// is scanned in consecutive parts at once, each but the first on a helper thread with a
// read-only connection of its own to the file. `parts` 0 takes as many as the machine allows (at
// most four, no more than the cores); 1 never splits; more is that many, whatever the cores.
struct RangeSplit
{
    int minimumDays = 60;
    int parts = 0;

    // The parts a range longer than `minimumDays` is read in (1: not split).
    int partCount() const;
};
