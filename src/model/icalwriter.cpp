#include "model/icalwriter.h"

#include "model/icalreader.h"
#include "model/icalsyntax.h"
#include "model/recurrence.h"
#include "model/walltime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <optional>

using namespace IcsSyntax;

namespace {

const QLatin1StringView Header("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n");
const QLatin1StringView Trailer("END:VCALENDAR\r\n");
const QLatin1StringView Crlf("\r\n");

QString nowUtc()
{
    return formatUtc(QDateTime::currentDateTimeUtc());
}

// A value written as it is held (UID, RRULE, URL): a line break inside it would end the line
// and let the value add properties of its own, so it is written as the TEXT escape "\n".
QString lineSafe(const QString &value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString out = value;
    out.replace(QLatin1StringView("\r\n"), QLatin1StringView("\\n"));
    out.replace(QLatin1Char('\r'), QLatin1StringView("\\n"));
    out.replace(QLatin1Char('\n'), QLatin1StringView("\\n"));
    return out;
}

// A parameter value: quoted when it holds a colon, semicolon or comma. Double quotes and line
// breaks cannot appear inside a parameter value and are dropped; a value already written in
// quotes (as an organizer name is read) is kept as it is.
QString paramValue(const QString &value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"')
        && !value.sliced(1, value.size() - 2).contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n'))
        && !value.contains(QLatin1Char('\r')))
        return value;
    QString clean;
    clean.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            continue;
        clean.append(c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c);
    }
    if (clean.contains(QLatin1Char(':')) || clean.contains(QLatin1Char(';')) || clean.contains(QLatin1Char(',')))
        return QLatin1Char('"') + clean + QLatin1Char('"');
    return clean;
}

QString offsetText(int seconds)
{
    const QChar sign = seconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    seconds = std::abs(seconds);
    QString out = sign + QStringLiteral("%1%2").arg(seconds / 3600, 2, 10, QLatin1Char('0')).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
    if (seconds % 60 != 0)
        out += QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return out;
}

QString weekdayCode(int dayOfWeek)
{
    static const char *const codes[] = { "MO", "TU", "WE", "TH", "FR", "SA", "SU" };
    return QLatin1StringView(codes[std::clamp(dayOfWeek, 1, 7) - 1]);
}

// An iCalendar DURATION of whole seconds ("PT1H30M", "P1DT2H", "PT0S").
QString durationText(qint64 seconds)
{
    QString out = seconds < 0 ? QStringLiteral("-P") : QStringLiteral("P");
    seconds = std::abs(seconds);
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds / 3600 % 24;
    const qint64 minutes = seconds / 60 % 60;
    const qint64 rest = seconds % 60;
    if (days > 0)
        out += QString::number(days) + u'D';
    if (hours > 0 || minutes > 0 || rest > 0 || days == 0)
        out += u'T';
    if (hours > 0)
        out += QString::number(hours) + u'H';
    if (minutes > 0)
        out += QString::number(minutes) + u'M';
    if (rest > 0 || (days == 0 && hours == 0 && minutes == 0))
        out += QString::number(rest) + u'S';
    return out;
}

QStringList jsonStrings(const QString &text)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return out;
    for (const QJsonValue &value : document.array()) {
        if (value.isString())
            out.append(value.toString());
    }
    return out;
}

bool sameItems(QStringList a, QStringList b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// The last time an event names: its end, the end of its last occurrence when its rule has an
// UNTIL or COUNT, its latest extra date, a day later; invalid for an endless series.
QDateTime seriesLastTime(const Event &event)
{
    constexpr qint64 Day = 86400;
    QDateTime last = event.endTime && event.endTime->isValid() ? *event.endTime : event.startTime;
    if (!last.isValid())
        return {};
    if (!event.recurrenceRule.isEmpty()) {
        const RecurrenceRule rule = parseRRule(event.recurrenceRule);
        if (!rule.until.isValid() && rule.count <= 0)
            return {};
        const QList<QDateTime> starts = generateOccurrenceStarts(rule, event.startTime, QDateTime(), QDateTime(),
                                                                   event.skippedStartTime);
        if (starts.size() >= kMaxGeneratedStarts)
            return {};
        if (!starts.isEmpty())
            last = std::max(last, starts.last().addSecs(event.startTime.secsTo(last)));
    }
    ZoneCache utcOnly;
    for (const QString &item : jsonStrings(event.recurrenceDates)) {
        const QDateTime date = parseDateTime(QStringView(item).split(QLatin1Char('/')).first(), {}, utcOnly, nullptr);
        if (date.isValid() && date > last)
            last = date;
    }
    return last.addSecs(Day);
}

// The day of a yearly clock change, as a VTIMEZONE rule says it.
struct ChangeDay
{
    enum class Kind { NthWeekday, WeekdayOnOrAfter, FixedDay };
    Kind kind = Kind::NthWeekday;
    int month = 1;
    int number = 1;   // the ordinal (1..4, -1 for the last) or the day of the month
    int weekday = 7;

    QDate dateIn(int year) const
    {
        const QDate firstOfMonth(year, month, 1);
        switch (kind) {
        case Kind::NthWeekday: {
            if (number > 0) {
                const int first = 1 + (weekday - firstOfMonth.dayOfWeek() + 7) % 7;
                return QDate(year, month, first + (number - 1) * 7);
            }
            const QDate lastOfMonth(year, month, firstOfMonth.daysInMonth());
            return lastOfMonth.addDays(-((lastOfMonth.dayOfWeek() - weekday + 7) % 7));
        }
        case Kind::WeekdayOnOrAfter: {
            const QDate from(year, month, number);
            return from.addDays((weekday - from.dayOfWeek() + 7) % 7);
        }
        case Kind::FixedDay:
            return QDate(year, month, number);
        }
        return {};
    }

    QString rrule() const
    {
        QString out = QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=%1;").arg(month);
        switch (kind) {
        case Kind::NthWeekday:
            return out + QStringLiteral("BYDAY=%1").arg(number) + weekdayCode(weekday);
        case Kind::WeekdayOnOrAfter: {
            QStringList days;
            for (int day = number; day < number + 7; ++day)
                days.append(QString::number(day));
            return out + QStringLiteral("BYMONTHDAY=") + days.join(QLatin1Char(',')) + QStringLiteral(";BYDAY=")
                + weekdayCode(weekday);
        }
        case Kind::FixedDay:
            return out + QStringLiteral("BYMONTHDAY=%1").arg(number);
        }
        return out;
    }

    // The rules that name `date`, plainest first.
    static QList<ChangeDay> candidates(const QDate &date)
    {
        const int weekday = date.dayOfWeek();
        QList<ChangeDay> out;
        if (date.day() + 7 > date.daysInMonth())
            out.append({Kind::NthWeekday, date.month(), -1, weekday});
        if (date.day() <= 28)
            out.append({Kind::NthWeekday, date.month(), (date.day() - 1) / 7 + 1, weekday});
        // "The Friday on or after the 23rd": each first day that the date can be the weekday after.
        const int shortest = date.month() == 2 ? 28 : QDate(2001, date.month(), 1).daysInMonth();
        for (int first = std::max(1, date.day() - 6); first <= date.day(); ++first) {
            if (first + 6 <= shortest && (first - 1) % 7 != 0)
                out.append({Kind::WeekdayOnOrAfter, date.month(), first, weekday});
        }
        if (date.month() != 2 || date.day() <= 28)
            out.append({Kind::FixedDay, date.month(), date.day(), weekday});
        return out;
    }
};

// Bounds on a written VTIMEZONE: the years its yearly rules are checked over, the years the
// search for them goes past the present, the changes it lists one by one and those one year
// is looked at for.
constexpr int RuleCheckYears = 30;
constexpr int RuleSearchYears = 2;
constexpr qsizetype MaxListedChanges = 400;
constexpr qsizetype MaxChangesPerYear = 8;

// The clock changes of one zone, asked year by year while a VTIMEZONE is built.
class ZoneChanges
{
public:
    struct Change
    {
        QTimeZone::OffsetData data;
        int offsetBefore = 0;
        QDateTime wall;  // on the clock before the change, as UTC digits
    };

    explicit ZoneChanges(const QTimeZone &zone) : m_zone(zone) { }

    // The changes within the UTC year.
    QList<Change> inYear(int year)
    {
        auto found = m_years.constFind(year);
        if (found != m_years.constEnd())
            return *found;
        const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
        QList<Change> changes;
        for (const QTimeZone::OffsetData &data : between(from, from.addYears(1), MaxChangesPerYear))
            changes.append(changeOf(data));
        m_years.insert(year, changes);
        return changes;
    }
    // The changes within [from, to), in time order, at most `limit` of them (the earliest). They
    // are found from the end backwards: the zone database goes on past its listed changes by the
    // zone's rule, which the look-up of a previous change follows and that of a next one (in the
    // Qt of this platform) does not.
    QList<QTimeZone::OffsetData> between(const QDateTime &from, const QDateTime &to, qsizetype limit) const
    {
        QList<QTimeZone::OffsetData> found;
        for (QTimeZone::OffsetData data = m_zone.previousTransition(to); data.atUtc.isValid() && data.atUtc >= from;
             data = m_zone.previousTransition(data.atUtc)) {
            if (changesClock(data))
                found.append(data);
            if (found.size() > limit)
                found.removeFirst();
        }
        std::reverse(found.begin(), found.end());
        return found;
    }
    Change changeOf(const QTimeZone::OffsetData &data) const
    {
        const int before = m_zone.offsetFromUtc(data.atUtc.addSecs(-1));
        return {data, before, data.atUtc.toUTC().addSecs(before)};
    }
    // Whether a transition of the zone database changes the offset or its kind. The database
    // lists some zones' changes only up to January 2038 and ends them with one that changes
    // nothing (Santiago's at 2038-01-19T03:14:07Z); written out, it would be the last observance,
    // and a reader would keep its offset for every year after.
    bool changesClock(const QTimeZone::OffsetData &data) const
    {
        const QDateTime before = data.atUtc.addSecs(-1);
        return m_zone.offsetFromUtc(before) != data.offsetFromUtc
            || m_zone.daylightTimeOffset(before) != data.daylightTimeOffset;
    }
    // The zone's last change the database lists; invalid for none.
    QTimeZone::OffsetData lastListedChange() const
    {
        QTimeZone::OffsetData last = m_zone.previousTransition(QDateTime(QDate(9000, 1, 1), QTime(0, 0), Qt::UTC));
        for (int skipped = 0; last.atUtc.isValid() && !changesClock(last) && skipped < 8; ++skipped)
            last = m_zone.previousTransition(last.atUtc);
        return last;
    }

    // The rules that give the changes of every year from `year` to `lastYear` as they give
    // those of `year`; none when some year differs. No rule at all when the zone keeps one offset.
    std::optional<QList<ChangeDay>> yearlyRulesFrom(int year, int lastYear)
    {
        const QList<Change> first = inYear(year);
        if (first.size() > 4)
            return std::nullopt;
        QList<ChangeDay> rules;
        for (qsizetype i = 0; i < first.size(); ++i) {
            bool found = false;
            for (const ChangeDay &candidate : ChangeDay::candidates(first[i].wall.date())) {
                bool holds = true;
                for (int y = year + 1; y <= lastYear && holds; ++y) {
                    const QList<Change> changes = inYear(y);
                    holds = changes.size() == first.size() && follows(changes[i], first[i], candidate, y);
                }
                if (holds) {
                    rules.append(candidate);
                    found = true;
                    break;
                }
            }
            if (!found)
                return std::nullopt;
        }
        if (first.isEmpty()) {
            for (int y = year + 1; y <= lastYear; ++y) {
                if (!inYear(y).isEmpty())
                    return std::nullopt;
            }
        }
        return rules;
    }

    // Whether the changes of `year` are those the rules made from the changes of `ruleYear` give.
    bool followsRules(int year, int ruleYear, const QList<ChangeDay> &rules)
    {
        const QList<Change> model = inYear(ruleYear);
        const QList<Change> changes = inYear(year);
        if (changes.size() != model.size() || model.size() != rules.size())
            return false;
        for (qsizetype i = 0; i < changes.size(); ++i) {
            if (!follows(changes[i], model[i], rules[i], year))
                return false;
        }
        return true;
    }

private:
    static bool follows(const Change &change, const Change &model, const ChangeDay &rule, int year)
    {
        return change.wall.date() == rule.dateIn(year) && change.wall.time() == model.wall.time()
            && change.data.offsetFromUtc == model.data.offsetFromUtc && change.offsetBefore == model.offsetBefore
            && change.data.daylightTimeOffset == model.data.daylightTimeOffset;
    }

    QTimeZone m_zone;
    QHash<int, QList<Change>> m_years;
};

QString observance(const ZoneChanges::Change &change, const QString &rule, const QStringList &moreWalls)
{
    const QString kind = change.data.daylightTimeOffset != 0 ? QStringLiteral("DAYLIGHT") : QStringLiteral("STANDARD");
    QString out = QStringLiteral("BEGIN:") + kind + Crlf;
    out += QStringLiteral("DTSTART:") + formatWallTime(change.wall) + Crlf;
    if (!rule.isEmpty())
        out += rule + Crlf;
    if (!moreWalls.isEmpty())
        out += QStringLiteral("RDATE:") + moreWalls.join(QLatin1Char(',')) + Crlf;
    out += QStringLiteral("TZOFFSETFROM:") + offsetText(change.offsetBefore) + Crlf;
    out += QStringLiteral("TZOFFSETTO:") + offsetText(change.data.offsetFromUtc) + Crlf;
    if (!change.data.abbreviation.isEmpty())
        out += QStringLiteral("TZNAME:") + escapeIcsText(change.data.abbreviation) + Crlf;
    out += QStringLiteral("END:") + kind + Crlf;
    return out;
}


// A VTIMEZONE for `zone` that gives the right offset at every time from `first` to `last` (an
// invalid `last`: no end): the change in force at `first` and each change after it, one by
// one, up to the year from which the zone's yearly rules hold, then those rules. A zone whose
// changes follow no yearly rule has its changes listed up to the series' end (at most some
// decades ahead).
QString vtimezone(const QTimeZone &zone, const QString &id, const QDateTime &first, const QDateTime &last)
{
    QString out = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:") + paramValue(id) + Crlf;
    const QDateTime start = (first.isValid() ? first : QDateTime::currentDateTimeUtc()).toUTC();
    const int startYear = std::clamp(start.date().year(), 1900, 9000);
    const int thisYear = QDate::currentDate().year();
    const int horizon = std::max(startYear, thisYear) + RuleCheckYears;
    const int lastYear = last.isValid() ? std::clamp(last.toUTC().date().year(), startYear, horizon) : horizon;
    ZoneChanges changes(zone);
    QTimeZone::OffsetData inForce = zone.hasTransitions() ? zone.previousTransition(start.addSecs(1))
                                                          : QTimeZone::OffsetData();
    while (inForce.atUtc.isValid() && !changes.changesClock(inForce))
        inForce = zone.previousTransition(inForce.atUtc);
    if (!inForce.atUtc.isValid()) {
        const int offset = zone.offsetFromUtc(start);
        const QDate opening(std::min(startYear, 1970), 1, 1);
        out += QStringLiteral("BEGIN:STANDARD\r\nDTSTART:") + formatDate(opening) + QStringLiteral("T000000\r\nTZOFFSETFROM:")
            + offsetText(offset) + QStringLiteral("\r\nTZOFFSETTO:") + offsetText(offset) + Crlf;
        const QString name = zone.abbreviation(start);
        if (!name.isEmpty())
            out += QStringLiteral("TZNAME:") + escapeIcsText(name) + Crlf;
        out += QStringLiteral("END:STANDARD\r\nEND:VTIMEZONE\r\n");
        return out;
    }

    // The zone's present rules (or those of the series' last year), then back as far as they
    // hold. They are checked up to the zone's last listed change: the zone database lists the
    // changes of some zones only up to 2037 and goes on by their rule.
    const QTimeZone::OffsetData lastListed = changes.lastListedChange();
    const int checkedYear = lastListed.atUtc.isValid() ? std::max(startYear, std::min(lastYear, lastListed.atUtc.date().year()))
                                                       : lastYear;
    int ruleYear = lastYear + 1;
    std::optional<QList<ChangeDay>> rules;
    const int probeFrom = std::max(startYear, std::min(thisYear, lastYear));
    for (int year = probeFrom; year <= std::min(lastYear, probeFrom + RuleSearchYears); ++year) {
        rules = changes.yearlyRulesFrom(year, std::max(year, checkedYear));
        if (rules) {
            ruleYear = year;
            break;
        }
    }
    while (rules && ruleYear > startYear && changes.followsRules(ruleYear - 1, ruleYear, *rules))
        --ruleYear;

    // The changes before the rules hold, one by one, those of a kind in one observance.
    const QDateTime listedEnd(QDate(ruleYear, 1, 1), QTime(0, 0), Qt::UTC);
    QList<ZoneChanges::Change> listed{changes.changeOf(inForce)};
    if (inForce.atUtc < listedEnd) {
        for (const QTimeZone::OffsetData &change : changes.between(inForce.atUtc.addSecs(1), listedEnd, MaxListedChanges - 1))
            listed.append(changes.changeOf(change));
    }
    QList<ZoneChanges::Change> kinds;
    QList<QStringList> walls;
    for (const ZoneChanges::Change &change : std::as_const(listed)) {
        if (change.data.atUtc >= listedEnd)
            continue;
        qsizetype kind = 0;
        while (kind < kinds.size()
               && !(kinds[kind].data.offsetFromUtc == change.data.offsetFromUtc
                    && kinds[kind].data.daylightTimeOffset == change.data.daylightTimeOffset
                    && kinds[kind].data.abbreviation == change.data.abbreviation
                    && kinds[kind].offsetBefore == change.offsetBefore))
            ++kind;
        if (kind == kinds.size()) {
            kinds.append(change);
            walls.append(QStringList());
        }
        walls[kind].append(formatWallTime(change.wall));
    }
    for (qsizetype kind = 0; kind < kinds.size(); ++kind)
        out += observance(kinds[kind], QString(), walls[kind].mid(1));
    if (rules) {
        const QList<ZoneChanges::Change> yearChanges = changes.inYear(ruleYear);
        for (qsizetype i = 0; i < yearChanges.size() && i < rules->size(); ++i)
            out += observance(yearChanges[i], rules->at(i).rrule(), {});
    }
    out += QStringLiteral("END:VTIMEZONE\r\n");
    return out;
}

QString roleWord(const QString &role)
{
    if (role == QLatin1StringView("required"))
        return QStringLiteral("REQ-PARTICIPANT");
    if (role == QLatin1StringView("optional"))
        return QStringLiteral("OPT-PARTICIPANT");
    return role.toUpper();
}

// Parameter words are upper-case tokens; anything else is left out rather than written raw.
QString tokenWord(const QString &word)
{
    QString out = word.toUpper();
    for (const QChar c : out) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
            return {};
    }
    return out;
}

bool sameAttendee(const Attendee &a, const Attendee &b)
{
    return a.email.compare(b.email, Qt::CaseInsensitive) == 0 && a.name == b.name && a.role == b.role
        && a.status == b.status && a.type == b.type && a.rsvp == b.rsvp;
}

// Whether the record holds a floating time, read from a DATE-TIME without zone or "Z": a timed
// start in local time with no zone named. It is written back floating, so that it keeps meaning
// the same wall time wherever it is read.
bool isFloatingEvent(const Event &event)
{
    return !event.isAllDay && event.startTime.timeSpec() == Qt::LocalTime
        && (event.timezone.isEmpty() || event.timezone == QLatin1StringView("UTC"));
}

// Builds the lines of one event's properties. Extra parameters are the unknown ones of a line
// being replaced, written ahead of ours (";X-FOO=bar;LANGUAGE=de").
class EventLines
{
public:
    // `isFloating`: the times are written as floating wall times (see isFloatingEvent).
    // `definitions`: a text (kept alive by the caller) whose VTIMEZONEs define the zone names
    // the database does not know, such as the event's stored text.
    EventLines(const Event &event, bool isFloating, QStringView definitions)
        : m_event(event), m_zones(definitions)
    {
        if (!event.isAllDay && !event.timezone.isEmpty() && event.timezone != QLatin1StringView("UTC"))
            m_zone = m_zones.find(event.timezone);
        m_floating = isFloating && !event.isAllDay && !m_zone;
    }

    // Zone ids named by the lines written so far, with the earliest time each was used for.
    const QHash<QString, QDateTime> &usedZones() const { return m_usedZones; }
    const QTimeZone *zoneFor(const QString &id) { return m_zones.find(id); }

    QString uid() const { return line(u"UID", {}, lineSafe(m_event.uid)); }
    QString dtstamp() const { return line(u"DTSTAMP", {}, nowUtc()); }
    QString summary(const QString &extra = {}) const { return line(u"SUMMARY", extra, escapeIcsText(m_event.title)); }
    QString description(const QString &extra = {}) const { return text(u"DESCRIPTION", extra, m_event.description); }
    QString location(const QString &extra = {}) const { return text(u"LOCATION", extra, m_event.location); }

    QString dtstart(const QString &extra = {})
    {
        if (!m_event.startTime.isValid())
            return {};
        // A start read from a wall time the clock skips keeps that wall time, which names the
        // same instant and the wall time of the series' other days.
        if (m_zone && !m_event.isAllDay) {
            const QDate skipped = skippedWallDate(m_event.startTime, m_event.skippedStartTime, *m_zone);
            if (skipped.isValid()) {
                noteZone(m_event.timezone, m_event.startTime);
                return line(u"DTSTART", extra + QStringLiteral(";TZID=") + paramValue(m_event.timezone),
                            formatWallTime(QDateTime(skipped, m_event.skippedStartTime, Qt::UTC)));
            }
        }
        if (m_floating) {
            const QDate skipped = skippedLocalWallDate(m_event.startTime, m_event.skippedStartTime);
            if (skipped.isValid())
                return line(u"DTSTART", extra, formatWallTime(QDateTime(skipped, m_event.skippedStartTime, Qt::UTC)));
        }
        // A series first on the later pass of a repeated hour repeats at that wall time: its
        // first occurrence goes in an override of its own (firstPassOverride()).
        if (isSecondPassSeries()) {
            noteZone(m_event.timezone, m_event.startTime);
            return line(u"DTSTART", extra + QStringLiteral(";TZID=") + paramValue(m_event.timezone),
                        formatWallTime(m_event.startTime.toTimeZone(*m_zone)));
        }
        return timeLine(u"DTSTART", extra, m_event.startTime);
    }

    // Whether the record is a series whose first start is the later pass of a repeated hour
    // (01:30 EST on the day New York goes back from 02:00 EDT), which no wall time names.
    bool isSecondPassSeries() const
    {
        return m_zone && !m_event.isAllDay && !m_event.recurrenceRule.isEmpty() && m_event.recurrenceId.isEmpty()
            && m_event.startTime.isValid() && !wallTimeNamesInstant(m_event.startTime, *m_zone);
    }

    // The override that keeps a second-pass series' first occurrence where it is: the
    // occurrence its DTSTART names (the first pass) moved to the record's start, with the
    // record's length and properties.
    std::optional<Event> firstPassOverride() const
    {
        // An excluded first occurrence stays excluded (exdates() names the pass DTSTART names).
        if (!isSecondPassSeries() || jsonStrings(m_event.exceptionDates).contains(utcKey(m_event.startTime)))
            return std::nullopt;
        Event first = m_event;
        first.recurrenceRule.clear();
        first.exceptionDates.clear();
        first.recurrenceDates.clear();
        first.masterEventUid = m_event.uid;
        first.recurrenceId = utcKey(firstPassOfStart());
        return first;
    }

    // The first pass of a second-pass series' start: the instant its DTSTART names.
    QDateTime firstPassOfStart() const
    {
        const QDateTime wall = m_event.startTime.toTimeZone(*m_zone);
        return zonedWallTime(wall.date(), wall.time(), *m_zone);
    }

    static QString utcKey(const QDateTime &at) { return at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }

    QString dtend(const QString &extra = {})
    {
        // A second-pass series' DTSTART names another instant than its start: its length goes
        // as a duration.
        if (isSecondPassSeries() && m_event.endTime && m_event.endTime->isValid())
            return line(u"DURATION", {}, durationText(m_event.startTime.secsTo(*m_event.endTime)));
        if (m_event.endTime) {
            if (m_event.endTime->isValid())
                return timeLine(u"DTEND", extra, *m_event.endTime);
            return {};
        }
        // A date start without an end lasts one day; a timed one ends where it starts.
        if (m_event.isAllDay || !m_event.startTime.isValid())
            return {};
        return timeLine(u"DTEND", extra, m_event.startTime);
    }

    QString recurrenceId(const QString &extra = {})
    {
        if (m_event.recurrenceId.isEmpty() || m_event.masterEventUid.isEmpty())
            return {};
        ZoneCache utcOnly;
        const QDateTime instance = parseDateTime(m_event.recurrenceId, {}, utcOnly, nullptr);
        if (!instance.isValid())
            return line(u"RECURRENCE-ID", extra, lineSafe(m_event.recurrenceId));
        // The day of an all-day occurrence, also of an older row keyed to a local midnight.
        if (m_event.isAllDay)
            return line(u"RECURRENCE-ID", extra + QStringLiteral(";VALUE=DATE"),
                        formatDate(allDaySeriesDate(instance, m_event.startTime)));
        return timeLine(u"RECURRENCE-ID", extra, instance);
    }

    QString status() const
    {
        return m_event.status.isEmpty() ? QString() : line(u"STATUS", {}, lineSafe(m_event.status.toUpper()));
    }
    QString sequence() const
    {
        return m_event.sequence > 0 ? line(u"SEQUENCE", {}, QString::number(m_event.sequence)) : QString();
    }
    QString rrule() const
    {
        return m_event.recurrenceRule.isEmpty() ? QString() : line(u"RRULE", {}, lineSafe(m_event.recurrenceRule));
    }
    QString url() const
    {
        return m_event.eventUrl.isEmpty() ? QString() : line(u"URL", {}, lineSafe(m_event.eventUrl));
    }
    QString conference(const QString &extra = QStringLiteral(";VALUE=URI")) const
    {
        return m_event.conferenceUrl.isEmpty() ? QString()
                                               : line(u"CONFERENCE", extra, lineSafe(m_event.conferenceUrl));
    }

    QString geo() const
    {
        const QStringList parts = m_event.geoLocation.split(QLatin1Char(';'));
        if (parts.size() != 2)
            return {};
        bool latitudeOk = false;
        bool longitudeOk = false;
        parts[0].trimmed().toDouble(&latitudeOk);
        parts[1].trimmed().toDouble(&longitudeOk);
        if (!latitudeOk || !longitudeOk)
            return {};
        return line(u"GEO", {}, parts[0].trimmed() + QLatin1Char(';') + parts[1].trimmed());
    }

    QString organizer(const QString &extra = {}) const
    {
        if (m_event.organizerEmail.isEmpty())
            return {};
        QString params = extra;
        if (!m_event.organizerName.isEmpty())
            params += QStringLiteral(";CN=") + paramValue(m_event.organizerName);
        return line(u"ORGANIZER", params, QStringLiteral("mailto:") + lineSafe(m_event.organizerEmail));
    }

    QString attendee(const Attendee &attendee, const QString &extra = {}) const
    {
        QString params = extra;
        const QString type = tokenWord(attendee.type);
        if (!type.isEmpty())
            params += QStringLiteral(";CUTYPE=") + type;
        const QString role = tokenWord(roleWord(attendee.role));
        if (!role.isEmpty())
            params += QStringLiteral(";ROLE=") + role;
        const QString status = tokenWord(attendee.status);
        if (!status.isEmpty())
            params += QStringLiteral(";PARTSTAT=") + status;
        if (attendee.rsvp)
            params += QStringLiteral(";RSVP=TRUE");
        if (!attendee.name.isEmpty())
            params += QStringLiteral(";CN=") + paramValue(attendee.name);
        return line(u"ATTENDEE", params, QStringLiteral("mailto:") + lineSafe(attendee.email));
    }

    QString attendees() const
    {
        QString out;
        for (const Attendee &a : m_event.attendees)
            out += attendee(a);
        return out;
    }

    QString relatedTo() const
    {
        return m_event.relatedToUid.isEmpty() ? QString()
                                              : line(u"RELATED-TO", QStringLiteral(";RELTYPE=PARENT"),
                                                     lineSafe(m_event.relatedToUid));
    }
    QString created() const { return m_event.created.isValid() ? line(u"CREATED", {}, formatUtc(m_event.created)) : QString(); }
    QString lastModified() const
    {
        return m_event.lastModified.isValid() ? line(u"LAST-MODIFIED", {}, formatUtc(m_event.lastModified)) : QString();
    }

    QString exdates()
    {
        QStringList items = jsonStrings(m_event.exceptionDates);
        // A second-pass series' first occurrence is the one its DTSTART names.
        if (isSecondPassSeries()) {
            const QString own = utcKey(m_event.startTime);
            for (QString &item : items) {
                if (item == own)
                    item = utcKey(firstPassOfStart());
            }
        }
        return dateLists(u"EXDATE", items);
    }
    QString rdates() { return dateLists(u"RDATE", jsonStrings(m_event.recurrenceDates)); }

    QString alarm(const Reminder &reminder) const
    {
        const QString action = tokenWord(reminder.action);
        const QString trigger = reminder.minutesBefore == 0
            ? QStringLiteral("PT0S")
            : (reminder.minutesBefore > 0 ? QStringLiteral("-PT%1M").arg(reminder.minutesBefore)
                                          : QStringLiteral("PT%1M").arg(-qint64(reminder.minutesBefore)));
        return QStringLiteral("BEGIN:VALARM\r\nACTION:") + (action.isEmpty() ? QStringLiteral("DISPLAY") : action)
            + QStringLiteral("\r\nDESCRIPTION:") + escapeIcsText(m_event.title) + QStringLiteral("\r\nTRIGGER:")
            + trigger + QStringLiteral("\r\nEND:VALARM\r\n");
    }

    QString alarms() const
    {
        QString out;
        for (const Reminder &reminder : m_event.reminders)
            out += alarm(reminder);
        return out;
    }

    QString vtimezones() const
    {
        QString out;
        for (auto it = m_usedZones.constBegin(); it != m_usedZones.constEnd(); ++it) {
            // A zone the database does not know keeps the definition it came with.
            const QString definition = m_zones.definitionOf(it.key());
            if (!definition.isEmpty())
                out += definition;
            else if (const QTimeZone *zone = m_zones.find(it.key()))
                out += vtimezone(*zone, it.key(), it.value(), seriesLastTime(m_event));
        }
        return out;
    }

private:
    static QString line(QStringView name, const QString &params, const QString &value)
    {
        QString out;
        out.reserve(name.size() + params.size() + value.size() + 3);
        out.append(name);
        out.append(params);
        out.append(QLatin1Char(':'));
        out.append(value);
        out.append(Crlf);
        return out;
    }

    static QString text(QStringView name, const QString &extra, const QString &value)
    {
        return value.isEmpty() ? QString() : line(name, extra, escapeIcsText(value));
    }

    QString timeLine(QStringView name, const QString &extra, const QDateTime &value)
    {
        if (m_event.isAllDay)
            return line(name, extra + QStringLiteral(";VALUE=DATE"), formatDate(value.date()));
        // The later pass of a repeated hour has no wall time of its own in the zone: UTC names it.
        if (m_zone && wallTimeNamesInstant(value, *m_zone)) {
            noteZone(m_event.timezone, value);
            return line(name, extra + QStringLiteral(";TZID=") + paramValue(m_event.timezone),
                        formatWallTime(value.toTimeZone(*m_zone)));
        }
        if (m_floating)
            return line(name, extra, formatWallTime(value.toLocalTime()));
        return line(name, extra, formatUtc(value));
    }

    void noteZone(const QString &id, const QDateTime &at)
    {
        const auto found = m_usedZones.constFind(id);
        if (found == m_usedZones.constEnd() || (at.isValid() && at < *found))
            m_usedZones.insert(id, at);
    }

    QString dateLists(QStringView name, const QStringList &items)
    {
        QStringList dates;
        QStringList times;
        QStringList utcTimes; // of a zoned event: the later passes of repeated hours
        QStringList periods;
        ZoneCache utcOnly;
        for (const QString &item : items) {
            if (item.contains(QLatin1Char('/'))) {
                const QStringList parts = item.split(QLatin1Char('/'));
                bool ok = parts.size() == 2;
                for (const QString &part : parts) {
                    ok = ok && !part.contains(QLatin1Char('\r')) && !part.contains(QLatin1Char('\n'))
                        && !part.contains(QLatin1Char(',')) && !part.contains(QLatin1Char(';'));
                }
                if (ok)
                    periods.append(item);
                continue;
            }
            bool dateOnly = false;
            const QDateTime value = parseDateTime(item, {}, utcOnly, &dateOnly);
            if (!value.isValid())
                continue;
            if (dateOnly || m_event.isAllDay)
                dates.append(formatDate(value.date()));
            else if (m_zone && !wallTimeNamesInstant(value, *m_zone))
                utcTimes.append(formatUtc(value));
            else if (m_zone)
                times.append(formatWallTime(value.toTimeZone(*m_zone)));
            else if (m_floating)
                times.append(formatWallTime(value.toLocalTime()));
            else
                times.append(formatUtc(value));
        }
        QString out;
        if (!dates.isEmpty())
            out += line(name, QStringLiteral(";VALUE=DATE"), dates.join(QLatin1Char(',')));
        if (!times.isEmpty()) {
            if (m_zone) {
                noteZone(m_event.timezone, m_event.startTime);
                out += line(name, QStringLiteral(";TZID=") + paramValue(m_event.timezone), times.join(QLatin1Char(',')));
            } else {
                out += line(name, {}, times.join(QLatin1Char(',')));
            }
        }
        if (!utcTimes.isEmpty())
            out += line(name, {}, utcTimes.join(QLatin1Char(',')));
        if (!periods.isEmpty())
            out += line(name, QStringLiteral(";VALUE=PERIOD"), periods.join(QLatin1Char(',')));
        return out;
    }

    const Event &m_event;
    mutable ZoneCache m_zones;
    const QTimeZone *m_zone = nullptr;
    bool m_floating = false;
    QHash<QString, QDateTime> m_usedZones;
};

// One logical line of a stored text: its unfolded content and where its physical lines lie.
struct StoredLine
{
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;
};

QList<StoredLine> storedLines(const QString &raw)
{
    QList<StoredLine> out;
    LineReader reader(raw);
    QStringView line;
    while (reader.next(line))
        out.append({ line.toString(), reader.lineStart(), reader.lineEnd() });
    return out;
}

// The physical lines of a stored line with CR LF line ends (folding kept).
QString physical(const QString &raw, const StoredLine &line)
{
    QString out = raw.mid(line.start, line.end - line.start);
    if (out.contains(QLatin1Char('\n'))) {
        out.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
        out.replace(QLatin1Char('\n'), Crlf);
    }
    return out + Crlf;
}

// Lines to write back: a final empty piece is only the line end of the text's last line,
// which writing that line already gives.
qsizetype writtenLineCount(const QString &raw, const QList<StoredLine> &lines)
{
    if (!lines.isEmpty() && lines.last().text.isEmpty() && lines.last().start == raw.size() && lines.size() > 1)
        return lines.size() - 1;
    return lines.size();
}

bool isComponentLine(const QString &line, QLatin1StringView keyword, QLatin1StringView component)
{
    LineView view;
    splitContentLine(line, view);
    return view.name.compare(keyword, Qt::CaseInsensitive) == 0
        && view.value.trimmed().compare(component, Qt::CaseInsensitive) == 0;
}

// The parameters of a line except the named ones, as ";NAME=value" text in their order.
QString otherParams(const QString &line, std::initializer_list<QStringView> controlled)
{
    LineView view;
    splitContentLine(line, view);
    QString out;
    for (const ParamView &param : view.params) {
        bool isControlled = false;
        for (QStringView name : controlled)
            isControlled = isControlled || param.name.compare(name, Qt::CaseInsensitive) == 0;
        if (isControlled)
            continue;
        out += QLatin1Char(';') + param.name.toString() + QLatin1Char('=') + param.value.toString();
    }
    return out;
}

struct VEventBlock
{
    qsizetype begin = 0; // index of BEGIN:VEVENT
    qsizetype end = 0;   // index of END:VEVENT
    Event event;
    bool hasEvent = false;
};

QList<VEventBlock> veventBlocks(const QList<StoredLine> &lines)
{
    // Each VEVENT is read with the text's VTIMEZONEs, which define the zone names it may use.
    QString timezones;
    bool inTimezone = false;
    for (const StoredLine &line : lines) {
        if (isComponentLine(line.text, QLatin1StringView("BEGIN"), QLatin1StringView("VTIMEZONE")))
            inTimezone = true;
        if (inTimezone)
            timezones += line.text + Crlf;
        if (isComponentLine(line.text, QLatin1StringView("END"), QLatin1StringView("VTIMEZONE")))
            inTimezone = false;
    }
    QList<VEventBlock> blocks;
    qsizetype open = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isComponentLine(lines[i].text, QLatin1StringView("BEGIN"), QLatin1StringView("VEVENT"))) {
            open = i;
        } else if (open >= 0 && isComponentLine(lines[i].text, QLatin1StringView("END"), QLatin1StringView("VEVENT"))) {
            VEventBlock block;
            block.begin = open;
            block.end = i;
            QString text = timezones;
            text += QStringLiteral("BEGIN:VEVENT\r\n");
            for (qsizetype j = open + 1; j < i; ++j)
                text += lines[j].text + Crlf;
            text += QStringLiteral("END:VEVENT\r\n");
            const QList<Event> events = parseIcsEvents(text);
            if (!events.isEmpty()) {
                block.event = events.first();
                block.hasEvent = true;
            }
            blocks.append(block);
            open = -1;
        }
    }
    return blocks;
}

// The properties of an event that the record holds, grouped as they are compared.
enum class Group { None, Uid, Summary, Description, Location, Start, End, RecurrenceId, Status, Sequence,
                   RRule, Url, Organizer, Created, LastModified, RelatedTo, Geo, ExDate, RDate, DtStamp, Count };

Group groupOf(const QString &line)
{
    LineView view;
    splitContentLine(line, view);
    struct Entry
    {
        const char *name;
        Group group;
    };
    static const Entry entries[] = {
        { "UID", Group::Uid },
        { "SUMMARY", Group::Summary },
        { "DESCRIPTION", Group::Description },
        { "LOCATION", Group::Location },
        { "DTSTART", Group::Start },
        { "DTEND", Group::End },
        { "DURATION", Group::End },
        { "RECURRENCE-ID", Group::RecurrenceId },
        { "STATUS", Group::Status },
        { "SEQUENCE", Group::Sequence },
        { "RRULE", Group::RRule },
        { "URL", Group::Url },
        { "ORGANIZER", Group::Organizer },
        { "CREATED", Group::Created },
        { "LAST-MODIFIED", Group::LastModified },
        { "GEO", Group::Geo },
        { "EXDATE", Group::ExDate },
        { "RDATE", Group::RDate },
        { "DTSTAMP", Group::DtStamp },
    };
    for (const Entry &entry : entries) {
        if (view.name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.group;
    }
    if (view.isName(u"RELATED-TO")) {
        bool found = false;
        const QStringView type = view.param(u"RELTYPE", &found);
        if (!found || unquoted(type).compare(QLatin1StringView("PARENT"), Qt::CaseInsensitive) == 0)
            return Group::RelatedTo;
    }
    return Group::None;
}

bool sameOptionalTime(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->isValid() == b->isValid() && (!a->isValid() || *a == *b));
}

bool sameTime(const QDateTime &a, const QDateTime &b)
{
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

// Relative alarm of a stored VALARM block of `event` as the reader sees it: minutes (or -1) and
// action.
std::pair<int, QString> alarmOf(const QList<StoredLine> &lines, qsizetype begin, qsizetype end, const Event &event)
{
    QString text = QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\n");
    // An alarm may relate to the end, so the reader needs the event's times.
    const auto time = [&event](const char *name, const QDateTime &value) {
        return QLatin1StringView(name)
            + (event.isAllDay ? QStringLiteral(";VALUE=DATE:") + formatDate(value.date()) : QStringLiteral(":") + formatUtc(value))
            + Crlf;
    };
    if (event.startTime.isValid())
        text += time("DTSTART", event.startTime);
    if (event.endTime && event.endTime->isValid())
        text += time("DTEND", *event.endTime);
    for (qsizetype i = begin; i <= end; ++i)
        text += lines[i].text + Crlf;
    text += QStringLiteral("END:VEVENT\r\n");
    const QList<Event> events = parseIcsEvents(text);
    if (events.isEmpty() || events.first().reminders.isEmpty())
        return { -1, QString() };
    const Reminder &reminder = events.first().reminders.first();
    return { reminder.minutesBefore, reminder.action };
}

// TZIDs named by any line of the text, and those a VTIMEZONE of the text defines.
void zonesOf(const QList<StoredLine> &lines, QSet<QString> &named, QSet<QString> &defined)
{
    bool inTimezone = false;
    for (const StoredLine &line : lines) {
        LineView view;
        splitContentLine(line.text, view);
        if (view.isName(u"BEGIN") && view.value.compare(QLatin1StringView("VTIMEZONE"), Qt::CaseInsensitive) == 0)
            inTimezone = true;
        else if (view.isName(u"END") && view.value.compare(QLatin1StringView("VTIMEZONE"), Qt::CaseInsensitive) == 0)
            inTimezone = false;
        else if (inTimezone && view.isName(u"TZID"))
            defined.insert(unquoted(view.value).toString());
        bool found = false;
        const QStringView tzid = view.param(u"TZID", &found);
        if (found && !unquoted(tzid).isEmpty())
            named.insert(unquoted(tzid).toString());
    }
}

// Copies the component nested at lines[begin] (it runs to its matching END, or up to `limit`,
// the enclosing component's END) into `kept`, unless it is an alarm that `alarmAt` reads as
// none of `pending`: a kept alarm takes its reminder off `pending`, a dropped one sets
// `modified`. An alarm `alarmAt` cannot read (minutes below 0) is kept. Returns the index of
// the component's last line.
template<typename AlarmAt>
qsizetype copyNestedComponent(const QString &raw, const QList<StoredLine> &lines, qsizetype begin, qsizetype limit,
                              AlarmAt alarmAt, QList<Reminder> &pending, QString &kept, bool &modified)
{
    qsizetype depth = 0;
    qsizetype j = begin;
    for (; j < limit; ++j) {
        LineView inner;
        splitContentLine(lines[j].text, inner);
        if (inner.isName(u"BEGIN"))
            ++depth;
        else if (inner.isName(u"END") && --depth == 0)
            break;
    }
    const qsizetype last = std::min(j, limit - 1);
    if (isComponentLine(lines[begin].text, QLatin1StringView("BEGIN"), QLatin1StringView("VALARM"))) {
        const auto [minutes, action] = alarmAt(begin, last);
        if (minutes >= 0) {
            const auto match = std::find_if(pending.begin(), pending.end(), [&](const Reminder &r) {
                const QString wanted = r.action.isEmpty() ? QStringLiteral("display") : r.action.toLower();
                return r.minutesBefore == minutes && wanted == action;
            });
            if (match == pending.end()) {
                modified = true;
                return last;
            }
            pending.erase(match);
        }
    }
    for (qsizetype k = begin; k <= last; ++k)
        kept += physical(raw, lines[k]);
    return last;
}

// `raw` with the lines between lines[begin] and lines[end] (both kept) replaced by `body`, and
// `inserted` written before lines[insertAt] (when `insertAt` is not below 0).
QString replaceComponentBody(const QString &raw, const QList<StoredLine> &lines, qsizetype begin, qsizetype end,
                             const QString &body, qsizetype insertAt = -1, const QString &inserted = QString())
{
    QString output;
    for (qsizetype i = 0; i < writtenLineCount(raw, lines); ++i) {
        if (i == insertAt)
            output += inserted;
        if (i == begin) {
            output += physical(raw, lines[i]) + body + physical(raw, lines[end]);
            i = end;
            continue;
        }
        output += physical(raw, lines[i]);
    }
    return output;
}

} // namespace

QString escapeIcsText(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out.append(QLatin1StringView("\\n"));
            break;
        case '\n':
            out.append(QLatin1StringView("\\n"));
            break;
        case ',':
        case ';':
        case '\\':
            out.append(QLatin1Char('\\'));
            out.append(c);
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString taskToIcs(const Task &task)
{
    // A date the reader could not read is left out rather than written as nonsense.
    const auto isSet = [](const std::optional<QDateTime> &date) { return date && date->isValid(); };
    const bool hasStart = isSet(task.startDate);
    const bool hasDue = isSet(task.dueDate);
    QString out;
    out.reserve(512 + task.description.size());
    out += QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\nBEGIN:VTODO\r\nUID:");
    out += lineSafe(task.uid);
    out += QStringLiteral("\r\nDTSTAMP:") + nowUtc();
    out += QStringLiteral("\r\nSUMMARY:") + escapeIcsText(task.title);
    out += QStringLiteral("\r\nSTATUS:") + (task.status.isEmpty() ? QStringLiteral("NEEDS-ACTION") : lineSafe(task.status.toUpper()));
    out += Crlf;
    if (task.sequence > 0)
        out += QStringLiteral("SEQUENCE:") + QString::number(task.sequence) + Crlf;
    if (task.priority > 0)
        out += QStringLiteral("PRIORITY:") + QString::number(task.priority) + Crlf;
    if (task.percentComplete > 0)
        out += QStringLiteral("PERCENT-COMPLETE:") + QString::number(task.percentComplete) + Crlf;
    if (hasStart) {
        if (task.startIsDateOnly)
            out += QStringLiteral("DTSTART;VALUE=DATE:") + formatDate(task.startDate->date()) + Crlf;
        else
            out += QStringLiteral("DTSTART:") + formatUtc(*task.startDate) + Crlf;
    }
    if (hasDue) {
        if (task.dueIsDateOnly)
            out += QStringLiteral("DUE;VALUE=DATE:") + formatDate(task.dueDate->date()) + Crlf;
        else
            out += QStringLiteral("DUE:") + formatUtc(*task.dueDate) + Crlf;
    }
    if (isSet(task.completedDate))
        out += QStringLiteral("COMPLETED:") + formatUtc(*task.completedDate) + Crlf;
    if (!task.recurrenceRule.isEmpty())
        out += QStringLiteral("RRULE:") + lineSafe(task.recurrenceRule) + Crlf;
    if (!task.categories.isEmpty()) {
        QStringList escaped;
        escaped.reserve(task.categories.size());
        for (const QString &category : task.categories)
            escaped.append(escapeIcsText(category));
        out += QStringLiteral("CATEGORIES:") + escaped.join(QLatin1Char(',')) + Crlf;
    }
    if (!task.parentTaskUid.isEmpty())
        out += QStringLiteral("RELATED-TO;RELTYPE=PARENT:") + lineSafe(task.parentTaskUid) + Crlf;
    if (task.repeatMode == QLatin1StringView("fromCompletionDate"))
        out += QStringLiteral("X-VELMORA-REPEAT-MODE:fromCompletionDate\r\n");
    if (task.itemType == QLatin1StringView("reminder"))
        out += QStringLiteral("X-VELMORA-ITEM-TYPE:reminder\r\n");
    if (task.sortOrder > 0)
        out += QStringLiteral("X-VELMORA-SORT-ORDER:") + QString::number(task.sortOrder) + Crlf;
    if (!task.description.isEmpty())
        out += QStringLiteral("DESCRIPTION:") + escapeIcsText(task.description) + Crlf;
    if (hasDue || hasStart) {
        const QString relation = hasDue ? QStringLiteral("END") : QStringLiteral("START");
        const QString description = escapeIcsText(task.title);
        for (const Reminder &reminder : task.reminders) {
            const QString action = reminder.action.isEmpty() ? QStringLiteral("DISPLAY") : lineSafe(reminder.action.toUpper());
            out += QStringLiteral("BEGIN:VALARM\r\nACTION:") + action + Crlf;
            out += QStringLiteral("DESCRIPTION:") + description + Crlf;
            out += QStringLiteral("TRIGGER;RELATED=") + relation
                + (reminder.minutesBefore == 0 ? QStringLiteral(":PT0S")
                                               : QStringLiteral(":-PT") + QString::number(reminder.minutesBefore)
                           + QLatin1Char('M'))
                + Crlf;
            out += QStringLiteral("END:VALARM\r\n");
        }
    }
    out += QStringLiteral("END:VTODO\r\nEND:VCALENDAR\r\n");
    return out;
}

QStringList icsDateListLines(const Event &event)
{
    EventLines lines(event, isFloatingEvent(event), event.rawIcalendar);
    QStringList out = (lines.exdates() + lines.rdates()).split(Crlf);
    out.removeAll(QString());
    return out;
}

QString eventToIcs(const Event &event)
{
    EventLines lines(event, isFloatingEvent(event), event.rawIcalendar);
    QString body;
    body += QStringLiteral("BEGIN:VEVENT\r\n");
    body += lines.uid();
    body += lines.dtstamp();
    body += lines.recurrenceId();
    body += lines.summary();
    body += lines.dtstart();
    body += lines.dtend();
    body += lines.description();
    body += lines.location();
    body += lines.geo();
    body += lines.url();
    body += lines.conference();
    body += lines.status();
    body += lines.sequence();
    body += lines.rrule();
    body += lines.exdates();
    body += lines.rdates();
    body += lines.organizer();
    body += lines.attendees();
    body += lines.relatedTo();
    body += lines.created();
    body += lines.lastModified();
    body += lines.alarms();
    body += QStringLiteral("END:VEVENT\r\n");
    const QString whole = QString(Header) + lines.vtimezones() + body + QString(Trailer);
    const std::optional<Event> first = lines.firstPassOverride();
    return first ? updateIcsEvent(whole, *first) : whole;
}

namespace {

// The VEVENT that keeps the first day of a series first on the later pass of a repeated hour (see
// firstPassOverride): an override of the occurrence the series' DTSTART names (`series`, as read
// from the text), at the later pass of the same wall time. Null when the text has none.
const VEventBlock *firstDayKeeper(const QList<VEventBlock> &blocks, const Event &series)
{
    if (!series.recurrenceId.isEmpty() || series.recurrenceRule.isEmpty() || series.isAllDay
        || series.startTime.timeSpec() != Qt::TimeZone)
        return nullptr;
    const QTimeZone zone = series.startTime.timeZone();
    ZoneCache utcOnly;
    for (const VEventBlock &block : blocks) {
        const Event &row = block.event;
        if (!block.hasEvent || row.uid != series.uid || row.recurrenceId.isEmpty() || !row.startTime.isValid())
            continue;
        const QDateTime place = parseDateTime(row.recurrenceId, {}, utcOnly, nullptr);
        const QDateTime wall = row.startTime.toTimeZone(zone);
        if (place.isValid() && place == series.startTime && row.startTime != series.startTime
            && wall.date() == series.startTime.date() && wall.time() == series.startTime.time())
            return &block;
    }
    return nullptr;
}

// The text without the lines of one VEVENT.
QString withoutBlock(const QString &raw, const QList<StoredLine> &lines, const VEventBlock &block)
{
    QString output;
    for (qsizetype i = 0; i < writtenLineCount(raw, lines); ++i) {
        if (i < block.begin || i > block.end)
            output += physical(raw, lines[i]);
    }
    return output;
}

} // namespace

QString updateIcsEvent(const QString &raw, const Event &event)
{
    if (!raw.contains(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive))
        return eventToIcs(event);
    const QList<StoredLine> lines = storedLines(raw);
    const QList<VEventBlock> blocks = veventBlocks(lines);
    const VEventBlock *target = nullptr;
    bool seriesFound = false;
    for (const VEventBlock &block : blocks) {
        if (!block.hasEvent || block.event.uid != event.uid)
            continue;
        seriesFound = true;
        if (block.event.recurrenceId == event.recurrenceId) {
            target = &block;
            break;
        }
    }
    if (!seriesFound)
        return eventToIcs(event);

    if (!target) {
        // A new override of a series stored in this text: add its VEVENT after the others.
        QString output;
        const QString whole = eventToIcs(event);
        const qsizetype begin = whole.indexOf(QLatin1StringView("BEGIN:VEVENT"));
        const qsizetype end = whole.lastIndexOf(QLatin1StringView("END:VCALENDAR"));
        const QString vevent = whole.mid(begin, end - begin);
        for (qsizetype i = 0; i < writtenLineCount(raw, lines); ++i) {
            output += physical(raw, lines[i]);
            if (i == blocks.last().end)
                output += vevent;
        }
        return output;
    }

    const Event &old = target->event;
    // The override that kept the series' first day where it was names an occurrence the series no
    // longer has once its first occurrence moves or is excluded: it goes (a series first on a
    // later pass again gets its own, below).
    if (const VEventBlock *keeper = event.recurrenceId.isEmpty() ? firstDayKeeper(blocks, old) : nullptr) {
        const QDateTime kept = keeper->event.startTime;
        const QStringList excluded = jsonStrings(event.exceptionDates);
        const auto isExcluded = [&excluded](const QDateTime &at) {
            return excluded.contains(at.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
        };
        if ((!sameTime(event.startTime, kept) && !sameTime(event.startTime, old.startTime)) || isExcluded(kept)
            || isExcluded(old.startTime))
            return updateIcsEvent(withoutBlock(raw, lines, *keeper), event);
    }
    // The text says whether its times float, not the record (a view may hand in local times).
    EventLines writer(event, isFloatingEvent(old), raw);
    const bool startChanged = !sameTime(old.startTime, event.startTime) || old.isAllDay != event.isAllDay
        || (old.timezone != event.timezone && !event.isAllDay);
    const bool endChanged = !sameOptionalTime(old.endTime, event.endTime) || startChanged;
    std::array<bool, size_t(Group::Count)> changedFlags {};
    auto changed = [&](Group group) -> bool & { return changedFlags[size_t(group)]; };
    changed(Group::Uid) = old.uid != event.uid;
    changed(Group::Summary) = old.title != event.title;
    changed(Group::Description) = old.description != event.description;
    changed(Group::Location) = old.location != event.location;
    changed(Group::Start) = startChanged;
    changed(Group::End) = endChanged;
    changed(Group::RecurrenceId) = old.recurrenceId != event.recurrenceId;
    changed(Group::Status) = old.status != event.status;
    changed(Group::Sequence) = old.sequence != event.sequence;
    changed(Group::RRule) = old.recurrenceRule != event.recurrenceRule;
    changed(Group::Url) = old.eventUrl != event.eventUrl;
    changed(Group::Organizer) = old.organizerEmail != event.organizerEmail || old.organizerName != event.organizerName;
    changed(Group::Created) = !sameTime(old.created, event.created);
    changed(Group::LastModified) = !sameTime(old.lastModified, event.lastModified);
    changed(Group::RelatedTo) = old.relatedToUid != event.relatedToUid;
    changed(Group::Geo) = old.geoLocation != event.geoLocation;
    changed(Group::ExDate) = !sameItems(jsonStrings(old.exceptionDates), jsonStrings(event.exceptionDates))
        || (startChanged && !event.exceptionDates.isEmpty());
    changed(Group::RDate) = !sameItems(jsonStrings(old.recurrenceDates), jsonStrings(event.recurrenceDates))
        || (startChanged && !event.recurrenceDates.isEmpty());

    auto newLinesFor = [&](Group group, const QString &original) -> QString {
        switch (group) {
        case Group::Uid:
            return writer.uid();
        case Group::Summary:
            return writer.summary(otherParams(original, {}));
        case Group::Description:
            return writer.description(otherParams(original, {}));
        case Group::Location:
            return writer.location(otherParams(original, {}));
        case Group::Start:
            return writer.dtstart(otherParams(original, { u"VALUE", u"TZID" }));
        case Group::End:
            return writer.dtend(groupOf(original) == Group::End && original.startsWith(QLatin1StringView("DTEND"), Qt::CaseInsensitive)
                                    ? otherParams(original, { u"VALUE", u"TZID" })
                                    : QString());
        case Group::RecurrenceId:
            return writer.recurrenceId(otherParams(original, { u"VALUE", u"TZID" }));
        case Group::Status:
            return writer.status();
        case Group::Sequence:
            return writer.sequence();
        case Group::RRule:
            return writer.rrule();
        case Group::Url:
            return writer.url();
        case Group::Organizer:
            return writer.organizer(otherParams(original, { u"CN" }));
        case Group::Created:
            return writer.created();
        case Group::LastModified:
            return writer.lastModified();
        case Group::RelatedTo:
            return writer.relatedTo();
        case Group::Geo:
            return writer.geo();
        case Group::ExDate:
            return writer.exdates();
        case Group::RDate:
            return writer.rdates();
        case Group::DtStamp:
        case Group::None:
        case Group::Count:
            break;
        }
        return {};
    };

    bool modified = false;
    std::array<bool, size_t(Group::Count)> written {};
    QList<Attendee> pendingAttendees = event.attendees;
    QList<Reminder> pendingReminders = event.reminders;
    // The record's conference address is the text's first CONFERENCE line.
    const bool conferenceChanged = old.conferenceUrl != event.conferenceUrl;
    bool conferenceSeen = false;
    QStringList body;       // the VEVENT's own property lines, one entry per stored line
    QString components;     // its nested components (kept alarms and others)
    qsizetype dtstampAt = -1;

    for (qsizetype i = target->begin + 1; i < target->end; ++i) {
        const StoredLine &line = lines[i];
        LineView view;
        splitContentLine(line.text, view);
        if (view.isName(u"BEGIN")) {
            const auto storedAlarm = [&](qsizetype from, qsizetype to) { return alarmOf(lines, from, to, old); };
            i = copyNestedComponent(raw, lines, i, target->end, storedAlarm, pendingReminders, components, modified);
            continue;
        }
        if (view.isName(u"ATTENDEE")) {
            const Attendee stored = parseIcsEvents(QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\n") + line.text
                                                   + QStringLiteral("\r\nEND:VEVENT\r\n"))
                                        .first()
                                        .attendees.first();
            const auto match = std::find_if(pendingAttendees.begin(), pendingAttendees.end(), [&](const Attendee &a) {
                return a.email.compare(stored.email, Qt::CaseInsensitive) == 0;
            });
            if (match == pendingAttendees.end()) {
                modified = true;
                continue;
            }
            if (sameAttendee(*match, stored)) {
                body += physical(raw, line);
            } else {
                body += writer.attendee(*match, otherParams(line.text, { u"CN", u"ROLE", u"PARTSTAT", u"RSVP", u"CUTYPE" }));
                modified = true;
            }
            pendingAttendees.erase(match);
            continue;
        }
        if (view.isName(u"CONFERENCE")) {
            if (!conferenceSeen && conferenceChanged) {
                body += writer.conference(QStringLiteral(";VALUE=URI") + otherParams(line.text, { u"VALUE" }));
                modified = true;
            } else {
                body += physical(raw, line);
            }
            conferenceSeen = true;
            continue;
        }
        const Group group = groupOf(line.text);
        if (group == Group::DtStamp) {
            dtstampAt = body.size();
            body += physical(raw, line);
            continue;
        }
        if (group == Group::None || !changed(group)) {
            body += physical(raw, line);
            continue;
        }
        modified = true;
        if (!written[size_t(group)]) {
            written[size_t(group)] = true;
            body += newLinesFor(group, line.text);
        }
    }

    // What the record holds and the text did not have yet.
    QString added;
    for (size_t g = size_t(Group::Uid); g < size_t(Group::DtStamp); ++g) {
        if (changedFlags[g] && !written[g])
            added += newLinesFor(Group(g), QString());
    }
    for (const Attendee &attendee : std::as_const(pendingAttendees))
        added += writer.attendee(attendee);
    if (conferenceChanged && !conferenceSeen)
        added += writer.conference();
    QString newAlarms;
    for (const Reminder &reminder : std::as_const(pendingReminders))
        newAlarms += writer.alarm(reminder);
    modified = modified || !added.isEmpty() || !newAlarms.isEmpty();
    if (!modified)
        return raw;

    // The stamp says when this copy was written.
    const QString stamp = writer.dtstamp();
    if (dtstampAt >= 0)
        body[dtstampAt] = stamp;
    else
        added.prepend(stamp);

    // Zones that lines of the text name without a VTIMEZONE for them.
    QSet<QString> named;
    QSet<QString> defined;
    zonesOf(lines, named, defined);
    for (auto it = writer.usedZones().constBegin(); it != writer.usedZones().constEnd(); ++it)
        named.insert(it.key());
    QString timezones;
    QStringList missing(named.begin(), named.end());
    missing.sort();
    for (const QString &id : std::as_const(missing)) {
        if (defined.contains(id))
            continue;
        if (const QTimeZone *zone = writer.zoneFor(id))
            timezones += vtimezone(*zone, id, writer.usedZones().value(id, event.startTime), seriesLastTime(event));
    }

    const QString output = replaceComponentBody(raw, lines, target->begin, target->end,
                                                body.join(QString()) + added + components + newAlarms,
                                                blocks.first().begin, timezones);
    // A second-pass series keeps its first occurrence in an override, added or brought up to date.
    const std::optional<Event> first = writer.firstPassOverride();
    return first ? updateIcsEvent(output, *first) : output;
}

namespace {

// The properties of a task that the record holds, grouped as they are compared.
enum class TaskGroup { None, Summary, Description, Status, Priority, Percent, Start, Due, Completed, RRule,
                       Categories, Parent, Sequence, RepeatMode, ItemType, SortOrder, Created, LastModified,
                       DtStamp, Count };

TaskGroup taskGroupOf(const LineView &view)
{
    struct Entry
    {
        const char *name;
        TaskGroup group;
    };
    static const Entry entries[] = {
        { "SUMMARY", TaskGroup::Summary },
        { "DESCRIPTION", TaskGroup::Description },
        { "STATUS", TaskGroup::Status },
        { "PRIORITY", TaskGroup::Priority },
        { "PERCENT-COMPLETE", TaskGroup::Percent },
        { "DTSTART", TaskGroup::Start },
        { "DUE", TaskGroup::Due },
        { "COMPLETED", TaskGroup::Completed },
        { "RRULE", TaskGroup::RRule },
        { "CATEGORIES", TaskGroup::Categories },
        { "SEQUENCE", TaskGroup::Sequence },
        { "X-VELMORA-REPEAT-MODE", TaskGroup::RepeatMode },
        { "X-VELMORA-ITEM-TYPE", TaskGroup::ItemType },
        { "X-VELMORA-SORT-ORDER", TaskGroup::SortOrder },
        { "CREATED", TaskGroup::Created },
        { "LAST-MODIFIED", TaskGroup::LastModified },
        { "DTSTAMP", TaskGroup::DtStamp },
    };
    for (const Entry &entry : entries) {
        if (view.name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.group;
    }
    if (view.isName(u"RELATED-TO")) {
        bool found = false;
        const QStringView type = view.param(u"RELTYPE", &found);
        if (!found || unquoted(type).compare(QLatin1StringView("PARENT"), Qt::CaseInsensitive) == 0)
            return TaskGroup::Parent;
    }
    return TaskGroup::None;
}

QString propertyLine(QStringView name, const QString &params, const QString &value)
{
    return name.toString() + params + QLatin1Char(':') + value + Crlf;
}

// The lines of one task property written from the record. `original` is the stored line being
// replaced (empty for a property the text lacked): its unknown parameters stay, a time written
// with a zone the program knows keeps that zone, and a floating one stays floating while the
// record holds it as a wall time.
class TaskLines
{
public:
    explicit TaskLines(const Task &task) : m_task(task) { }

    QString lines(TaskGroup group, const QString &original)
    {
        const Task &t = m_task;
        switch (group) {
        case TaskGroup::Summary:
            return propertyLine(u"SUMMARY", otherParams(original, {}), escapeIcsText(t.title));
        case TaskGroup::Description:
            return t.description.isEmpty()
                ? QString()
                : propertyLine(u"DESCRIPTION", otherParams(original, {}), escapeIcsText(t.description));
        case TaskGroup::Status:
            return propertyLine(u"STATUS", {},
                                t.status.isEmpty() ? QStringLiteral("NEEDS-ACTION") : lineSafe(t.status.toUpper()));
        case TaskGroup::Priority:
            return t.priority > 0 ? propertyLine(u"PRIORITY", {}, QString::number(t.priority)) : QString();
        case TaskGroup::Percent:
            return t.percentComplete > 0 ? propertyLine(u"PERCENT-COMPLETE", {}, QString::number(t.percentComplete))
                                         : QString();
        case TaskGroup::Start:
            return time(u"DTSTART", t.startDate, t.startIsDateOnly, original);
        case TaskGroup::Due:
            return time(u"DUE", t.dueDate, t.dueIsDateOnly, original);
        case TaskGroup::Completed:
            return t.completedDate && t.completedDate->isValid()
                ? propertyLine(u"COMPLETED", {}, formatUtc(*t.completedDate))
                : QString();
        case TaskGroup::RRule:
            return t.recurrenceRule.isEmpty() ? QString() : propertyLine(u"RRULE", {}, lineSafe(t.recurrenceRule));
        case TaskGroup::Categories: {
            if (t.categories.isEmpty())
                return {};
            QStringList escaped;
            for (const QString &category : t.categories)
                escaped.append(escapeIcsText(category));
            return propertyLine(u"CATEGORIES", otherParams(original, {}), escaped.join(QLatin1Char(',')));
        }
        case TaskGroup::Parent:
            // The stored line's RELTYPE (or its absence, which means the parent) stays.
            if (t.parentTaskUid.isEmpty())
                return {};
            return propertyLine(u"RELATED-TO", original.isEmpty() ? QStringLiteral(";RELTYPE=PARENT") : otherParams(original, {}),
                                lineSafe(t.parentTaskUid));
        case TaskGroup::Sequence:
            return t.sequence > 0 ? propertyLine(u"SEQUENCE", {}, QString::number(t.sequence)) : QString();
        case TaskGroup::RepeatMode:
            return t.repeatMode == QLatin1StringView("fromCompletionDate")
                ? propertyLine(u"X-VELMORA-REPEAT-MODE", {}, t.repeatMode)
                : QString();
        case TaskGroup::ItemType:
            return t.itemType == QLatin1StringView("reminder") ? propertyLine(u"X-VELMORA-ITEM-TYPE", {}, t.itemType)
                                                                 : QString();
        case TaskGroup::SortOrder:
            return t.sortOrder > 0 ? propertyLine(u"X-VELMORA-SORT-ORDER", {}, QString::number(t.sortOrder)) : QString();
        case TaskGroup::Created:
            return t.created.isValid() ? propertyLine(u"CREATED", {}, formatUtc(t.created)) : QString();
        case TaskGroup::LastModified:
            return t.lastModified.isValid() ? propertyLine(u"LAST-MODIFIED", {}, formatUtc(t.lastModified)) : QString();
        case TaskGroup::DtStamp:
            return propertyLine(u"DTSTAMP", {}, nowUtc());
        case TaskGroup::None:
        case TaskGroup::Count:
            break;
        }
        return {};
    }

    // A VALARM as a new task's text has it: relative to the due time, else the start.
    QString alarm(const Reminder &reminder) const
    {
        const bool hasDue = m_task.dueDate && m_task.dueDate->isValid();
        const QString action = tokenWord(reminder.action);
        const QString trigger = reminder.minutesBefore == 0
            ? QStringLiteral("PT0S")
            : (reminder.minutesBefore > 0 ? QStringLiteral("-PT%1M").arg(reminder.minutesBefore)
                                          : QStringLiteral("PT%1M").arg(-qint64(reminder.minutesBefore)));
        return QStringLiteral("BEGIN:VALARM\r\nACTION:") + (action.isEmpty() ? QStringLiteral("DISPLAY") : action)
            + QStringLiteral("\r\nDESCRIPTION:") + escapeIcsText(m_task.title) + QStringLiteral("\r\nTRIGGER;RELATED=")
            + (hasDue ? QStringLiteral("END:") : QStringLiteral("START:")) + trigger + QStringLiteral("\r\nEND:VALARM\r\n");
    }

private:
    QString time(QStringView name, const std::optional<QDateTime> &value, bool dateOnly, const QString &original)
    {
        if (!value || !value->isValid())
            return {};
        const QString extra = otherParams(original, { u"VALUE", u"TZID" });
        if (dateOnly)
            return propertyLine(name, extra + QStringLiteral(";VALUE=DATE"), formatDate(value->date()));
        LineView view;
        splitContentLine(original, view);
        bool found = false;
        const QStringView tzid = view.param(u"TZID", &found);
        if (found) {
            const QTimeZone *zone = m_zones.find(tzid);
            if (zone && wallTimeNamesInstant(*value, *zone)) {
                return propertyLine(name, extra + QStringLiteral(";TZID=") + tzid.toString(),
                                    formatWallTime(value->toTimeZone(*zone)));
            }
        }
        // A floating value in place of a floating line stays a wall time, as other clients read it.
        const bool wasFloating = !found && view.value.size() == 15 && isDateTimeValue(view.value);
        if (wasFloating && value->timeSpec() == Qt::LocalTime)
            return propertyLine(name, extra, formatWallTime(*value));
        return propertyLine(name, extra, formatUtc(*value));
    }

    const Task &m_task;
    ZoneCache m_zones;
};

struct VTodoBlock
{
    qsizetype begin = -1; // index of BEGIN:VTODO
    qsizetype end = -1;   // index of END:VTODO
};

// The VTODO of the text that holds the task: the series' master (the VTODO of the UID without
// RECURRENCE-ID) wherever it stands, else the first VTODO with the UID.
VTodoBlock vtodoOf(const QList<StoredLine> &lines, const QString &uid)
{
    VTodoBlock first;
    qsizetype open = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isComponentLine(lines[i].text, QLatin1StringView("BEGIN"), QLatin1StringView("VTODO"))) {
            open = i;
        } else if (open >= 0 && isComponentLine(lines[i].text, QLatin1StringView("END"), QLatin1StringView("VTODO"))) {
            QString text = QStringLiteral("BEGIN:VTODO\r\n");
            bool isOccurrence = false;
            for (qsizetype j = open + 1; j < i; ++j) {
                text += lines[j].text + Crlf;
                LineView view;
                splitContentLine(lines[j].text, view);
                isOccurrence = isOccurrence || view.isName(u"RECURRENCE-ID");
            }
            text += QStringLiteral("END:VTODO\r\n");
            const QList<Task> tasks = parseIcsTasks(text);
            if (!tasks.isEmpty() && tasks.first().uid == uid) {
                if (!isOccurrence)
                    return { open, i };
                if (first.begin < 0)
                    first = { open, i };
            }
            open = -1;
        }
    }
    return first;
}

// Relative alarm of a stored VALARM block of `task` as the reader sees it: minutes (or -1) and
// action.
std::pair<int, QString> taskAlarmOf(const QList<StoredLine> &lines, qsizetype begin, qsizetype end, const Task &task)
{
    QString text = QStringLiteral("BEGIN:VTODO\r\nUID:x\r\n");
    if (task.startDate && task.startDate->isValid())
        text += QStringLiteral("DTSTART:") + formatUtc(*task.startDate) + Crlf;
    if (task.dueDate && task.dueDate->isValid())
        text += QStringLiteral("DUE:") + formatUtc(*task.dueDate) + Crlf;
    for (qsizetype i = begin; i <= end; ++i)
        text += lines[i].text + Crlf;
    text += QStringLiteral("END:VTODO\r\n");
    const QList<Task> tasks = parseIcsTasks(text);
    if (tasks.isEmpty() || tasks.first().reminders.isEmpty())
        return { -1, QString() };
    const Reminder &reminder = tasks.first().reminders.first();
    return { reminder.minutesBefore, reminder.action };
}

} // namespace

QString updateIcsTask(const QString &raw, const Task &task)
{
    const QList<StoredLine> lines = storedLines(raw);
    const VTodoBlock target = vtodoOf(lines, task.uid);
    if (target.begin < 0)
        return taskToIcs(task);
    QString blockText;
    for (qsizetype i = target.begin; i <= target.end; ++i)
        blockText += lines[i].text + Crlf;
    const Task old = parseIcsTasks(blockText).first();

    const auto sameDate = [](const std::optional<QDateTime> &a, bool aDateOnly, const std::optional<QDateTime> &b,
                             bool bDateOnly) {
        const bool aSet = a && a->isValid();
        const bool bSet = b && b->isValid();
        if (aSet != bSet)
            return false;
        return !aSet || (*a == *b && aDateOnly == bDateOnly);
    };
    std::array<bool, size_t(TaskGroup::Count)> changedFlags {};
    auto changed = [&](TaskGroup group) -> bool & { return changedFlags[size_t(group)]; };
    changed(TaskGroup::Summary) = old.title != task.title;
    changed(TaskGroup::Description) = old.description != task.description;
    changed(TaskGroup::Status) = old.status != (task.status.isEmpty() ? QStringLiteral("needs-action") : task.status.toLower());
    changed(TaskGroup::Priority) = old.priority != task.priority;
    changed(TaskGroup::Percent) = old.percentComplete != task.percentComplete;
    changed(TaskGroup::Start) = !sameDate(old.startDate, old.startIsDateOnly, task.startDate, task.startIsDateOnly);
    changed(TaskGroup::Due) = !sameDate(old.dueDate, old.dueIsDateOnly, task.dueDate, task.dueIsDateOnly);
    changed(TaskGroup::Completed) = !sameDate(old.completedDate, false, task.completedDate, false);
    changed(TaskGroup::RRule) = old.recurrenceRule != task.recurrenceRule;
    changed(TaskGroup::Categories) = old.categories != task.categories;
    changed(TaskGroup::Parent) = old.parentTaskUid != task.parentTaskUid;
    changed(TaskGroup::Sequence) = old.sequence != task.sequence;
    changed(TaskGroup::RepeatMode) = old.repeatMode != task.repeatMode;
    changed(TaskGroup::ItemType) = old.itemType != task.itemType;
    changed(TaskGroup::SortOrder) = old.sortOrder != task.sortOrder;
    changed(TaskGroup::Created) = !sameTime(old.created, task.created);
    changed(TaskGroup::LastModified) = !sameTime(old.lastModified, task.lastModified);
    // A start or due written here replaces the text's DURATION with a DUE: the two never stand
    // together, and a DURATION left beside a moved start would move the due too.
    bool hasDuration = false;
    int depth = 0;
    for (qsizetype i = target.begin + 1; i < target.end && !hasDuration; ++i) {
        LineView view;
        splitContentLine(lines[i].text, view);
        if (view.isName(u"BEGIN"))
            ++depth;
        else if (view.isName(u"END"))
            depth = std::max(0, depth - 1);
        else
            hasDuration = depth == 0 && view.isName(u"DURATION");
    }
    const bool dropDuration = hasDuration && (changed(TaskGroup::Start) || changed(TaskGroup::Due));
    if (dropDuration)
        changed(TaskGroup::Due) = true;

    TaskLines writer(task);
    bool modified = false;
    std::array<bool, size_t(TaskGroup::Count)> written {};
    QList<Reminder> pendingReminders = task.reminders;
    // A new task's text holds alarms only when it has a due time or a start to relate them to.
    if (!(task.dueDate && task.dueDate->isValid()) && !(task.startDate && task.startDate->isValid()))
        pendingReminders.clear();
    QStringList body;
    QString components;
    qsizetype dtstampAt = -1;
    for (qsizetype i = target.begin + 1; i < target.end; ++i) {
        const StoredLine &line = lines[i];
        LineView view;
        splitContentLine(line.text, view);
        if (view.isName(u"BEGIN")) {
            const auto storedAlarm = [&](qsizetype from, qsizetype to) { return taskAlarmOf(lines, from, to, old); };
            i = copyNestedComponent(raw, lines, i, target.end, storedAlarm, pendingReminders, components, modified);
            continue;
        }
        if (dropDuration && view.isName(u"DURATION")) {
            modified = true;
            continue;
        }
        const TaskGroup group = taskGroupOf(view);
        if (group == TaskGroup::DtStamp) {
            dtstampAt = body.size();
            body += physical(raw, line);
            continue;
        }
        if (group == TaskGroup::None || !changed(group)) {
            body += physical(raw, line);
            continue;
        }
        modified = true;
        if (!written[size_t(group)]) {
            written[size_t(group)] = true;
            body += writer.lines(group, line.text);
        }
    }

    QString added;
    for (size_t g = size_t(TaskGroup::Summary); g < size_t(TaskGroup::DtStamp); ++g) {
        if (changedFlags[g] && !written[g])
            added += writer.lines(TaskGroup(g), QString());
    }
    QString newAlarms;
    for (const Reminder &reminder : std::as_const(pendingReminders))
        newAlarms += writer.alarm(reminder);
    modified = modified || !added.isEmpty() || !newAlarms.isEmpty();
    if (!modified)
        return raw;

    // The stamp says when this copy was written.
    const QString stamp = writer.lines(TaskGroup::DtStamp, QString());
    if (dtstampAt >= 0)
        body[dtstampAt] = stamp;
    else
        added.prepend(stamp);

    return replaceComponentBody(raw, lines, target.begin, target.end, body.join(QString()) + added + components + newAlarms);
}

QString rewriteIcsEventTimes(const QString &text, const QDateTime &start, const QDateTime &end)
{
    if (text.isEmpty() || !start.isValid())
        return text;
    const QDateTime finish = end.isValid() ? end : start;
    const bool staysAllDay = start.time() == QTime(0, 0) && finish.time() == QTime(0, 0);

    QStringList pieces;
    for (QStringView piece : QStringView(text).split(QLatin1Char('\n'))) {
        if (piece.endsWith(QLatin1Char('\r')))
            piece.chop(1);
        pieces.append(piece.toString());
    }
    // The last piece is what follows the last line end; it was not ended by one.
    if (!text.endsWith(QLatin1Char('\n')) && text.endsWith(QLatin1Char('\r')))
        pieces.last().append(QLatin1Char('\r'));

    ZoneCache zones(text);

    struct Written
    {
        bool done = false;
        bool isDate = false;
        bool isFloating = false;
        QString zoneId;
    };
    Written startLine;
    Written endLine;

    // The new line for a DTSTART or DTEND: a date while the event stays all-day, wall time in
    // the line's own zone when the zone is known, floating local time for a floating line, else
    // UTC.
    auto timeLine = [&](const QString &name, const QString &original, const QDateTime &value, Written &state) {
        LineView view;
        splitContentLine(original, view);
        const bool wasDate = unquoted(view.param(u"VALUE")).compare(QLatin1StringView("DATE"), Qt::CaseInsensitive) == 0
            || (view.value.size() == 8 && !view.value.contains(QLatin1Char('T')));
        const QString keep = otherParams(original, { u"VALUE", u"TZID" });
        state.done = true;
        if (wasDate && staysAllDay) {
            state.isDate = true;
            return name + keep + QStringLiteral(";VALUE=DATE:") + formatDate(value.date());
        }
        const QString zoneId = unquoted(view.param(u"TZID")).toString();
        if (!zoneId.isEmpty() && zones.find(zoneId) && wallTimeNamesInstant(value, *zones.find(zoneId))) {
            state.zoneId = zoneId;
            return name + keep + QStringLiteral(";TZID=") + paramValue(zoneId) + QLatin1Char(':')
                + formatWallTime(value.toTimeZone(*zones.find(zoneId)));
        }
        if (zoneId.isEmpty() && view.value.size() == 15 && !wasDate) {
            state.isFloating = true;
            return name + keep + QLatin1Char(':') + formatWallTime(value.toLocalTime());
        }
        return name + keep + QLatin1Char(':') + formatUtc(value);
    };

    QStringList out;
    out.reserve(pieces.size() + 2);
    bool insideEvent = false;
    bool done = false;
    bool sawEvent = false;
    int depth = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString &piece = pieces[i];
        if (done || (!insideEvent && !piece.startsWith(QLatin1StringView("BEGIN:VEVENT"), Qt::CaseInsensitive))) {
            out.append(piece);
            continue;
        }
        if (!insideEvent) {
            insideEvent = true;
            sawEvent = true;
            out.append(piece);
            continue;
        }
        // The whole logical line: this piece and its continuations.
        QString logical = piece;
        qsizetype last = i;
        while (last + 1 < pieces.size() && !pieces[last + 1].isEmpty()
               && (pieces[last + 1].front() == QLatin1Char(' ') || pieces[last + 1].front() == QLatin1Char('\t'))) {
            ++last;
            logical += QStringView(pieces[last]).sliced(1);
        }
        LineView view;
        splitContentLine(logical, view);
        if (piece.startsWith(QLatin1StringView("END:VEVENT"), Qt::CaseInsensitive)) {
            if (!startLine.done)
                out.append(QStringLiteral("DTSTART:") + formatUtc(start));
            if (!endLine.done) {
                if (startLine.isDate) {
                    if (finish.date() > start.date())
                        out.append(QStringLiteral("DTEND;VALUE=DATE:") + formatDate(finish.date()));
                } else if (!startLine.zoneId.isEmpty() && wallTimeNamesInstant(finish, *zones.find(startLine.zoneId))) {
                    out.append(QStringLiteral("DTEND;TZID=") + paramValue(startLine.zoneId) + QLatin1Char(':')
                               + formatWallTime(finish.toTimeZone(*zones.find(startLine.zoneId))));
                } else if (startLine.isFloating) {
                    out.append(QStringLiteral("DTEND:") + formatWallTime(finish.toLocalTime()));
                } else {
                    out.append(QStringLiteral("DTEND:") + formatUtc(finish));
                }
            }
            out.append(piece);
            done = true;
            continue;
        }
        if (view.isName(u"BEGIN")) {
            ++depth;
        } else if (view.isName(u"END")) {
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && view.isName(u"DTSTART")) {
            out.append(timeLine(QStringLiteral("DTSTART"), logical, start, startLine));
            i = last;
            continue;
        } else if (depth == 0 && view.isName(u"DTEND")) {
            out.append(timeLine(QStringLiteral("DTEND"), logical, finish, endLine));
            i = last;
            continue;
        } else if (depth == 0 && view.isName(u"DURATION")) {
            i = last;
            continue;
        }
        out.append(piece);
    }
    if (!sawEvent)
        return text;
    return out.join(Crlf);
}
