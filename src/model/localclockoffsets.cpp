#include "model/localclockoffsets.h"

#include <QDateTime>

#include <ctime>

namespace {

// The local clock's offset from UTC at `atSeconds`, straight from the C library.
long offsetAt(qint64 atSeconds)
{
    const std::time_t at = std::time_t(atSeconds);
    std::tm local{};
    return localtime_r(&at, &local) ? local.tm_gmtoff : 0;
}

} // namespace

LocalClockOffsets LocalClockOffsets::read()
{
    constexpr qint64 step = 7 * 24 * 3600;
    const int year = QDateTime::currentDateTimeUtc().date().year();
    LocalClockOffsets offsets;
    offsets.fromSeconds = QDateTime(QDate(year - 1, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 toSeconds = QDateTime(QDate(year + 4, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // The first conversion goes through Qt, which has the C library take up a change of TZ or
    // of the zone file first (under the lock Qt guards the environment with), as it does before
    // each of its own; the others ask the C library alone, at a fraction of the cost.
    offsets.offsetAtFrom = QDateTime::fromSecsSinceEpoch(offsets.fromSeconds, Qt::LocalTime).offsetFromUtc();
    long before = offsets.offsetAtFrom;
    for (qint64 low = offsets.fromSeconds; low < toSeconds; low += step) {
        qint64 high = std::min(low + step, toSeconds);
        long after = offsetAt(high);
        if (after == before)
            continue;
        // The change lies in (low, high]: halved down to the second.
        qint64 unchanged = low;
        while (high - unchanged > 1) {
            const qint64 middle = unchanged + (high - unchanged) / 2;
            const long offset = offsetAt(middle);
            if (offset == before) {
                unchanged = middle;
            } else {
                high = middle;
                after = offset;
            }
        }
        offsets.changes.push_back({high, after});
        before = after;
        // What the step's end showed, if another change followed within the step, is found
        // from here on.
        low = high - step;
    }
    return offsets;
}
