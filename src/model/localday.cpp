#include "model/localday.h"

#include "model/walltime.h"

#include <QTime>

// Midnight through the one wall-time conversion: a skipped midnight is read with the offset in
// force before the jump, which is the instant of the jump for a clock that leaves the day before
// at its end, as every clock that skips midnight does.

QDateTime localDayStart(const QDate &date)
{
    return localWallTime(date, QTime(0, 0));
}

QDateTime zonedDayStart(const QDate &date, const QTimeZone &zone)
{
    return zonedWallTime(date, QTime(0, 0), zone);
}

QDateTime dayStartLike(const QDate &date, const QDateTime &reference)
{
    return wallTimeLike(date, QTime(0, 0), reference);
}

bool isLocalDayStart(const QDateTime &instant)
{
    if (!instant.isValid())
        return false;
    // A day whose midnight is skipped begins within the first hours of its date, and a midnight
    // the clock shows twice (Havana going back from 01:00 to 00:00) starts the day only at its
    // first pass.
    const QDateTime local = instant.toLocalTime();
    return local.time() < QTime(3, 0) && localDayStart(local.date()) == instant;
}

LocalDays localDays(const QDate &first, qint64 count)
{
    return {localDayStart(first), localDayStart(first.addDays(count))};
}

LocalDays localDaysToRead(const QDate &first, qint64 count)
{
    LocalDays days = localDays(first, count);
    const QDateTime utcStart(first, QTime(0, 0), Qt::UTC);
    if (days.start.isValid() && utcStart < days.start && localDayStart(first.addDays(1)) == days.start)
        days.start = utcStart;
    return days;
}
