/*
 * Helpers for mapping provider JSON to records and back. The readers turn unusable input into a
 * fallback or an invalid value instead of an error. compactJson and storedResource save a resource
 * with its record and recover it, and changedKeys compares two mapped bodies to build an update.
 */
#include "google/providerjson.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <cmath>

namespace ProviderJson {

QDateTime timestamp(const QString &text)
{
    // Missing text reads as the current time, while text that is present but unreadable gives an
    // invalid time.
    if (text.isEmpty())
        return QDateTime::currentDateTimeUtc();
    const QDateTime withMs = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (withMs.isValid())
        return withMs;
    return QDateTime::fromString(text, Qt::ISODate);
}

QDateTime dateAtUtcMidnight(const QString &isoDate)
{
    const QDate date = QDate::fromString(isoDate, Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

int wholeNumber(const QJsonValue &value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    // The range first: converting a double outside it to an integer is undefined.
    const double number = value.toDouble();
    // Written as a negated range so that NaN fails too. 10.0 gives 10, while 10.5 gives the
    // fallback.
    if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != std::trunc(number))
        return fallback;
    return int(number);
}

QDateTime writtenEnd(const Event &event)
{
    QDateTime end = event.endTime.value_or(event.isAllDay ? event.startTime.addDays(1) : event.startTime.addSecs(3600));
    // An all-day end is the day after the last one, so an event on 2024-05-06 that ends the same
    // day or earlier is written as ending 2024-05-07.
    if (event.isAllDay && end.date() <= event.startTime.date())
        end = QDateTime(event.startTime.date().addDays(1), QTime(0, 0), Qt::UTC);
    return end;
}

QString occurrenceKey(const QDateTime &start)
{
    if (!start.isValid())
        return {};
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject storedResource(const QString &rawIcalendar)
{
    // Text that does not open with a brace is no stored resource; the empty result makes callers
    // send the whole body.
    if (!rawIcalendar.startsWith(QLatin1Char('{')))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(rawIcalendar.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object();
}

QJsonObject changedKeys(const QJsonObject &wanted, const QJsonObject &stored, const QStringList &together,
                        const std::function<QJsonValue(const QString &key)> &emptyValue)
{
    QSet<QString> keys;
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it)
        keys.insert(it.key());
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        keys.insert(it.key());

    QSet<QString> changed;
    for (const QString &key : std::as_const(keys)) {
        // A missing key reads as undefined, so a key on one side only counts as changed.
        if (wanted.value(key) != stored.value(key))
            changed.insert(key);
    }
    for (const QString &key : together) {
        if (changed.contains(key)) {
            for (const QString &partner : together) {
                if (wanted.contains(partner) || stored.contains(partner))
                    changed.insert(partner);
            }
            break;
        }
    }

    QJsonObject body;
    for (const QString &key : std::as_const(changed)) {
        const QJsonValue value = wanted.contains(key) ? wanted.value(key) : emptyValue(key);
        // Undefined means the key cannot be cleared, so it is left out.
        if (!value.isUndefined())
            body.insert(key, value);
    }
    return body;
}

} // namespace ProviderJson
