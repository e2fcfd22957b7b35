/*
 * Turns one typed line into a title, tags, a start and end and the flags of an event, task or
 * reminder. The matchers read the same unchanged text and give back what they found together with
 * the spans it took up. parse() settles which find wins (a named day or clock time over a relative
 * one), places the wall times on the clock of `now`, and cuts the spans out last, so that the rest
 * becomes the title. A phrase that names an impossible date or time is passed on as an invalid
 * value rather than as no match, and parse() then clears both start and end.
 */
#include "model/nlparser.h"

#include "model/localday.h"
#include "model/walltime.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <cmath>

namespace NLParser {
namespace {

// A stretch of the text as it was typed. Offsets of different matchers can be put in one list
// because none of them sees a shortened text; cutting a phrase out early would shift those found
// after it.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
};

using Spans = QList<Span>;

struct DateMatch
{
    // May be invalid ("feb 30"): a date was named but does not exist, which differs from no match
    // at all.
    QDate date;
    Spans spans;
};

struct RelativeMatch
{
    std::optional<QDate> date;
    std::optional<QTime> time;
    // "in 3 hours": the moment that much real time ahead. Its wall clock alone would name the
    // wrong hour where the clock changes in between (the repeated autumn hour, the spring gap).
    std::optional<QDateTime> instant;
    Spans spans;
};

struct ClockMatch
{
    QTime start; // invalid when the text names an hour or minute outside the day
    // Unset when no range was named; set but invalid when the range names an impossible end. Test
    // for both.
    std::optional<QTime> end;
    Spans spans;
};

struct DurationMatch
{
    double minutes = 0; // whole minutes, possibly beyond the range of int
    Spans spans;
};

QRegularExpression caseless(const char *pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
}

// Every pattern of the parser, compiled once and shared read-only.
struct Patterns
{
    // The longer forms stand first so that they take the connective along. "remind me tomorrow to
    // call" falls to the bare "remind me", as "to" there only begins a word; `leadingConnective`
    // drops the "to" left over.
    const QRegularExpression reminderPrefix = caseless(
        R"(^\s*(?:remind\s+me\s+(?:to|that|about)\s+|remind\s+me\s+|reminder\s*[:\-]?\s*(?:to\s+)?|remember\s+to\s+|don'?t\s+(?:let\s+me\s+)?forget\s+(?:to\s+)?))");
    // A bare "task" needs a colon or dash after it, so "task force meeting" keeps its first word.
    const QRegularExpression taskPrefix = caseless(
        R"(^\s*(?:task\s*[:\-]\s*|to-?do\s*[:\-]?\s*|(?:add|new)\s+(?:a\s+)?(?:task|to-?do)\s+(?:to\s+)?))");
    const QRegularExpression tag = QRegularExpression(QStringLiteral(R"(#([\p{L}\p{N}_\-]+))"));

    const QRegularExpression relativeOffset = caseless(R"(\bin\s+(\d+)\s*(minutes?|mins?|hours?|hrs?)\b)");
    const QRegularExpression partOfDay = caseless(R"(\b(tonight|this\s+(?:morning|afternoon|evening))\b)");
    const QRegularExpression nextWeek = caseless(R"(\bnext\s+week\b)");

    const QRegularExpression dayWord = caseless(R"(\b(today|tomorrow|yesterday)\b)");
    // The closing \b makes the match try longer spellings until the word ends: "tues" is not read
    // as "tue", and "sunny" is no Sunday.
    const QRegularExpression nextWeekday = caseless(
        R"(\bnext\s+(monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun)\b)");
    const QRegularExpression weekday = caseless(
        R"(\b(?:on\s+)?(monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|sun)\b)");
    const QRegularExpression inDays = caseless(R"(\bin\s+(\d+)\s+(days?|weeks?)\b)");
    // The \b after at most two digits keeps a year from being read as a day: "may 2025" does not
    // match.
    const QRegularExpression monthDay = caseless(
        R"(\b(?:on\s+)?(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec|january|february|march|april|june|july|august|september|october|november|december)\s+(\d{1,2})\b)");

    const QRegularExpression clockRange = caseless(
        R"(\bfrom\s+(\d{1,2})(?::(\d{2}))?\s*(am|pm)?\s+to\s+(\d{1,2})(?::(\d{2}))?\s*(am|pm)?\b)");
    const QRegularExpression noon = caseless(R"(\b(?:at\s+)?noon\b)");
    const QRegularExpression midnight = caseless(R"(\b(?:at\s+)?midnight\b)");
    const QRegularExpression atClock = caseless(R"(\bat\s+(\d{1,2})(?::(\d{2}))?\s*(am|pm)?\b)");
    const QRegularExpression atFourDigits = caseless(R"(\bat\s+(\d{4})\b)");
    const QRegularExpression meridiemClock = caseless(R"(\b(\d{1,2})(?::(\d{2}))?\s*(am|pm)\b)");
    // Any "hh:mm" of the text, named as a time or not.
    const QRegularExpression anyClock = QRegularExpression(QStringLiteral(R"(\b(\d{1,2}):(\d{2})\b)"));

    const QRegularExpression duration = caseless(
        R"(\bfor\s+(\d+(?:\.\d+)?)\s*(min|mins|minute|minutes|h|hr|hrs|hour|hours)\b)");

    // Matches at the very start and end of the title, where a preposition loses its object once a
    // phrase is cut out.
    const QRegularExpression danglingPreposition = caseless(R"(^(?:on|at|for)\s+|\s+(?:on|at|for)$)");
    const QRegularExpression leadingConnective = caseless(R"(^(?:to|that|about)\s+)");

    // The position gives the month's number less one, so the order matters.
    const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};
};

const Patterns &patterns()
{
    static const Patterns instance;
    return instance;
}

// Takes the whole match, not a capture group, so that words such as "on", "at" and "for" in the
// pattern leave the title too.
Span spanOf(const QRegularExpressionMatch &match)
{
    return Span{match.capturedStart(0), match.capturedLength(0)};
}

// ISO weekday (1 Monday .. 7 Sunday) of a weekday word, by its beginning.
int isoWeekday(const QString &word)
{
    static const char *const prefixes[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    const QString lower = word.toLower();
    for (int i = 0; i < 7; ++i) {
        if (lower.startsWith(QLatin1String(prefixes[i])))
            return i + 1;
    }
    // Not reached from the weekday patterns, whose words all begin with one of the prefixes;
    // callers do not check for 0.
    return 0;
}

// 24-hour reading of a clock value; an invalid time when the hour or minute is outside the day.
QTime clockTime(const QString &hourText, const QString &minuteText, const QString &meridiem)
{
    // Noon and midnight are the special cases: "12pm" stays 12 and "12am" becomes 0, while "3pm"
    // becomes 15. Without am or pm the hour is taken as it stands, so "at 3" is 03:00.
    int hour = hourText.toInt();
    const int minute = minuteText.isEmpty() ? 0 : minuteText.toInt();
    const QString lower = meridiem.toLower();
    if (lower == QLatin1String("pm") && hour < 12)
        hour += 12;
    else if (lower == QLatin1String("am") && hour == 12)
        hour = 0;
    return QTime(hour, minute); // QTime(25, 0) is invalid
}

// Looks for the three kinds of phrase independently. An earlier kind keeps the date and time it
// set, a later one fills in what is still empty, and the spans of all go back, so "in 2 hours this
// afternoon" means the moment two hours ahead and loses both phrases from the title.
RelativeMatch matchRelativeTimes(const QString &text, const QDateTime &now)
{
    const Patterns &p = patterns();
    RelativeMatch result;
    const QDate today = now.date();

    if (const QRegularExpressionMatch m = p.relativeOffset.match(text); m.hasMatch()) {
        const qint64 n = m.captured(1).toInt();
        const bool hours = m.captured(2).toLower().startsWith(QLatin1Char('h'));
        const QDateTime t = now.addSecs(hours ? n * 3600 : n * 60);
        result.date = t.date();
        result.time = t.time();
        result.instant = t;
        result.spans.append(spanOf(m));
    }
    if (const QRegularExpressionMatch m = p.partOfDay.match(text); m.hasMatch()) {
        const QString phrase = m.captured(1).toLower();
        const int hour = phrase.contains(QLatin1String("morning"))     ? 9
                         : phrase.contains(QLatin1String("afternoon")) ? 15
                                                                       : 19;
        if (!result.time)
            result.time = QTime(hour, 0);
        if (!result.date)
            result.date = today;
        result.spans.append(spanOf(m));
    }
    // Gives a date without a time: unless another phrase names one, the item becomes all-day,
    // seven days ahead.
    if (const QRegularExpressionMatch m = p.nextWeek.match(text); m.hasMatch()) {
        if (!result.date)
            result.date = today.addDays(7);
        result.spans.append(spanOf(m));
    }
    return result;
}

// The order of the tests is the precedence, wherever the phrases stand in the text, and the first
// hit ends the search. "next friday" must be tried before the plain weekday, which would match its
// "friday" too and leave "next" in the title.
std::optional<DateMatch> matchDate(const QString &text, const QDate &today)
{
    const Patterns &p = patterns();

    if (const QRegularExpressionMatch m = p.dayWord.match(text); m.hasMatch()) {
        const QString word = m.captured(1).toLower();
        const int offset = word == QLatin1String("tomorrow") ? 1 : word == QLatin1String("yesterday") ? -1 : 0;
        return DateMatch{today.addDays(offset), {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.nextWeekday.match(text); m.hasMatch()) {
        // Strictly after today, 1 to 7 days ahead. On a Wednesday (3), "next friday" is 5 - 3 = 2
        // days ahead, "next monday" is 1 - 3 + 7 = 5, and "next wednesday" is 0 + 7 = 7.
        const int d = isoWeekday(m.captured(1)) - today.dayOfWeek();
        return DateMatch{today.addDays(d > 0 ? d : d + 7), {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.weekday.match(text); m.hasMatch()) {
        // Unlike "next", a plain weekday may be today: 0 to 6 days ahead.
        const int d = isoWeekday(m.captured(1)) - today.dayOfWeek();
        return DateMatch{today.addDays(d >= 0 ? d : d + 7), {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.inDays.match(text); m.hasMatch()) {
        const qint64 n = m.captured(1).toInt();
        const bool weeks = m.captured(2).toLower().startsWith(QLatin1String("week"));
        return DateMatch{today.addDays(weeks ? n * 7 : n), {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.monthDay.match(text); m.hasMatch()) {
        // Three letters are enough for every spelling: "sept" and "september" both give "sep",
        // index 8, month 9.
        const int month = int(p.months.indexOf(m.captured(1).left(3).toLower())) + 1;
        const int day = m.captured(2).toInt();
        QDate date(today.year(), month, day);
        // A day already past moves to next year: on 10 March, "mar 5" is next year's and "mar 10"
        // is today. An invalid date is not moved but returned as it is, for parse() to report.
        if (date.isValid() && date < today)
            date = QDate(today.year() + 1, month, day); // invalid for 29 February outside a leap year
        return DateMatch{date, {spanOf(m)}};
    }
    return std::nullopt;
}

// The range comes first because the single-time patterns would match within it: "from 2 to 4pm"
// also holds a "4pm".
std::optional<ClockMatch> matchClockTime(const QString &text)
{
    const Patterns &p = patterns();

    if (const QRegularExpressionMatch m = p.clockRange.match(text); m.hasMatch()) {
        QString startMeridiem = m.captured(3);
        QString endMeridiem = m.captured(6);
        // One am or pm serves both ends: "from 2 to 4pm" is 14:00 to 16:00. With neither, both
        // hours are read as 24-hour ones, as in "from 9 to 17".
        if (startMeridiem.isEmpty())
            startMeridiem = endMeridiem;
        if (endMeridiem.isEmpty())
            endMeridiem = startMeridiem;
        return ClockMatch{clockTime(m.captured(1), m.captured(2), startMeridiem),
                          clockTime(m.captured(4), m.captured(5), endMeridiem), {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.noon.match(text); m.hasMatch())
        return ClockMatch{QTime(12, 0), std::nullopt, {spanOf(m)}};
    if (const QRegularExpressionMatch m = p.midnight.match(text); m.hasMatch())
        return ClockMatch{QTime(0, 0), std::nullopt, {spanOf(m)}};
    if (const QRegularExpressionMatch m = p.atClock.match(text); m.hasMatch())
        return ClockMatch{clockTime(m.captured(1), m.captured(2), m.captured(3)), std::nullopt, {spanOf(m)}};
    if (const QRegularExpressionMatch m = p.atFourDigits.match(text); m.hasMatch()) {
        const int number = m.captured(1).toInt();
        const int hours = number / 100;
        const int minutes = number % 100;
        // "at 1530" splits into 15 and 30. A number that is no time, such as "at 2075" with its 75
        // minutes, falls through and stays in the title, whereas "at 25" has already returned an
        // invalid time above.
        if (hours <= 23 && minutes <= 59)
            return ClockMatch{QTime(hours, minutes), std::nullopt, {spanOf(m)}};
    }
    if (const QRegularExpressionMatch m = p.meridiemClock.match(text); m.hasMatch())
        return ClockMatch{clockTime(m.captured(1), m.captured(2), m.captured(3)), std::nullopt, {spanOf(m)}};
    return std::nullopt;
}

// Whether the text holds an "hh:mm" outside the day ("25:00", "9:75"), wherever it stands. A bare
// clock value is no time of the item, but one that cannot exist is a typing mistake that must not
// end up in a stored title.
bool holdsImpossibleClock(const QString &text)
{
    QRegularExpressionMatchIterator it = patterns().anyClock.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59)
            return true;
    }
    return false;
}

std::optional<DurationMatch> matchDuration(const QString &text)
{
    const QRegularExpressionMatch m = patterns().duration.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double amount = m.captured(1).toDouble();
    const bool hours = m.captured(2).toLower().startsWith(QLatin1Char('h'));
    // Fractions of a minute are dropped: "1.25 hours" is 75, "0.5 min" is 0. The value stays a
    // double so that a huge number can be compared with the limit before it is converted.
    return DurationMatch{std::trunc(hours ? amount * 60 : amount), {spanOf(m)}};
}

// Takes the spans by value because it sorts them; they arrive in the order of the matchers, not of
// the text.
QString stripSpans(const QString &text, Spans spans)
{
    if (spans.isEmpty())
        return text.trimmed();
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    QString result;
    qsizetype cursor = 0;
    for (const Span &span : std::as_const(spans)) {
        if (cursor < span.start)
            result += text.mid(cursor, span.start - cursor);
        // Spans may overlap or nest. In "#today-list" the tag covers 0 to 11 and the day word 1 to
        // 6; without the max the cursor would go back to 6 and "-list" would return to the title.
        cursor = std::max(cursor, span.start + span.length);
    }
    if (cursor < text.size())
        result += text.mid(cursor);
    return result.simplified();
}

// Drops the seconds, then moves up to the next :00 or :30 unless already on one: 10:05 gives
// 10:30, 10:31 gives 11:00, 10:00:45 gives 10:00. 23:45 gives 00:00 of the next date, so callers
// must take the date from the result too.
QDateTime advanceToHalfHour(const QDateTime &t)
{
    QDateTime result = t;
    result.setTime(QTime(t.time().hour(), t.time().minute()));
    const int minute = result.time().minute();
    if (minute == 0 || minute == 30)
        return result;
    return result.addSecs(qint64(minute > 30 ? 60 - minute : 30 - minute) * 60);
}

} // namespace

ParseResult parse(const QString &text, const QDateTime &now)
{
    const Patterns &p = patterns();
    ParseResult result;
    // Blank text gets a suggested start and nothing else; no end is set.
    if (text.trimmed().isEmpty()) {
        result.start = advanceToHalfHour(now);
        return result;
    }

    const QDate today = now.date();
    Spans spans;

    if (const QRegularExpressionMatch m = p.reminderPrefix.match(text); m.hasMatch()) {
        result.isReminder = true;
        spans.append(Span{0, m.capturedEnd(0)});
    } else if (const QRegularExpressionMatch m = p.taskPrefix.match(text); m.hasMatch()) {
        result.isTask = true;
        spans.append(Span{0, m.capturedEnd(0)});
    }

    // Tags are told apart without regard to case, looked up by their case-folded text so that a
    // text of many tags parses in time linear in its length.
    QSet<QString> seenTags;
    QRegularExpressionMatchIterator tags = p.tag.globalMatch(text);
    while (tags.hasNext()) {
        const QRegularExpressionMatch m = tags.next();
        const QString tag = m.captured(1);
        const QString folded = tag.toCaseFolded();
        // The first spelling is kept, but every occurrence is cut out: "#Work #work" gives one
        // tag, "Work".
        if (!seenTags.contains(folded)) {
            seenTags.insert(folded);
            result.tags.append(tag);
        }
        spans.append(spanOf(m));
    }

    const RelativeMatch relative = matchRelativeTimes(text, now);
    // Cut out even where a named time overrides the phrase: "tonight at 8pm" takes its date from
    // "tonight" and its time from "8pm", and neither stays in the title.
    spans.append(relative.spans);

    QDate date = today;
    // Two flags, as they decide different things: any date, relative ones included, makes an item
    // without a time all-day, while a date from matchDate() also stops a relative moment from
    // being used as it is.
    bool dateRecognised = false;
    bool dateMatched = false;
    if (const std::optional<DateMatch> match = matchDate(text, today)) {
        date = match->date;
        spans.append(match->spans);
        dateRecognised = true;
        dateMatched = true;
    } else if (relative.date) {
        date = *relative.date;
        dateRecognised = true;
    }

    QTime time;
    const std::optional<ClockMatch> clock = matchClockTime(text);
    if (clock) {
        time = clock->start;
        spans.append(clock->spans);
        result.hasTime = true;
    } else if (relative.time) {
        time = *relative.time;
        result.hasTime = true;
    } else if (dateRecognised) {
        result.allDay = true;
        time = QTime(0, 0);
    } else {
        const QDateTime next = advanceToHalfHour(now);
        date = next.date();
        time = next.time();
    }

    qint64 durationMinutes = 60;
    bool durationOutOfRange = false;
    if (const std::optional<DurationMatch> duration = matchDuration(text)) {
        // Negated so that a value that does not compare, such as NaN, counts as out of range as
        // well. The conversion below is undefined for a double its target cannot hold.
        durationOutOfRange = !(duration->minutes <= INT_MAX);
        if (!durationOutOfRange)
            durationMinutes = qint64(duration->minutes);
        spans.append(duration->spans);
    }

    // A relative time that no named day or clock time overrides is the moment itself.
    const bool relativeMoment = relative.instant && !dateMatched && !clock;
    // Wall times on the clock of `now` as the form reads them: a skipped time lands after the gap,
    // a repeated one on its first pass; a day from its first instant to the next day's.
    if (relativeMoment)
        result.start = *relative.instant;
    else
        result.start = result.allDay ? dayStartLike(date, now) : wallTimeLike(date, time, now);
    if (clock && clock->end) {
        QDateTime end = wallTimeLike(date, *clock->end, now);
        // An end at or before the start belongs to the next day: "from 10pm to 2am" ends at 02:00
        // on the following date. A range's own end takes precedence over a "for ..." phrase.
        if (end <= result.start)
            end = wallTimeLike(date.addDays(1), *clock->end, now);
        result.end = end;
    } else if (result.allDay) {
        // The next day's first instant, not 24 hours on, as a day with a clock change is shorter
        // or longer.
        result.end = dayStartLike(date.addDays(1), now);
    } else {
        result.end = result.start.addSecs(durationMinutes * 60);
    }

    // A QDateTime built from an invalid time silently reads it as midnight, so the parts are
    // checked themselves.
    const bool durationUsed = !result.allDay && !(clock && clock->end);
    // Every branch above has set an end, so it can be read here. An oversized duration counts only
    // where the end was worked out from it.
    result.hasInvalidDateTime = !date.isValid() || !time.isValid()
        || (clock && clock->end && !clock->end->isValid())
        || (durationUsed && durationOutOfRange) || !result.start.isValid()
        || !result.end->isValid() || holdsImpossibleClock(text);
    // Both are cleared so that no half-valid span is left; the title and tags are still filled in
    // below.
    if (result.hasInvalidDateTime) {
        result.start = QDateTime();
        result.end = QDateTime();
    }

    QString title = stripSpans(text, spans);
    // "Lunch at #cafe" is "Lunch at" once the tag is cut, and becomes "Lunch" here.
    title = title.remove(p.danglingPreposition).simplified();
    if (result.isReminder || result.isTask)
        title = title.remove(p.leadingConnective).simplified();
    result.title = title;

    // Text with no marker, date or time, such as "buy milk", becomes a task; its start remains the
    // next half hour.
    if (!result.isReminder && !result.isTask && !result.allDay && !result.hasTime)
        result.isTask = true;
    return result;
}

} // namespace NLParser
