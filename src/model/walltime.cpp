#include "model/walltime.h"

#include <algorithm>

namespace {

constexpr qint64 dayMs = 24 * 3600 * 1000LL;

// Milliseconds since the epoch of the wall time read as if it were UTC.
qint64 wallAsUtcMs(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

struct Resolved
{
    qint64 ms = 0; // since the epoch
    WallTimeKind kind = WallTimeKind::Single;
};

// The instant a wall time (ms since the epoch as if it were UTC) names on a clock whose offset
// (seconds east of UTC) at an instant `offsetAt` gives.
template<typename OffsetAt>
Resolved resolveWall(qint64 wallMs, const OffsetAt &offsetAt)
{
    // A day covers every offset change there is, so the offsets a day either side are the two
    // the wall time can have.
    const int before = offsetAt(wallMs - dayMs);
    const int after = offsetAt(wallMs + dayMs);
    const qint64 early = wallMs - qint64(std::max(before, after)) * 1000;
    const qint64 late = wallMs - qint64(std::min(before, after)) * 1000;
    const auto shows = [&](qint64 candidate) { return candidate + qint64(offsetAt(candidate)) * 1000 == wallMs; };
    const bool showsEarly = shows(early);
    const bool showsLate = late == early ? showsEarly : shows(late);  // one reading when no change is near
    if (showsEarly)
        return {early, showsLate && late != early ? WallTimeKind::Repeated : WallTimeKind::Single};
    if (showsLate)
        return {late, WallTimeKind::Single};
    const int now = offsetAt(wallMs);
    if (shows(wallMs - qint64(now) * 1000))
        return {wallMs - qint64(now) * 1000, WallTimeKind::Single};
    // Skipped: read with the offset in force before the change.
    return {wallMs - qint64(before) * 1000, WallTimeKind::Skipped};
}

int zoneOffsetAt(const QTimeZone &zone, qint64 ms)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

int localOffsetAt(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc();
}

} // namespace

QDateTime zonedWallTime(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid() || !zone.isValid())
        return {};
    const qint64 ms = resolveWall(wallAsUtcMs(date, time), [&zone](qint64 at) { return zoneOffsetAt(zone, at); }).ms;
    return QDateTime::fromMSecsSinceEpoch(ms, zone);
}

QDateTime localWallTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime::fromMSecsSinceEpoch(resolveWall(wallAsUtcMs(date, time), localOffsetAt).ms, Qt::LocalTime);
}

QDateTime wallTimeLike(const QDate &date, const QTime &time, const QDateTime &reference)
{
    switch (reference.timeSpec()) {
    case Qt::UTC:
        return QDateTime(date, time, Qt::UTC);
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, reference.offsetFromUtc());
    case Qt::TimeZone:
        return zonedWallTime(date, time, reference.timeZone());
    case Qt::LocalTime:
        break;
    }
    return localWallTime(date, time);
}

WallTimeKind zonedWallTimeKind(const QDate &date, const QTime &time, const QTimeZone &zone)
{
    if (!date.isValid() || !time.isValid() || !zone.isValid())
        return WallTimeKind::Single;
    return resolveWall(wallAsUtcMs(date, time), [&zone](qint64 at) { return zoneOffsetAt(zone, at); }).kind;
}

WallTimeKind localWallTimeKind(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return WallTimeKind::Single;
    return resolveWall(wallAsUtcMs(date, time), localOffsetAt).kind;
}

bool wallTimeNamesInstant(const QDateTime &instant, const QTimeZone &zone)
{
    if (!instant.isValid() || !zone.isValid())
        return true;
    const QDateTime wall = instant.toTimeZone(zone);
    return zonedWallTime(wall.date(), wall.time(), zone).toMSecsSinceEpoch() == instant.toMSecsSinceEpoch();
}

namespace {

// The date on which `wall` is skipped on the clock of `offsetAt` and read as `start`, whose date
// on that clock is `day`.
template<typename OffsetAt>
QDate skippedWallDateOn(const QDateTime &start, const QDate &day, const QTime &wall, const OffsetAt &offsetAt)
{
    const qint64 ms = start.toMSecsSinceEpoch();
    // A gap moves a wall time forward by less than a day, so it lies on the day of the instant or
    // the one before.
    for (const QDate &date : {day, day.addDays(-1)}) {
        const Resolved resolved = resolveWall(wallAsUtcMs(date, wall), offsetAt);
        if (resolved.kind == WallTimeKind::Skipped && resolved.ms == ms)
            return date;
    }
    return {};
}

} // namespace

QDate skippedWallDate(const QDateTime &start, const QTime &wall, const QTimeZone &zone)
{
    if (!start.isValid() || !wall.isValid() || !zone.isValid())
        return {};
    return skippedWallDateOn(start, start.toTimeZone(zone).date(), wall,
                             [&zone](qint64 at) { return zoneOffsetAt(zone, at); });
}

QDate skippedLocalWallDate(const QDateTime &start, const QTime &wall)
{
    if (!start.isValid() || !wall.isValid())
        return {};
    return skippedWallDateOn(start, start.toLocalTime().date(), wall, localOffsetAt);
}

QDate skippedWallDate(const QDateTime &start, const QTime &wall)
{
    if (start.timeSpec() == Qt::LocalTime)
        return skippedLocalWallDate(start, wall);
    if (start.timeSpec() != Qt::TimeZone)
        return {};
    return skippedWallDate(start, wall, start.timeZone());
}

QDateTime localWallTimeLaterPass(const QDate &date, const QTime &time)
{
    if (localWallTimeKind(date, time) != WallTimeKind::Repeated)
        return {};
    // A day later the clock has gone back: the difference of the offsets is how long it repeats.
    const QDateTime first = localWallTime(date, time);
    const int after = localOffsetAt(first.toMSecsSinceEpoch() + dayMs);
    return first.addSecs(first.offsetFromUtc() - after);
}

namespace {

QString passNameOf(const QDateTime &local)
{
    if (localWallTimeKind(local.date(), local.time()) != WallTimeKind::Repeated)
        return {};
    return local.timeZoneAbbreviation();
}

} // namespace

QString localWallTimeText(const QDateTime &instant, const QString &pattern, const QLocale &locale)
{
    const QDateTime local = instant.toLocalTime();
    QString text = locale.toString(local.time(), pattern);
    const QString abbreviation = passNameOf(local);
    if (!abbreviation.isEmpty())
        text += u' ' + abbreviation;
    return text;
}

QString localWallDateTimeText(const QDateTime &instant, const QString &datePattern, const QString &timePattern,
                              const QLocale &locale)
{
    return locale.toString(instant.toLocalTime().date(), datePattern) + QStringLiteral("  ")
        + localWallTimeText(instant, timePattern, locale);
}

QString localWallTimePassName(const QDateTime &instant)
{
    return passNameOf(instant.toLocalTime());
}

QTime skippedWallNaming(const QDateTime &instant, const QTimeZone &zone)
{
    if (!instant.isValid() || !zone.isValid())
        return {};
    // A skipped wall time is read with the offset before the change, a day earlier at the latest.
    const qint64 ms = instant.toMSecsSinceEpoch();
    const int before = zoneOffsetAt(zone, ms - dayMs);
    if (before >= zoneOffsetAt(zone, ms))
        return {};
    const QDateTime wall = QDateTime::fromMSecsSinceEpoch(ms + qint64(before) * 1000, Qt::UTC);
    return skippedWallDate(instant, wall.time(), zone) == wall.date() ? wall.time() : QTime();
}
