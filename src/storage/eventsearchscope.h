#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

// Which stored events an event search looks at: those whose start lies in [from, to] (both
// included; an invalid bound limits nothing), a series when one of its occurrences starts there,
// and, when `calendarIds` is set, only those of the listed calendars (an empty list: none). An
// all-day value is a date: it lies in the range when its date lies within the local dates of the
// bounds, whatever instant stored it. A series is found at its first occurrence in the range from
// `shownFrom` on (its next one, with `shownFrom` now), else at its first occurrence in the range.
// With `comingFirst` the limit goes to what starts from `shownFrom` on, earliest first, and what
// room it leaves to what started before, latest first.
struct EventSearchScope
{
    QDateTime from;
    QDateTime to;
    std::optional<QStringList> calendarIds;
    QDateTime shownFrom;
    bool comingFirst = false;

    bool holds(const QDateTime &start) const
    {
        return (!from.isValid() || start >= from) && (!to.isValid() || start <= to);
    }
};
