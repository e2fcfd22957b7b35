#include "model/recurrencetext.h"
#include "model/datetexts.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>

namespace {

const char kMiddleDot[] = " \u00B7 ";

const QHash<QString, const char *> &weekdayAbbreviations()
{
    static const QHash<QString, const char *> table = {
        {QStringLiteral("MO"), QT_TRANSLATE_NOOP("RruleFormat", "Mon")},
        {QStringLiteral("TU"), QT_TRANSLATE_NOOP("RruleFormat", "Tue")},
        {QStringLiteral("WE"), QT_TRANSLATE_NOOP("RruleFormat", "Wed")},
        {QStringLiteral("TH"), QT_TRANSLATE_NOOP("RruleFormat", "Thu")},
        {QStringLiteral("FR"), QT_TRANSLATE_NOOP("RruleFormat", "Fri")},
        {QStringLiteral("SA"), QT_TRANSLATE_NOOP("RruleFormat", "Sat")},
        {QStringLiteral("SU"), QT_TRANSLATE_NOOP("RruleFormat", "Sun")},
    };
    return table;
}

QString weekdayAbbreviation(const QString &code)
{
    const QString upper = code.toUpper();
    const auto found = weekdayAbbreviations().constFind(upper);
    if (found == weekdayAbbreviations().constEnd())
        return upper;
    return QCoreApplication::translate("RruleFormat", found.value());
}

struct DayItem
{
    int ordinal = 0;
    QString code;
};

DayItem readDayItem(const QString &item)
{
    DayItem result;
    int i = 0;
    QString number;
    if (i < item.size() && (item[i] == u'+' || item[i] == u'-'))
        number.append(item[i++]);
    while (i < item.size() && item[i].isDigit())
        number.append(item[i++]);
    result.ordinal = number.toInt();
    result.code = item.mid(i).toUpper();
    return result;
}

QString ordinalWord(int ordinal)
{
    switch (ordinal) {
    case 1:
        return QObject::tr("first");
    case 2:
        return QObject::tr("second");
    case 3:
        return QObject::tr("third");
    case 4:
        return QObject::tr("fourth");
    case 5:
        return QObject::tr("fifth");
    case -1:
        return QObject::tr("last");
    case -2:
        return QObject::tr("second-to-last");
    default:
        break;
    }
    if (ordinal < 0)
        return QObject::tr("%1th-from-last").arg(-ordinal);
    // A month has at most five of a weekday; a larger ordinal is shown as its number.
    return QObject::tr("%1th").arg(ordinal);
}

QString numericOrdinal(int n)
{
    if (n == 11 || n == 12 || n == 13)
        return QObject::tr("%1th").arg(n);
    switch (n % 10) {
    case 1:
        return QObject::tr("%1st").arg(n);
    case 2:
        return QObject::tr("%1nd").arg(n);
    case 3:
        return QObject::tr("%1rd").arg(n);
    default:
        return QObject::tr("%1th").arg(n);
    }
}

QString frequencyPart(const QString &freq, int interval)
{
    const bool single = interval == 1;
    if (freq == QLatin1String("DAILY"))
        return single ? QObject::tr("Repeats daily") : QObject::tr("Every %1 days").arg(interval);
    if (freq == QLatin1String("WEEKLY"))
        return single ? QObject::tr("Repeats weekly") : QObject::tr("Every %1 weeks").arg(interval);
    if (freq == QLatin1String("MONTHLY"))
        return single ? QObject::tr("Repeats monthly") : QObject::tr("Every %1 months").arg(interval);
    if (freq == QLatin1String("YEARLY"))
        return single ? QObject::tr("Repeats yearly") : QObject::tr("Every %1 years").arg(interval);
    return QObject::tr("Repeats");
}

QString dayPart(const QString &freq, const QString &byDay, const QString &byMonthDay, bool hasByDay,
                bool hasByMonthDay)
{
    if (freq == QLatin1String("MONTHLY") && hasByDay) {
        const QStringList items = byDay.split(u',');
        const DayItem item = readDayItem(items.first().trimmed());
        if (item.code.isEmpty())
            return QString();
        if (item.ordinal != 0)
            return QObject::tr("on the %1 %2").arg(ordinalWord(item.ordinal), weekdayAbbreviation(item.code));
        return weekdayAbbreviation(item.code);
    }
    if (freq == QLatin1String("MONTHLY") && hasByMonthDay) {
        const int day = byMonthDay.split(u',').first().trimmed().toInt();
        return day > 0 ? QObject::tr("on the %1").arg(numericOrdinal(day)) : QString();
    }
    if (hasByDay) {
        QStringList names;
        const QStringList items = byDay.split(u',');
        for (const QString &raw : items) {
            const DayItem item = readDayItem(raw.trimmed());
            if (!item.code.isEmpty())
                names.append(weekdayAbbreviation(item.code));
        }
        return names.join(QStringLiteral(", "));
    }
    return QString();
}

}  // namespace

QString describeRecurrence(const QString &rule)
{
    if (rule.isEmpty())
        return QString();
    QString freq;
    QString interval;
    QString byDay;
    QString byMonthDay;
    QString count;
    QString until;
    bool hasByDay = false;
    bool hasByMonthDay = false;
    bool hasCount = false;
    bool hasUntil = false;
    const QStringList pieces = rule.split(u';', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString name = piece.left(equals).toUpper();
        const QString value = piece.mid(equals + 1);
        if (name == QLatin1String("FREQ")) {
            freq = value.toUpper();
        } else if (name == QLatin1String("INTERVAL")) {
            interval = value;
        } else if (name == QLatin1String("BYDAY")) {
            byDay = value;
            hasByDay = true;
        } else if (name == QLatin1String("BYMONTHDAY")) {
            byMonthDay = value;
            hasByMonthDay = true;
        } else if (name == QLatin1String("COUNT")) {
            count = value;
            hasCount = true;
        } else if (name == QLatin1String("UNTIL")) {
            until = value;
            hasUntil = true;
        }
    }

    const int n = interval.isEmpty() ? 1 : interval.toInt();
    QString text = frequencyPart(freq, n);
    const QString separator = QString::fromUtf8(kMiddleDot);

    const QString days = dayPart(freq, byDay, byMonthDay, hasByDay, hasByMonthDay);
    if (!days.isEmpty())
        text += separator + days;

    QString end;
    if (hasCount) {
        const int times = count.toInt();
        if (times >= 1)
            end = QObject::tr("%n time(s)", nullptr, times);
    } else if (hasUntil) {
        const qsizetype t = until.indexOf(u'T');
        const QString datePart = t > 0 ? until.left(t) : until;
        const QDate date = QDate::fromString(datePart, QStringLiteral("yyyyMMdd"));
        if (date.isValid())
            end = QObject::tr("until %1").arg(localDateText(date, WeekdayForm::None, MonthForm::Short, true));
    }
    if (!end.isEmpty())
        text += separator + end;
    return text;
}

QString reminderOffsetText(int minutesBefore)
{
    if (minutesBefore <= 0)
        return QObject::tr("At time of event");
    if (minutesBefore < 60)
        return QObject::tr("%1 min before").arg(minutesBefore);
    if (minutesBefore >= 1440)
        return QObject::tr("%n day(s) before", nullptr, minutesBefore / 1440);
    return QObject::tr("%n hour(s) before", nullptr, minutesBefore / 60);
}

const QList<int> &reminderOffsetPresets()
{
    static const QList<int> presets = {0, 5, 10, 15, 30, 60, 120, 1440};
    return presets;
}
