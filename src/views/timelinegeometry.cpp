/*
 * Maps times and instants to pixel rows, cuts occurrences to a single day, and works out the
 * rectangles for shading and hour labels. The functions depend only on their arguments and the
 * machine's time zone, and they share one scale, whole pixels per hour with midnight at y 0.
 */
#include "views/timelinegeometry.h"

#include "model/localday.h"

#include <algorithm>

int effectiveHourHeight(int hourHeight, int widgetHeight)
{
    return std::max(hourHeight, widgetHeight / 24);
}

int timelineMinutesToY(int hourHeight, const QTime &time)
{
    return hourHeight * (time.hour() * 60 + time.minute()) / 60;
}

int timelineDateTimeToY(int hourHeight, const QDateTime &dateTime, const QDate &date)
{
    const QDateTime local = dateTime.toLocalTime();
    if (local.date() < date)
        return 0;
    if (local.date() > date)
        return 24 * hourHeight;
    return timelineMinutesToY(hourHeight, local.time());
}

QDateTime timelineStartFace(const QDateTime &instant)
{
    const QDateTime local = instant.toLocalTime();
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime timelineEndFace(const QDateTime &instant)
{
    // Where the clock jumps from 02:00 to 03:00, an end at that instant gives 03:00 and 02:00 as
    // candidates; the maximum keeps 03:00.
    return std::max(timelineStartFace(instant), timelineStartFace(instant.addMSecs(-1)).addMSecs(1));
}

std::optional<Event> clipToDay(const Event &occurrence, const QDate &date)
{
    const LocalDays day = localDay(date);
    const QDateTime &dayStart = day.start;
    const QDateTime &dayEnd = day.end;
    const QDateTime &start = occurrence.startTime;
    if (!start.isValid())
        return std::nullopt;
    std::optional<QDateTime> end = occurrence.endTime;
    if (end && (!end->isValid() || *end < start))
        end.reset();
    const QDateTime endOrStart = end ? *end : start;
    // The last alternative admits an occurrence without length that starts exactly at midnight,
    // which the test on the end alone would drop.
    if (!(start < dayEnd && (endOrStart > dayStart || start >= dayStart)))
        return std::nullopt;
    Event clipped = occurrence;
    if (start < dayStart)
        clipped.startTime = dayStart;
    if (end && *end > dayEnd)
        end = dayEnd;
    clipped.endTime = end;
    return clipped;
}

QList<QRect> workingHoursShading(int startHour, int endHour, int hourHeight, int left, int width, int height)
{
    startHour = std::clamp(startHour, 0, 24);
    endHour = std::clamp(endHour, 0, 24);
    QList<QRect> rects;
    if (startHour > 0)
        rects.append(QRect(left, 0, width, hourHeight * startHour));
    if (endHour < 24) {
        const int top = hourHeight * endHour;
        rects.append(QRect(left, top, width, std::max(0, height - top)));
    }
    return rects;
}

QList<QRect> hourLabelRects(int hourHeight, int visibleTop)
{
    QList<QRect> rects;
    rects.reserve(23);
    for (int hour = 1; hour <= 23; ++hour) {
        const int line = hour * hourHeight;
        QRect label(0, line - 8, 56, 16);
        // At 56 px per hour, the label of hour 1 has its top at 48 and its line at 56: a visible
        // top of 50 moves it to 50, one of 60 leaves it out. The null rectangle is still appended,
        // so index stays hour − 1.
        if (label.top() < visibleTop)
            label = line >= visibleTop ? label.translated(0, visibleTop - label.top()) : QRect();
        rects.append(label);
    }
    return rects;
}

QFont resizedFont(const QFont &font, int delta, int minimumPointSize)
{
    QFont resized = font;
    // QFont reports −1 for the unit it was not sized in, so the sign tells which one to change.
    if (font.pointSize() > 0)
        resized.setPointSize(std::max(font.pointSize() + delta, minimumPointSize));
    else if (font.pixelSize() > 0)
        resized.setPixelSize(std::max(font.pixelSize() + delta, 1));
    return resized;
}
