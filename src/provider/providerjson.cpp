/*
 * Turns provider JSON into times, numbers and objects, and turns event values back into ISO text
 * and JSON. The functions keep no state between calls, and unusable input yields an invalid time,
 * an empty value or the caller's fallback, not an exception. compactJson and storedResource form a
 * pair: the sync keeps a provider reply in an event's rawIcalendar as compact text and later reads
 * it back as the base for merges and deletes. changedKeys compares two such objects key by key.
 */
#include "provider/providerjson.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <cmath>

namespace ProviderJson {

QDateTime timestamp(const QString &text)
{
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
    // Written as a negated range so that NaN, which fails both comparisons, takes the fallback
    // too. 3.0 passes and gives 3; 3.5 differs from its truncated value and does not.
    if (!(number >= -2147483648.0 && number <= 2147483647.0) || number != std::trunc(number))
        return fallback;
    return int(number);
}

QDateTime writtenEnd(const Event &event)
{
    QDateTime end = event.endTime.value_or(event.isAllDay ? event.startTime.addDays(1) : event.startTime.addSecs(3600));
    // An all-day event on 1 May whose end also reads 1 May gets 2 May 00:00 UTC. A timed end is
    // not adjusted.
    if (event.isAllDay && end.date() <= event.startTime.date())
        end = QDateTime(event.startTime.date().addDays(1), QTime(0, 0), Qt::UTC);
    return end;
}

QString isoUtcText(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    // The fixed layout below has room for exactly four year digits and no sign, so other years go
    // to Qt's formatter.
    if (date.year() < 0 || date.year() > 9999)
        return utc.toString(Qt::ISODateWithMs);
    // Written by hand: a listing maps thousands of these, and the formatter goes through the
    // locale machinery for each.
    QString text(24, Qt::Uninitialized);
    // The buffer starts uninitialized, so the writes below must fill all 24 characters: 17 digits
    // and 7 separators. A change to the layout has to change the size with it.
    QChar *out = text.data();
    // Fills the field from its last digit backwards, which pads with zeros: put(7, 2) writes "07".
    // It then moves `out` past the field, ready for the separator.
    const auto put = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        out += width;
    };
    put(date.year(), 4);
    *out++ = u'-';
    put(date.month(), 2);
    *out++ = u'-';
    put(date.day(), 2);
    *out++ = u'T';
    put(clock.hour(), 2);
    *out++ = u':';
    put(clock.minute(), 2);
    *out++ = u':';
    put(clock.second(), 2);
    *out++ = u'.';
    put(clock.msec(), 3);
    *out = u'Z';
    return text;
}

std::optional<std::pair<QDate, QTime>> isoWallClock(QStringView text)
{
    // 19 is the length of "yyyy-MM-ddTHH:mm:ss". The size test comes first because the index and
    // the slices below need that many characters.
    if (text.size() < 19 || text[10] != u'T')
        return std::nullopt;
    const QStringView clockText = text.sliced(11);
    // An offset or "Z" makes it an instant; those are read as such.
    for (const QChar c : clockText) {
        // Only the part after the "T" is searched, since the date has hyphens of its own.
        if (c == u'Z' || c == u'z' || c == u'+' || c == u'-')
            return std::nullopt;
    }
    const QDate date = QDate::fromString(text.first(10).toString(), Qt::ISODate);
    QTime clock = QTime::fromString(clockText.toString(), Qt::ISODateWithMs);
    if (!clock.isValid())
        clock = QTime::fromString(clockText.toString(), Qt::ISODate);
    if (!date.isValid() || !clock.isValid())
        return std::nullopt;
    return std::pair{date, clock};
}

QString occurrenceKey(const QDateTime &start)
{
    if (!start.isValid())
        return {};
    // The quoted Z is literal text and converts nothing, hence toUTC() first: 09:00 at +02:00 ends
    // in "T070000Z". Milliseconds are dropped.
    return start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

namespace {

void appendJson(QString &out, const QJsonValue &value);

// Copies unescaped stretches whole. `plainFrom` marks where the pending stretch begins: for a"b,
// the quote at index 1 flushes "a", writes the escape and sets it to 2, and "b" follows after the
// loop.
void appendJsonString(QString &out, const QString &text)
{
    static constexpr char16_t hex[] = u"0123456789abcdef";
    out += u'"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Everything else, including non-ASCII characters and surrogate halves, passes through as
        // it is.
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        out += QStringView(text).sliced(plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            out += QLatin1String("\\u00");
            out += QChar(hex[c >> 4]);
            out += QChar(hex[c & 0xf]);
        }
    }
    out += QStringView(text).sliced(plainFrom);
    out += u'"';
}

void appendJson(QString &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += QLatin1String("null");
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        break;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON has no notation for NaN or infinity. For a fraction such as 2.5, toInteger()
        // returns its default 0, which differs from the number, so the shortest exact decimal form
        // is written; whole numbers go out without exponent or decimal point.
        if (!std::isfinite(number))
            out += QLatin1String("null");
        else if (const qint64 whole = value.toInteger(); double(whole) == number)
            out += QString::number(whole);
        else
            out += QString::number(number, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QJsonValue::String:
        appendJsonString(out, value.toString());
        break;
    case QJsonValue::Array: {
        out += u'[';
        bool first = true;
        for (const QJsonValue &item : value.toArray()) {
            if (!first)
                out += u',';
            first = false;
            appendJson(out, item);
        }
        out += u']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        out += u'{';
        // QJsonObject iterates in key order, so the text does not depend on the order of
        // insertion.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (it != object.constBegin())
                out += u',';
            appendJsonString(out, it.key());
            out += u':';
            appendJson(out, it.value());
        }
        out += u'}';
        break;
    }
    }
}

} // namespace

// Written straight into UTF-16 text: through QJsonDocument it would be written as UTF-8 and
// then converted, which was a good part of mapping a listing.
QString compactJson(const QJsonObject &object)
{
    QString out;
    out.reserve(1024);
    appendJson(out, QJsonValue(object));
    return out;
}

QJsonObject storedResource(const QString &rawIcalendar)
{
    // Plain iCalendar text is turned away by its first character, without a parse. Callers take
    // the empty result to mean that there is no provider version to compare with.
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
        // A missing key reads as undefined, which differs from an explicit null, so a key held by
        // one side alone counts as changed.
        if (wanted.value(key) != stored.value(key))
            changed.insert(key);
    }
    // If `together` is start and end and only end differs, start is added with its unchanged
    // value. One changed member brings in the whole group, so the search stops there.
    for (const QString &key : together) {
        if (changed.contains(key)) {
            for (const QString &partner : together) {
                // A partner that neither side holds stays out; otherwise emptyValue would be asked
                // for a key that never existed.
                if (wanted.contains(partner) || stored.contains(partner))
                    changed.insert(partner);
            }
            break;
        }
    }

    QJsonObject body;
    for (const QString &key : std::as_const(changed)) {
        // emptyValue is called only for keys that `wanted` lacks, so it must be callable whenever
        // `stored` may hold extra ones. Without any change the body stays empty.
        const QJsonValue value = wanted.contains(key) ? wanted.value(key) : emptyValue(key);
        if (!value.isUndefined())
            body.insert(key, value);
    }
    return body;
}

} // namespace ProviderJson
