#pragma once

#include "model/eventdays.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

// Local dates and times of instants within one span, from the system zone's offsets there: the
// offset changes only at a few transitions a year, so each look-up is a search in a short table
// instead of a conversion through the C library. Instants outside the span, or a zone the table
// does not agree with, take the full conversion. Build one per load; it does not follow later
// changes of the system zone.
class LocalDates
{
public:
    LocalDates() = default;
    LocalDates(const QDateTime &from, const QDateTime &to);

    // The local date of the instant (what toLocalTime().date() gives).
    QDate dateOf(const QDateTime &instant) const;
    // The local wall-clock time of the instant (what toLocalTime().time() gives).
    QTime timeOf(const QDateTime &instant) const;
    // The days the event covers, as eventDays() gives them.
    EventDays daysOf(const Event &event) const;
    // Whether both give the same local dates and times for every instant of the same span: both
    // tables hold, for the same span, with the same offsets.
    bool agreesWith(const LocalDates &other) const;

private:
    // Whether `instant`, whose local date is `date`, is the first instant of that date.
    bool startsDay(const QDateTime &instant, const QDate &date) const;
    // Milliseconds since 1970-01-01T00:00 local wall-clock time, or nothing outside the table.
    bool localMs(qint64 utcMs, qint64 *local) const;
    int offsetAt(qint64 ms) const;

    qint64 m_lowMs = 0;
    qint64 m_highMs = 0;
    QList<qint64> m_starts;
    QList<int> m_offsets;
    bool m_valid = false;
};
