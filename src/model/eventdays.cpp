#include "model/eventdays.h"

namespace {

bool endsAfterStart(const Event &event)
{
    return event.endTime && event.endTime->isValid() && *event.endTime > event.startTime;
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
        QDate lastDate = localEnd.date();
        if (localEnd.time() == QTime(0, 0))
            lastDate = lastDate.addDays(-1);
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
    return eventFirstDay(event).startOfDay();
}
