#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

// Which stored events an event search looks at: those whose start lies in [from, to] (both
// included; an invalid bound limits nothing) and, when `calendarIds` is set, only those of the
// listed calendars (an empty list: none).
struct EventSearchScope
{
    QDateTime from;
    QDateTime to;
    std::optional<QStringList> calendarIds;

    bool holds(const QDateTime &start) const
    {
        return (!from.isValid() || start >= from) && (!to.isValid() || start <= to);
    }
};
