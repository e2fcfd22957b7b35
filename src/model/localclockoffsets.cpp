#include "model/localclockoffsets.h"

#include <QDateTime>

#include <algorithm>
#include <ctime>
#include <optional>

namespace {

constexpr qint64 stepSeconds = 28 * 24 * 3600;

// The local clock's offset from UTC at `atSeconds`, straight from the C library.
long offsetAt(qint64 atSeconds)
{
#ifdef Q_OS_UNIX
    const std::time_t at = std::time_t(atSeconds);
    std::tm local{};
    return localtime_r(&at, &local) ? local.tm_gmtoff : 0;
#else
    return QDateTime::fromSecsSinceEpoch(atSeconds, Qt::LocalTime).offsetFromUtc();
#endif
}

// The offset at the span's first second, through Qt: it has the C library take up a change of TZ
// or of the zone file first (under the lock Qt guards the environment with), as it does before
// each of its own conversions. The others ask the C library alone, at a fraction of the cost.
long offsetAtFirst(qint64 atSeconds)
{
    return QDateTime::fromSecsSinceEpoch(atSeconds, Qt::LocalTime).offsetFromUtc();
}

struct Span
{
    qint64 from = 0;
    qint64 to = 0;
};

Span currentSpan()
{
    const int year = QDateTime::currentDateTimeUtc().date().year();
    return {QDateTime(QDate(year - 1, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch(),
            QDateTime(QDate(year + 3, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()};
}

// Walks [from, to) in steps of four weeks from the offset `offset` at `from`. Where the offset at
// a step's end differs, `locate(low, high, before)` gives the change in (low, high] (the first
// second with another offset) or nothing, which ends the walk, and the walk goes on from that
// change; where it does not, `quiet(low, high)` says whether that may be. Returns whether the
// walk reached `to`.
template<typename Locate, typename Quiet>
bool walkChanges(qint64 from, qint64 to, long offset, Locate &&locate, Quiet &&quiet)
{
    for (qint64 low = from; low < to;) {
        const qint64 high = std::min(low + stepSeconds, to);
        if (offsetAt(high) == offset) {
            if (!quiet(low, high))
                return false;
            low = high;
            continue;
        }
        const std::optional<LocalClockOffsets::Change> change = locate(low, high, offset);
        if (!change)
            return false;
        offset = change->offset;
        low = change->atSeconds;
    }
    return true;
}

} // namespace

LocalClockOffsets LocalClockOffsets::read()
{
    const Span span = currentSpan();
    LocalClockOffsets offsets;
    offsets.fromSeconds = span.from;
    offsets.toSeconds = span.to;
    offsets.offsetAtFrom = offsetAtFirst(span.from);
    const auto halve = [&offsets](qint64 low, qint64 high, long before) {
        long after = offsetAt(high);
        while (high - low > 1) {
            const qint64 middle = low + (high - low) / 2;
            const long offset = offsetAt(middle);
            if (offset == before) {
                low = middle;
            } else {
                high = middle;
                after = offset;
            }
        }
        offsets.changes.push_back({high, after});
        return std::optional<Change>(offsets.changes.back());
    };
    walkChanges(span.from, span.to, offsets.offsetAtFrom, halve, [](qint64, qint64) { return true; });
    return offsets;
}

bool LocalClockOffsets::holds() const
{
    const Span span = currentSpan();
    if (span.from != fromSeconds || span.to != toSeconds || offsetAtFirst(span.from) != offsetAtFrom)
        return false;
    auto next = changes.cbegin();
    const auto expected = [this, &next](qint64 low, qint64 high, long before) -> std::optional<Change> {
        if (next == changes.cend() || next->atSeconds <= low || next->atSeconds > high
            || offsetAt(next->atSeconds - 1) != before || offsetAt(next->atSeconds) != next->offset)
            return std::nullopt;
        return *next++;
    };
    const auto quiet = [this, &next](qint64, qint64 high) {
        return next == changes.cend() || next->atSeconds > high;
    };
    return walkChanges(span.from, span.to, offsetAtFrom, expected, quiet) && next == changes.cend();
}
