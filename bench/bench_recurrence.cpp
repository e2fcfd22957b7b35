// Expansion of 2,000 recurring series over one month and one year, beside libical 3's
// recurrence iterator on the same rules, first starts, COUNTs and exception dates.

#include "model/recurrence.h"

#include <benchmark/benchmark.h>

#include <QSet>
#include <QTimeZone>

#ifdef __has_include
#if __has_include(<libical/ical.h>)
#include <libical/ical.h>
// Tested in a nested #if because a preprocessor without __has_include could not parse the
// expression on one line with the #ifdef. When the header is absent the macro stays undefined, and
// both the libical function and its registrations drop out together.
#define CALENDAR_HAVE_LIBICAL 1
#endif
#endif

#include <string>
#include <vector>

namespace {

// Mixed makes the even-numbered series old and the odd ones recent; Recent and Old put all of them
// on one side.
enum class Age { Mixed, Recent, Old };

struct Series
{
    // Carries the rule and the exception dates as text, so the timed loops pay for parsing them.
    Event event;
    std::string rule;
    // UTC epoch seconds of the same instant as event.startTime, the form from which libical's time
    // is built.
    qint64 firstStartSeconds = 0;
    bool hasCount = false;
    QSet<qint64> exceptionSeconds;
};

QDateTime utc(int y, int m, int d, int h = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

// Daily, weekly with BYDAY, monthly with ordinal BYDAY and with BYMONTHDAY, yearly; half of
// them (Mixed) begun 11-17 years before 2026; every tenth with COUNT, every tenth with EXDATEs.
std::vector<Series> makeSeries(Age age, const QTimeZone &zone = QTimeZone())
{
    // Picked by i % 5, while COUNT goes to i % 10 == 3 and exceptions to i % 10 == 7. So COUNT
    // only lands on the BYMONTHDAY rule and exceptions only on the 2TU rule, and no series has
    // both. Changing the number or order of the rules shifts these pairings.
    static const char *rules[] = {"FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY;BYDAY=2TU",
                                  "FREQ=MONTHLY;BYMONTHDAY=15", "FREQ=YEARLY"};
    std::vector<Series> all;
    all.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        const bool old = age == Age::Old || (age == Age::Mixed && i % 2 == 0);
        // Days stop at 28 so that the date is valid in every month. For i = 3 a recent series
        // starts on 2025-04-04 at 10:45, an old one on 2012-04-04.
        const QDate date = old ? QDate(2009 + i % 7, 1 + i % 12, 1 + i % 28) : QDate(2024 + i % 2, 1 + i % 12, 1 + i % 28);
        const QTime time(7 + i % 10, (i % 4) * 15);
        const QDateTime start = zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time, Qt::UTC);
        std::string rule = rules[i % 5];
        // These indexes are odd, so under Mixed they are always recent. The smallest counts, 103
        // recent and 2003 old, are monthly occurrences and last for years beyond the measured
        // range: COUNT adds the work of counting but does not end a series early.
        const bool hasCount = i % 10 == 3;
        if (hasCount)
            rule += ";COUNT=" + std::to_string(old ? 2000 + i : 100 + i % 400);

        Series s;
        s.event.id = s.event.uid = QStringLiteral("series-%1").arg(i);
        s.event.title = QStringLiteral("Series %1").arg(i);
        s.event.calendarId = QStringLiteral("calendar");
        s.event.recurrenceRule = QString::fromStdString(rule);
        s.event.startTime = start;
        s.event.endTime = start.addSecs(3600);
        s.rule = rule;
        s.firstStartSeconds = start.toSecsSinceEpoch();
        s.hasCount = hasCount;
        if (i % 10 == 7) {
            // The first starts of each 100 days: excluded wherever they fall.
            QStringList items;
            const QList<QDateTime> starts =
                generateOccurrenceStarts(parseRRule(s.event.recurrenceRule), start, utc(2027, 1, 1), utc(2026, 1, 1));
            // Takes indexes 0, 7, 14 and so on of the starts generated for 2026, so an exception
            // always names a real occurrence of the series.
            for (int k = 0; k < starts.size(); k += 7) {
                // Written in UTC whatever the series' zone, since the text ends in Z. A start at
                // 14:45 UTC on 13 January 2026 becomes 20260113T144500Z, quoted as one element of
                // a JSON-style array.
                items.append(QStringLiteral("\"%1\"").arg(starts[k].toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))));
                s.exceptionSeconds.insert(starts[k].toSecsSinceEpoch());
            }
            s.event.exceptionDates = u'[' + items.join(u',') + u']';
        }
        all.push_back(std::move(s));
    }
    return all;
}

QList<Event> eventsOf(const std::vector<Series> &series)
{
    QList<Event> events;
    for (const Series &s : series)
        events.append(s.event);
    return events;
}

// End of the window that opens on 1 March 2026: one month gives 1 April 2026, twelve give 1 March
// 2027.
QDateTime rangeEnd(int months)
{
    return utc(2026, 3, 1).addMonths(months);
}

void expand(benchmark::State &state, Age age, int months, const QTimeZone &zone = QTimeZone())
{
    // Built before the loop, so generating the series and their exceptions is not timed.
    const QList<Event> events = eventsOf(makeSeries(age, zone));
    const QDateTime from = utc(2026, 3, 1);
    const QDateTime to = rangeEnd(months);
    qsizetype occurrences = 0;
    for (auto _ : state) {
        const QList<Event> result = expandRecurrences(events, from, to);
        occurrences = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["occurrences"] = double(occurrences);
}

// Only the starts, as libical's iterator gives them (no Event copies).
void generateStarts(benchmark::State &state, Age age, int months)
{
    const std::vector<Series> series = makeSeries(age);
    const QDateTime from = utc(2026, 3, 1);
    const QDateTime to = rangeEnd(months);
    qsizetype occurrences = 0;
    for (auto _ : state) {
        occurrences = 0;
        for (const Series &s : series) {
            // Rule and exceptions are parsed inside the timed loop on purpose, as the libical loop
            // does the same; moving them out would make the two figures incomparable.
            const RecurrenceRule rule = parseRRule(s.event.recurrenceRule);
            const QSet<qint64> exceptions = parseExceptionDates(s.event.exceptionDates);
            // Generation begins an hour before the window because each event lasts an hour and may
            // still be running when the window opens.
            for (const QDateTime &start : generateOccurrenceStarts(rule, s.event.startTime, to, from.addSecs(-3600))) {
                const qint64 ms = start.toMSecsSinceEpoch();
                // Keeps events that end strictly after the window opens: a start at 23:30 the
                // evening before counts, one at 23:00 ends exactly at midnight and does not. The
                // exception set is compared in milliseconds.
                if (ms + 3600000 > from.toMSecsSinceEpoch() && !exceptions.contains(ms))
                    ++occurrences;
            }
        }
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["occurrences"] = double(occurrences);
}

// One event of a rule such as feeds and imported files bring, expanded over March 2026.
void hostileRule(benchmark::State &state, const QString &rule, int startYear, const QTimeZone &zone = QTimeZone())
{
    Event event;
    event.id = event.uid = QStringLiteral("hostile");
    event.recurrenceRule = rule;
    event.startTime = zone.isValid() ? QDateTime(QDate(startYear, 1, 1), QTime(0, 0), zone)
                                     : QDateTime(QDate(startYear, 1, 1), QTime(0, 0), Qt::UTC);
    event.endTime = event.startTime.addSecs(3600);
    const QDateTime from = utc(2026, 3, 1);
    const QDateTime to = rangeEnd(1);
    qsizetype occurrences = 0;
    for (auto _ : state) {
        const QList<Event> result = expandRecurringEvent(event, from, to);
        occurrences = result.size();
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["occurrences"] = double(occurrences);
}

QString numbers(int first, int last)
{
    QStringList items;
    for (int i = first; i <= last; ++i)
        items.append(QString::number(i));
    return items.join(u',');
}

// Lists every day, hour, minute and second, with %3 serving both minutes and seconds. A 31-day
// month alone has 31 * 86400 = 2,678,400 matches.
const QString everySecond = QStringLiteral("BYMONTHDAY=%1;BYHOUR=%2;BYMINUTE=%3;BYSECOND=%3")
                                .arg(numbers(1, 31), numbers(0, 23), numbers(0, 59));
// Names all twelve months, so the filter is present but excludes nothing.
const QString everyMonth = QStringLiteral("BYMONTH=") + numbers(1, 12);

#ifdef CALENDAR_HAVE_LIBICAL
void libicalIterate(benchmark::State &state, Age age, int months)
{
    const std::vector<Series> series = makeSeries(age);
    icaltimezone *utcZone = icaltimezone_get_utc_timezone();
    const qint64 fromSeconds = utc(2026, 3, 1).toSecsSinceEpoch();
    const icaltimetype windowStart = icaltime_from_timet_with_zone(time_t(fromSeconds - 3600), 0, utcZone);
    const icaltimetype to = icaltime_from_timet_with_zone(time_t(rangeEnd(months).toSecsSinceEpoch()), 0, utcZone);
    qsizetype occurrences = 0;
    for (auto _ : state) {
        occurrences = 0;
        for (const Series &s : series) {
            const icalrecurrencetype rule = icalrecurrencetype_from_string(s.rule.c_str());
            const icaltimetype dtstart = icaltime_from_timet_with_zone(time_t(s.firstStartSeconds), 0, utcZone);
            // The exception set is read per call on our side too.
            const QSet<qint64> exceptions = parseExceptionDates(s.event.exceptionDates);
            icalrecur_iterator *iterator = icalrecur_iterator_new(rule, dtstart);
            // Only a rule without COUNT may jump ahead to the window. With COUNT, libical has to
            // walk from the first start, because every earlier occurrence uses up one of the
            // count; those are then dropped by the overlap test below.
            if (!s.hasCount)
                icalrecur_iterator_set_start(iterator, windowStart);
            for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(iterator)) {
                // Needed to stop rules that have no COUNT, whose iterator would otherwise run on
                // far past the window. The end itself is excluded.
                if (icaltime_compare(t, to) >= 0)
                    break;
                const qint64 seconds = icaltime_as_timet_with_zone(t, utcZone);
                if (seconds + 3600 > fromSeconds && !exceptions.contains(seconds * 1000))
                    ++occurrences;
            }
            // Reached after the break as well, so each series releases its own iterator.
            icalrecur_iterator_free(iterator);
        }
        benchmark::DoNotOptimize(occurrences);
    }
    state.counters["occurrences"] = double(occurrences);
}
#endif

}  // namespace

BENCHMARK_CAPTURE(expand, month_mixed, Age::Mixed, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expand, year_mixed, Age::Mixed, 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expand, month_recent, Age::Recent, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expand, month_old, Age::Old, 1)->Unit(benchmark::kMillisecond);
// The starts keep Berlin wall-clock time, and the clocks change on 29 March 2026, inside the
// window: a 09:00 series moves from 08:00 to 07:00 UTC.
BENCHMARK_CAPTURE(expand, month_mixed_berlin, Age::Mixed, 1, QTimeZone("Europe/Berlin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(expand, year_mixed_berlin, Age::Mixed, 12, QTimeZone("Europe/Berlin"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateStarts, month_mixed, Age::Mixed, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateStarts, year_mixed, Age::Mixed, 12)->Unit(benchmark::kMillisecond);
// From 2000 to March 2026 there are 825,638,400 seconds, so the count of two thousand million is
// not used up before the window.
BENCHMARK_CAPTURE(hostileRule, secondly_bymonth_count_from_2000, "FREQ=SECONDLY;" + everyMonth + ";COUNT=2000000000",
                  2000, QTimeZone())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRule, secondly_bymonth_count_from_2000_berlin,
                  "FREQ=SECONDLY;" + everyMonth + ";COUNT=2000000000", 2000, QTimeZone("Europe/Berlin"))
    ->Unit(benchmark::kMillisecond);
// Over a thousand million minutes lie between the first start and the window.
BENCHMARK_CAPTURE(hostileRule, minutely_from_year_1, QStringLiteral("FREQ=MINUTELY"), 1, QTimeZone())
    ->Unit(benchmark::kMillisecond);
// Only 60 minutes of each month pass the filters, 720 a year, so the count is nowhere near spent
// by 2026.
BENCHMARK_CAPTURE(hostileRule, minutely_filtered_count_from_year_1,
                  QStringLiteral("FREQ=MINUTELY;BYMONTHDAY=1;BYHOUR=12;COUNT=100000000"), 1, QTimeZone())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRule, yearly_every_second, "FREQ=YEARLY;" + everySecond, 2020, QTimeZone())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hostileRule, yearly_every_second_count_from_2000, "FREQ=YEARLY;" + everySecond + ";COUNT=2000000000",
                  2000, QTimeZone())
    ->Unit(benchmark::kMillisecond);
// Four or five Mondays match each year; March 2026 has five, the 2nd to the 30th.
BENCHMARK_CAPTURE(hostileRule, daily_bymonth_count_from_year_1,
                  QStringLiteral("FREQ=DAILY;BYMONTH=3;BYDAY=MO;COUNT=100000000"), 1, QTimeZone())
    ->Unit(benchmark::kMillisecond);
#ifdef CALENDAR_HAVE_LIBICAL
BENCHMARK_CAPTURE(libicalIterate, month_mixed, Age::Mixed, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libicalIterate, year_mixed, Age::Mixed, 12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libicalIterate, month_recent, Age::Recent, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(libicalIterate, month_old, Age::Old, 1)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
