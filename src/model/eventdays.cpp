#include "model/eventdays.h"

EventDays eventDays(const Event &event)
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
    const QDateTime localStart = event.startTime.toLocalTime();
    days.first = localStart.date();
    days.last = days.first;
    if (event.endTime && event.endTime->isValid() && *event.endTime > event.startTime) {
        const QDateTime localEnd = event.endTime->toLocalTime();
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
