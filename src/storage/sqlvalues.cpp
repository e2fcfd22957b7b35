#include "storage/sqlvalues.h"

namespace SqlValues {

QString nowText()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QVariant timeValue(const QDateTime &time)
{
    if (!time.isValid())
        return QVariant(QString());
    return time.toString(Qt::ISODate);
}

QVariant timeValue(const std::optional<QDateTime> &time)
{
    return time ? timeValue(*time) : QVariant(QString());
}

QDateTime parseTime(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (time.isValid() && time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

std::optional<QDateTime> parseOptionalTime(const QVariant &value)
{
    if (value.toString().isEmpty())
        return std::nullopt;
    return parseTime(value);
}

} // namespace SqlValues
