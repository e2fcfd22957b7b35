#include "model/eventzone.h"

#include <QTimeZone>

QString systemZoneId()
{
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return QStringLiteral("UTC");
    return QString::fromUtf8(id);
}

QDateTime onEventClock(const Event &event, const QDateTime &at)
{
    if (event.isAllDay || !at.isValid())
        return at;
    if (!event.timezone.isEmpty() && event.timezone != QLatin1String("UTC")) {
        const QTimeZone zone(event.timezone.toUtf8());
        if (zone.isValid())
            return at.toTimeZone(zone);
    }
    if (!event.startTime.isValid())
        return at.toUTC();
    switch (event.startTime.timeSpec()) {
    case Qt::TimeZone:
        return at.toTimeZone(event.startTime.timeZone());
    case Qt::OffsetFromUTC:
        return at.toOffsetFromUtc(event.startTime.offsetFromUtc());
    case Qt::LocalTime:
        return at.toLocalTime();
    case Qt::UTC:
        break;
    }
    return at.toUTC();
}

bool hasFloatingTimes(const Event &event)
{
    return !event.isAllDay && event.startTime.isValid() && event.startTime.timeSpec() == Qt::LocalTime
        && (event.timezone.isEmpty() || event.timezone == QLatin1String("UTC"));
}
