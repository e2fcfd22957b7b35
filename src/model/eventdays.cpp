#include "model/eventdays.h"

#include "model/localday.h"

namespace {

bool endsAfterStart(const Event &event)
{
    return event.endTime && event.endTime->isValid() && *event.endTime > event.startTime;
}

// Midnight where `start` (the first instant of `date` on some clock) is midnight of that date,
// else 00:00 UTC of the date: where the clock skips the midnight, or the whole date (whose first
// instant is the next date's).
QDateTime midnightOrUtc(const QDate &date, const QDateTime &start)
{
    if (start.isValid() && start.date() == date && start.time() == QTime(0, 0))
        return start;
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

} // namespace

EventDays eventDays(const Event &event)
{
    if (event.isAllDay)
        return eventDays(event, QDateTime(), QDateTime());
    return eventDays(event, event.startTime.toLocalTime(),
                     endsAfterStart(event) ? event.endTime->toLocalTime() : QDateTime());
}

EventDays eventDays(const Event &event, const QDateTime &localStart, const QDateTime &localEnd)
{
    EventDays days;
    if (event.isAllDay) {
        // The stored date, read in the time spec the value was stored with: never converted, so
        // an all-day event stays on its day east and west of UTC.
        days.first = event.startTime.date();
        days.last = days.first;
        if (event.endTime && event.endTime->isValid()) {
            const QDate endDate = event.endTime->date();
            if (endDate > days.first)
                days.last = endDate.addDays(-1);
        }
        return days;
    }
    days.first = localStart.date();
    days.last = days.first;
    if (endsAfterStart(event)) {
        // An end at the first instant of a day does not touch that day: the last day is that of
        // the instant before, also where the clock skipped the dates between.
        QDate lastDate = localEnd.date();
        if (isLocalDayStart(localEnd))
            lastDate = localEnd.addMSecs(-1).toLocalTime().date();
        if (lastDate > days.first)
            days.last = lastDate;
    }
    return days;
}

QDate eventFirstDay(const Event &event)
{
    return eventDays(event).first;
}

bool eventCoversDate(const Event &event, const QDate &date)
{
    return eventDays(event).contains(date);
}

QDateTime eventStartOnLocalClock(const Event &event)
{
    if (!event.isAllDay || !event.startTime.isValid())
        return event.startTime;
    return localDayStart(eventFirstDay(event));
}

QDateTime allDayValue(const QDate &date, Qt::TimeSpec spec)
{
    return midnightOrUtc(date, spec == Qt::LocalTime ? localDayStart(date) : QDateTime());
}

QDateTime allDayValueLike(const QDate &date, const QDateTime &reference)
{
    return midnightOrUtc(date, dayStartLike(date, reference));
}
