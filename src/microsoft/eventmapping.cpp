/*
 * Converts calendar events between Microsoft Graph's JSON and the program's Event record, and
 * recurrences between Graph's pattern and range objects and RRULE text. Reading goes through
 * eventFromJson, which resolves times in their named zones and keeps the whole resource as text in
 * the event. Writing goes through eventToJson; eventPatchJson runs the kept resource through both
 * directions and compares the result with the wanted event, so whatever the mapping loses is lost
 * on both sides. Much of the time handling deals with wall times that a clock change skips or
 * shows twice. The only state kept between calls is the fixed lookup tables and a per-thread cache
 * of zones.
 */
#include "microsoft/eventmapping.h"

#include "model/descriptioncleanup.h"
#include "model/ruleuntil.h"
#include "model/walltime.h"

#include <QHash>
#include <QJsonArray>
#include <QTimeZone>
#include <QUuid>

namespace Microsoft {

namespace {

// Codes are upper case and names lower case, so a caller has to fold its text to the matching case
// before a lookup. An unknown key gives an empty string, which the callers take as "not a
// weekday".
const QHash<QString, QString> &dayNamesByCode()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("SU"), QStringLiteral("sunday")},   {QStringLiteral("MO"), QStringLiteral("monday")},
        {QStringLiteral("TU"), QStringLiteral("tuesday")},  {QStringLiteral("WE"), QStringLiteral("wednesday")},
        {QStringLiteral("TH"), QStringLiteral("thursday")}, {QStringLiteral("FR"), QStringLiteral("friday")},
        {QStringLiteral("SA"), QStringLiteral("saturday")},
    };
    return names;
}

const QHash<QString, QString> &dayCodesByName()
{
    // Built once by turning the other table round, so the two directions cannot disagree and a day
    // is spelled in one place only.
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> table;
        const QHash<QString, QString> &names = dayNamesByCode();
        for (auto it = names.constBegin(); it != names.constEnd(); ++it)
            table.insert(it.value(), it.key());
        return table;
    }();
    return codes;
}

// Graph's week index of a relative pattern and the BYDAY / BYSETPOS ordinal it stands for.
int ordinalOfIndex(const QString &index)
{
    static const QHash<QString, int> ordinals = {
        {QStringLiteral("first"), 1}, {QStringLiteral("second"), 2}, {QStringLiteral("third"), 3},
        {QStringLiteral("fourth"), 4}, {QStringLiteral("last"), -1},
    };
    // A relative pattern without an index reads as "first". An unknown index gives 0, which is no
    // valid ordinal and makes relativeDayParts return nothing.
    return ordinals.value(index.isEmpty() ? QStringLiteral("first") : index, 0);
}

QString indexOfOrdinal(int ordinal)
{
    // Graph has names for these five ordinals alone. Others, such as 5 or -2, give an empty
    // string, on which relativeDays refuses the rule.
    switch (ordinal) {
    case 1: return QStringLiteral("first");
    case 2: return QStringLiteral("second");
    case 3: return QStringLiteral("third");
    case 4: return QStringLiteral("fourth");
    case -1: return QStringLiteral("last");
    default: return {};
    }
}

bool isUtcZoneName(const QString &zone)
{
    return zone.compare(QLatin1String("UTC"), Qt::CaseInsensitive) == 0 || zone == u"tzone://Microsoft/Utc";
}

// The zone a Graph zone name stands for: a Windows name or an IANA id; invalid when unknown.
QTimeZone zoneOfName(const QString &zone)
{
    if (zone.isEmpty())
        return {};
    // Building a zone reads its rules from disk; a listing names the same few zones thousands
    // of times.
    thread_local QHash<QString, QTimeZone> known;
    // An invalid zone is cached like a valid one, so an unknown name is a hit too and is not
    // looked up again. The cache is per thread and needs no lock.
    if (const auto found = known.constFind(zone); found != known.constEnd())
        return *found;
    QTimeZone result;
    // Windows names are tried first. The lookup gives an empty id for anything that is not one,
    // and the text is then tried as an IANA id, checked for availability before a zone is built
    // from it.
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(zone.toUtf8());
    if (!iana.isEmpty()) {
        result = QTimeZone(iana);
    } else {
        const QByteArray id = zone.toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id))
            result = QTimeZone(id);
    }
    // The names come from event data, so the cache is bounded: past 256 entries a new name is
    // still resolved on each call, only not remembered.
    if (known.size() < 256)
        known.insert(zone, result);
    return result;
}

// Reads a Graph time object into an EventTime. The zone name is kept as it was sent even when the
// time is missing or the zone is unknown, because eventFromJson decides by that name where the
// event lives. An empty dateTime leaves the time invalid.
EventTime dateTimeTimeZoneFromJson(const QJsonObject &json, bool allDay)
{
    EventTime time;
    time.timeZone = json.value(QLatin1String("timeZone")).toString();
    QString text = json.value(QLatin1String("dateTime")).toString();
    if (text.isEmpty())
        return time;
    // Graph writes seven digits of a second, while QTime holds milliseconds. The dot and three
    // digits are kept: "09:00:00.0000000" becomes "09:00:00.000". A fraction of three digits or
    // fewer is left as it is.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot > 0 && dot + 4 < text.size())
        text = text.left(dot + 4);
    if (allDay) {
        // An all-day event is a date, not an instant. Only the ten characters of the date are read
        // and the named zone is not applied, since a conversion could move the event to a
        // neighbouring day.
        time.dateTime = ProviderJson::dateAtUtcMidnight(text.left(10));
        time.dateOnly = time.dateTime.isValid();
        return time;
    }
    if (const auto wall = ProviderJson::isoWallClock(text)) {
        // A wall-clock time without offset belongs to the zone named beside it.
        const auto [date, clock] = *wall;
        if (isUtcZoneName(time.timeZone))
            time.dateTime = QDateTime(date, clock, Qt::UTC);
        else if (const QTimeZone zone = zoneOfName(time.timeZone); zone.isValid()) {
            time.dateTime = zonedWallTime(date, clock, zone);
            if (zonedWallTimeKind(date, clock, zone) == WallTimeKind::Skipped)
                time.skippedWall = clock;
        } else
            time.dateTime = localWallTime(date, clock);
        return time;
    }
    // Reached when the text is not a plain wall-clock time. The zone named beside it is not
    // applied here, and a text that neither format reads leaves dateTime invalid for the caller to
    // check.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    time.dateTime = parsed;
    return time;
}

// The zone name an event is written with: its own as a Windows name, which every Graph method
// takes; "UTC" for UTC and for a zone without one.
QString writtenZoneName(const QString &timezone)
{
    // Example: "Europe/Berlin" becomes "W. Europe Standard Time", a Windows name is returned
    // unchanged, and an id that is unknown or has no Windows equivalent becomes "UTC". In that
    // last case the times are written as UTC instants, so the moment is kept though the zone is
    // not.
    if (timezone.isEmpty() || isUtcZoneName(timezone))
        return QStringLiteral("UTC");
    if (!QTimeZone::windowsIdToDefaultIanaId(timezone.toUtf8()).isEmpty())
        return timezone;
    const QByteArray id = timezone.toUtf8();
    if (!QTimeZone::isTimeZoneIdAvailable(id))
        return QStringLiteral("UTC");
    const QString windows = QString::fromUtf8(QTimeZone::ianaIdToWindowsId(id));
    return windows.isEmpty() ? QStringLiteral("UTC") : windows;
}

// `seriesStart`: the time is the start of a series, which repeats at the wall time it is
// written with.
QJsonObject dateTimeTimeZoneToJson(const QDateTime &time, bool allDay, const QString &timezone,
                                   const QTime &skippedWall = QTime(), bool seriesStart = false)
{
    // The date is taken as the value itself shows it, without conversion, which mirrors the
    // reading side, where only the date part counts.
    if (allDay) {
        return QJsonObject{{QStringLiteral("dateTime"), QStringLiteral("%1T00:00:00").arg(time.date().toString(Qt::ISODate))},
                           {QStringLiteral("timeZone"), QStringLiteral("UTC")}};
    }
    const QString zoneName = writtenZoneName(timezone);
    // For UTC the zone is left invalid on purpose: the test further down then takes the branch
    // that writes a plain UTC time.
    const QTimeZone zone = zoneName == u"UTC" ? QTimeZone() : zoneOfName(zoneName);
    // A start stated at a wall time the clock skips goes as that wall time, so that the series
    // repeats at it on its other days.
    if (const QDate skipped = skippedWallDate(time, skippedWall, zone); skipped.isValid()) {
        // UTC serves here only to format the digits. Built in the event's own zone, a time such as
        // 02:30 in the skipped hour would be shifted to one that exists. The zone name written
        // beside it is still the event's.
        return QJsonObject{{QStringLiteral("dateTime"), QDateTime(skipped, skippedWall, Qt::UTC)
                                                            .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))},
                           {QStringLiteral("timeZone"), zoneName}};
    }
    // The later pass of a repeated hour has no wall time of its own in the zone: UTC names it,
    // except for a series, which would then repeat in UTC. Graph, as Windows does, reads a wall
    // time the clock shows twice as standard time, which is the later pass: a series first on
    // that pass goes as its wall time.
    const bool laterPassOfSeries = seriesStart && zone.isValid() && time.isValid() && !zone.isDaylightTime(time);
    // The flag above is true for a series start anywhere in standard time, but it decides
    // something only where the wall time does not name the instant. When a clock goes back from
    // UTC-4 to UTC-5, 06:30 UTC is the later 01:30: a single event goes as 06:30 in UTC, a series
    // start as 01:30 in its zone.
    if (!zone.isValid() || !time.isValid() || (!wallTimeNamesInstant(time, zone) && !laterPassOfSeries)) {
        return QJsonObject{{QStringLiteral("dateTime"), ProviderJson::isoUtcText(time)},
                           {QStringLiteral("timeZone"), QStringLiteral("UTC")}};
    }
    // The wall-clock time in the event's zone, so that a series keeps its hour across a change
    // of the clocks.
    const QDateTime wall = time.toTimeZone(zone);
    return QJsonObject{{QStringLiteral("dateTime"), wall.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))},
                       {QStringLiteral("timeZone"), zoneName}};
}

// Where Graph puts the start of `event`, a series that starts at the earlier pass of a wall time
// its zone's clock shows twice: the later pass, as Graph reads that wall time; invalid for any
// other record.
QDateTime laterPassOfSeriesStart(const Event &event)
{
    // All-day events have no clock time to repeat, a record with a recurrenceId is one occurrence
    // rather than the series, and a start in a skipped hour cannot also be in a repeated one.
    if (event.isAllDay || event.recurrenceRule.isEmpty() || !event.recurrenceId.isEmpty() || !event.startTime.isValid()
        || event.skippedStartTime.isValid())
        return {};
    const QString zoneName = writtenZoneName(event.timezone);
    const QTimeZone zone = zoneName == u"UTC" ? QTimeZone() : zoneOfName(zoneName);
    // A start already on the later pass fails this test, as its wall time names the earlier pass.
    // Graph reads such a start where it belongs, so there is nothing to correct.
    if (!zone.isValid() || !wallTimeNamesInstant(event.startTime, zone))
        return {};
    const QDateTime wall = event.startTime.toTimeZone(zone);
    if (zonedWallTimeKind(wall.date(), wall.time(), zone) != WallTimeKind::Repeated)
        return {};
    // A day later the clock has gone back: the difference of the offsets is how long it repeats.
    const int after = zone.offsetFromUtc(event.startTime.addDays(1));
    // Example: the earlier 01:30 has the offset -14400 and a day later the offset is -18000, so
    // the later pass is 3600 seconds on. If the offset a day later is not smaller, the result
    // would not lie after the start, and an invalid time is returned instead.
    const QDateTime later = event.startTime.addSecs(wall.offsetFromUtc() - after);
    return later > event.startTime ? later.toUTC() : QDateTime();
}

// The start as the event's zone shows it: a series' pattern and range are days there.
QDateTime inEventZone(const Event &event)
{
    // An all-day start is already a bare date, and a zone conversion could turn it into the day
    // before.
    if (event.isAllDay)
        return event.startTime;
    const QString zoneName = writtenZoneName(event.timezone);
    const QTimeZone zone = zoneName == u"UTC" ? QTimeZone() : zoneOfName(zoneName);
    // Falls back to UTC just as dateTimeTimeZoneToJson does, so that the recurrence's days match
    // the start that is written. Example: 23:30 UTC on a Monday is 00:30 on Tuesday in a zone at
    // UTC+1, and the series' start date has to be that Tuesday.
    return zone.isValid() ? event.startTime.toTimeZone(zone) : event.startTime.toUTC();
}

// Turns Graph's day names into BYDAY codes in the order given. Names that are not weekdays are
// dropped, so the list can come back empty and callers check for that.
QStringList dayCodes(const QJsonArray &days)
{
    QStringList codes;
    for (const QJsonValue &day : days) {
        const QString code = dayCodesByName().value(day.toString().toLower());
        if (!code.isEmpty())
            codes.append(code);
    }
    return codes;
}

// BYDAY (and BYSETPOS) of a relative pattern: one day with its ordinal, several with BYSETPOS.
QStringList relativeDayParts(const QJsonObject &pattern)
{
    const QStringList codes = dayCodes(pattern.value(QLatin1String("daysOfWeek")).toArray());
    const int ordinal = ordinalOfIndex(pattern.value(QLatin1String("index")).toString());
    if (codes.isEmpty() || ordinal == 0)
        return {};
    // "second" with Tuesday gives BYDAY=2TU. "last" with Monday to Friday gives
    // BYDAY=MO,TU,WE,TH,FR and BYSETPOS=-1, the last working day. An ordinal on each code would
    // mean something else: BYDAY=-1MO,-1TU is both the last Monday and the last Tuesday.
    if (codes.size() == 1)
        return {QStringLiteral("BYDAY=%1%2").arg(ordinal).arg(codes.first())};
    return {QStringLiteral("BYDAY=") + codes.join(QLatin1Char(',')), QStringLiteral("BYSETPOS=%1").arg(ordinal)};
}

// Builds the rule as FREQ, the BY parts, INTERVAL, the end and WKST. Example: weekly on Monday and
// Wednesday, interval 2, ten occurrences, week starting on Sunday gives
// FREQ=WEEKLY;BYDAY=MO,WE;INTERVAL=2;COUNT=10;WKST=SU. A missing pattern or an unknown type gives
// an empty string, and eventFromJson then yields an event without a rule. The order matters to
// recurrenceSendable, which compares rules as text.
QString recurrenceToRrule(const QJsonObject &recurrence)
{
    const QJsonObject pattern = recurrence.value(QLatin1String("pattern")).toObject();
    const QJsonObject range = recurrence.value(QLatin1String("range")).toObject();
    if (pattern.isEmpty())
        return {};
    const QString type = pattern.value(QLatin1String("type")).toString();
    // Values that say nothing add no part: an interval of 1 is the RRULE default, and a month or
    // day of 0 fails the range checks below.
    const int interval = ProviderJson::wholeNumber(pattern.value(QLatin1String("interval")), 1);
    const int month = ProviderJson::wholeNumber(pattern.value(QLatin1String("month")), 0);
    const int dayOfMonth = ProviderJson::wholeNumber(pattern.value(QLatin1String("dayOfMonth")), 0);

    QStringList parts;
    if (type == u"daily") {
        parts << QStringLiteral("FREQ=DAILY");
    } else if (type == u"weekly") {
        parts << QStringLiteral("FREQ=WEEKLY");
        const QStringList codes = dayCodes(pattern.value(QLatin1String("daysOfWeek")).toArray());
        if (!codes.isEmpty())
            parts << QStringLiteral("BYDAY=") + codes.join(QLatin1Char(','));
    } else if (type == u"absoluteMonthly") {
        parts << QStringLiteral("FREQ=MONTHLY");
        if (dayOfMonth >= 1)
            parts << QStringLiteral("BYMONTHDAY=%1").arg(dayOfMonth);
    } else if (type == u"relativeMonthly") {
        parts << QStringLiteral("FREQ=MONTHLY") << relativeDayParts(pattern);
    } else if (type == u"absoluteYearly") {
        parts << QStringLiteral("FREQ=YEARLY");
        if (month >= 1 && month <= 12)
            parts << QStringLiteral("BYMONTH=%1").arg(month);
        if (dayOfMonth >= 1)
            parts << QStringLiteral("BYMONTHDAY=%1").arg(dayOfMonth);
    } else if (type == u"relativeYearly") {
        parts << QStringLiteral("FREQ=YEARLY");
        if (month >= 1 && month <= 12)
            parts << QStringLiteral("BYMONTH=%1").arg(month);
        parts << relativeDayParts(pattern);
    } else {
        return {};
    }
    if (interval > 1)
        parts << QStringLiteral("INTERVAL=%1").arg(interval);

    // A rule may carry UNTIL or COUNT but not both, and the range type picks one. Any other type,
    // "noEnd" included, adds neither, so the series runs on without an end.
    const QString rangeType = range.value(QLatin1String("type")).toString();
    if (rangeType == u"endDate") {
        const QDate endDate = QDate::fromString(range.value(QLatin1String("endDate")).toString(), Qt::ISODate);
        // Written as a bare date, since Graph's endDate names the last day and no time on it.
        if (endDate.isValid())
            parts << QStringLiteral("UNTIL=") + endDate.toString(QStringLiteral("yyyyMMdd"));
    } else if (rangeType == u"numbered") {
        const int count = ProviderJson::wholeNumber(range.value(QLatin1String("numberOfOccurrences")), 0);
        if (count > 0)
            parts << QStringLiteral("COUNT=%1").arg(count);
    }
    const QString weekStart = dayCodesByName().value(pattern.value(QLatin1String("firstDayOfWeek")).toString().toLower());
    if (!weekStart.isEmpty())
        parts << QStringLiteral("WKST=") + weekStart;
    return parts.join(QLatin1Char(';'));
}

// One entry of a BYDAY list: "2TU" is ordinal 2 with code TU, "-1FR" is ordinal -1 with code FR.
struct WeekdayItem
{
    int ordinal = 0; // 0 = every such day
    QString code;
};

// The items of a BYDAY value; nothing when one of them is not a weekday with an optional ordinal.
std::optional<QList<WeekdayItem>> weekdayItems(const QString &byDay)
{
    QList<WeekdayItem> items;
    for (const QString &piece : byDay.split(QLatin1Char(','))) {
        const QString upper = piece.trimmed().toUpper();
        // Splitting an empty value yields one empty piece, so a rule without BYDAY ends here and
        // gives nothing rather than an empty list.
        if (upper.size() < 2)
            return std::nullopt;
        const QString code = upper.right(2);
        const QString number = upper.left(upper.size() - 2);
        if (!dayNamesByCode().contains(code))
            return std::nullopt;
        WeekdayItem item{0, code};
        if (!number.isEmpty()) {
            bool ok = false;
            item.ordinal = number.toInt(&ok);
            // A written 0, as in "0MO", is refused because 0 already stands for an entry without
            // an ordinal.
            if (!ok || item.ordinal == 0)
                return std::nullopt;
        }
        items.append(item);
    }
    return items;
}

// "index" and "daysOfWeek" of a relative pattern from BYDAY and BYSETPOS; false when the rule
// names days Graph cannot express that way.
bool relativeDays(const QHash<QString, QString> &rule, QJsonObject &pattern)
{
    const std::optional<QList<WeekdayItem>> items = weekdayItems(rule.value(QStringLiteral("BYDAY")));
    if (!items || items->isEmpty())
        return false;
    int ordinal = 0;
    QJsonArray days;
    // The short form, one day with its own ordinal: BYDAY=2TU becomes index "second" and Tuesday.
    // With a BYSETPOS beside it the rule takes the other branch and is refused there for its
    // ordinal.
    if (items->size() == 1 && items->first().ordinal != 0 && !rule.contains(QStringLiteral("BYSETPOS"))) {
        ordinal = items->first().ordinal;
        days.append(dayNamesByCode().value(items->first().code));
    } else {
        bool ok = false;
        // A missing BYSETPOS converts from an empty string and fails, which refuses BYDAY=MO in a
        // monthly rule: that is every Monday, and a relative pattern holds a single position. A
        // list such as BYSETPOS=1,3 fails for the same reason.
        ordinal = rule.value(QStringLiteral("BYSETPOS")).toInt(&ok);
        if (!ok)
            return false;
        for (const WeekdayItem &item : *items) {
            // BYSETPOS picks from plain weekdays, and one index cannot also carry an ordinal of a
            // single day.
            if (item.ordinal != 0)
                return false;
            days.append(dayNamesByCode().value(item.code));
        }
    }
    const QString index = indexOfOrdinal(ordinal);
    if (index.isEmpty())
        return false;
    // The pattern is filled in only after every check has passed, so a refusal leaves the caller's
    // object as it was.
    pattern.insert(QLatin1String("index"), index);
    pattern.insert(QLatin1String("daysOfWeek"), days);
    return true;
}

// The reverse of recurrenceToRrule. The start has to be given in the event's zone, as inEventZone
// does, because its date supplies the range's startDate and any month or day the rule leaves out.
// An empty object means that Graph cannot express the rule; eventToJson then leaves the recurrence
// out, and recurrenceSendable reports it.
QJsonObject rruleToRecurrence(const QString &rrule, const QDateTime &start)
{
    QHash<QString, QString> rule;
    for (const QString &part : rrule.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        // Keys are folded to upper case while values stay as written. If a key occurs twice, the
        // last one counts.
        rule.insert(part.left(equals).toUpper(), part.mid(equals + 1));
    }

    // Graph refuses an interval below 1; the expansion reads such a rule as every period too.
    QJsonObject pattern;
    pattern.insert(QLatin1String("interval"), qMax(1, rule.value(QStringLiteral("INTERVAL"), QStringLiteral("1")).toInt()));
    const QString freq = rule.value(QStringLiteral("FREQ"));
    const bool hasByDay = rule.contains(QStringLiteral("BYDAY"));
    // A month or day of the month goes only as one plain value; a list or a day counted from
    // the end cannot be expressed.
    const auto singleNumber = [&rule](const QString &key, int maximum, int fallback) {
        // Returns the start's value when the part is absent and 0 when it is present but unusable.
        // For BYMONTHDAY, "15" gives 15, "1,15" does not parse and "-1" is out of range, so both
        // of these give 0.
        if (!rule.contains(key))
            return fallback;
        bool ok = false;
        const int number = rule.value(key).toInt(&ok);
        return ok && number >= 1 && number <= maximum ? number : 0;
    };
    const int month = singleNumber(QStringLiteral("BYMONTH"), 12, start.date().month());
    const int dayOfMonth = singleNumber(QStringLiteral("BYMONTHDAY"), 31, start.date().day());
    // Tested before the frequency is looked at, so an unusable month or day refuses a rule of any
    // kind. An invalid start has month and day 0 and is refused too, unless the rule names both
    // itself.
    if (month == 0 || dayOfMonth == 0)
        return {};
    if (freq == u"DAILY") {
        pattern.insert(QLatin1String("type"), QStringLiteral("daily"));
    } else if (freq == u"WEEKLY") {
        pattern.insert(QLatin1String("type"), QStringLiteral("weekly"));
        const QString byDay = rule.value(QStringLiteral("BYDAY"));
        if (!byDay.isEmpty()) {
            QJsonArray days;
            for (const QString &piece : byDay.split(QLatin1Char(','))) {
                const QString name = dayNamesByCode().value(piece.toUpper());
                if (!name.isEmpty())
                    days.append(name);
            }
            if (!days.isEmpty())
                pattern.insert(QLatin1String("daysOfWeek"), days);
        }
    } else if (freq == u"MONTHLY") {
        // With BYDAY the position in the month comes from relativeDays, without it from the day of
        // the month. If relativeDays fails the whole rule is refused, because a pattern without
        // its days would describe another series.
        if (hasByDay) {
            if (!relativeDays(rule, pattern))
                return {};
            pattern.insert(QLatin1String("type"), QStringLiteral("relativeMonthly"));
        } else {
            pattern.insert(QLatin1String("type"), QStringLiteral("absoluteMonthly"));
            pattern.insert(QLatin1String("dayOfMonth"), dayOfMonth);
        }
    } else if (freq == u"YEARLY") {
        // Both yearly types need a month, so it is set before the branch. FREQ=YEARLY alone,
        // starting on 14 May, becomes month 5 and dayOfMonth 14.
        pattern.insert(QLatin1String("month"), month);
        if (hasByDay) {
            if (!relativeDays(rule, pattern))
                return {};
            pattern.insert(QLatin1String("type"), QStringLiteral("relativeYearly"));
        } else {
            pattern.insert(QLatin1String("type"), QStringLiteral("absoluteYearly"));
            pattern.insert(QLatin1String("dayOfMonth"), dayOfMonth);
        }
    } else {
        return {};
    }
    const QString weekStart = dayNamesByCode().value(rule.value(QStringLiteral("WKST")).toUpper());
    if (!weekStart.isEmpty())
        pattern.insert(QLatin1String("firstDayOfWeek"), weekStart);

    QJsonObject range;
    range.insert(QLatin1String("startDate"), start.date().toString(Qt::ISODate));
    // An end Graph cannot take (an UNTIL that is not a date or date-time, a COUNT below 1) is
    // read as no end, as the expansion reads it; Graph refuses a range without a type.
    const QString until = rule.value(QStringLiteral("UNTIL"));
    // The start's zone is passed along because an UNTIL given as a UTC instant can fall on a
    // neighbouring day in that zone, and Graph takes a day.
    const QDate untilDate = untilDay(until, start.timeZone());
    const int count = rule.value(QStringLiteral("COUNT")).toInt();
    if (untilDate.isValid()) {
        range.insert(QLatin1String("type"), QStringLiteral("endDate"));
        range.insert(QLatin1String("endDate"), untilDate.toString(Qt::ISODate));
    } else if (!rule.contains(QStringLiteral("UNTIL")) && count >= 1) {
        range.insert(QLatin1String("type"), QStringLiteral("numbered"));
        range.insert(QLatin1String("numberOfOccurrences"), count);
    } else {
        range.insert(QLatin1String("type"), QStringLiteral("noEnd"));
    }
    return QJsonObject{{QStringLiteral("pattern"), pattern}, {QStringLiteral("range"), range}};
}

// Reads one attendee. `ownResponse` has to be in lower case already, as eventFromJson passes it,
// because the comparisons below are exact.
Attendee attendeeFromJson(const QJsonObject &json, const QString &ownEmail, const QString &ownResponse)
{
    const QJsonObject address = json.value(QLatin1String("emailAddress")).toObject();
    Attendee attendee;
    attendee.email = address.value(QLatin1String("address")).toString();
    attendee.name = address.value(QLatin1String("name")).toString();
    attendee.type.clear();
    attendee.rsvp = true;
    // Any type other than "optional", a missing one included, counts as required.
    attendee.role = json.value(QLatin1String("type")).toString().toLower() == u"optional" ? QStringLiteral("optional")
                                                                                         : QStringLiteral("required");
    const bool isOwn = !ownEmail.isEmpty() && attendee.email.compare(ownEmail, Qt::CaseInsensitive) == 0;
    // For the account's own entry the response stated on the event itself wins over the one in the
    // attendee list. Without an own address or an own response, the list's status is used.
    const QString response = isOwn && !ownResponse.isEmpty()
        ? ownResponse
        : json.value(QLatin1String("status")).toObject().value(QLatin1String("response")).toString().toLower();
    // The organizer counts as having accepted. A response that matches none of these, such as
    // "none" or an absent one, becomes "needs-action".
    if (response == u"accepted" || response == u"organizer")
        attendee.status = QStringLiteral("accepted");
    else if (response == u"declined")
        attendee.status = QStringLiteral("declined");
    else if (response == u"tentativelyaccepted")
        attendee.status = QStringLiteral("tentative");
    else
        attendee.status = QStringLiteral("needs-action");
    return attendee;
}

// The original start of an occurrence, read as the series' own start is read.
QDateTime originalStart(const QJsonObject &json, bool allDay)
{
    // The field is a bare string, so it is wrapped as a UTC time object to go through the same
    // reader. An all-day occurrence is thereby cut to its date, and a missing value gives an
    // invalid time, which callers test for.
    const QJsonObject asStart{{QStringLiteral("dateTime"), json.value(QLatin1String("originalStart")).toString()},
                              {QStringLiteral("timeZone"), QStringLiteral("UTC")}};
    return dateTimeTimeZoneFromJson(asStart, allDay).dateTime;
}

} // namespace

// Builds a complete Event from one Graph resource. Each call creates a new local id, so two reads
// of the same resource differ in `id` and agree in `providerEventId`.
Event eventFromJson(const QJsonObject &json, const QString &calendarId, const QString &ownEmail)
{
    QString ownResponse =
        json.value(QLatin1String("responseStatus")).toObject().value(QLatin1String("response")).toString().toLower();
    // These two mean that no answer was given. Cleared, they let attendeeFromJson fall back to the
    // status in the attendee list.
    if (ownResponse == u"none" || ownResponse == u"notresponded")
        ownResponse.clear();

    Event event;
    event.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    event.calendarId = calendarId;
    const QString id = json.value(QLatin1String("id")).toString();
    event.providerEventId = id;
    event.uid = id;
    event.etag = etagOfEvent(json);
    event.title = json.value(QLatin1String("subject")).toString();
    // eventPatchJson reads the stored resource through here as well, so an untitled event has the
    // same placeholder on both sides of its comparison.
    if (event.title.isEmpty())
        event.title = QStringLiteral("Untitled Event");
    event.description = json.value(QLatin1String("body")).toObject().value(QLatin1String("content")).toString();
    event.location = json.value(QLatin1String("location")).toObject().value(QLatin1String("displayName")).toString();
    event.eventUrl = json.value(QLatin1String("webLink")).toString();
    event.conferenceUrl = json.value(QLatin1String("onlineMeeting")).toObject().value(QLatin1String("joinUrl")).toString();
    event.isAllDay = json.value(QLatin1String("isAllDay")).toBool();

    const EventTime start = dateTimeTimeZoneFromJson(json.value(QLatin1String("start")).toObject(), event.isAllDay);
    event.startTime = start.dateTime;
    event.skippedStartTime = start.skippedWall;
    event.timezone = start.timeZone.isEmpty() ? QStringLiteral("UTC") : start.timeZone;
    const EventTime end = dateTimeTimeZoneFromJson(json.value(QLatin1String("end")).toObject(), event.isAllDay);
    // Without a readable end the event's endTime stays unset, which is why it is tested before use
    // further down.
    if (end.dateTime.isValid())
        event.endTime = end.dateTime;

    const QJsonObject recurrence = json.value(QLatin1String("recurrence")).toObject();
    if (!event.isAllDay && (start.timeZone.isEmpty() || isUtcZoneName(start.timeZone))) {
        // Times are read in UTC; the event lives in the zone it was made in (a series repeats
        // at its wall-clock time there), so it is kept in that zone, under its IANA name.
        QString zoneName = recurrence.value(QLatin1String("range")).toObject().value(QLatin1String("recurrenceTimeZone")).toString();
        if (zoneName.isEmpty())
            zoneName = json.value(QLatin1String("originalStartTimeZone")).toString();
        // UTC and unknown names leave the zone invalid, and the event then stays in UTC as it was
        // read.
        const QTimeZone zone = zoneName.isEmpty() || isUtcZoneName(zoneName) ? QTimeZone() : zoneOfName(zoneName);
        if (zone.isValid() && event.startTime.isValid()) {
            // The conversion changes how the instant is shown, not the instant. A start read as
            // 08:00 UTC with "W. Europe Standard Time" becomes 10:00 in summer, with the timezone
            // "Europe/Berlin".
            event.startTime = event.startTime.toTimeZone(zone);
            if (event.endTime)
                event.endTime = event.endTime->toTimeZone(zone);
            event.timezone = QString::fromUtf8(zone.id());
        }
    }

    if (!recurrence.isEmpty())
        event.recurrenceRule = recurrenceToRrule(recurrence);

    const QString masterId = json.value(QLatin1String("seriesMasterId")).toString();
    // An occurrence takes its series' id as uid and is told apart by its original start, which
    // stays the same when the occurrence is moved. If that start cannot be read, the event keeps
    // its own id and stands alone.
    if (!masterId.isEmpty()) {
        const QDateTime original = originalStart(json, event.isAllDay);
        if (original.isValid()) {
            event.uid = masterId;
            event.masterEventUid = masterId;
            event.recurrenceId = ProviderJson::occurrenceKey(original);
        }
    }

    const QString showAs = json.value(QLatin1String("showAs")).toString();
    // "free" and "tentative" are both read as tentative, and any other value, such as "busy", as
    // confirmed. The difference is not kept in the status, only in the stored resource.
    event.status = showAs == u"free" || showAs == u"tentative" ? QStringLiteral("tentative") : QStringLiteral("confirmed");
    const QJsonObject organizer =
        json.value(QLatin1String("organizer")).toObject().value(QLatin1String("emailAddress")).toObject();
    event.organizerEmail = organizer.value(QLatin1String("address")).toString();
    event.organizerName = organizer.value(QLatin1String("name")).toString();
    for (const QJsonValue &value : json.value(QLatin1String("attendees")).toArray()) {
        const QJsonObject item = value.toObject();
        if (item.value(QLatin1String("emailAddress")).toObject().value(QLatin1String("address")).toString().isEmpty())
            continue;
        event.attendees.append(attendeeFromJson(item, ownEmail, ownResponse));
    }
    if (json.value(QLatin1String("isReminderOn")).toBool()) {
        // Zero minutes is a valid reminder at the start itself, so -1 marks a missing number and
        // adds none.
        const int minutes = ProviderJson::wholeNumber(json.value(QLatin1String("reminderMinutesBeforeStart")), -1);
        if (minutes >= 0) {
            Reminder reminder;
            reminder.minutesBefore = minutes;
            event.reminders.append(reminder);
        }
    }
    event.lastModified = ProviderJson::timestamp(json.value(QLatin1String("lastModifiedDateTime")).toString());
    event.created = event.lastModified;
    // The field holds the Graph resource as JSON, whatever its name says. eventPatchJson and
    // recurrenceSendable read it back through storedResource, so it has to stay the server's
    // version and not follow local edits.
    event.rawIcalendar = ProviderJson::compactJson(json);
    event.syncStatus = SyncStatus::Synced;
    return event;
}

// Writes the whole event as Graph takes it, except for attendees and organizer, which are not
// included. An empty description or location is left out here; eventPatchJson supplies the
// explicit empty value that clears it on the server.
QJsonObject eventToJson(const Event &event)
{
    QJsonObject json;
    json.insert(QLatin1String("subject"), event.title);
    json.insert(QLatin1String("isAllDay"), event.isAllDay);
    QString showAs = QStringLiteral("busy");
    if (event.status == u"tentative")
        showAs = QStringLiteral("tentative");
    else if (event.status == u"cancelled")
        showAs = QStringLiteral("free");
    json.insert(QLatin1String("showAs"), showAs);
    if (!event.description.isEmpty()) {
        const QString contentType = looksLikeHtml(event.description) ? QStringLiteral("html") : QStringLiteral("text");
        json.insert(QLatin1String("body"), QJsonObject{{QStringLiteral("contentType"), contentType},
                                                       {QStringLiteral("content"), event.description}});
    }
    if (!event.location.isEmpty())
        json.insert(QLatin1String("location"), QJsonObject{{QStringLiteral("displayName"), event.location}});
    json.insert(QLatin1String("start"), dateTimeTimeZoneToJson(event.startTime, event.isAllDay, event.timezone,
                                                               event.skippedStartTime, !event.recurrenceRule.isEmpty()));
    // A series read at a later pass than its start lasts as long from there.
    const QDateTime readStart = laterPassOfSeriesStart(event);
    const QDateTime end = ProviderJson::writtenEnd(event);
    // Graph will place such a series on the later pass, and an unadjusted end would make it too
    // short or put the end before the start. Example: from the earlier 01:30 to the earlier 01:50
    // is 1200 seconds, so the end is written 1200 seconds after the later 01:30.
    json.insert(QLatin1String("end"),
                dateTimeTimeZoneToJson(readStart.isValid() && end.isValid() ? readStart.addSecs(event.startTime.secsTo(end)) : end,
                                       event.isAllDay, event.timezone));
    if (!event.recurrenceRule.isEmpty()) {
        const QJsonObject recurrence = rruleToRecurrence(event.recurrenceRule, inEventZone(event));
        if (!recurrence.isEmpty())
            json.insert(QLatin1String("recurrence"), recurrence);
    }
    // Written even when false, so that removing the last reminder is a change that can be sent.
    // Graph has one field for the minutes, hence only the first reminder goes.
    json.insert(QLatin1String("isReminderOn"), !event.reminders.isEmpty());
    if (!event.reminders.isEmpty())
        json.insert(QLatin1String("reminderMinutesBeforeStart"), event.reminders.first().minutesBefore);
    return json;
}

// Returns the changes against the resource last read from the server, or the whole event when no
// such resource is stored.
QJsonObject eventPatchJson(const Event &event)
{
    const QJsonObject wanted = eventToJson(event);
    const QJsonObject resource = ProviderJson::storedResource(event.rawIcalendar);
    if (resource.isEmpty())
        return wanted;
    // The stored side goes through the same reading and writing as the wanted side. A server value
    // of "free" thus becomes "tentative" on both sides and is not mistaken for an edit. The own
    // address can be empty because it affects attendees only, and eventToJson does not write them.
    const QJsonObject stored = eventToJson(eventFromJson(resource, event.calendarId, QString()));
    // A patch leaves fields it does not name untouched, so clearing one takes an explicit value:
    // empty text for the body and location, null for the recurrence.
    const auto emptyValue = [&event](const QString &key) -> QJsonValue {
        if (key == u"body")
            return QJsonObject{{QStringLiteral("contentType"), QStringLiteral("text")}, {QStringLiteral("content"), QString()}};
        if (key == u"location")
            return QJsonObject{{QStringLiteral("displayName"), QString()}};
        // A rule Graph cannot express is left as the server has it rather than removed.
        if (key == u"recurrence")
            return event.recurrenceRule.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QJsonValue::Undefined);
        return QJsonValue(QJsonValue::Undefined);
    };
    // The three keys are handed over as a group because isAllDay decides how both times are
    // written, and a start without its end could describe an impossible span.
    return ProviderJson::changedKeys(wanted, stored,
                                     {QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("isAllDay")},
                                     emptyValue);
}

// Gives the correction for a series whose first occurrence Graph places an hour or so late.
// Example: the series starts at 05:30 UTC, the earlier 01:30, and Graph puts it at 06:30 UTC. The
// result names the occurrence by 06:30 and carries a body with 05:30. It can be applied only once
// the series exists on the server; nothing is returned when no correction is needed.
std::optional<OccurrenceMove> firstOccurrenceMove(const Event &event)
{
    const QDateTime readStart = laterPassOfSeriesStart(event);
    if (!readStart.isValid())
        return std::nullopt;
    // Its exact instants, in UTC: Graph reads the wall time as the later pass.
    const QJsonObject body{
        {QStringLiteral("start"), QJsonObject{{QStringLiteral("dateTime"), ProviderJson::isoUtcText(event.startTime)},
                                              {QStringLiteral("timeZone"), QStringLiteral("UTC")}}},
        {QStringLiteral("end"), QJsonObject{{QStringLiteral("dateTime"), ProviderJson::isoUtcText(ProviderJson::writtenEnd(event))},
                                            {QStringLiteral("timeZone"), QStringLiteral("UTC")}}}};
    return OccurrenceMove{readStart, body};
}

QString etagOfEvent(const QJsonObject &json)
{
    // Falls back to changeKey when the response carries no etag annotation. If both are missing
    // the result is empty.
    const QString etag = json.value(QLatin1String("@odata.etag")).toString();
    return etag.isEmpty() ? json.value(QLatin1String("changeKey")).toString() : etag;
}

bool recurrenceSendable(const Event &event)
{
    // True for an event without a rule and for a rule that Graph can express. The start is given
    // in the same zone as in eventToJson, so both reach the same verdict.
    if (event.recurrenceRule.isEmpty() || !rruleToRecurrence(event.recurrenceRule, inEventZone(event)).isEmpty())
        return true;
    const QJsonObject resource = ProviderJson::storedResource(event.rawIcalendar);
    // An inexpressible rule is still acceptable while it equals the one the server holds, because
    // eventPatchJson leaves the recurrence out and the server keeps its own. A rule such as
    // BYMONTHDAY=1,15 entered locally does not match and gives false, as does an event with no
    // stored resource.
    return !resource.isEmpty() && eventFromJson(resource, event.calendarId, QString()).recurrenceRule == event.recurrenceRule;
}

// Recognises a single cancelled occurrence of a series. An event that is cancelled but has no
// series master, or whose original start cannot be read, gives nothing.
std::optional<CancelledOccurrence> cancelledOccurrenceFromJson(const QJsonObject &json)
{
    if (!json.value(QLatin1String("isCancelled")).toBool())
        return std::nullopt;
    const QString masterId = json.value(QLatin1String("seriesMasterId")).toString();
    const QDateTime original = originalStart(json, json.value(QLatin1String("isAllDay")).toBool());
    if (masterId.isEmpty() || !original.isValid())
        return std::nullopt;
    // The key is made from the original start exactly as eventFromJson makes recurrenceId, so the
    // two can be matched.
    return CancelledOccurrence{masterId, ProviderJson::occurrenceKey(original)};
}

} // namespace Microsoft
