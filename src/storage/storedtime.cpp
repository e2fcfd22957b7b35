#include "storage/storedtime.h"

#include "model/walltime.h"

#include <QTimeZone>

namespace {

int digitsAt(QStringView text, qsizetype pos, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

void putDigits(QChar *out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
}

// "yyyy-MM-ddTHH:mm:ss" of a date and time with a four-digit year.
QString wallClockText(const QDate &date, const QTime &time, qsizetype reserveExtra)
{
    QString text(19 + reserveExtra, Qt::Uninitialized);
    QChar *out = text.data();
    putDigits(out, date.year(), 4);
    out[4] = u'-';
    putDigits(out + 5, date.month(), 2);
    out[7] = u'-';
    putDigits(out + 8, date.day(), 2);
    out[10] = u'T';
    putDigits(out + 11, time.hour(), 2);
    out[13] = u':';
    putDigits(out + 14, time.minute(), 2);
    out[16] = u':';
    putDigits(out + 17, time.second(), 2);
    return text;
}

} // namespace

QString storedTimeText(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate date = value.date();
    if (date.year() < 1 || date.year() > 9999)
        return value.toString(Qt::ISODate);
    const QTime time = value.time();

    switch (value.timeSpec()) {
    case Qt::UTC: {
        QString text = wallClockText(date, time, 1);
        text[19] = u'Z';
        return text;
    }
    case Qt::LocalTime:
        return wallClockText(date, time, 0);
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        break;
    }
    const int offset = value.offsetFromUtc();
    // The text holds an offset in whole minutes; one with seconds (a local mean time of old, such
    // as Amsterdam's +01:19:32) is stored in UTC, which names the same instant.
    if (offset % 60 != 0)
        return storedTimeText(value.toUTC());
    QString text = wallClockText(date, time, 6);
    const int minutes = offset < 0 ? -offset / 60 : offset / 60;
    QChar *out = text.data() + 19;
    out[0] = offset < 0 ? u'-' : u'+';
    putDigits(out + 1, minutes / 60, 2);
    out[3] = u':';
    putDigits(out + 4, minutes % 60, 2);
    return text;
}

QString storedStartText(const QDateTime &start, const QTime &skippedWall, const QTimeZone &zone)
{
    // A floating start keeps the wall time it names on the machine's clock.
    if (start.timeSpec() == Qt::LocalTime) {
        const QDate date = skippedWall.isValid() ? skippedLocalWallDate(start, skippedWall) : QDate();
        return date.isValid() && date.year() >= 1 && date.year() <= 9999 ? wallClockText(date, skippedWall, 0)
                                                                           : storedTimeText(start);
    }
    const QDate date = skippedWall.isValid() ? skippedWallDate(start, skippedWall, zone) : QDate();
    if (!date.isValid())
        return storedTimeText(start);
    const QDateTime wall(date, skippedWall, Qt::UTC);
    const int offset = int(start.secsTo(wall));
    return storedTimeText(QDateTime(date, skippedWall, Qt::OffsetFromUTC, offset));
}

QTime skippedWallOfStored(const QDateTime &stored, const QTimeZone &zone)
{
    // A start the zone's clock shows is stored with the zone's own offset; only another offset
    // can hold a skipped wall time.
    if (stored.timeSpec() != Qt::OffsetFromUTC || !zone.isValid()
        || zone.offsetFromUtc(stored) == stored.offsetFromUtc())
        return {};
    const QTime wall = stored.time();
    return skippedWallDate(stored, wall, zone) == stored.date() ? wall : QTime();
}

QTime skippedWallOfStoredText(QStringView text)
{
    // Only a local text (no suffix) names a wall time of the machine's clock.
    if (text.size() != 19 || text[10] != u'T')
        return {};
    const QDate date = QDate::fromString(text.first(10).toString(), Qt::ISODate);
    const QTime time = QTime::fromString(text.sliced(11).toString(), Qt::ISODate);
    return localWallTimeKind(date, time) == WallTimeKind::Skipped ? time : QTime();
}

QDateTime parseStoredTime(QStringView text)
{
    if (text.isEmpty())
        return QDateTime();

    // The texts this program writes take the quick path; anything else goes to Qt's reader.
    const qsizetype size = text.size();
    if ((size == 19 || size == 20 || size == 25) && text[4] == u'-' && text[7] == u'-'
        && text[10] == u'T' && text[13] == u':' && text[16] == u':') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        const int hour = digitsAt(text, 11, 2);
        const int minute = digitsAt(text, 14, 2);
        const int second = digitsAt(text, 17, 2);
        const QDate date(year, month, day);
        const QTime time(hour, minute, second);
        if (year >= 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0
            && date.isValid() && time.isValid()) {
            // A wall time on the machine's clock, read as every reader reads one (a skipped one
            // after the gap, a repeated one at its first pass).
            if (size == 19)
                return localWallTime(date, time);
            if (size == 20 && text[19] == u'Z')
                return QDateTime(date, time, Qt::UTC);
            if (size == 25 && (text[19] == u'+' || text[19] == u'-') && text[22] == u':') {
                const int offsetHours = digitsAt(text, 20, 2);
                const int offsetMinutes = digitsAt(text, 23, 2);
                if (offsetHours >= 0 && offsetMinutes >= 0) {
                    const int seconds = (offsetHours * 60 + offsetMinutes) * 60;
                    return QDateTime(date, time, Qt::OffsetFromUTC, text[19] == u'-' ? -seconds : seconds);
                }
            }
        }
    }
    return QDateTime::fromString(text.toString(), Qt::ISODate);
}

QDateTime parseStoredRowTime(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // Only SQLite writes a space between date and time; a "T" text without an offset is one of
    // ours, a local time, and reads as parseStoredTime() reads it.
    if (trimmed.size() >= 19 && trimmed[10] == u' ') {
        const QStringView clock = trimmed.mid(11);
        const bool hasOffset = clock.contains(u'Z') || clock.contains(u'z') || clock.contains(u'+')
            || clock.contains(u'-');
        if (!hasOffset) {
            const QDate date = QDate::fromString(trimmed.left(10).toString(), Qt::ISODate);
            const QTime time = QTime::fromString(clock.toString(), Qt::ISODate);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time, Qt::UTC);
        }
    }
    return parseStoredTime(text);
}

QString storedTimeBound(const QDateTime &instant, qint64 marginSeconds)
{
    const QDateTime moved = instant.toUTC().addSecs(marginSeconds);
    const QDate date = moved.date();
    if (date.year() < 1)
        return QStringLiteral("0000");
    if (date.year() > 9999)
        return QStringLiteral("9999-99");
    return wallClockText(date, moved.time(), 0);
}

QString storedTimeOrNow(const QDateTime &value)
{
    return storedTimeText(value.isValid() ? value : QDateTime::currentDateTimeUtc());
}

QVariant storedTimeValue(const std::optional<QDateTime> &value)
{
    if (!value)
        return QVariant(QMetaType::fromType<QString>());
    return storedTimeText(*value);
}
