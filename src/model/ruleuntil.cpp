#include "model/ruleuntil.h"

#include "model/localday.h"

#include <QDateTime>
#include <QStringList>

namespace {

bool isDateValue(const QString &value)
{
    return !value.contains(u'T', Qt::CaseInsensitive);
}

} // namespace

QDate untilDay(const QString &untilValue, const QTimeZone &zone)
{
    const QString value = untilValue.trimmed();
    if (isDateValue(value))
        return value.size() == 8 ? QDate::fromString(value, QStringLiteral("yyyyMMdd")) : QDate();
    const bool isUtc = value.endsWith(u'Z', Qt::CaseInsensitive);
    const QString stamp = isUtc ? value.chopped(1) : value;
    const QDateTime read = QDateTime::fromString(stamp.toUpper(), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!read.isValid())
        return QDate();
    if (!isUtc)
        return read.date();
    const QDateTime instant(read.date(), read.time(), Qt::UTC);
    return instant.toTimeZone(zone.isValid() ? zone : QTimeZone::systemTimeZone()).date();
}

QString ruleWithUntilMatchingStart(const QString &rule, bool startIsDate, const QTimeZone &zone, bool startIsFloating)
{
    QStringList parts = rule.split(u';');
    bool changed = false;
    for (QString &part : parts) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals <= 0 || part.left(equals).trimmed().toUpper() != QLatin1String("UNTIL"))
            continue;
        const QString value = part.mid(equals + 1).trimmed();
        if (isDateValue(value) == startIsDate)
            continue;
        const QDate day = untilDay(value, zone);
        if (!day.isValid())
            continue;
        QString converted;
        if (startIsDate) {
            converted = day.toString(QStringLiteral("yyyyMMdd"));
        } else if (startIsFloating) {
            converted = day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
        } else {
            const QTimeZone local = zone.isValid() ? zone : QTimeZone::systemTimeZone();
            // The last second of the day on that clock.
            const QDateTime lastSecond = zonedDayStart(day.addDays(1), local).addSecs(-1);
            converted = lastSecond.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        }
        part = part.left(equals + 1) + converted;
        changed = true;
    }
    return changed ? parts.join(u';') : rule;
}
