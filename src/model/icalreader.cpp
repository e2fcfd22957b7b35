/*
 * Turns iCalendar text into Event and Task records, one pass over the lines for each call.
 * LineReader hands out lines, and a reader object is driven through begin, line and end for each
 * VEVENT or VTODO; its line step sorts each line by Property and stores what it says, while nested
 * components are held off by Nesting. Whatever depends on several properties, such as an end from
 * a duration, reminders or all-day dates, waits for end, because properties may come in any order.
 * The component's lines are also collected and stored as the record's raw text, so details no
 * field holds are kept. The remaining functions read single lines, values or zone definitions with
 * the same helpers.
 */
#include "model/icalreader.h"

#include "model/icalsyntax.h"
#include "model/recurrence.h"
#include "model/walltime.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace IcsSyntax;

namespace {

// Header and trailer put around each event's own lines, so that its raw text is a complete
// calendar that can be read alone.
constexpr QStringView RawHeader(u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velmora//Calendar Desktop//EN\r\n");
constexpr QStringView RawTrailer(u"END:VCALENDAR\r\n");
constexpr QStringView BeginEvent(u"BEGIN:VEVENT");
constexpr QStringView EndEvent(u"END:VEVENT");
constexpr QStringView BeginTask(u"BEGIN:VTODO");
constexpr QStringView EndTask(u"END:VTODO");
// Put after each line added to the raw text, whatever line breaks the input had.
constexpr QStringView LineEnd(u"\r\n");

// The times an event's zone definitions must give offsets for: from its first start (or the
// occurrence it replaces) to its last end, a day either side; no end for an endless series.
std::pair<QDateTime, QDateTime> zoneSpanOf(const Event &event, const QStringList &recurrenceDates)
{
    constexpr qint64 Day = 86400;
    QDateTime from = event.startTime;
    QDateTime to = event.endTime && event.endTime->isValid() ? *event.endTime : event.startTime;
    // Stretches the span to take in one more time. An invalid time changes nothing, and an invalid
    // bound is replaced by the first valid time seen.
    const auto widen = [&](const QDateTime &at) {
        if (!at.isValid())
            return;
        if (!from.isValid() || at < from)
            from = at;
        if (!to.isValid() || at > to)
            to = at;
    };
    // The stored recurrence id and dates carry no zone name of their own, so they are parsed with
    // an empty zone name and a cache without any calendar text.
    ZoneCache utcOnly;
    widen(parseDateTime(event.recurrenceId, {}, utcOnly, nullptr));
    // A period "start/end" counts by its start alone.
    for (const QString &item : recurrenceDates)
        widen(parseDateTime(QStringView(item).split(QLatin1Char('/')).first(), {}, utcOnly, nullptr));
    if (!event.recurrenceRule.isEmpty() && to.isValid()) {
        const RecurrenceRule rule = parseRRule(event.recurrenceRule);
        // A rule with COUNT ends within COUNT periods; more than this is as good as no end.
        constexpr qint64 MaxCountedSpan = qint64(400) * 366 * Day;
        // The longest length of each period is used, 366 days for a year and 31 for a month; any
        // frequency not named below counts as daily.
        qint64 period = Day;
        if (rule.freq == QLatin1String("YEARLY"))
            period = 366 * Day;
        else if (rule.freq == QLatin1String("MONTHLY"))
            period = 31 * Day;
        else if (rule.freq == QLatin1String("WEEKLY"))
            period = 7 * Day;
        // UNTIL is preferred over COUNT. Since widen only moves the bounds outward, an UNTIL
        // before the event's own end changes nothing.
        if (rule.until.isValid()) {
            widen(rule.until.addSecs(Day));
        } else if (rule.count > 0 && qint64(rule.count) * rule.interval <= MaxCountedSpan / period) {
            // For WEEKLY with INTERVAL=2 and COUNT=10 this adds 10 * 2 * 7 = 140 days to the end.
            // The limit above is 146400 days, so a YEARLY rule passes it once COUNT times INTERVAL
            // exceeds 400 and is then taken as endless.
            widen(to.addSecs(qint64(rule.count) * rule.interval * period));
        } else {
            // An invalid end stands for "no end"; the return below leaves it invalid instead of
            // adding a day to it.
            to = QDateTime();
        }
    }
    return {from.isValid() ? from.addSecs(-Day) : from, to.isValid() ? to.addSecs(Day) : to};
}

// Whether the line is `expected` ("BEGIN:VEVENT"); names and values of component lines are
// case-insensitive.
bool isLine(QStringView line, QStringView expected)
{
    // The length test comes first because it turns away nearly every line without looking at its
    // characters.
    return line.size() == expected.size() && (line == expected || equalsIgnoringCase(line, expected));
}

// The properties the two readers act on, plus BEGIN and END. Both readers share the list, and each
// ignores the values its own switch does not handle, so adding an entry has no effect until a
// switch uses it.
enum class Property {
    Other,
    Begin,
    End,
    Uid,
    Summary,
    Description,
    Location,
    DtStart,
    DtEnd,
    Due,
    Duration,
    Completed,
    RRule,
    RecurrenceId,
    Status,
    Sequence,
    Priority,
    PercentComplete,
    Url,
    Organizer,
    Created,
    LastModified,
    RelatedTo,
    Categories,
    ExDate,
    RDate,
    Attendee,
    Geo,
    Conference,
    Action,
    Trigger,
    RepeatMode,
    ItemType,
    SortOrder,
};

// Finds the property by its name in any letter case. The name is upper-cased into a buffer on the
// stack, so no string is allocated for a line. Empty names, names of 32 or more characters and
// names with a non-ASCII character are Other; the longest name in the table has 21 characters, but
// a new one must stay below 32.
Property propertyOf(QStringView name)
{
    char upper[32];
    if (name.size() == 0 || name.size() >= qsizetype(sizeof upper))
        return Property::Other;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Checked before the cast to char below, which would cut a wider character down to some
        // other one.
        const char16_t c = name[i].unicode();
        if (c > 0x7f)
            return Property::Other;
        upper[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : char(c);
    }
    const QLatin1StringView n(upper, name.size());
    struct Entry
    {
        QLatin1StringView name;
        Property property;
    };
    static const Entry entries[] = {
        { QLatin1StringView("BEGIN"), Property::Begin },
        { QLatin1StringView("END"), Property::End },
        { QLatin1StringView("UID"), Property::Uid },
        { QLatin1StringView("SUMMARY"), Property::Summary },
        { QLatin1StringView("DESCRIPTION"), Property::Description },
        { QLatin1StringView("LOCATION"), Property::Location },
        { QLatin1StringView("DTSTART"), Property::DtStart },
        { QLatin1StringView("DTEND"), Property::DtEnd },
        { QLatin1StringView("DUE"), Property::Due },
        { QLatin1StringView("DURATION"), Property::Duration },
        { QLatin1StringView("COMPLETED"), Property::Completed },
        { QLatin1StringView("RRULE"), Property::RRule },
        { QLatin1StringView("RECURRENCE-ID"), Property::RecurrenceId },
        { QLatin1StringView("STATUS"), Property::Status },
        { QLatin1StringView("SEQUENCE"), Property::Sequence },
        { QLatin1StringView("PRIORITY"), Property::Priority },
        { QLatin1StringView("PERCENT-COMPLETE"), Property::PercentComplete },
        { QLatin1StringView("URL"), Property::Url },
        { QLatin1StringView("ORGANIZER"), Property::Organizer },
        { QLatin1StringView("CREATED"), Property::Created },
        { QLatin1StringView("LAST-MODIFIED"), Property::LastModified },
        { QLatin1StringView("RELATED-TO"), Property::RelatedTo },
        { QLatin1StringView("CATEGORIES"), Property::Categories },
        { QLatin1StringView("EXDATE"), Property::ExDate },
        { QLatin1StringView("RDATE"), Property::RDate },
        { QLatin1StringView("ATTENDEE"), Property::Attendee },
        { QLatin1StringView("GEO"), Property::Geo },
        { QLatin1StringView("CONFERENCE"), Property::Conference },
        { QLatin1StringView("ACTION"), Property::Action },
        { QLatin1StringView("TRIGGER"), Property::Trigger },
        { QLatin1StringView("X-VELMORA-REPEAT-MODE"), Property::RepeatMode },
        { QLatin1StringView("X-VELMORA-ITEM-TYPE"), Property::ItemType },
        { QLatin1StringView("X-VELMORA-SORT-ORDER"), Property::SortOrder },
    };
    // A plain search in table order; comparing sizes first skips most entries cheaply.
    for (const Entry &entry : entries) {
        if (entry.name.size() == n.size() && entry.name == n)
            return entry.property;
    }
    return Property::Other;
}

// The lower-case form of a status, role or action word; the common ones share static text.
QString lowerWord(QStringView value)
{
    value = unquoted(value);
    static const QString common[] = {
        QStringLiteral("confirmed"), QStringLiteral("tentative"), QStringLiteral("cancelled"),
        QStringLiteral("accepted"),  QStringLiteral("declined"),  QStringLiteral("needs-action"),
        QStringLiteral("delegated"), QStringLiteral("completed"), QStringLiteral("in-process"),
        QStringLiteral("individual"), QStringLiteral("room"),     QStringLiteral("resource"),
        QStringLiteral("group"),     QStringLiteral("display"),   QStringLiteral("audio"),
        QStringLiteral("email"),     QStringLiteral("chair"),
    };
    for (const QString &word : common) {
        if (equalsIgnoringCase(value, word))
            return word;
    }
    // A word not in the list is kept in lower case rather than rejected, so extension values
    // survive.
    return value.toString().toLower();
}

// Strips a leading "mailto:" in any letter case. The prefix is cut to at most 7 characters because
// first() must not be asked for more than the value holds; a shorter value cannot match and comes
// back unchanged.
QStringView withoutMailto(QStringView value)
{
    if (equalsIgnoringCase(value.first(std::min<qsizetype>(value.size(), 7)), QLatin1StringView("mailto:")))
        return value.sliced(7);
    return value;
}

// Seconds of a relative alarm trigger (negative before the time it relates to); false when the
// trigger is absolute or unreadable.
bool triggerOffset(QStringView value, qint64 &seconds)
{
    // The sign is taken off before the duration is parsed: "-PT15M" leaves "PT15M", which is 900
    // seconds, and gives -900. An absolute trigger starts with a digit instead of "P", so it is
    // refused and `seconds` stays untouched.
    value = value.trimmed();
    qint64 sign = 1;
    if (!value.isEmpty() && (value.front() == QLatin1Char('-') || value.front() == QLatin1Char('+'))) {
        sign = value.front() == QLatin1Char('-') ? -1 : 1;
        value = value.sliced(1);
    }
    if (value.isEmpty() || value.front() != QLatin1Char('P'))
        return false;
    seconds = sign * parseDuration(value);
    return true;
}

// A RELATED-TO line without RELTYPE names the parent, which is the default in iCalendar; siblings,
// children and other relations are told apart here and ignored by both readers.
bool isParentRelation(const LineView &line)
{
    bool found = false;
    const QStringView type = line.param(u"RELTYPE", &found);
    return !found || equalsIgnoringCase(unquoted(type), QLatin1StringView("PARENT"));
}

// The pieces of a list value split at commas that no backslash escapes.
template<typename Callback>
void forEachListItem(QStringView value, Callback &&callback)
{
    // The pieces are passed on as written: "a\,b,c" gives "a\,b" and "c", with the backslash still
    // in place for the callback to unescape. An empty value gives one empty piece, so callbacks
    // must cope with that.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size()) {
            if (value[i] == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            if (value[i] != QLatin1Char(','))
                continue;
        }
        callback(value.sliced(start, std::min(i, value.size()) - start));
        start = i + 1;
    }
}

// A floating DATE-TIME (no zone, no "Z") as its own wall time "yyyyMMddTHHmmss", which names the
// same occurrence wherever it is read; empty for any other value.
QString floatingText(QStringView item, QStringView tzid)
{
    const QStringView value = item.trimmed();
    // Eight digits, "T" and six digits make 15 characters; the UTC form has a "Z" as its 16th and
    // so fails here, as does a plain date with 8.
    if (!tzid.isEmpty() || value.size() != 15 || value.at(8).toUpper() != u'T')
        return {};
    // Going through QDate and QTime rejects impossible values such as month 13, and writing the
    // text anew gives one spelling, with a capital "T", that can be compared.
    const QDate date = QDate::fromString(value.first(8).toString(), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(value.sliced(9).toString(), QStringLiteral("HHmmss"));
    if (!date.isValid() || !time.isValid())
        return {};
    return date.toString(QStringLiteral("yyyyMMdd")) + u'T' + time.toString(QStringLiteral("HHmmss"));
}

// The text of one EXDATE or RDATE item as the record keeps it: "yyyyMMdd" for a date, the wall
// time of a floating date-time (see floatingText), else "yyyyMMddTHHmmssZ" (converted to UTC);
// empty when unreadable.

QString recurrenceDateText(QStringView item, QStringView tzid, ZoneCache &zones)
{
    // Parsing comes first even for a floating value: it settles whether the item is readable and
    // whether it is a date. For a floating item the parsed instant is then set aside, since it
    // would depend on the machine's zone.
    bool dateOnly = false;
    const QDateTime value = parseDateTime(item.trimmed(), tzid, zones, &dateOnly);
    if (!value.isValid())
        return {};
    if (dateOnly)
        return formatDate(value.date());
    const QString floating = floatingText(item, tzid);
    return floating.isEmpty() ? formatUtc(value) : floating;
}

// The day a wall-clock midnight names ("yyyyMMddT000000" in some zone or floating), which is
// what it means for an all-day series; invalid for any other value.
QDate wallMidnightDay(QStringView value)
{
    value = value.trimmed();
    // A UTC midnight ends in "Z" and has 16 characters, so it is not taken: it is an instant, not
    // a day on some wall clock.
    if (value.size() != 15 || !value.endsWith(QLatin1StringView("T000000")) || !isDateTimeValue(value))
        return {};
    return QDate::fromString(value.first(8).toString(), QStringLiteral("yyyyMMdd"));
}

// Appends the items of an EXDATE or RDATE line to `out`; `midnights`, when given, gets the index
// in `out` and the day of each item that is a wall-clock midnight.
void appendDateList(const LineView &line, ZoneCache &zones, QStringList &out, bool allowPeriods,
                    QList<std::pair<qsizetype, QDate>> *midnights = nullptr)
{
    // One TZID applies to all items of the line.
    bool hasZone = false;
    const QStringView tzid = line.param(u"TZID", &hasZone);
    forEachListItem(line.value, [&](QStringView item) {
        const qsizetype slash = item.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            const QString text = recurrenceDateText(item, tzid, zones);
            if (text.isEmpty())
                return;
            const QDate midnight = wallMidnightDay(item);
            // Noted before the append below, so out.size() is the index the item is about to get.
            // The indexes hold only as long as nothing is removed from or inserted into `out`
            // afterwards.
            if (midnights && midnight.isValid())
                midnights->append({out.size(), midnight});
            out.append(text);
            return;
        }
        // Only RDATE may hold periods; for EXDATE such an item is left out.
        if (!allowPeriods)
            return;
        const QString start = recurrenceDateText(item.first(slash), tzid, zones);
        QStringView rest = item.sliced(slash + 1).trimmed();
        QString end;
        // A period's end is either a duration, kept as written if it is longer than zero, or a
        // time, which gets the same form as the start. If either half is unreadable the whole
        // period is dropped.
        if (rest.startsWith(QLatin1Char('P')))
            end = parseDuration(rest) > 0 ? rest.toString() : QString();
        else
            end = recurrenceDateText(rest, tzid, zones);
        if (!start.isEmpty() && !end.isEmpty())
            out.append(start + QLatin1Char('/') + end);
    });
}

// Writes the items as a JSON array of strings. Nothing is escaped, so items must not contain
// quotes, backslashes or control characters; the callers pass dates, times and periods.
QString jsonArray(const QStringList &items)
{
    QString out;
    // Two for the brackets, then three per item for its quotes and comma. Two items of 8
    // characters reserve 24 for a result of 23, so the string does not grow while it is filled.
    qsizetype size = 2;
    for (const QString &item : items)
        size += item.size() + 3;
    out.reserve(size);
    out.append(QLatin1Char('['));
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(QLatin1Char(','));
        out.append(QLatin1Char('"'));
        out.append(items[i]);
        out.append(QLatin1Char('"'));
    }
    out.append(QLatin1Char(']'));
    return out;
}

// The two common participant roles get the short names used in the records; any other role keeps
// its iCalendar word in lower case, so "CHAIR" becomes "chair".
QString attendeeRole(QStringView value)
{
    value = unquoted(value);
    if (equalsIgnoringCase(value, QLatin1StringView("REQ-PARTICIPANT")))
        return QStringLiteral("required");
    if (equalsIgnoringCase(value, QLatin1StringView("OPT-PARTICIPANT")))
        return QStringLiteral("optional");
    return lowerWord(value);
}

// Builds an attendee from one ATTENDEE line. A missing or empty ROLE or PARTSTAT leaves the
// default of the Attendee record, and a missing CN or CUTYPE does the same; RSVP is true only for
// the word TRUE, in any letter case.
Attendee attendeeOf(const LineView &line)
{
    Attendee attendee;
    attendee.email = withoutMailto(line.value).toString();
    bool found = false;
    const QStringView name = line.param(u"CN", &found);
    if (found)
        attendee.name = unquoted(name).toString();
    const QStringView role = line.param(u"ROLE", &found);
    if (found && !unquoted(role).isEmpty())
        attendee.role = attendeeRole(role);
    const QStringView status = line.param(u"PARTSTAT", &found);
    if (found && !unquoted(status).isEmpty())
        attendee.status = lowerWord(status);
    const QStringView type = line.param(u"CUTYPE", &found);
    if (found)
        attendee.type = lowerWord(type);
    attendee.rsvp = equalsIgnoringCase(unquoted(line.param(u"RSVP")), QLatin1StringView("TRUE"));
    return attendee;
}

// A relative alarm of a VEVENT or VTODO, read before the times it relates to may be known.
struct PendingAlarm
{
    // Empty until an ACTION line is read; appendReminder then falls back to "display".
    QString action;
    qint64 offsetSeconds = 0;   // negative: before
    bool relatedToEnd = false;  // the end (or due) instead of the start
};

// The alarm being read inside a VEVENT or VTODO.
struct AlarmState
{
    // True from the BEGIN of a VALARM directly inside the component until its END.
    bool inside = false;
    // Whether the last TRIGGER read was a relative one; without it the offset means nothing and
    // finish drops the alarm.
    bool hasTrigger = false;
    PendingAlarm alarm;

    // Starts from a fresh alarm, so that an action or offset of the previous VALARM cannot leak
    // into this one.
    void begin()
    {
        inside = true;
        hasTrigger = false;
        alarm = PendingAlarm();
    }
    // Only ACTION and TRIGGER matter here. A second TRIGGER replaces the first entirely, so an
    // absolute one after a relative one leaves the alarm without a trigger. Without RELATED the
    // alarm refers to the start, as iCalendar defines.
    void read(Property property, const LineView &line)
    {
        if (property == Property::Action) {
            alarm.action = lowerWord(line.value);
        } else if (property == Property::Trigger) {
            hasTrigger = triggerOffset(line.value, alarm.offsetSeconds);
            alarm.relatedToEnd = equalsIgnoringCase(unquoted(line.param(u"RELATED")), QLatin1StringView("END"));
        }
    }
    // Hands the alarm over only if it had a relative trigger. An alarm dropped here is still found
    // in the record's raw text, which holds every line.
    void finish(QList<PendingAlarm> &alarms)
    {
        if (inside && hasTrigger)
            alarms.append(alarm);
        inside = false;
    }
};

// The reminder of an alarm that fires fromAnchor seconds after the time reminders count back
// from; none for an alarm after it, which a reminder cannot say (the text keeps it).
void appendReminder(QList<Reminder> &reminders, const PendingAlarm &alarm, qint64 fromAnchor)
{
    if (fromAnchor > 0)
        return;
    Reminder reminder;
    // Whole minutes, with the remainder cut off: -900 seconds gives 15 and -90 gives 1. The cap
    // keeps a huge offset from overflowing the int.
    reminder.minutesBefore = int(std::min<qint64>(-fromAnchor / 60, std::numeric_limits<int>::max()));
    reminder.action = alarm.action.isEmpty() ? QStringLiteral("display") : alarm.action;
    reminders.append(reminder);
}

// Tracks components nested in a VEVENT or VTODO so that only the component's own lines are
// read as its properties. Returns true when the line was a BEGIN or END, or lies inside a
// nested component other than the alarm being read.
struct Nesting
{
    // How many nested components are open; 0 means the line belongs to the VEVENT or VTODO itself.
    int depth = 0;

    bool consume(Property property, const LineView &line, AlarmState &alarm, QList<PendingAlarm> &alarms)
    {
        if (property == Property::Begin) {
            // A VALARM counts only directly inside the component. Its BEGIN raises the depth to 1,
            // where its lines are read; anything nested inside it sits at depth 2 and is skipped
            // until its END brings the depth back.
            if (depth == 0 && equalsIgnoringCase(line.value, QLatin1StringView("VALARM")))
                alarm.begin();
            // Keeps input with endless BEGIN lines from overflowing the counter.
            if (depth < std::numeric_limits<int>::max())
                ++depth;
            return true;
        }
        if (property == Property::End) {
            // A stray END at depth 0 must not make the depth negative, or the component's own
            // lines after it would no longer count as its properties. Names of BEGIN and END are
            // not matched against each other; only the depth counts.
            if (depth > 0)
                --depth;
            if (depth == 0 && alarm.inside)
                alarm.finish(alarms);
            return true;
        }
        if (depth == 0)
            return false;
        if (depth == 1 && alarm.inside)
            alarm.read(property, line);
        return true;
    }
};

class EventReader
{
public:
    // `text` is the whole text read, whose VTIMEZONE components define zone names.
    EventReader(QList<Event> &out, QStringView text) : m_out(out), m_zones(text) { }

    // One reader serves all events of a text, so every member that describes a single event must
    // be reset here. The zone cache is left alone on purpose, as it belongs to the whole text. A
    // begin while an event is still open discards the unfinished one.
    void begin(QStringView line)
    {
        m_event = Event();
        m_raw.clear();
        appendRaw(line);
        m_duration = 0;
        m_endSeen = false;
        m_conferenceSeen = false;
        m_nesting = Nesting();
        m_alarm = AlarmState();
        m_alarms.clear();
        m_exceptionDates.clear();
        m_recurrenceDates.clear();
        m_exceptionMidnights.clear();
        m_recurrenceMidnights.clear();
        m_recurrenceIdMidnight = QDate();
        m_zoneNames.clear();
        m_inside = true;
    }

    bool inside() const { return m_inside; }

    // The line goes to the raw text before anything else, so lines of nested components and
    // unknown properties are kept there even though they are not applied.
    void line(QStringView text)
    {
        appendRaw(text);
        splitContentLine(text, m_line);
        const Property property = propertyOf(m_line.name);
        if (m_nesting.consume(property, m_line, m_alarm, m_alarms))
            return;
        apply(property);
    }

    // Completes the event and appends it to the output. The order matters: the end time must be
    // known before alarms are placed, and the all-day dates must be corrected before the lists are
    // written and the zone span is measured.
    void end(QStringView line)
    {
        appendRaw(line);
        m_inside = false;
        // An event without a UID is dropped. The reader has already left the event by then, so the
        // lines that follow are skipped until the next begin.
        if (m_event.uid.isEmpty())
            return;
        // A DTEND line wins over DURATION even if its value was unreadable, and a duration of zero
        // leaves the event without an end.
        if (!m_endSeen && m_duration > 0 && m_event.startTime.isValid())
            m_event.endTime = m_event.startTime.addSecs(m_duration);
        for (const PendingAlarm &alarm : std::as_const(m_alarms)) {
            // Event reminders count back from the start, so an alarm related to the end is shifted
            // by the event's length. For an event of one hour, 90 minutes before the end is -5400
            // + 3600 = -1800, a reminder 30 minutes before the start; 15 minutes before the end
            // gives +2700, which appendReminder leaves out.
            qint64 fromStart = alarm.offsetSeconds;
            if (alarm.relatedToEnd) {
                // An event without an end lasts a day when it is all-day, else no time at all.
                if (!m_event.startTime.isValid())
                    continue;
                if (m_event.endTime && m_event.endTime->isValid())
                    fromStart += m_event.startTime.secsTo(*m_event.endTime);
                else if (m_event.isAllDay)
                    fromStart += 86400;
            }
            appendReminder(m_event.reminders, alarm, fromStart);
        }
        // A changed occurrence shares the UID of its series, so its own UID also names the master.
        if (!m_event.recurrenceId.isEmpty() && m_event.masterEventUid.isEmpty())
            m_event.masterEventUid = m_event.uid;
        // Done only now because EXDATE, RDATE or RECURRENCE-ID may stand before the DTSTART that
        // makes the event all-day. A midnight of 10 May in a zone two hours ahead of UTC was
        // stored as 22:00 UTC on 9 May; here it becomes 10 May again.
        if (m_event.isAllDay) {
            // An all-day series' days written as midnights of some zone (not conformant, but
            // seen) name their own dates, not the instants of those midnights.
            for (const auto &[index, day] : std::as_const(m_exceptionMidnights))
                m_exceptionDates[index] = formatDate(day);
            for (const auto &[index, day] : std::as_const(m_recurrenceMidnights))
                m_recurrenceDates[index] = formatDate(day);
            if (m_recurrenceIdMidnight.isValid())
                m_event.recurrenceId = allDayRecurrenceId(m_recurrenceIdMidnight);
        }
        if (!m_exceptionDates.isEmpty())
            m_event.exceptionDates = jsonArray(m_exceptionDates);
        if (!m_recurrenceDates.isEmpty())
            m_event.recurrenceDates = jsonArray(m_recurrenceDates);
        // A zone the database does not know by name keeps its definition beside the event, so
        // that the stored text still says what its times mean.
        QString definitions;
        if (!m_zoneNames.isEmpty()) {
            const auto [from, to] = zoneSpanOf(m_event, m_recurrenceDates);
            for (const QString &name : std::as_const(m_zoneNames))
                definitions += m_zones.definitionOf(name, from, to);
        }
        // The size is the exact sum of the four parts copied below and the buffer starts
        // uninitialized, so a part added to or taken from the copies must change this sum as well.
        QString raw(RawHeader.size() + definitions.size() + qsizetype(m_raw.size()) + RawTrailer.size(), Qt::Uninitialized);
        QChar *out = std::copy(RawHeader.begin(), RawHeader.end(), raw.data());
        out = std::copy(definitions.begin(), definitions.end(), out);
        out = std::copy(m_raw.begin(), m_raw.end(), out);
        std::copy(RawTrailer.begin(), RawTrailer.end(), out);
        m_event.rawIcalendar = std::move(raw);
        // The moved-from event must not be read again before begin() assigns a new one.
        m_out.append(std::move(m_event));
    }

private:
    void appendRaw(QStringView line)
    {
        m_raw.append(line.utf16(), size_t(line.size()));
        m_raw.append(LineEnd.utf16(), size_t(LineEnd.size()));
    }

    // Notes the zone a time line names, for the definitions its record keeps.
    void noteZone()
    {
        // Each name is kept once, in the order of first mention and without quotes, so that a
        // definition is not written twice for the start and end of the same event.
        bool found = false;
        const QStringView tzid = unquoted(m_line.param(u"TZID", &found));
        if (found && !tzid.isEmpty() && !m_zoneNames.contains(tzid))
            m_zoneNames.append(tzid.toString());
    }

    // Stores one property of the event itself. When a property is repeated the later line replaces
    // the earlier, except that EXDATE, RDATE and ATTENDEE lines add up, and that the first
    // CONFERENCE and the first non-empty parent of RELATED-TO stay.
    void apply(Property property)
    {
        Event &e = m_event;
        const QStringView value = m_line.value;
        bool found = false;
        // Zone names are gathered in one place for the properties that say when the event takes
        // place; CREATED and LAST-MODIFIED are not among them.
        switch (property) {
        case Property::DtStart:
        case Property::DtEnd:
        case Property::RecurrenceId:
        case Property::ExDate:
        case Property::RDate:
            noteZone();
            break;
        default:
            break;
        }
        switch (property) {
        case Property::Uid:
            e.uid = unescapeText(value);
            break;
        case Property::Summary:
            e.title = unescapeText(value);
            break;
        case Property::Description:
            e.description = unescapeText(value);
            break;
        case Property::Location:
            e.location = unescapeText(value);
            break;
        case Property::DtStart: {
            const QStringView tzid = m_line.param(u"TZID", &found);
            bool dateOnly = false;
            e.startTime = parseDateTime(value, tzid, m_zones, &dateOnly);
            e.isAllDay = dateOnly;
            // Cleared first, so that a repeated DTSTART does not keep the skipped time of the one
            // before.
            e.skippedStartTime = QTime();
            // A wall time the zone's clock (or, floating, the machine's) skips is kept beside the
            // instant it is read as.
            if (!dateOnly && value.size() == 15 && value[8] == QLatin1Char('T')) {
                // Where the clock jumps from 02:00 to 03:00, a start at 02:30 does not exist that
                // day; startTime then holds some real instant, and 02:30 is remembered here.
                // Values of 15 characters only, so UTC times, which skip nothing, are passed over.
                const QTime wall = QTime::fromString(value.sliced(9).toString(), QStringLiteral("HHmmss"));
                if (skippedWallDate(e.startTime, wall).isValid())
                    e.skippedStartTime = wall;
            }
            // A name the database does not know is kept as the IANA zone it stands for.
            if (found)
                e.timezone = m_zones.zoneIdOf(tzid);
            break;
        }
        case Property::DtEnd:
            e.endTime = parseDateTime(value, m_line.param(u"TZID"), m_zones, nullptr);
            // Set even when the value is unreadable: the line alone is enough to make end() ignore
            // DURATION.
            m_endSeen = true;
            break;
        case Property::Duration:
            m_duration = parseDuration(value);
            break;
        case Property::RRule:
            e.recurrenceRule = value.toString();
            break;
        // The id is kept in one of three forms: a floating time as its wall time, any other
        // readable value in UTC, and an unreadable value as it was written, so that the event is
        // still recognized as an occurrence.
        case Property::RecurrenceId: {
            const QStringView tzid = m_line.param(u"TZID");
            const QString floating = floatingText(value, tzid);
            const QDateTime instance = floating.isEmpty() ? parseDateTime(value, tzid, m_zones, nullptr) : QDateTime();
            if (!floating.isEmpty())
                e.recurrenceId = floating;
            else
                e.recurrenceId = instance.isValid() ? formatUtc(instance) : value.toString();
            // Remembered until end(), where it replaces the id if the event proves to be all-day.
            // An unreadable value leaves no day.
            m_recurrenceIdMidnight = !floating.isEmpty() || instance.isValid() ? wallMidnightDay(value) : QDate();
            break;
        }
        case Property::Status:
            e.status = lowerWord(value);
            break;
        case Property::Sequence:
            e.sequence = decimal(value);
            break;
        case Property::Url:
            e.eventUrl = value.toString();
            break;
        case Property::Organizer: {
            e.organizerEmail = withoutMailto(value).toString();
            const QStringView name = m_line.param(u"CN", &found);
            if (found)
                e.organizerName = name.toString();
            break;
        }
        case Property::Created:
            e.created = parseDateTime(value, m_line.param(u"TZID"), m_zones, nullptr);
            break;
        case Property::LastModified:
            e.lastModified = parseDateTime(value, m_line.param(u"TZID"), m_zones, nullptr);
            break;
        case Property::RelatedTo:
            // The first parent found stays; the reader of tasks takes the last one instead.
            if (e.relatedToUid.isEmpty() && isParentRelation(m_line))
                e.relatedToUid = unescapeText(value);
            break;
        case Property::ExDate:
            appendDateList(m_line, m_zones, m_exceptionDates, false, &m_exceptionMidnights);
            break;
        case Property::RDate:
            appendDateList(m_line, m_zones, m_recurrenceDates, true, &m_recurrenceMidnights);
            break;
        case Property::Attendee:
            // Room is set aside only once there is an attendee, so events without any allocate
            // nothing for them.
            if (e.attendees.isEmpty())
                e.attendees.reserve(4);
            e.attendees.append(attendeeOf(m_line));
            break;
        case Property::Geo:
            e.geoLocation = value.toString();
            break;
        case Property::Conference:
            // A flag rather than a test for an empty URL, so that even an empty first CONFERENCE
            // line keeps later ones out.
            if (!m_conferenceSeen) {
                e.conferenceUrl = value.toString();
                m_conferenceSeen = true;
            }
            break;
        default:
            break;
        }
    }

    // The caller's list; it must outlive the reader.
    QList<Event> &m_out;
    Event m_event;
    // The VEVENT's lines so far; a standard string because QString::append costs several
    // times as much per call, and this runs for every line of every event.
    std::u16string m_raw;
    // Seconds of the DURATION line; 0 also stands for "none", since end() uses only positive
    // values.
    qint64 m_duration = 0;
    bool m_endSeen = false;
    bool m_conferenceSeen = false;
    bool m_inside = false;
    Nesting m_nesting;
    AlarmState m_alarm;
    QList<PendingAlarm> m_alarms;
    // The items in their stored text form; end() turns them into JSON once they are final.
    QStringList m_exceptionDates;
    QStringList m_recurrenceDates;
    // Items of those lists, and the recurrence id, written as wall-clock midnights.
    QList<std::pair<qsizetype, QDate>> m_exceptionMidnights;
    QList<std::pair<qsizetype, QDate>> m_recurrenceMidnights;
    // The day of a RECURRENCE-ID written as a wall-clock midnight, else invalid.
    QDate m_recurrenceIdMidnight;
    QStringList m_zoneNames;
    // The line being read, split into its parts; filled anew by each call of line().
    LineView m_line;
    // Shared by all events of the text, so that zones resolved for one can serve the next.
    ZoneCache m_zones;
};

// Reads VTODO components in the same begin, line, end sequence as EventReader. It differs in that
// the raw text is the bare component without a calendar around it, and in that reminders count
// back from the due time where there is one. The output list, and the list of occurrence flags if
// given, must outlive the reader.
class TaskReader
{
public:
    // `text` is the whole text read, whose VTIMEZONE components define zone names. `occurrences`,
    // when given, gets one entry per task read: whether its VTODO is one occurrence of a series
    // (it has a RECURRENCE-ID).
    TaskReader(QList<Task> &out, QStringView text, QList<bool> *occurrences = nullptr)
        : m_out(out), m_occurrences(occurrences), m_zones(text)
    {
    }

    // Resets everything that belongs to a single task, as the reader is reused for the whole text;
    // a new per-task member needs its reset here too.
    void begin(QStringView line)
    {
        m_task = Task();
        m_duration.reset();
        m_isOccurrence = false;
        m_raw.resize(0);
        appendRaw(line);
        m_nesting = Nesting();
        m_alarm = AlarmState();
        m_alarms.clear();
        m_categoriesSeen = false;
        m_inside = true;
    }

    bool inside() const { return m_inside; }

    void line(QStringView text)
    {
        appendRaw(text);
        splitContentLine(text, m_line);
        const Property property = propertyOf(m_line.name);
        if (m_nesting.consume(property, m_line, m_alarm, m_alarms))
            return;
        apply(property);
    }

    // Completes the task once all its lines are known: first the due time, then the reminders that
    // depend on it. A task without a UID is dropped and adds no occurrence flag either.
    void end(QStringView line)
    {
        appendRaw(line);
        m_inside = false;
        if (m_task.uid.isEmpty())
            return;
        // Reminders count back from the due time, else the start; an alarm relates to the due
        // time (END) or the start.
        const auto validOf = [](const std::optional<QDateTime> &date) {
            return date && date->isValid() ? *date : QDateTime();
        };
        const QDateTime start = validOf(m_task.startDate);
        // An unreadable DUE line still sets dueDate, to an invalid time, so DURATION does not step
        // in for it.
        if (!m_task.dueDate && start.isValid() && m_duration && *m_duration >= 0) {
            // A start with a DURATION is due when the duration has passed; whole days count on
            // the start's own clock.
            const qint64 seconds = *m_duration;
            // P2D is 172800 seconds, an exact number of days, so a 09:00 start is due at 09:00 two
            // days later even if the clocks change in between. PT36H is 129600 seconds, not whole
            // days, and is added as elapsed time.
            const bool wholeDays = seconds % 86400 == 0;
            m_task.dueDate = wholeDays ? start.addDays(seconds / 86400) : start.addSecs(seconds);
            // A due time is a plain date only if the start was one and no part of a day was added.
            m_task.dueIsDateOnly = m_task.startIsDateOnly && wholeDays;
        }
        const QDateTime due = validOf(m_task.dueDate);
        const QDateTime anchor = due.isValid() ? due : start;
        // A due before the start leaves no time between them to relate an alarm to: each alarm
        // counts back from the due by its own offset.
        const bool datesInOrder = !due.isValid() || !start.isValid() || due >= start;
        for (const PendingAlarm &alarm : std::as_const(m_alarms)) {
            const QDateTime related = alarm.relatedToEnd ? due : start;
            // Moves the offset from the time the alarm relates to onto the anchor. With a start at
            // 09:00 and a due at 17:00, an alarm 15 minutes before the start gives -28800 - 900 =
            // -29700 seconds, a reminder 495 minutes before the due. If either time is missing the
            // offset is used unshifted.
            const qint64 shift = datesInOrder && anchor.isValid() && related.isValid() ? anchor.secsTo(related) : 0;
            appendReminder(m_task.reminders, alarm, alarm.offsetSeconds + shift);
        }
        m_task.rawIcalendar = m_raw;
        m_out.append(std::move(m_task));
        // Appended together with the task, so that both lists have the same length and index;
        // parseIcsTaskRows relies on this.
        if (m_occurrences)
            m_occurrences->append(m_isOccurrence);
    }

private:
    void appendRaw(QStringView line)
    {
        m_raw.append(line);
        m_raw.append(LineEnd);
    }

    // The result holds a value whenever the line exists, even an invalid time if it is unreadable.
    // end() uses the difference: validOf filters invalid times, while the test of dueDate asks
    // only whether the line was there.
    std::optional<QDateTime> dateOf(bool *dateOnly)
    {
        return parseDateTime(m_line.value, m_line.param(u"TZID"), m_zones, dateOnly);
    }

    // Stores one property of the task itself. A repeated property replaces the earlier one, apart
    // from CATEGORIES; properties that only events use fall through to the default and remain in
    // the raw text.
    void apply(Property property)
    {
        Task &t = m_task;
        const QStringView value = m_line.value;
        switch (property) {
        case Property::Uid:
            t.uid = unescapeText(value);
            break;
        case Property::Summary:
            t.title = unescapeText(value);
            break;
        case Property::Description:
            t.description = unescapeText(value);
            break;
        case Property::DtStart:
            t.startDate = dateOf(&t.startIsDateOnly);
            break;
        case Property::Due:
            t.dueDate = dateOf(&t.dueIsDateOnly);
            break;
        case Property::Completed:
            t.completedDate = dateOf(nullptr);
            break;
        case Property::Status:
            t.status = lowerWord(value);
            break;
        case Property::Priority:
            t.priority = decimal(value);
            break;
        case Property::PercentComplete:
            t.percentComplete = decimal(value);
            break;
        case Property::RRule:
            t.recurrenceRule = value.toString();
            break;
        case Property::Duration:
            // Anything that does not start with "P", a negative duration included, is ignored and
            // leaves an earlier value as it was.
            if (value.trimmed().startsWith(QLatin1Char('P')))
                m_duration = parseDuration(value.trimmed());
            break;
        case Property::RecurrenceId:
            // Only the fact is recorded; the id itself remains in the raw text.
            m_isOccurrence = true;
            break;
        case Property::Categories:
            // Several CATEGORIES lines add up; commas escaped with a backslash stay in the name.
            if (!m_categoriesSeen) {
                // Replaces whatever a new Task starts with on the first line only; later lines
                // then add to the list.
                t.categories.clear();
                m_categoriesSeen = true;
            }
            forEachListItem(value, [&](QStringView piece) {
                if (!piece.isEmpty())
                    t.categories.append(unescapeText(piece.trimmed()));
            });
            break;
        case Property::RelatedTo:
            if (isParentRelation(m_line))
                t.parentTaskUid = unescapeText(value);
            break;
        case Property::Sequence:
            t.sequence = decimal(value);
            break;
        case Property::Created:
            t.created = parseDateTime(value, m_line.param(u"TZID"), m_zones, nullptr);
            break;
        case Property::LastModified:
            t.lastModified = parseDateTime(value, m_line.param(u"TZID"), m_zones, nullptr);
            break;
        case Property::RepeatMode:
            // Must match exactly, letter case included; any other value keeps the default mode.
            // The item type below accepts any letter case.
            if (value.trimmed() == QLatin1StringView("fromCompletionDate"))
                t.repeatMode = QStringLiteral("fromCompletionDate");
            break;
        case Property::ItemType:
            if (value.trimmed().compare(QLatin1StringView("reminder"), Qt::CaseInsensitive) == 0)
                t.itemType = QStringLiteral("reminder");
            break;
        case Property::SortOrder: {
            bool ok = false;
            const int order = value.trimmed().toInt(&ok);
            // Zero, negative and unreadable orders are ignored, so the task keeps its default.
            if (ok && order > 0)
                t.sortOrder = order;
            break;
        }
        default:
            break;
        }
    }

    QList<Task> &m_out;
    // May be null, when the caller does not need to tell occurrences from series.
    QList<bool> *m_occurrences = nullptr;
    Task m_task;
    // Empty until a usable DURATION is read, which keeps "no duration" apart from a duration of
    // zero: the latter makes the task due at its start.
    std::optional<qint64> m_duration;
    bool m_isOccurrence = false;
    QString m_raw;
    bool m_inside = false;
    bool m_categoriesSeen = false;
    Nesting m_nesting;
    AlarmState m_alarm;
    QList<PendingAlarm> m_alarms;
    LineView m_line;
    ZoneCache m_zones;
};

// Names are upper-cased so that look-ups need not care about the input's letter case. If a name is
// repeated, the last value wins.
QHash<QString, QString> paramsOf(const LineView &line)
{
    QHash<QString, QString> params;
    for (const ParamView &param : line.params)
        params.insert(param.name.toString().toUpper(), param.value.toString());
    return params;
}

} // namespace

QList<Event> parseIcsEvents(const QString &text)
{
    return parseIcsEvents(text, {});
}

// Reads the events in text order. stopRequested may be empty; otherwise it is asked once before
// each event, and when it returns true the events completed so far are returned.
QList<Event> parseIcsEvents(const QString &text, const std::function<bool()> &stopRequested)
{
    QList<Event> events;
    // Counting the BEGIN lines ahead lets the list be allocated once instead of growing as events
    // are added.
    events.reserve(text.count(BeginEvent, Qt::CaseInsensitive));
    EventReader reader(events, text);
    LineReader lines(text);
    QStringView line;
    while (lines.next(line)) {
        // Tested before inside(), so a BEGIN:VEVENT within an open event starts over with the new
        // one. Since only end() appends, an event cut off by the end of the text is left out.
        if (isLine(line, BeginEvent)) {
            if (stopRequested && stopRequested())
                break;
            reader.begin(line);
        }
        else if (!reader.inside())
            continue;
        else if (isLine(line, EndEvent))
            reader.end(line);
        else
            reader.line(line);
    }
    return events;
}

namespace {

// The loop of parseIcsEvents for tasks, shared by both public task functions. `occurrences` may be
// null; if given, it gets one flag for each task returned, at the same index.
QList<Task> readTasks(const QString &text, QList<bool> *occurrences)
{
    QList<Task> tasks;
    TaskReader reader(tasks, text, occurrences);
    LineReader lines(text);
    QStringView line;
    while (lines.next(line)) {
        if (isLine(line, BeginTask))
            reader.begin(line);
        else if (!reader.inside())
            continue;
        else if (isLine(line, EndTask))
            reader.end(line);
        else
            reader.line(line);
    }
    return tasks;
}

} // namespace

// Returns every task that has a UID, so a series and its changed occurrences appear as separate
// entries with the same UID.
QList<Task> parseIcsTasks(const QString &text)
{
    return readTasks(text, nullptr);
}

// Returns one task per UID, at the place where the UID first appeared. The first VTODO is taken,
// but if that was an occurrence, the first one without a RECURRENCE-ID replaces it. For an
// occurrence, the series and another occurrence in this order, the row ends up holding the series.
QList<Task> parseIcsTaskRows(const QString &text)
{
    QList<bool> occurrences;
    const QList<Task> tasks = readTasks(text, &occurrences);
    QList<Task> rows;
    QList<bool> rowIsOccurrence;
    QHash<QString, qsizetype> rowOfUid;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const auto row = rowOfUid.constFind(tasks.at(i).uid);
        if (row == rowOfUid.cend()) {
            rowOfUid.insert(tasks.at(i).uid, rows.size());
            rows.append(tasks.at(i));
            rowIsOccurrence.append(occurrences.at(i));
        } else if (rowIsOccurrence.at(*row) && !occurrences.at(i)) {
            rows[*row] = tasks.at(i);
            // Marks the row as settled, so that later tasks with the same UID no longer replace
            // it.
            rowIsOccurrence[*row] = false;
        }
    }
    return rows;
}

// Returns the text of the first complete VTIMEZONE whose TZID equals `id`, ignoring quotes and
// outer spaces but not letter case. The result is empty when `id` is empty, no definition matches,
// or the matching one is never closed.
QString icsZoneDefinition(QStringView text, QStringView id)
{
    id = unquoted(id.trimmed());
    if (id.isEmpty())
        return QString();
    LineReader lines(text);
    QStringView line;
    LineView view;
    // Offset in `text` where the open VTIMEZONE begins, or -1 outside of one.
    qsizetype begin = -1;
    int depth = 0;
    bool named = false;
    while (lines.next(line)) {
        splitContentLine(line, view);
        if (begin < 0) {
            if (view.isName(u"BEGIN") && equalsIgnoringCase(view.value, QLatin1StringView("VTIMEZONE"))) {
                begin = lines.lineStart();
                depth = 0;
                named = false;
            }
        } else if (view.isName(u"BEGIN")) {
            // Counts components inside the VTIMEZONE, such as STANDARD and DAYLIGHT, so that their
            // END lines are not taken for its own.
            ++depth;
        } else if (view.isName(u"END") && depth > 0) {
            --depth;
        } else if (view.isName(u"END")) {
            // The component is cut from the input itself, not rebuilt from the lines read. The cut
            // stops at the end of its last line, so a line break is added.
            if (named)
                return text.sliced(begin, lines.lineEnd() - begin).toString() + QStringLiteral("\r\n");
            // The name did not match; the search goes on with the next VTIMEZONE.
            begin = -1;
        } else if (depth == 0 && view.isName(u"TZID")) {
            named = unquoted(view.value.trimmed()) == id;
        }
    }
    return QString();
}

QStringList unfoldIcsLines(const QString &text)
{
    QStringList result;
    LineReader lines(text);
    QStringView line;
    while (lines.next(line))
        result.append(line.toString());
    return result;
}

// Splits one line that is already unfolded into strings that own their data. The property name and
// the parameter names are upper-cased, while the value is copied without unescaping, as the right
// way to do that depends on the property.
ContentLine parseContentLine(const QString &line)
{
    LineView view;
    splitContentLine(line, view);
    ContentLine result;
    result.name = view.name.toString().toUpper();
    result.params = paramsOf(view);
    result.value = view.value.toString();
    return result;
}

// The key must be in upper case, as paramsOf stores it. The fallback is used only if the parameter
// is missing; one that is present but empty is returned as it is.
QString contentLineParam(const QHash<QString, QString> &params, const QString &key, const QString &fallback)
{
    const auto it = params.constFind(key);
    return it == params.constEnd() ? fallback : *it;
}

QString unescapeIcsText(const QString &text)
{
    return unescapeText(text);
}

// The zone cache gets no calendar text here, so zone names defined only by a VTIMEZONE of some
// calendar cannot be looked up in it.
QDateTime parseIcsDateTime(const QString &value, const QHash<QString, QString> &params, bool *isDateOnly)
{
    ZoneCache zones;
    return parseDateTime(value, params.value(QStringLiteral("TZID")), zones, isDateOnly);
}

qint64 parseIcsDuration(const QString &value)
{
    return parseDuration(value);
}
