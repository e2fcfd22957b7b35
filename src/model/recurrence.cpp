#include "model/recurrence.h"

#include "model/eventzone.h"
#include "model/icalsyntax.h"
#include "model/walltime.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QVarLengthArray>

#include <algorithm>
#include <bitset>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcExpansion, "calendar.expansion", QtWarningMsg)

constexpr qint64 kSecondsPerDay = 86400;
constexpr qint64 kSecondsPerWeek = 7 * kSecondsPerDay;
constexpr qint64 kUnixEpochJulianDay = 2440588;
constexpr qint64 kDefaultDurationMs = 3600000;
// Periods in a row that yield no start before the generation gives up (a rule such as
// BYMONTH=2;BYMONTHDAY=30 never matches).
constexpr qint64 kMaxEmptyPeriods = 2000000;

enum class Frequency { Unknown, Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };

Frequency frequencyFromText(const QString &text)
{
    if (text == QLatin1String("DAILY"))
        return Frequency::Daily;
    if (text == QLatin1String("WEEKLY"))
        return Frequency::Weekly;
    if (text == QLatin1String("MONTHLY"))
        return Frequency::Monthly;
    if (text == QLatin1String("YEARLY"))
        return Frequency::Yearly;
    if (text == QLatin1String("HOURLY"))
        return Frequency::Hourly;
    if (text == QLatin1String("MINUTELY"))
        return Frequency::Minutely;
    if (text == QLatin1String("SECONDLY"))
        return Frequency::Secondly;
    return Frequency::Unknown;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return -floorDiv(-a, b);
}

// Proleptic Gregorian calendar arithmetic on Julian day numbers (no QDate round trips in the
// inner loops).
qint64 julianDay(qint64 y, int m, int d)
{
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kUnixEpochJulianDay;
}

void civilFromJulianDay(qint64 jd, qint64 &y, int &m, int &d)
{
    const qint64 z = jd - kUnixEpochJulianDay + 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

bool isLeapYear(qint64 y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(qint64 y, int m)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : lengths[m - 1];
}

int weekdayOfJulianDay(qint64 jd)
{
    return int(((jd % 7) + 7) % 7) + 1;  // Julian day 0 was a Monday
}

// First day of week 1 of year y: the week (starting on weekStart) holding at least four days of y.
qint64 firstDayOfWeekOne(qint64 y, int weekStart)
{
    const qint64 jan1 = julianDay(y, 1, 1);
    qint64 weekBegin = jan1 - (weekdayOfJulianDay(jan1) - weekStart + 7) % 7;
    if (jan1 - weekBegin > 3)
        weekBegin += 7;
    return weekBegin;
}

struct Day
{
    qint64 jd = 0;
    qint64 year = 0;
    int month = 1;
    int day = 1;
    int monthLength = 31;
    int dayOfYear = 1;
    int yearLength = 365;
    int weekday = 1;
};

Day dayOf(qint64 jd)
{
    Day day;
    day.jd = jd;
    civilFromJulianDay(jd, day.year, day.month, day.day);
    day.monthLength = daysInMonth(day.year, day.month);
    day.dayOfYear = int(jd - julianDay(day.year, 1, 1)) + 1;
    day.yearLength = isLeapYear(day.year) ? 366 : 365;
    day.weekday = weekdayOfJulianDay(jd);
    return day;
}

struct OrdinalDay
{
    int ordinal = 0;
    int weekday = 0;
};

// A BYDAY item: optional sign and ordinal, then a weekday code. False when unreadable.
bool parseDayItem(QStringView item, OrdinalDay &result)
{
    int i = 0;
    int sign = 1;
    if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) {
        sign = item[i] == u'-' ? -1 : 1;
        ++i;
    }
    int ordinal = 0;
    int digits = 0;
    while (i < item.size() && item[i].isDigit() && digits < 3) {
        ordinal = ordinal * 10 + item[i].digitValue();
        ++i;
        ++digits;
    }
    const int weekday = weekdayFromCode(item.mid(i));
    if (weekday == 0 || ordinal > 53 || (digits == 0 && sign < 0))
        return false;
    result.ordinal = sign * ordinal;
    result.weekday = weekday;
    return true;
}

// The span zoneChanges() covers.
const QDateTime &zoneChangesFrom()
{
    static const QDateTime from(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return from;
}

const QDateTime &zoneChangesTo()
{
    static const QDateTime to(QDate(2200, 1, 1), QTime(0, 0), Qt::UTC);
    return to;
}

// One offset change of a zone: at `atMs` (ms since the epoch) from `before` to `after` seconds.
struct ZoneChange
{
    qint64 atMs = 0;
    int before = 0;
    int after = 0;
};

// The offset changes of a named zone from 1900 to 2200, read once per zone and kept for the
// program's life: a search walks many series in the same few zones (on more than one thread),
// and reading a zone's changes anew for each costs more than walking the series. Empty when the
// zone has none.
const std::vector<ZoneChange> &zoneChanges(const QTimeZone &zone)
{
    static std::mutex mutex;
    static std::map<QByteArray, std::vector<ZoneChange>> known;  // its entries never move
    // The zone asked last on this thread, without the lock: a walk asks one zone many times.
    thread_local QByteArray lastId;
    thread_local const std::vector<ZoneChange> *last = nullptr;
    const QByteArray id = zone.id();
    if (last && id == lastId)
        return *last;
    const std::lock_guard lock(mutex);
    auto found = known.find(id);
    if (found != known.end()) {
        last = &found->second;
        lastId = id;
        return *last;
    }
    std::vector<ZoneChange> changes;
    const QTimeZone::OffsetDataList transitions = zone.transitions(zoneChangesFrom(), zoneChangesTo());
    if (!transitions.isEmpty()) {
        int before = zone.offsetFromUtc(transitions.first().atUtc.addMSecs(-1));
        changes.reserve(size_t(transitions.size()));
        for (const QTimeZone::OffsetData &transition : transitions) {
            changes.push_back({transition.atUtc.toMSecsSinceEpoch(), before, transition.offsetFromUtc});
            before = transition.offsetFromUtc;
        }
    }
    last = &known.emplace(id, std::move(changes)).first->second;
    lastId = id;
    return *last;
}

// Converts between instants and wall-clock seconds (seconds since Julian day 0, 00:00) in the
// time representation of a series' first start.
class WallClock
{
public:
    explicit WallClock(const QDateTime &reference)
        : m_spec(reference.timeSpec())
        , m_offset(reference.offsetFromUtc())
        , m_zone(m_spec == Qt::TimeZone ? reference.timeZone()
                                        : (m_spec == Qt::LocalTime ? QTimeZone::systemTimeZone() : QTimeZone()))
        , m_msecPart(reference.time().msec())
    {
    }

    qint64 wallOf(const QDateTime &dateTime) const
    {
        const qint64 ms = dateTime.toMSecsSinceEpoch();
        switch (m_spec) {
        case Qt::UTC:
            return epochMsToSeconds(ms);
        case Qt::OffsetFromUTC:
            return epochMsToSeconds(ms) + m_offset;
        case Qt::TimeZone:
            return epochMsToSeconds(ms) + m_zone.offsetFromUtc(dateTime);
        case Qt::LocalTime:
            break;
        }
        const QDateTime local = dateTime.toLocalTime();
        return local.date().toJulianDay() * kSecondsPerDay + local.time().msecsSinceStartOfDay() / 1000;
    }

    // The instant (ms since the epoch) showing this wall time; a wall time skipped by a
    // daylight-saving gap moves forward by the length of the gap.
    qint64 instantOf(qint64 wall) const
    {
        const qint64 asUtcMs = asUtcMsOf(wall);
        switch (m_spec) {
        case Qt::UTC:
            return asUtcMs;
        case Qt::OffsetFromUTC:
            return asUtcMs - m_offset * 1000LL;
        case Qt::TimeZone:
        case Qt::LocalTime:
            break;
        }
        if (m_spanValid && wall >= m_spanWallBegin && wall < m_spanWallEnd)
            return asUtcMs - m_spanOffset * 1000LL;
        return dateTimeOf(wall).toMSecsSinceEpoch();
    }

    // The date-time showing this wall time, as instantOf() places it.
    QDateTime dateTimeOf(qint64 wall) const
    {
        const qint64 asUtcMs = asUtcMsOf(wall);
        switch (m_spec) {
        case Qt::UTC:
            return QDateTime::fromMSecsSinceEpoch(asUtcMs, Qt::UTC);
        case Qt::OffsetFromUTC:
            return QDateTime::fromMSecsSinceEpoch(asUtcMs - m_offset * 1000LL, Qt::OffsetFromUTC, m_offset);
        case Qt::TimeZone:
        case Qt::LocalTime:
            break;
        }
        if (m_spanValid && wall >= m_spanWallBegin && wall < m_spanWallEnd)
            return atInstant(asUtcMs - m_spanOffset * 1000LL);
        const QDateTime result = resolveWallTime(asUtcMs);
        rememberSpan(result);
        return result;
    }

    // Wall times [begin, end) that a daylight-saving gap skips.
    struct Gap
    {
        qint64 begin = 0;
        qint64 end = 0;
    };

    // The gaps whose skipped wall times lie in [lowWall, highWall) or near it.
    QList<Gap> gapsNear(qint64 lowWall, qint64 highWall) const
    {
        QList<Gap> gaps;
        if ((m_spec != Qt::TimeZone && m_spec != Qt::LocalTime) || !m_zone.isValid() || !m_zone.hasTransitions())
            return gaps;
        constexpr qint64 dayMs = kSecondsPerDay * 1000;
        const QDateTime from = QDateTime::fromMSecsSinceEpoch(asUtcMsOf(lowWall) - dayMs, Qt::UTC);
        const QDateTime to = QDateTime::fromMSecsSinceEpoch(asUtcMsOf(highWall) + dayMs, Qt::UTC);
        if (highWall - lowWall < 4 * kSecondsPerDay && m_zone.offsetFromUtc(from) == m_zone.offsetFromUtc(to))
            return gaps;
        if (m_spec == Qt::TimeZone && from >= zoneChangesFrom() && to <= zoneChangesTo()) {
            const std::vector<ZoneChange> &changes = zoneChanges(m_zone);
            const qint64 fromMs = from.toMSecsSinceEpoch();
            const qint64 toMs = to.toMSecsSinceEpoch();
            auto change = std::lower_bound(changes.cbegin(), changes.cend(), fromMs,
                                           [](const ZoneChange &c, qint64 ms) { return c.atMs < ms; });
            for (; change != changes.cend() && change->atMs <= toMs; ++change) {
                if (change->after > change->before) {
                    const qint64 at = epochMsToSeconds(change->atMs);
                    gaps.append({at + change->before, at + change->after});
                }
            }
            return gaps;
        }
        const QTimeZone::OffsetDataList transitions = m_zone.transitions(from, to);
        if (transitions.isEmpty())
            return gaps;
        int before = m_zone.offsetFromUtc(transitions.first().atUtc.addMSecs(-1));
        for (const QTimeZone::OffsetData &transition : transitions) {
            const int after = transition.offsetFromUtc;
            if (after > before) {
                const qint64 at = epochMsToSeconds(transition.atUtc.toMSecsSinceEpoch());
                gaps.append({at + before, at + after});
            }
            before = after;
        }
        return gaps;
    }

    QDateTime inSameRepresentation(const QDateTime &dateTime) const
    {
        switch (m_spec) {
        case Qt::UTC:
            return dateTime.toUTC();
        case Qt::OffsetFromUTC:
            return dateTime.toOffsetFromUtc(m_offset);
        case Qt::TimeZone:
            return dateTime.toTimeZone(m_zone);
        case Qt::LocalTime:
            break;
        }
        return dateTime.toLocalTime();
    }

private:
    static qint64 epochMsToSeconds(qint64 ms) { return floorDiv(ms, 1000) + kUnixEpochJulianDay * kSecondsPerDay; }

    qint64 asUtcMsOf(qint64 wall) const { return (wall - kUnixEpochJulianDay * kSecondsPerDay) * 1000 + m_msecPart; }

    QDateTime atInstant(qint64 ms) const
    {
        if (m_spec == Qt::TimeZone)
            return QDateTime::fromMSecsSinceEpoch(ms, m_zone);
        return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toLocalTime();
    }

    // The instant showing the wall time (asUtcMs read as if it were UTC), as every reader places
    // it: the first of a repeated hour; in a gap, the wall time read with the offset before it.
    QDateTime resolveWallTime(qint64 asUtcMs) const
    {
        const QDateTime wall = QDateTime::fromMSecsSinceEpoch(asUtcMs, Qt::UTC);
        if (m_spec == Qt::TimeZone)
            return zonedWallTime(wall.date(), wall.time(), m_zone);
        return localWallTime(wall.date(), wall.time());
    }

    // Remembers the wall times that the offset of `at` alone maps to instants: between the two
    // transitions around it, a wall time w belongs to the side before a transition at T (offsets
    // O1 before, O2 after) exactly when w < T + max(O1, O2); that covers the repeated hour (its
    // first instance) and the skipped one (read with the offset before).
    void rememberSpan(const QDateTime &at) const
    {
        m_spanValid = false;
        if (!m_zone.isValid())
            return;
        const int offset = at.offsetFromUtc();
        const QTimeZone::OffsetData previous = m_zone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData next = m_zone.nextTransition(at);
        m_spanWallBegin = std::numeric_limits<qint64>::min();
        m_spanWallEnd = std::numeric_limits<qint64>::max();
        if (previous.atUtc.isValid()) {
            const qint64 atMs = previous.atUtc.toMSecsSinceEpoch();
            if (previous.offsetFromUtc != offset)
                return;
            const int before = m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(atMs - 1, Qt::UTC));
            m_spanWallBegin = epochMsToSeconds(atMs) + std::max(before, offset);
        }
        if (next.atUtc.isValid())
            m_spanWallEnd = epochMsToSeconds(next.atUtc.toMSecsSinceEpoch()) + std::max(offset, next.offsetFromUtc);
        m_spanOffset = offset;
        m_spanValid = true;
    }

    Qt::TimeSpec m_spec;
    int m_offset;
    QTimeZone m_zone;  // the series' zone; the system zone for local time
    int m_msecPart;
    mutable bool m_spanValid = false;
    mutable qint64 m_spanWallBegin = 0;
    mutable qint64 m_spanWallEnd = 0;
    mutable int m_spanOffset = 0;
};

using TimeOffsets = QVarLengthArray<int, 8>;
using SetPositions = QVarLengthArray<int, 4>;

// The candidate starts of one recurrence period in time order, produced on demand from the
// period's matching days (or, for a sub-daily rule, its start) and the times within them, so that
// a rule with thousands of times a day never builds them all.
class PeriodCandidates
{
public:
    void reset(const TimeOffsets *offsets)
    {
        m_bases.clear();
        m_offsets = offsets;
        m_picked.clear();
        m_isPicked = false;
    }

    void addBase(qint64 wall) { m_bases.append(wall); }

    // Keeps the candidates BYSETPOS names (1-based from the start, negative from the end).
    void pick(const SetPositions &positions)
    {
        if (positions.isEmpty())
            return;
        const qint64 all = size();
        for (int position : positions) {
            const qint64 index = position > 0 ? position - 1 : all + position;
            if (index >= 0 && index < all)
                m_picked.append(index);
        }
        std::sort(m_picked.begin(), m_picked.end());
        m_picked.erase(std::unique(m_picked.begin(), m_picked.end()), m_picked.end());
        m_isPicked = true;
    }

    qint64 size() const { return m_isPicked ? m_picked.size() : qint64(m_bases.size()) * m_offsets->size(); }

    qint64 at(qint64 i) const
    {
        const qint64 index = m_isPicked ? m_picked[i] : i;
        const qint64 perBase = m_offsets->size();
        return m_bases[index / perBase] + (*m_offsets)[index % perBase];
    }

    // The index of the first candidate at or after wall.
    qint64 lowerBound(qint64 wall) const
    {
        qint64 low = 0;
        qint64 high = size();
        while (low < high) {
            const qint64 middle = low + (high - low) / 2;
            if (at(middle) < wall)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

private:
    QVarLengthArray<qint64, 32> m_bases;
    const TimeOffsets *m_offsets = nullptr;
    QVarLengthArray<qint64, 8> m_picked;
    bool m_isPicked = false;
};

// A rule prepared for one first start: the date filters as bit sets, the times of day, and
// the recurrence periods (a year, month, week, day, hour, minute or second of the rule's
// frequency) numbered from 0 (the period holding the first start), INTERVAL apart.
class Expander
{
public:
    Expander(const RecurrenceRule &rule, Frequency frequency, qint64 startWall);

    qint64 periodIndexAtOrBefore(qint64 wall) const;
    qint64 periodStartWall(qint64 k) const;
    // Fills out with the candidate starts of period k and returns the next period that may hold
    // any (k + 1, or later when a sub-daily rule's day or time of day does not match).
    qint64 candidates(qint64 k, PeriodCandidates &out) const;
    // The number of candidate starts c with low < c < high, counted without walking each one.
    qint64 countBetween(qint64 low, qint64 high) const;
    // Whether walking the first `count` candidates from low on looks at no more periods than
    // countBetween(low, high) does (a rule of days or longer, high no further than two cycles
    // of candidates away).
    bool walksFewerPeriods(qint64 low, qint64 high, qint64 count) const;

private:
    bool isSubDaily() const { return m_frequency <= Frequency::Hourly; }
    bool hasDateFilter() const;
    bool dayMatches(const Day &day) const;
    bool weekNumberMatches(const Day &day) const;
    void addMatchingDays(qint64 firstJd, int days, PeriodCandidates &out) const;
    qint64 step() const { return m_interval * m_unitSeconds; }
    qint64 firstPeriodAtOrAfter(qint64 wall, qint64 after) const;
    int allowedSecondAtOrAfter(int secondOfDay) const;
    qint64 candidatesInPeriods(qint64 k0, qint64 k1) const;
    qint64 periodsStartingIn(qint64 a, qint64 b) const;
    qint64 allowedPeriodsInDaySpan(qint64 a, qint64 b) const;
    qint64 allowedPeriodsIn(qint64 a, qint64 b) const;
    qint64 allowedPeriodsInDays(qint64 d0, qint64 d1) const;
    qint64 cycleOfPeriods() const;

    Frequency m_frequency;
    qint64 m_interval;
    int m_weekStart;
    qint64 m_startWall;
    qint64 m_startJd;
    qint64 m_startYear;
    qint64 m_startMonthIndex;
    qint64 m_startWeekBegin;
    qint64 m_subDailyBase = 0;
    qint64 m_unitSeconds = kSecondsPerDay;

    quint16 m_months = 0;
    quint32 m_monthDaysFromStart = 0;
    quint32 m_monthDaysFromEnd = 0;
    bool m_hasYearDays = false;
    std::bitset<367> m_yearDaysFromStart;
    std::bitset<367> m_yearDaysFromEnd;
    quint64 m_weekNumbersFromStart = 0;
    quint64 m_weekNumbersFromEnd = 0;
    quint8 m_weekdays = 0;
    QVarLengthArray<OrdinalDay, 8> m_ordinalDays;
    bool m_ordinalsInYear = false;

    // Sub-daily rules: the seconds of the day a period may start in, as sorted disjoint
    // [begin, end) spans; empty when BYHOUR, BYMINUTE and BYSECOND leave every second open.
    QVarLengthArray<std::pair<int, int>, 8> m_allowedSeconds;
    TimeOffsets m_timeOffsets;  // seconds into the day, hour or minute of a period
    SetPositions m_setPositions;
};

QList<int> sortedUnique(QList<int> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

Expander::Expander(const RecurrenceRule &rule, Frequency frequency, qint64 startWall)
    : m_frequency(frequency)
    , m_interval(std::max(1, rule.interval))
    , m_weekStart(rule.weekStart >= 1 && rule.weekStart <= 7 ? rule.weekStart : 1)
    , m_startWall(startWall)
{
    m_startJd = floorDiv(startWall, kSecondsPerDay);
    const Day start = dayOf(m_startJd);
    const int secondOfDay = int(startWall - m_startJd * kSecondsPerDay);
    const int startHour = secondOfDay / 3600;
    const int startMinute = secondOfDay / 60 % 60;
    const int startSecond = secondOfDay % 60;
    m_startYear = start.year;
    m_startMonthIndex = start.year * 12 + start.month - 1;
    m_startWeekBegin = m_startJd - (start.weekday - m_weekStart + 7) % 7;

    for (int month : rule.byMonth)
        m_months |= quint16(1u << month);
    for (int day : rule.byMonthDay) {
        if (day > 0)
            m_monthDaysFromStart |= 1u << day;
        else
            m_monthDaysFromEnd |= 1u << -day;
    }
    for (int day : rule.byYearDay) {
        m_hasYearDays = true;
        if (day > 0)
            m_yearDaysFromStart.set(size_t(day));
        else
            m_yearDaysFromEnd.set(size_t(-day));
    }
    if (frequency == Frequency::Yearly) {
        for (int week : rule.byWeekNo) {
            if (week > 0)
                m_weekNumbersFromStart |= quint64(1) << week;
            else
                m_weekNumbersFromEnd |= quint64(1) << -week;
        }
    }
    const bool ordinalsCount = frequency == Frequency::Monthly || frequency == Frequency::Yearly;
    for (const QString &item : rule.byDay) {
        OrdinalDay day;
        if (!parseDayItem(item, day))
            continue;
        if (day.ordinal == 0 || !ordinalsCount)
            m_weekdays |= quint8(1u << day.weekday);
        else
            m_ordinalDays.append(day);
    }
    m_ordinalsInYear = frequency == Frequency::Yearly && m_months == 0;

    const bool hasDay = m_weekdays != 0 || !m_ordinalDays.isEmpty();
    const bool hasMonthDay = (m_monthDaysFromStart | m_monthDaysFromEnd) != 0;
    const bool hasWeekNo = (m_weekNumbersFromStart | m_weekNumbersFromEnd) != 0;
    if (frequency == Frequency::Weekly && !hasDay)
        m_weekdays = quint8(1u << start.weekday);
    if (frequency == Frequency::Monthly && !hasDay && !hasMonthDay && !m_hasYearDays)
        m_monthDaysFromStart = 1u << start.day;
    if (frequency == Frequency::Yearly && !hasDay && !hasMonthDay && !m_hasYearDays) {
        if (hasWeekNo) {
            m_weekdays = quint8(1u << start.weekday);
        } else {
            if (m_months == 0)
                m_months = quint16(1u << start.month);
            m_monthDaysFromStart = 1u << start.day;
        }
    }

    const QList<int> hours = rule.byHour.isEmpty() ? QList<int>{startHour} : sortedUnique(rule.byHour);
    const QList<int> minutes = rule.byMinute.isEmpty() ? QList<int>{startMinute} : sortedUnique(rule.byMinute);
    const QList<int> seconds = rule.bySecond.isEmpty() ? QList<int>{startSecond} : sortedUnique(rule.bySecond);

    switch (frequency) {
    case Frequency::Hourly:
        m_unitSeconds = 3600;
        m_subDailyBase = startWall - (startMinute * 60 + startSecond);
        for (int minute : minutes)
            for (int second : seconds)
                m_timeOffsets.append(minute * 60 + second);
        break;
    case Frequency::Minutely:
        m_unitSeconds = 60;
        m_subDailyBase = startWall - startSecond;
        for (int second : seconds)
            m_timeOffsets.append(second);
        break;
    case Frequency::Secondly:
        m_unitSeconds = 1;
        m_subDailyBase = startWall;
        m_timeOffsets.append(0);
        break;
    default:
        m_timeOffsets.reserve(hours.size() * minutes.size() * seconds.size());
        for (int hour : hours)
            for (int minute : minutes)
                for (int second : seconds)
                    m_timeOffsets.append(hour * 3600 + minute * 60 + second);
        break;
    }

    if (isSubDaily()) {
        // BY parts finer than the frequency expand a period; the others filter where it starts.
        const bool filtersHours = !rule.byHour.isEmpty();
        const bool filtersMinutes = frequency != Frequency::Hourly && !rule.byMinute.isEmpty();
        const bool filtersSeconds = frequency == Frequency::Secondly && !rule.bySecond.isEmpty();
        if (filtersHours || filtersMinutes || filtersSeconds) {
            QList<int> everyHour(24);
            std::iota(everyHour.begin(), everyHour.end(), 0);
            QList<int> everyMinute(60);
            std::iota(everyMinute.begin(), everyMinute.end(), 0);
            const auto allow = [this](int begin, int length) {
                if (!m_allowedSeconds.isEmpty() && m_allowedSeconds.last().second == begin)
                    m_allowedSeconds.last().second = begin + length;
                else
                    m_allowedSeconds.append({begin, begin + length});
            };
            for (int hour : filtersHours ? hours : everyHour) {
                if (!filtersMinutes && !filtersSeconds) {
                    allow(hour * 3600, 3600);
                    continue;
                }
                for (int minute : filtersMinutes ? minutes : everyMinute) {
                    if (!filtersSeconds) {
                        allow(hour * 3600 + minute * 60, 60);
                        continue;
                    }
                    for (int second : seconds)
                        allow(hour * 3600 + minute * 60 + second, 1);
                }
            }
        }
    }

    for (int position : sortedUnique(rule.bySetPos))
        m_setPositions.append(position);
}

qint64 Expander::periodIndexAtOrBefore(qint64 wall) const
{
    const qint64 jd = floorDiv(wall, kSecondsPerDay);
    switch (m_frequency) {
    case Frequency::Yearly:
        return floorDiv(dayOf(jd).year - m_startYear, m_interval);
    case Frequency::Monthly: {
        const Day day = dayOf(jd);
        return floorDiv(day.year * 12 + day.month - 1 - m_startMonthIndex, m_interval);
    }
    case Frequency::Weekly:
        return floorDiv(jd - m_startWeekBegin, 7 * m_interval);
    case Frequency::Daily:
        return floorDiv(jd - m_startJd, m_interval);
    default:
        return floorDiv(wall - m_subDailyBase, step());
    }
}

qint64 Expander::periodStartWall(qint64 k) const
{
    switch (m_frequency) {
    case Frequency::Yearly:
        return julianDay(m_startYear + k * m_interval, 1, 1) * kSecondsPerDay;
    case Frequency::Monthly: {
        const qint64 monthIndex = m_startMonthIndex + k * m_interval;
        return julianDay(floorDiv(monthIndex, 12), int(monthIndex - floorDiv(monthIndex, 12) * 12) + 1, 1)
            * kSecondsPerDay;
    }
    case Frequency::Weekly:
        return (m_startWeekBegin + k * 7 * m_interval) * kSecondsPerDay;
    case Frequency::Daily:
        return (m_startJd + k * m_interval) * kSecondsPerDay;
    default:
        return m_subDailyBase + k * step();
    }
}

qint64 Expander::firstPeriodAtOrAfter(qint64 wall, qint64 after) const
{
    return std::max(after + 1, ceilDiv(wall - m_subDailyBase, step()));
}

int Expander::allowedSecondAtOrAfter(int secondOfDay) const
{
    if (m_allowedSeconds.isEmpty())
        return secondOfDay;
    const auto span = std::lower_bound(m_allowedSeconds.begin(), m_allowedSeconds.end(), secondOfDay,
                                       [](const std::pair<int, int> &s, int second) { return s.second <= second; });
    if (span == m_allowedSeconds.end())
        return int(kSecondsPerDay);
    return std::max(secondOfDay, span->first);
}

bool Expander::hasDateFilter() const
{
    return m_months != 0 || m_monthDaysFromStart != 0 || m_monthDaysFromEnd != 0 || m_hasYearDays
        || m_weekNumbersFromStart != 0 || m_weekNumbersFromEnd != 0 || !m_ordinalDays.isEmpty();
}

bool Expander::weekNumberMatches(const Day &day) const
{
    qint64 weekYear = day.year;
    qint64 weekOne = firstDayOfWeekOne(weekYear, m_weekStart);
    qint64 nextWeekOne = firstDayOfWeekOne(weekYear + 1, m_weekStart);
    if (day.jd >= nextWeekOne) {
        weekOne = nextWeekOne;
        nextWeekOne = firstDayOfWeekOne(weekYear + 2, m_weekStart);
    } else if (day.jd < weekOne) {
        nextWeekOne = weekOne;
        weekOne = firstDayOfWeekOne(weekYear - 1, m_weekStart);
    }
    const int week = int((day.jd - weekOne) / 7) + 1;
    const int weeksInYear = int((nextWeekOne - weekOne) / 7);
    return ((m_weekNumbersFromStart >> week) & 1) || ((m_weekNumbersFromEnd >> (weeksInYear - week + 1)) & 1);
}

bool Expander::dayMatches(const Day &day) const
{
    if (m_months != 0 && !((m_months >> day.month) & 1))
        return false;
    if ((m_monthDaysFromStart | m_monthDaysFromEnd) != 0 && !((m_monthDaysFromStart >> day.day) & 1)
        && !((m_monthDaysFromEnd >> (day.monthLength - day.day + 1)) & 1))
        return false;
    if (m_hasYearDays && !m_yearDaysFromStart.test(size_t(day.dayOfYear))
        && !m_yearDaysFromEnd.test(size_t(day.yearLength - day.dayOfYear + 1)))
        return false;
    if ((m_weekNumbersFromStart | m_weekNumbersFromEnd) != 0 && !weekNumberMatches(day))
        return false;
    if (m_weekdays == 0 && m_ordinalDays.isEmpty())
        return true;
    if ((m_weekdays >> day.weekday) & 1)
        return true;
    for (const OrdinalDay &ordinal : m_ordinalDays) {
        if (ordinal.weekday != day.weekday)
            continue;
        const int position = m_ordinalsInYear ? day.dayOfYear : day.day;
        const int length = m_ordinalsInYear ? day.yearLength : day.monthLength;
        if (ordinal.ordinal == (position - 1) / 7 + 1 || ordinal.ordinal == -((length - position) / 7 + 1))
            return true;
    }
    return false;
}


void Expander::addMatchingDays(qint64 firstJd, int days, PeriodCandidates &out) const
{
    Day day = dayOf(firstJd);
    for (int i = 0; i < days; ++i) {
        if (dayMatches(day))
            out.addBase(day.jd * kSecondsPerDay);
        ++day.jd;
        ++day.day;
        ++day.dayOfYear;
        day.weekday = day.weekday % 7 + 1;
    }
}

qint64 Expander::candidates(qint64 k, PeriodCandidates &out) const
{
    out.reset(&m_timeOffsets);
    switch (m_frequency) {
    case Frequency::Yearly: {
        const qint64 year = m_startYear + k * m_interval;
        for (int month = 1; month <= 12; ++month) {
            if (m_months == 0 || ((m_months >> month) & 1))
                addMatchingDays(julianDay(year, month, 1), daysInMonth(year, month), out);
        }
        break;
    }
    case Frequency::Monthly: {
        const qint64 monthIndex = m_startMonthIndex + k * m_interval;
        const qint64 year = floorDiv(monthIndex, 12);
        const int month = int(monthIndex - year * 12) + 1;
        if (m_months == 0 || ((m_months >> month) & 1))
            addMatchingDays(julianDay(year, month, 1), daysInMonth(year, month), out);
        break;
    }
    case Frequency::Weekly: {
        const qint64 weekBegin = m_startWeekBegin + k * 7 * m_interval;
        for (int i = 0; i < 7; ++i) {
            if ((m_weekdays >> weekdayOfJulianDay(weekBegin + i)) & 1)
                addMatchingDays(weekBegin + i, 1, out);
        }
        break;
    }
    case Frequency::Daily:
        addMatchingDays(m_startJd + k * m_interval, 1, out);
        break;
    default: {
        const qint64 periodStart = periodStartWall(k);
        const qint64 jd = floorDiv(periodStart, kSecondsPerDay);
        if (!dayMatches(dayOf(jd)))
            return firstPeriodAtOrAfter((jd + 1) * kSecondsPerDay, k);
        const int secondOfDay = int(periodStart - jd * kSecondsPerDay);
        const int allowed = allowedSecondAtOrAfter(secondOfDay);
        if (allowed != secondOfDay)
            return firstPeriodAtOrAfter(jd * kSecondsPerDay + allowed, k);
        out.addBase(periodStart);
        break;
    }
    }
    out.pick(m_setPositions);
    return k + 1;
}

qint64 Expander::countBetween(qint64 low, qint64 high) const
{
    if (high <= low + 1)
        return 0;
    const qint64 k0 = periodIndexAtOrBefore(low);
    const qint64 k1 = periodIndexAtOrBefore(high);
    PeriodCandidates first;
    PeriodCandidates last;
    candidates(k0, first);
    candidates(k1, last);
    return candidatesInPeriods(k0, k1 + 1) - first.lowerBound(low + 1) - (last.size() - last.lowerBound(high));
}

bool Expander::walksFewerPeriods(qint64 low, qint64 high, qint64 count) const
{
    if (isSubDaily())
        return false;
    const qint64 periods = periodIndexAtOrBefore(high) - periodIndexAtOrBefore(low);
    return periods <= 2 * cycleOfPeriods() && count < periods;
}

// Periods after which the candidates repeat, shifted by whole weeks or Gregorian 400-year cycles.
qint64 Expander::cycleOfPeriods() const
{
    const bool dates = hasDateFilter();
    switch (m_frequency) {
    case Frequency::Yearly:
        return 400 / std::gcd<qint64>(400, m_interval);
    case Frequency::Monthly:
        return 4800 / std::gcd<qint64>(4800, m_interval);
    case Frequency::Weekly:
        return dates ? 20871 / std::gcd<qint64>(20871, m_interval) : 1;
    default:
        return dates ? 146097 / std::gcd<qint64>(146097, m_interval) : 7 / std::gcd<qint64>(7, m_interval);
    }
}

qint64 Expander::candidatesInPeriods(qint64 k0, qint64 k1) const
{
    if (k1 <= k0)
        return 0;
    if (isSubDaily()) {
        PeriodCandidates one;
        one.reset(&m_timeOffsets);
        one.addBase(0);
        one.pick(m_setPositions);
        return one.size() * allowedPeriodsIn(periodStartWall(k0), periodStartWall(k1));
    }
    PeriodCandidates period;
    const auto sum = [&](qint64 from, qint64 to) {
        qint64 total = 0;
        for (qint64 k = from; k < to; ++k) {
            candidates(k, period);
            total += period.size();
        }
        return total;
    };
    const qint64 cycle = cycleOfPeriods();
    if (k1 - k0 > 2 * cycle) {
        const qint64 cycles = (k1 - k0) / cycle;
        return cycles * sum(k0, k0 + cycle) + sum(k0 + cycles * cycle, k1);
    }
    return sum(k0, k1);
}

qint64 Expander::periodsStartingIn(qint64 a, qint64 b) const
{
    return b > a ? ceilDiv(b - m_subDailyBase, step()) - ceilDiv(a - m_subDailyBase, step()) : 0;
}

// Sub-daily periods starting in [a, b), within one day, whose time of day is allowed.
qint64 Expander::allowedPeriodsInDaySpan(qint64 a, qint64 b) const
{
    const qint64 periods = periodsStartingIn(a, b);
    if (m_allowedSeconds.isEmpty() || periods == 0)
        return periods;
    const qint64 dayStart = floorDiv(a, kSecondsPerDay) * kSecondsPerDay;
    qint64 count = 0;
    if (periods <= m_allowedSeconds.size()) {
        for (qint64 wall = m_subDailyBase + ceilDiv(a - m_subDailyBase, step()) * step(); wall < b; wall += step()) {
            const int secondOfDay = int(wall - dayStart);
            count += allowedSecondAtOrAfter(secondOfDay) == secondOfDay;
        }
        return count;
    }
    for (const auto &[begin, end] : m_allowedSeconds)
        count += periodsStartingIn(std::max(a, dayStart + begin), std::min(b, dayStart + end));
    return count;
}

// Sub-daily periods starting in [a, b) whose day and time of day match.
qint64 Expander::allowedPeriodsIn(qint64 a, qint64 b) const
{
    if (b <= a)
        return 0;
    const auto inDay = [this](qint64 jd, qint64 from, qint64 to) {
        return dayMatches(dayOf(jd)) ? allowedPeriodsInDaySpan(from, to) : 0;
    };
    const qint64 dayA = floorDiv(a, kSecondsPerDay);
    const qint64 dayB = floorDiv(b - 1, kSecondsPerDay);
    if (dayA == dayB)
        return inDay(dayA, a, b);
    return inDay(dayA, a, (dayA + 1) * kSecondsPerDay) + allowedPeriodsInDays(dayA + 1, dayB)
        + inDay(dayB, dayB * kSecondsPerDay, b);
}

// Sub-daily periods starting on the whole days [d0, d1) whose day and time of day match. A day's
// count depends only on whether it matches and on where the periods fall in it, which repeats
// every `phases` days; days repeat every week, or every 400 years under a date filter.
qint64 Expander::allowedPeriodsInDays(qint64 d0, qint64 d1) const
{
    if (d1 <= d0)
        return 0;
    const qint64 phases = step() / std::gcd(step(), kSecondsPerDay);
    if (phases > 65536) {
        // Periods longer than 18 hours: fewer periods than days to look at.
        qint64 count = 0;
        for (qint64 wall = m_subDailyBase + ceilDiv(d0 * kSecondsPerDay - m_subDailyBase, step()) * step();
             wall < d1 * kSecondsPerDay; wall += step()) {
            const qint64 jd = floorDiv(wall, kSecondsPerDay);
            const int secondOfDay = int(wall - jd * kSecondsPerDay);
            count += dayMatches(dayOf(jd)) && allowedSecondAtOrAfter(secondOfDay) == secondOfDay;
        }
        return count;
    }
    std::vector<qint64> perPhase(size_t(phases), -1);
    const auto sum = [&](qint64 from, qint64 to) {
        qint64 total = 0;
        for (qint64 jd = from; jd < to; ++jd) {
            if (!dayMatches(dayOf(jd)))
                continue;
            qint64 &count = perPhase[size_t(((jd - m_startJd) % phases + phases) % phases)];
            if (count < 0)
                count = allowedPeriodsInDaySpan(jd * kSecondsPerDay, (jd + 1) * kSecondsPerDay);
            total += count;
        }
        return total;
    };
    const qint64 cycle = std::lcm<qint64>(hasDateFilter() ? 146097 : 7, phases);
    if (d1 - d0 > 2 * cycle) {
        const qint64 cycles = (d1 - d0) / cycle;
        return cycles * sum(d0, d0 + cycle) + sum(d0 + cycles * cycle, d1);
    }
    return sum(d0, d1);
}

// Walks the periods from k on while they start no later than stopWall, handing each candidate
// start from minWall on to visit (which returns false to stop). Returns false when visit stopped
// the walk or too many periods in a row gave nothing.
template<typename Visit>
bool walkPeriods(const Expander &expander, qint64 &k, qint64 stopWall, qint64 minWall, Visit visit)
{
    PeriodCandidates candidates;
    qint64 emptyPeriods = 0;
    while (expander.periodStartWall(k) <= stopWall) {
        const qint64 next = expander.candidates(k, candidates);
        k = next;
        const qint64 size = candidates.size();
        emptyPeriods = size == 0 ? emptyPeriods + 1 : 0;
        for (qint64 i = candidates.lowerBound(minWall); i < size; ++i) {
            if (!visit(candidates.at(i)))
                return false;
        }
        if (emptyPeriods > kMaxEmptyPeriods)
            return false;
    }
    return true;
}

// Candidate starts c with low < c < high that a generation from the first start drops because a
// wall time in a daylight-saving gap before them was moved forward onto or past them.
qint64 collisionsInGaps(const Expander &expander, const WallClock &clock, qint64 low, qint64 high)
{
    qint64 dropped = 0;
    for (const WallClock::Gap &gap : clock.gapsNear(low, high)) {
        const qint64 shift = gap.end - gap.begin;
        const qint64 regionEnd = gap.end + shift;
        if (regionEnd <= low || gap.begin >= high)
            continue;
        // Wall times in the gap show shift later than they read; order them on the clock after it.
        const auto order = [&gap, shift](qint64 wall) { return wall < gap.end ? wall : wall - shift; };
        qint64 last = low >= gap.begin ? order(low) : std::numeric_limits<qint64>::min();
        qint64 k = expander.periodIndexAtOrBefore(std::max(gap.begin, low));
        walkPeriods(expander, k, regionEnd, std::max(gap.begin, low + 1), [&](qint64 wall) {
            if (wall > regionEnd || wall >= high)
                return false;
            if (order(wall) <= last)
                ++dropped;
            else
                last = order(wall);
            return true;
        });
    }
    return dropped;
}

// The number the ASCII digits of `text` write; -1 when any character is no digit.
int digitsValue(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QDateTime parseUtcStamp(const QString &text)
{
    QString value = text.trimmed();
    if (value.endsWith(u'Z'))
        value.chop(1);
    // The stamp's fields are read straight into a UTC time: no clock of the machine's is asked,
    // and a time its clock skips is no less a time in UTC.
    if (value.size() == 15 && value.at(8) == u'T') {
        const QStringView view(value);
        const QDate date(digitsValue(view.first(4)), digitsValue(view.sliced(4, 2)), digitsValue(view.sliced(6, 2)));
        const QTime time(digitsValue(view.sliced(9, 2)), digitsValue(view.sliced(11, 2)), digitsValue(view.sliced(13, 2)));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    QDateTime result = QDateTime::fromString(value, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!result.isValid()) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyyMMdd"));
        if (date.isValid())
            result = QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    if (!result.isValid())
        return QDateTime();
    return QDateTime(result.date(), result.time(), Qt::UTC);
}

QList<int> parseNumberList(const QString &value, int minimum, int maximum, bool allowNegative)
{
    QList<int> numbers;
    const QStringList items = value.split(u',', Qt::SkipEmptyParts);
    for (const QString &item : items) {
        bool ok = false;
        const int number = item.trimmed().toInt(&ok);
        if (!ok)
            continue;
        if ((number >= minimum && number <= maximum) || (allowNegative && number <= -1 && number >= -maximum))
            numbers.append(number);
    }
    return numbers;
}

// One date of `exceptionDates` or `recurrenceDates`: "yyyyMMdd'T'HHmmss", with a trailing "Z"
// for UTC, or a date "yyyyMMdd" (00:00 UTC), read as the iCalendar reader reads a value.
QDateTime parseListedDate(QStringView text)
{
    IcsSyntax::ZoneCache noZones;
    return IcsSyntax::parseDateTime(text, {}, noZones, nullptr);
}

using OccurrenceStart = RecurrenceDate;

// One `recurrenceDates` item: a date or date-time, or a period "start/end" or "start/duration".
OccurrenceStart parseRecurrenceDate(const QString &item)
{
    const qsizetype slash = item.indexOf(u'/');
    if (slash < 0)
        return {parseListedDate(item), -1};
    const QDateTime start = parseListedDate(item.left(slash).trimmed());
    const QString rest = item.mid(slash + 1).trimmed();
    qint64 durationMs = -1;
    if (rest.startsWith(u'P')) {
        durationMs = IcsSyntax::parseDuration(rest) * 1000;
    } else {
        const QDateTime end = parseListedDate(rest);
        if (end.isValid() && start.isValid())
            durationMs = start.msecsTo(end);
    }
    return {start, durationMs >= 0 ? durationMs : -1};
}

// `recurrenceDates` holds a JSON array like `exceptionDates`, or an iCalendar RDATE value list.
QList<OccurrenceStart> parseRecurrenceDates(const QString &text)
{
    QList<OccurrenceStart> dates;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return dates;
    QStringList items;
    if (trimmed.startsWith(u'[')) {
        const QJsonArray array = QJsonDocument::fromJson(trimmed.toUtf8()).array();
        for (const QJsonValue &value : array)
            items.append(value.toString());
    } else {
        items = trimmed.split(u',', Qt::SkipEmptyParts);
    }
    for (const QString &item : std::as_const(items)) {
        const OccurrenceStart date = parseRecurrenceDate(item.trimmed());
        if (date.start.isValid())
            dates.append(date);
    }
    return dates;
}

QString utcStamp(const QDateTime &dateTime)
{
    const qint64 seconds = floorDiv(dateTime.toMSecsSinceEpoch(), 1000);
    const qint64 jd = floorDiv(seconds, kSecondsPerDay) + kUnixEpochJulianDay;
    int secondOfDay = int(seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay);
    qint64 year = 0;
    int month = 0;
    int day = 0;
    civilFromJulianDay(jd, year, month, day);
    if (year < 0 || year > 9999)
        return dateTime.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    char16_t buffer[16];
    auto put = [&buffer](int at, qint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            buffer[at + i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
    };
    put(0, year, 4);
    put(4, month, 2);
    put(6, day, 2);
    buffer[8] = u'T';
    put(9, secondOfDay / 3600, 2);
    put(11, secondOfDay / 60 % 60, 2);
    put(13, secondOfDay % 60, 2);
    buffer[15] = u'Z';
    return QString(reinterpret_cast<const QChar *>(buffer), 16);
}

}  // namespace

int weekdayFromCode(QStringView code)
{
    static constexpr const char16_t *codes[] = {u"MO", u"TU", u"WE", u"TH", u"FR", u"SA", u"SU"};
    if (code.size() != 2)
        return 0;
    for (int i = 0; i < 7; ++i) {
        if (code == QStringView(codes[i]))
            return i + 1;
    }
    return 0;
}

RecurrenceRule parseRRule(const QString &text)
{
    RecurrenceRule rule;
    const QStringList pieces = text.split(u';', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = piece.left(equals).trimmed().toUpper();
        const QString value = piece.mid(equals + 1).trimmed();
        if (key == QLatin1String("FREQ")) {
            rule.freq = value.toUpper();
        } else if (key == QLatin1String("INTERVAL")) {
            const int interval = value.toInt();
            rule.interval = interval < 2 ? 1 : interval;
        } else if (key == QLatin1String("COUNT")) {
            const int count = value.toInt();
            rule.count = count < 1 ? 0 : count;
        } else if (key == QLatin1String("UNTIL")) {
            rule.until = parseUtcStamp(value);
            rule.untilIsDate = rule.until.isValid() && !value.contains(u'T', Qt::CaseInsensitive);
            rule.untilIsWallTime =
                rule.until.isValid() && !rule.untilIsDate && !value.endsWith(u'Z', Qt::CaseInsensitive);
        } else if (key == QLatin1String("BYDAY")) {
            rule.byDay = value.toUpper().split(u',', Qt::SkipEmptyParts);
            for (QString &item : rule.byDay)
                item = item.trimmed();
        } else if (key == QLatin1String("BYSECOND")) {
            rule.bySecond = parseNumberList(value, 0, 59, false);
        } else if (key == QLatin1String("BYMINUTE")) {
            rule.byMinute = parseNumberList(value, 0, 59, false);
        } else if (key == QLatin1String("BYHOUR")) {
            rule.byHour = parseNumberList(value, 0, 23, false);
        } else if (key == QLatin1String("BYMONTHDAY")) {
            rule.byMonthDay = parseNumberList(value, 1, 31, true);
        } else if (key == QLatin1String("BYYEARDAY")) {
            rule.byYearDay = parseNumberList(value, 1, 366, true);
        } else if (key == QLatin1String("BYWEEKNO")) {
            rule.byWeekNo = parseNumberList(value, 1, 53, true);
        } else if (key == QLatin1String("BYMONTH")) {
            rule.byMonth = parseNumberList(value, 1, 12, false);
        } else if (key == QLatin1String("BYSETPOS")) {
            rule.bySetPos = parseNumberList(value, 1, 366, true);
        } else if (key == QLatin1String("WKST")) {
            const int weekday = weekdayFromCode(value.toUpper());
            rule.weekStart = weekday == 0 ? 1 : weekday;
        }
    }
    return rule;
}

QSet<qint64> parseExceptionDates(const QString &text)
{
    QSet<qint64> exceptions;
    if (text.isEmpty())
        return exceptions;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return exceptions;
    const QJsonArray array = document.array();
    exceptions.reserve(array.size());
    for (const QJsonValue &value : array) {
        const QString item = value.toString();
        if (item.isEmpty())
            continue;
        const QDateTime date = parseListedDate(item);
        if (date.isValid())
            exceptions.insert(date.toMSecsSinceEpoch());
    }
    return exceptions;
}

QDate allDaySeriesDate(const QDateTime &at, const QDateTime &seriesStart)
{
    if (!at.isValid())
        return QDate();
    const QDateTime utc = at.toUTC();
    if (utc.time() == QTime(0, 0) || !seriesStart.isValid())
        return utc.date();
    return WallClock(seriesStart).inSameRepresentation(at).date();
}

QDate allDaySeriesDate(QStringView item, const QDateTime &seriesStart)
{
    IcsSyntax::ZoneCache noZones;
    bool dateOnly = false;
    const QDateTime at = IcsSyntax::parseDateTime(item.trimmed(), {}, noZones, &dateOnly);
    if (!at.isValid())
        return QDate();
    return dateOnly ? at.date() : allDaySeriesDate(at, seriesStart);
}

QString allDayRecurrenceId(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T000000Z");
}

namespace {

RecurrenceRule seriesRule(const Event &master, RecurrenceRule rule)
{
    if (!hasFloatingTimes(master))
        rule.untilIsWallTime = false;
    return rule;
}

} // namespace

RecurrenceRule parseSeriesRule(const Event &master)
{
    return seriesRule(master, parseRRule(master.recurrenceRule));
}

ParsedRecurrence parseRecurrence(const Event &master)
{
    return parseRecurrence(master, parseRRule(master.recurrenceRule));
}

ParsedRecurrence parseRecurrence(const Event &master, RecurrenceRule rule)
{
    ParsedRecurrence parsed;
    parsed.rule = seriesRule(master, std::move(rule));
    parsed.exceptions = parseExceptionDates(master.exceptionDates);
    if (master.isAllDay && !parsed.exceptions.isEmpty()) {
        for (const QJsonValue &value : QJsonDocument::fromJson(master.exceptionDates.toUtf8()).array()) {
            const QDate day = allDaySeriesDate(value.toString(), master.startTime);
            if (day.isValid())
                parsed.exceptionDays.insert(day.toJulianDay());
        }
    }
    if (!master.recurrenceDates.isEmpty())
        parsed.dates = parseRecurrenceDates(master.recurrenceDates);
    return parsed;
}

namespace {

// The starts generateOccurrenceStarts lists, handed one by one to `visit` (which returns false
// to stop) instead of being collected, and without its limit on their number.
template<typename Visit>
void visitOccurrenceStarts(const RecurrenceRule &rule, const QDateTime &firstStart, const QDateTime &to,
                           const QDateTime &windowStart, const QTime &skippedFirstWall, Visit visit)
{
    if (!firstStart.isValid())
        return;
    const Frequency frequency = frequencyFromText(rule.freq);
    if (frequency == Frequency::Unknown) {
        visit(firstStart);
        return;
    }

    const WallClock clock(firstStart);
    const QDate skippedDate = skippedWallDate(firstStart, skippedFirstWall);
    const qint64 startWall = skippedDate.isValid()
        ? skippedDate.toJulianDay() * kSecondsPerDay + skippedFirstWall.msecsSinceStartOfDay() / 1000
        : clock.wallOf(firstStart);
    const bool hasUntil = rule.until.isValid();
    // An end date, as the recurrence editor and the providers write it, keeps every start of that
    // day on the series' own clock; an end date-time is an instant, except one without "Z" on a
    // floating series, which is a wall time on its clock.
    qint64 untilWall = std::numeric_limits<qint64>::max();
    if (hasUntil) {
        if (rule.untilIsDate)
            untilWall = (rule.until.date().toJulianDay() + 1) * kSecondsPerDay - 1;
        else if (rule.untilIsWallTime && firstStart.timeSpec() == Qt::LocalTime)
            untilWall = rule.until.date().toJulianDay() * kSecondsPerDay
                + rule.until.time().msecsSinceStartOfDay() / 1000;
        else
            untilWall = clock.wallOf(rule.until);
    }
    const bool hasTo = to.isValid();
    const qint64 toMs = hasTo ? to.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    // Periods are dropped by wall time first; a day of slack covers any offset change.
    const qint64 stopWall = std::min(untilWall, hasTo ? clock.wallOf(to) + kSecondsPerDay : untilWall);

    if (startWall > untilWall || firstStart.toMSecsSinceEpoch() >= toMs)
        return;

    const Expander expander(rule, frequency, startWall);
    qint64 counted = 1;  // the first start is the first instance
    qint64 k = 0;
    const qint64 windowMs = windowStart.isValid() ? windowStart.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    // Generation may begin a day before the window (any offset change fits in that), but never
    // where a gap's wall times could collide with later ones.
    qint64 minWall = std::numeric_limits<qint64>::min();
    if (windowStart.isValid()) {
        minWall = clock.wallOf(windowStart) - kSecondsPerDay;
        for (const WallClock::Gap &gap : clock.gapsNear(minWall - kSecondsPerDay, minWall + kSecondsPerDay)) {
            if (minWall > gap.begin && minWall <= gap.end + (gap.end - gap.begin))
                minWall = gap.begin;
        }
    }

    bool walksFromStart = minWall <= startWall;
    if (!walksFromStart) {
        // What lies before the window is only counted, without walking it, so that the cost does
        // not grow with the age of the series; the few starts of a short COUNT are walked.
        k = expander.periodIndexAtOrBefore(minWall);
        if (untilWall < minWall)
            return;
        if (rule.count > 0 && expander.walksFewerPeriods(startWall, minWall, rule.count)) {
            walksFromStart = true;
            k = 0;
            minWall = std::numeric_limits<qint64>::min();
            if (firstStart.toMSecsSinceEpoch() >= windowMs && !visit(firstStart))
                return;
            if (rule.count == 1)
                return;
        } else if (rule.count > 0) {
            counted += expander.countBetween(startWall, minWall) - collisionsInGaps(expander, clock, startWall, minWall);
            if (counted >= rule.count)
                return;
        }
    } else {
        if (!visit(firstStart) || rule.count == 1)
            return;
    }

    qint64 lastMs = walksFromStart ? firstStart.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    walkPeriods(expander, k, stopWall, minWall, [&](qint64 wall) {
        if (wall <= startWall)
            return true;
        if (wall > untilWall)
            return false;
        const qint64 startMs = clock.instantOf(wall);
        if (startMs >= toMs)
            return false;
        if (startMs <= lastMs)
            return true;  // a wall time moved forward out of a gap onto the next one
        lastMs = startMs;
        ++counted;
        if (startMs >= windowMs && !visit(clock.dateTimeOf(wall)))
            return false;
        return !(rule.count > 0 && counted >= rule.count);
    });
}

}  // namespace

QList<QDateTime> generateOccurrenceStarts(const RecurrenceRule &rule, const QDateTime &firstStart, const QDateTime &to,
                                          const QDateTime &windowStart, const QTime &skippedFirstWall)
{
    QList<QDateTime> starts;
    visitOccurrenceStarts(rule, firstStart, to, windowStart, skippedFirstWall, [&starts](const QDateTime &start) {
        starts.append(start);
        return starts.size() < kMaxGeneratedStarts;
    });
    return starts;
}

namespace {

// The starts of a master's occurrences in [from, to): rule starts and recurrence dates (a
// period with its own length) in time order, exception dates removed.
QList<OccurrenceStart> occurrenceStarts(const Event &master, const ParsedRecurrence &parsed, qint64 durationMs,
                                        const QDateTime &from, const QDateTime &to)
{
    const QSet<qint64> &exceptions = parsed.exceptions;
    const QDateTime windowStart = from.isValid() ? from.addMSecs(-std::max<qint64>(durationMs, 0)) : QDateTime();
    QList<OccurrenceStart> starts;
    for (const QDateTime &start : generateOccurrenceStarts(parsed.rule, master.startTime, to, windowStart,
                                                             master.skippedStartTime))
        starts.append({start, durationMs});

    if (!master.recurrenceDates.isEmpty()) {
        const WallClock clock(master.startTime);
        for (const OccurrenceStart &date : parsed.dates)
            starts.append({clock.inSameRepresentation(date.start), date.durationMs < 0 ? durationMs : date.durationMs});
        std::stable_sort(starts.begin(), starts.end(), [](const OccurrenceStart &a, const OccurrenceStart &b) {
            return a.start.toMSecsSinceEpoch() < b.start.toMSecsSinceEpoch();
        });
        starts.erase(std::unique(starts.begin(), starts.end(),
                                 [](const OccurrenceStart &a, const OccurrenceStart &b) {
                                     return a.start.toMSecsSinceEpoch() == b.start.toMSecsSinceEpoch();
                                 }),
                     starts.end());
    }

    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    // An all-day series leaves out the days its exception dates name, whatever instant of that
    // day an item was stored as; its starts are in its own representation, so their date is the day.
    const bool byDay = master.isAllDay && !parsed.exceptionDays.isEmpty();
    starts.removeIf([&](const OccurrenceStart &occurrence) {
        const qint64 startMs = occurrence.start.toMSecsSinceEpoch();
        return exceptions.contains(startMs)
            || (byDay && parsed.exceptionDays.contains(occurrence.start.date().toJulianDay()))
            || !(startMs + occurrence.durationMs > fromMs) || !(startMs < toMs);
    });
    return starts;
}

qint64 durationOf(const Event &event)
{
    return event.endTime ? event.startTime.msecsTo(*event.endTime) : kDefaultDurationMs;
}

// Appends the occurrence of master that starts at start.
void appendOccurrence(QList<Event> &list, const Event &master, const OccurrenceStart &start)
{
    list.append(master);
    Event &occurrence = list.last();
    occurrence.startTime = start.start;
    occurrence.endTime = start.start.addMSecs(start.durationMs);
    occurrence.recurrenceId = utcStamp(start.start);
}

}  // namespace

QList<Event> expandRecurringEvent(const Event &event, const QDateTime &from, const QDateTime &to)
{
    QList<Event> occurrences;
    if (event.recurrenceRule.isEmpty()) {
        if (event.startTime.isValid() && event.startTime < to && (!event.endTime || *event.endTime > from))
            occurrences.append(event);
        return occurrences;
    }
    if (!event.startTime.isValid())
        return occurrences;

    const QList<OccurrenceStart> starts = occurrenceStarts(event, parseRecurrence(event), durationOf(event), from, to);
    occurrences.reserve(starts.size());
    for (const OccurrenceStart &start : starts)
        appendOccurrence(occurrences, event, start);
    return occurrences;
}

std::optional<Event> firstOccurrenceStartingIn(const Event &event, const ParsedRecurrence &parsed,
                                               const QDateTime &from, const QDateTime &to)
{
    if (!event.startTime.isValid())
        return std::nullopt;
    const auto inRange = [&](const QDateTime &start) {
        return (!from.isValid() || start >= from) && (!to.isValid() || start <= to);
    };
    if (event.recurrenceRule.isEmpty())
        return inRange(event.startTime) ? std::optional<Event>(event) : std::nullopt;
    // The bounds are instants: in UTC every comparison is plain arithmetic, where a time on the
    // machine's clock would ask the system for its offset each time.
    const QDateTime first = from.isValid() && from > event.startTime ? from.toUTC() : event.startTime.toUTC();
    const QDateTime last = to.isValid() ? to.toUTC() : QDateTime();
    if (last.isValid() && first > last)
        return std::nullopt;
    const auto isExcluded = [&event, &parsed](const QDateTime &start) {
        return parsed.exceptions.contains(start.toMSecsSinceEpoch())
            || (event.isAllDay && parsed.exceptionDays.contains(start.date().toJulianDay()));
    };

    // The first extra date in the range; of two at the same instant the one listed first.
    std::optional<OccurrenceStart> found;
    if (!parsed.dates.isEmpty()) {
        const WallClock clock(event.startTime);
        for (const OccurrenceStart &date : parsed.dates) {
            const QDateTime start = clock.inSameRepresentation(date.start);
            if (start < first || (last.isValid() && start > last) || isExcluded(start)
                || (found && found->start <= start))
                continue;
            found = OccurrenceStart{start, date.durationMs};
        }
    } else if (parsed.rule.until.isValid() && parsed.rule.until.addDays(2) < first) {
        // The rule's UNTIL (an instant, or a wall time or date a day away at most) lies before
        // the range: nothing is left of the series there.
        return std::nullopt;
    }

    // The rule's first start in the range, found by one walk from the range's start: what lies
    // before it is counted, not generated, so the cost does not grow with the age of the series.
    // An endless range is searched some 24,000 years ahead.
    const QDateTime end = last.isValid() ? last.addMSecs(1) : first.addDays(8888888);
    const QDateTime before = found ? found->start : end;
    visitOccurrenceStarts(parsed.rule, event.startTime, before < end ? before.addMSecs(1) : end, first,
                          event.skippedStartTime, [&](const QDateTime &start) {
                              if (last.isValid() && start > last)
                                  return false;
                              if (start < first || isExcluded(start))
                                  return true;
                              // At the same instant as an extra date the rule's start stands.
                              if (!found || start <= found->start)
                                  found = OccurrenceStart{start, -1};
                              return false;
                          });
    if (!found)
        return std::nullopt;
    Event occurrence = event;
    occurrence.startTime = found->start;
    occurrence.endTime = found->start.addMSecs(found->durationMs < 0 ? durationOf(event) : found->durationMs);
    occurrence.recurrenceId = utcStamp(found->start);
    return occurrence;
}

QList<Event> expandRecurrences(const QList<Event> &events, const QDateTime &from, const QDateTime &to)
{
    return expandRecurrences(events, from, to, {});
}

namespace {

// One item of an expansion's answer: a plain event or an override as stored (`start` null), or
// the occurrence of `source`, a master, that begins at `*start`.
struct Piece
{
    const Event *source = nullptr;
    const OccurrenceStart *start = nullptr;
    bool isPlain = false;  // a plain event of the owned list: it appears once and may move
};

// `events` is moved from when `movePlain`: its plain events are moved into the result; `more`
// follows it and is only read. With `inAnswerOrder` the result is ordered by start instant, ties
// by id, then in the order it has without; the records are built once, in their place.
QList<Event> expandRecurrencesOf(QList<Event> &events, const QList<const Event *> &more, bool movePlain,
                                 bool inAnswerOrder, const QDateTime &from, const QDateTime &to,
                                 const std::function<const ParsedRecurrence *(const Event &master)> &parsed)
{
    QList<const Event *> masters;
    QHash<QString, const Event *> overrides;
    QStringList overrideOrder;
    qsizetype plainCount = 0;
    if (movePlain)
        events.detach();  // the pointers taken below stay valid while plain events move out
    QList<const Event *> all;
    all.reserve(events.size() + more.size());
    for (const Event &event : std::as_const(events))
        all.append(&event);
    all.append(more);
    for (const Event *item : std::as_const(all)) {
        const Event &event = *item;
        if (!event.masterEventUid.isEmpty() && !event.recurrenceId.isEmpty()) {
            // Uids are unique within a calendar only: the same invitation can sit in two.
            const QString key = event.calendarId + u'|' + event.masterEventUid + u'|' + event.recurrenceId;
            if (!overrides.contains(key))
                overrideOrder.append(key);
            overrides.insert(key, &event);
        } else if (event.recurrenceRule.isEmpty()) {
            ++plainCount;
        } else {
            masters.append(&event);
        }
    }
    // Every start first, so that the result is allocated once: occurrences are large records.
    std::vector<QList<OccurrenceStart>> startsPerMaster;
    startsPerMaster.reserve(size_t(masters.size()));
    qsizetype total = plainCount;
    for (const Event *master : std::as_const(masters)) {
        if (!master->startTime.isValid()) {
            startsPerMaster.emplace_back();
            continue;
        }
        const ParsedRecurrence *known = parsed ? parsed(*master) : nullptr;
        startsPerMaster.push_back(known ? occurrenceStarts(*master, *known, durationOf(*master), from, to)
                                        : occurrenceStarts(*master, parseRecurrence(*master), durationOf(*master),
                                                           from, to));
        total += startsPerMaster.back().size();
    }

    std::vector<Piece> pieces;
    pieces.reserve(size_t(total + overrideOrder.size()));
    const qsizetype owned = events.size();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Event &event = *all.at(i);
        if (event.recurrenceRule.isEmpty() && !(!event.masterEventUid.isEmpty() && !event.recurrenceId.isEmpty()))
            pieces.push_back({&event, nullptr, i < owned});
    }
    // Only the series that overrides name look their occurrences up. An occurrence's key ends in
    // '|' and its start stamp, which holds no '|': a key can be one only with what comes before
    // its last '|' as the series' part.
    QHash<QString, QStringList> overriddenSeries;
    for (const QString &key : std::as_const(overrideOrder))
        overriddenSeries[key.left(key.lastIndexOf(u'|'))].append(key);
    QSet<QString> usedKeys;
    for (qsizetype i = 0; i < masters.size(); ++i) {
        const Event *master = masters[i];
        const QList<OccurrenceStart> &starts = startsPerMaster[size_t(i)];
        const auto series = overriddenSeries.constFind(master->calendarId + u'|' + master->uid);
        const bool overridden = series != overriddenSeries.constEnd();
        const bool floating = overridden && hasFloatingTimes(*master);
        // An all-day series pairs its overrides with occurrences by the day their recurrence id
        // names; every key of a day is taken by the occurrence of that day.
        QHash<qint64, QStringList> keysByDay;
        if (overridden && master->isAllDay) {
            for (const QString &key : series.value()) {
                const QStringView recurrenceId = QStringView(key).sliced(key.lastIndexOf(u'|') + 1);
                const QDate day = allDaySeriesDate(recurrenceId, master->startTime);
                if (day.isValid())
                    keysByDay[day.toJulianDay()].append(key);
            }
        }
        if (starts.isEmpty()) {
            qCDebug(lcExpansion).noquote() << "master uid=" << master->uid << "title=" << master->title
                                           << "rrule=" << master->recurrenceRule
                                           << "dtstart=" << master->startTime.toString(Qt::ISODate)
                                           << "→ 0 occurrences in range" << from.toString(Qt::ISODate) << "..."
                                           << to.toString(Qt::ISODate);
        }
        for (const OccurrenceStart &start : starts) {
            if (overridden && master->isAllDay) {
                const auto keys = keysByDay.constFind(start.start.date().toJulianDay());
                if (keys != keysByDay.constEnd()) {
                    pieces.push_back({overrides.value(keys->first()), nullptr});
                    for (const QString &key : keys.value())
                        usedKeys.insert(key);
                    continue;
                }
            } else if (overridden) {
                QString key = master->calendarId + u'|' + master->uid + u'|' + utcStamp(start.start);
                auto found = overrides.constFind(key);
                // A floating series keys its overrides by wall time, the same in every zone.
                if (found == overrides.constEnd() && floating) {
                    key = master->calendarId + u'|' + master->uid + u'|'
                        + start.start.toLocalTime().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
                    found = overrides.constFind(key);
                }
                if (found != overrides.constEnd()) {
                    pieces.push_back({found.value(), nullptr});
                    usedKeys.insert(key);
                    continue;
                }
            }
            pieces.push_back({master, &start});
        }
    }
    for (const QString &key : std::as_const(overrideOrder)) {
        if (usedKeys.contains(key))
            continue;
        const Event *override = overrides.value(key);
        if (override->status != QLatin1String("cancelled"))
            pieces.push_back({override, nullptr});
    }

    if (inAnswerOrder) {
        std::vector<std::pair<qint64, size_t>> order;
        order.reserve(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece &piece = pieces[i];
            order.emplace_back((piece.start ? piece.start->start : piece.source->startTime).toMSecsSinceEpoch(), i);
        }
        std::stable_sort(order.begin(), order.end(), [&pieces](const auto &a, const auto &b) {
            if (a.first != b.first)
                return a.first < b.first;
            return pieces[a.second].source->id < pieces[b.second].source->id;
        });
        std::vector<Piece> sorted;
        sorted.reserve(pieces.size());
        for (const auto &item : order)
            sorted.push_back(pieces[item.second]);
        pieces = std::move(sorted);
    }

    QList<Event> result;
    result.reserve(qsizetype(pieces.size()));
    const Event *const first = std::as_const(events).constData();
    for (const Piece &piece : pieces) {
        if (piece.start) {
            appendOccurrence(result, *piece.source, *piece.start);
        } else if (movePlain && piece.isPlain) {
            result.append(std::move(events[piece.source - first]));
        } else {
            result.append(*piece.source);
        }
    }
    return result;
}

}  // namespace

QList<Event> expandRecurrences(const QList<Event> &events, const QDateTime &from, const QDateTime &to,
                               const std::function<const ParsedRecurrence *(const Event &master)> &parsed)
{
    QList<Event> shared = events;  // not copied: only read
    return expandRecurrencesOf(shared, {}, false, false, from, to, parsed);
}

QList<Event> expandRecurrences(QList<Event> &&events, const QDateTime &from, const QDateTime &to,
                               const std::function<const ParsedRecurrence *(const Event &master)> &parsed)
{
    QList<Event> owned = std::move(events);
    return expandRecurrencesOf(owned, {}, true, false, from, to, parsed);
}

QList<Event> expandRecurrencesInAnswerOrder(
    QList<Event> &&events, const QDateTime &from, const QDateTime &to,
    const std::function<const ParsedRecurrence *(const Event &master)> &parsed)
{
    QList<Event> owned = std::move(events);
    return expandRecurrencesOf(owned, {}, true, true, from, to, parsed);
}

QList<Event> expandRecurrencesInAnswerOrder(
    QList<Event> &&events, const QList<const Event *> &more, const QDateTime &from, const QDateTime &to,
    const std::function<const ParsedRecurrence *(const Event &master)> &parsed)
{
    QList<Event> owned = std::move(events);
    return expandRecurrencesOf(owned, more, true, true, from, to, parsed);
}
