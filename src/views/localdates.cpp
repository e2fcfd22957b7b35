#include "views/localdates.h"

#include "model/localday.h"

#include <QTimeZone>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000LL;

// The date of a local wall-clock time in ms since 1970-01-01T00:00.
QDate dateOfLocalMs(qint64 local)
{
    qint64 days = local / dayMs;
    if (local % dayMs < 0)
        --days;
    return QDate(1970, 1, 1).addDays(days);
}

} // namespace

LocalDates::LocalDates(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return;
    m_lowMs = from.toMSecsSinceEpoch() - dayMs;
    m_highMs = to.toMSecsSinceEpoch() + dayMs;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return;
    const QDateTime low = QDateTime::fromMSecsSinceEpoch(m_lowMs, Qt::UTC);
    const QDateTime high = QDateTime::fromMSecsSinceEpoch(m_highMs, Qt::UTC);
    m_starts.append(std::numeric_limits<qint64>::min());
    m_offsets.append(zone.offsetFromUtc(low));
    for (const QTimeZone::OffsetData &transition : zone.transitions(low, high)) {
        m_starts.append(transition.atUtc.toMSecsSinceEpoch());
        m_offsets.append(transition.offsetFromUtc);
    }
    // The table must agree with the program's local time at both ends of the span.
    m_valid = low.toLocalTime().offsetFromUtc() == m_offsets.first()
              && high.toLocalTime().offsetFromUtc() == offsetAt(m_highMs);
}

int LocalDates::offsetAt(qint64 ms) const
{
    const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), ms);
    return m_offsets.at(std::max<qsizetype>(it - m_starts.cbegin() - 1, 0));
}

bool LocalDates::localMs(qint64 utcMs, qint64 *local) const
{
    if (!m_valid || utcMs < m_lowMs || utcMs > m_highMs)
        return false;
    *local = utcMs + qint64(offsetAt(utcMs)) * 1000;
    return true;
}

QDate LocalDates::dateOf(const QDateTime &instant) const
{
    qint64 local = 0;
    if (!instant.isValid() || !localMs(instant.toMSecsSinceEpoch(), &local))
        return instant.toLocalTime().date();
    return dateOfLocalMs(local);
}

QTime LocalDates::timeOf(const QDateTime &instant) const
{
    qint64 local = 0;
    if (!instant.isValid() || !localMs(instant.toMSecsSinceEpoch(), &local))
        return instant.toLocalTime().time();
    qint64 inDay = local % dayMs;
    if (inDay < 0)
        inDay += dayMs;
    return QTime::fromMSecsSinceStartOfDay(int(inDay));
}

bool LocalDates::startsDay(const QDateTime &instant, const QDate &date) const
{
    const qint64 ms = instant.toMSecsSinceEpoch();
    qint64 local = 0;
    if (!localMs(ms - dayMs, &local) || !localMs(ms, &local))
        return isLocalDayStart(instant);
    // The first instant of its date when no instant of the day before it shows that date or a
    // later one: neither the one just before it nor the last one before each clock change.
    if (localMs(ms - 1, &local) && dateOfLocalMs(local) >= date)
        return false;
    const auto first = std::upper_bound(m_starts.cbegin() + 1, m_starts.cend(), ms - dayMs);
    for (auto it = first; it != m_starts.cend() && *it <= ms; ++it) {
        const qint64 lastBefore = *it - 1 + qint64(m_offsets.at(it - m_starts.cbegin() - 1)) * 1000;
        if (dateOfLocalMs(lastBefore) >= date)
            return false;
    }
    return true;
}

bool LocalDates::agreesWith(const LocalDates &other) const
{
    return m_valid && other.m_valid && m_lowMs == other.m_lowMs && m_highMs == other.m_highMs
           && m_starts == other.m_starts && m_offsets == other.m_offsets;
}

EventDays LocalDates::daysOf(const Event &event) const
{
    if (event.isAllDay)
        return eventDays(event);  // stored dates, never converted
    EventDays days;
    days.first = dateOf(event.startTime);
    days.last = days.first;
    if (event.endTime && event.endTime->isValid() && *event.endTime > event.startTime) {
        QDate lastDate = dateOf(*event.endTime);
        // The end at the first instant of a day does not touch that day (midnight, its first pass
        // where the clock shows it twice, or a later instant in the first hours where the clock
        // skips midnight): the last day is that of the instant before.
        if (timeOf(*event.endTime) < QTime(3, 0) && startsDay(*event.endTime, lastDate))
            lastDate = dateOf(event.endTime->addMSecs(-1));
        if (lastDate > days.first)
            days.last = lastDate;
    }
    return days;
}
