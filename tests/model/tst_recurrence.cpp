/*
 * Checks how recurrence rules become occurrences, from rule text up to whole event lists.
 * parseRRule turns the text into a RecurrenceRule, generateOccurrenceStarts lists its starts,
 * expandRecurringEvent adds exceptions, extra dates and lengths, and expandRecurrences merges in
 * overrides and plain events. Many tests compare with fixed stamps; others compare a search that
 * begins at a later range with a full run from the first start, since both must agree. The helpers
 * at the top turn compact stamps into date-times and back, so that rows stay readable.
 */
#include "model/icalreader.h"
#include "model/recurrence.h"
#include "support/testmain.h"

#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone kNewYork("America/New_York");
const QTimeZone kBerlin("Europe/Berlin");

// The parsed value carries no zone of interest; its date and time are taken over as they read and
// placed in the given zone without conversion. "19970902T090000" with kNewYork is nine in the
// morning in New York.
QDateTime wallTime(const QString &stamp, const QTimeZone &zone)
{
    const QDateTime parsed = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd'T'HHmmss"));
    return QDateTime(parsed.date(), parsed.time(), zone);
}

// The same for UTC. The tests use it for range bounds and for series that no clock change can
// shift.
QDateTime utc(const QString &stamp)
{
    const QDateTime parsed = QDateTime::fromString(stamp, QStringLiteral("yyyyMMdd'T'HHmmss"));
    return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
}

// Prints the clock reading in the value's own zone, with no offset. Two instants an hour apart can
// print alike around a clock change, so the daylight saving tests convert to UTC instead.
QString wallStamp(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

// "19970902 19970904T120000" -> wall stamps; a bare date means 09:00.
QStringList stamps(const QString &list)
{
    QStringList result;
    // Empty parts are skipped, so the space left at the joins of the long literals does no harm.
    for (const QString &item : list.split(u' ', Qt::SkipEmptyParts))
        result.append(item.contains(u'T') ? item : item + QStringLiteral("T090000"));
    return result;
}

// Every step-th day from first to last (inclusive) at 09:00.
QStringList dayRange(const QString &first, const QString &last, int step = 1)
{
    QStringList result;
    const QDate end = QDate::fromString(last, QStringLiteral("yyyyMMdd"));
    // The loop compares dates, so when the steps do not land on the last day the list ends before
    // it. From 2 September to 31 December is 120 days, which a step of 2 hits exactly.
    for (QDate d = QDate::fromString(first, QStringLiteral("yyyyMMdd")); d <= end; d = d.addDays(step))
        result.append(d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T090000"));
    return result;
}

QStringList wallStamps(const QList<QDateTime> &starts)
{
    QStringList result;
    for (const QDateTime &start : starts)
        result.append(wallStamp(start));
    return result;
}

// The quoted Z is plain text in the format; it is true only because of the toUTC() before it.
QStringList startsOf(const QList<Event> &occurrences)
{
    QStringList result;
    for (const Event &event : occurrences)
        result.append(event.startTime.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    return result;
}

// Builds a master event whose id and uid are equal, so overrides can name it by uid. With 0
// minutes the end equals the start, which is not the same as having no end; a test that needs none
// resets endTime itself.
Event series(const QString &rule, const QDateTime &start, qint64 minutes = 60)
{
    Event event;
    event.id = event.uid = QStringLiteral("series");
    event.title = QStringLiteral("Series");
    event.recurrenceRule = rule;
    event.startTime = start;
    event.endTime = start.addSecs(minutes * 60);
    return event;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds. Most tests
// here come in such pairs, with the rules in the rows and the comparison in the slot.
class TestRecurrence : public QObject
{
    Q_OBJECT

private slots:
    void rfcExamples_data();
    void rfcExamples();
    void daylightSaving_data();
    void daylightSaving();
    void monthEndAndLeapDay_data();
    void monthEndAndLeapDay();
    void windowMatchesFullGeneration_data();
    void windowMatchesFullGeneration();
    void firstOccurrenceMatchesFullExpansion_data();
    void firstOccurrenceMatchesFullExpansion();
    void hostileRules_data();
    void hostileRules();
    void countEndsAlikeFromEveryRangeStart();
    void oldSeriesStillShowsInRange();
    void countIsHonouredFromFirstStart();
    void firstStartIsFirstInstance();
    void exceptionsAndRecurrenceDates();
    void recurrencePeriodsShow();
    void untilAsDate();
    void rangeIsHalfOpen();
    void overrides();
    void sameInvitationInTwoCalendars();
    void plainEventsPassThrough();
    void parseRRuleReadsEveryPart();
    void parseExceptionDates_data();
    void parseExceptionDates();
    void weekdayFromCode();
    void generationIsCapped();
};

// Examples in the style of the iCalendar standard. Starts are wall times in New York, while an
// UNTIL ending in Z is UTC, so the last day kept depends on the offset in force.
void TestRecurrence::rfcExamples_data()
{
    QTest::addColumn<QString>("dtstart");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("isPrefix");  // an endless rule: compare the first starts only

    QTest::newRow("daily, 10") << "19970902T090000" << "FREQ=DAILY;COUNT=10" << dayRange("19970902", "19970911")
                               << false;
    // Midnight UTC on 24 December is 19:00 on the 23rd in New York, so the 23rd is the last
    // morning kept.
    QTest::newRow("daily until") << "19970902T090000" << "FREQ=DAILY;UNTIL=19971224T000000Z"
                                 << dayRange("19970902", "19971223") << false;
    QTest::newRow("every other day") << "19970902T090000" << "FREQ=DAILY;INTERVAL=2"
                                     << dayRange("19970902", "19971231", 2) << true;
    QTest::newRow("every 10 days, 5") << "19970902T090000" << "FREQ=DAILY;INTERVAL=10;COUNT=5"
                                      << stamps("19970902 19970912 19970922 19971002 19971012") << false;
    // Shared by two rules that must agree: one expands a year into the days of January, the other
    // walks day by day and filters by month.
    const QStringList januaries =
        dayRange("19980101", "19980131") + dayRange("19990101", "19990131") + dayRange("20000101", "20000131");
    // UNTIL is inclusive: 14:00Z is exactly 09:00 in New York in winter, so 31 January 2000
    // belongs to the result.
    QTest::newRow("january, yearly") << "19980101T090000"
                                     << "FREQ=YEARLY;UNTIL=20000131T140000Z;BYMONTH=1;BYDAY=SU,MO,TU,WE,TH,FR,SA"
                                     << januaries << false;
    QTest::newRow("january, daily") << "19980101T090000" << "FREQ=DAILY;UNTIL=20000131T140000Z;BYMONTH=1"
                                    << januaries << false;
    QTest::newRow("weekly, 10") << "19970902T090000" << "FREQ=WEEKLY;COUNT=10"
                                << stamps("19970902 19970909 19970916 19970923 19970930 19971007 19971014 "
                                          "19971021 19971028 19971104")
                                << false;
    QTest::newRow("weekly until") << "19970902T090000" << "FREQ=WEEKLY;UNTIL=19971224T000000Z"
                                  << dayRange("19970902", "19971223", 7) << false;
    QTest::newRow("every other week") << "19970902T090000" << "FREQ=WEEKLY;INTERVAL=2;WKST=SU"
                                      << dayRange("19970902", "19980217", 14) << true;
    // Tuesday 7 October is cut off because midnight UTC is still 20:00 on the 6th there. That
    // leaves ten starts, the same list that COUNT=10 gives.
    const QStringList tuesdaysThursdays =
        stamps("19970902 19970904 19970909 19970911 19970916 19970918 19970923 19970925 19970930 19971002");
    QTest::newRow("tu th until") << "19970902T090000" << "FREQ=WEEKLY;UNTIL=19971007T000000Z;WKST=SU;BYDAY=TU,TH"
                                 << tuesdaysThursdays << false;
    QTest::newRow("tu th count") << "19970902T090000" << "FREQ=WEEKLY;COUNT=10;WKST=SU;BYDAY=TU,TH"
                                 << tuesdaysThursdays << false;
    // Weeks are skipped as a whole, not single days. The last week kept begins around Monday 22
    // December, and UNTIL falls before the Wednesday, so it adds one start.
    QTest::newRow("every other week mo we fr")
        << "19970901T090000" << "FREQ=WEEKLY;INTERVAL=2;UNTIL=19971224T000000Z;WKST=SU;BYDAY=MO,WE,FR"
        << stamps("19970901 19970903 19970905 19970915 19970917 19970919 19970929 19971001 19971003 19971013 "
                  "19971015 19971017 19971027 19971029 19971031 19971110 19971112 19971114 19971124 19971126 "
                  "19971128 19971208 19971210 19971212 19971222")
        << false;
    QTest::newRow("every other week tu th, 8")
        << "19970902T090000" << "FREQ=WEEKLY;INTERVAL=2;COUNT=8;WKST=SU;BYDAY=TU,TH"
        << stamps("19970902 19970904 19970916 19970918 19970930 19971002 19971014 19971016") << false;
    QTest::newRow("first friday, 10") << "19970905T090000" << "FREQ=MONTHLY;COUNT=10;BYDAY=1FR"
                                      << stamps("19970905 19971003 19971107 19971205 19980102 19980206 19980306 "
                                                "19980403 19980501 19980605")
                                      << false;
    QTest::newRow("first friday until") << "19970905T090000" << "FREQ=MONTHLY;UNTIL=19971224T000000Z;BYDAY=1FR"
                                        << stamps("19970905 19971003 19971107 19971205") << false;
    // Positive and negative ordinals are taken in the same month and come out in date order;
    // INTERVAL=2 then goes from September to November.
    QTest::newRow("first and last sunday") << "19970907T090000" << "FREQ=MONTHLY;INTERVAL=2;COUNT=10;BYDAY=1SU,-1SU"
                                           << stamps("19970907 19970928 19971102 19971130 19980104 19980125 "
                                                     "19980301 19980329 19980503 19980531")
                                           << false;
    // September 1997 has Mondays on 1, 8, 15, 22 and 29, so the second from the end is the 22nd.
    QTest::newRow("second-to-last monday") << "19970922T090000" << "FREQ=MONTHLY;COUNT=6;BYDAY=-2MO"
                                           << stamps("19970922 19971020 19971117 19971222 19980119 19980216")
                                           << false;
    // A negative day counts back from the month's own end: 28 of 30 in September, 29 of 31 in
    // October, 26 of 28 in February.
    QTest::newRow("third-to-last day") << "19970928T090000" << "FREQ=MONTHLY;BYMONTHDAY=-3"
                                       << stamps("19970928 19971029 19971128 19971229 19980129 19980226") << true;
    QTest::newRow("2nd and 15th") << "19970902T090000" << "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=2,15"
                                  << stamps("19970902 19970915 19971002 19971015 19971102 19971115 19971202 "
                                            "19971215 19980102 19980115")
                                  << false;
    // The series starts on the last day of September. That month's day 1 lies before the start and
    // must not use up COUNT.
    QTest::newRow("first and last day") << "19970930T090000" << "FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,-1"
                                        << stamps("19970930 19971001 19971031 19971101 19971130 19971201 "
                                                  "19971231 19980101 19980131 19980201")
                                        << false;
    // Eighteen months after September 1997 is March 1999. The first month supplies six starts, so
    // four are left for the second.
    QTest::newRow("every 18 months") << "19970910T090000" << "FREQ=MONTHLY;INTERVAL=18;COUNT=10;BYMONTHDAY=10,11,12,13,14,15"
                                     << stamps("19970910 19970911 19970912 19970913 19970914 19970915 19990310 "
                                               "19990311 19990312 19990313")
                                     << false;
    QTest::newRow("tuesdays every other month")
        << "19970902T090000" << "FREQ=MONTHLY;INTERVAL=2;BYDAY=TU"
        << stamps("19970902 19970909 19970916 19970923 19970930 19971104 19971111 19971118 19971125 19980106 "
                  "19980113 19980120 19980127 19980303 19980310 19980317 19980324 19980331")
        << true;
    // No part names a day, so the day of the month comes from the first start, the 10th.
    QTest::newRow("june and july") << "19970610T090000" << "FREQ=YEARLY;COUNT=10;BYMONTH=6,7"
                                   << stamps("19970610 19970710 19980610 19980710 19990610 19990710 20000610 "
                                             "20000710 20010610 20010710")
                                   << false;
    // January and February 1997 lie before the start, so the first year gives one date and the
    // three later ones three each, ten in total.
    QTest::newRow("every other year q1") << "19970310T090000" << "FREQ=YEARLY;INTERVAL=2;COUNT=10;BYMONTH=1,2,3"
                                         << stamps("19970310 19990110 19990210 19990310 20010110 20010210 "
                                                   "20010310 20030110 20030210 20030310")
                                         << false;
    // Day numbers move with leap years: day 100 is 10 April in 1997 but 9 April in 2000.
    QTest::newRow("year days") << "19970101T090000" << "FREQ=YEARLY;INTERVAL=3;COUNT=10;BYYEARDAY=1,100,200"
                               << stamps("19970101 19970410 19970719 20000101 20000409 20000718 20030101 "
                                         "20030410 20030719 20060101")
                               << false;
    // In a yearly rule without BYMONTH the ordinal counts through the year, so this is the
    // twentieth Monday from 1 January.
    QTest::newRow("20th monday") << "19970519T090000" << "FREQ=YEARLY;BYDAY=20MO"
                                 << stamps("19970519 19980518 19990517") << true;
    // Counts numbered weeks, not Mondays. Week 1 of 1997 begins on 30 December 1996, so the Monday
    // of week 20 is 12 May, a week before the twentieth Monday in the row above; in 1999 the two
    // coincide.
    QTest::newRow("week 20 monday") << "19970512T090000" << "FREQ=YEARLY;BYWEEKNO=20;BYDAY=MO"
                                    << stamps("19970512 19980511 19990517") << true;
    // With BYMONTH present, a BYDAY without an ordinal means each such weekday inside the month.
    QTest::newRow("thursdays in march") << "19970313T090000" << "FREQ=YEARLY;BYMONTH=3;BYDAY=TH"
                                        << stamps("19970313 19970320 19970327 19980305 19980312 19980319 "
                                                  "19980326 19990304 19990311 19990318 19990325")
                                        << true;
    QTest::newRow("summer thursdays")
        << "19970605T090000" << "FREQ=YEARLY;BYDAY=TH;BYMONTH=6,7,8"
        << stamps("19970605 19970612 19970619 19970626 19970703 19970710 19970717 19970724 19970731 19970807 "
                  "19970814 19970821 19970828 19980604 19980611 19980618 19980625 19980702 19980709 19980716 "
                  "19980723 19980730 19980806 19980813 19980820 19980827")
        << true;
    // BYDAY and BYMONTHDAY limit each other: a date has to satisfy both, which leaves one Saturday
    // between the 7th and the 13th.
    QTest::newRow("saturday after first sunday")
        << "19970913T090000" << "FREQ=MONTHLY;BYDAY=SA;BYMONTHDAY=7,8,9,10,11,12,13"
        << stamps("19970913 19971011 19971108 19971213 19980110 19980207 19980307 19980411 19980509 19980613")
        << true;
    // Days 2 to 8 hold exactly one Tuesday, and it is the one that follows the month's first
    // Monday. With INTERVAL=4 the years counted are 1996, 2000 and 2004.
    QTest::newRow("election day") << "19961105T090000" << "FREQ=YEARLY;INTERVAL=4;BYMONTH=11;BYDAY=TU;BYMONTHDAY=2,3,4,5,6,7,8"
                                  << stamps("19961105 20001107 20041102") << true;
    // Positions are counted in the month's full set sorted by date, even where members lie before
    // the start. In September the set opens with 2, 3 and 4, so the third is the start itself. In
    // October it opens with Wednesday 1, Thursday 2 and Tuesday 7, so the third is the 7th.
    QTest::newRow("third tu we th") << "19970904T090000" << "FREQ=MONTHLY;COUNT=3;BYDAY=TU,WE,TH;BYSETPOS=3"
                                    << stamps("19970904 19971007 19971106") << false;
    // A negative position counts from the end of the month's set: the last weekday of September
    // 1997 is Tuesday the 30th, so -2 gives Monday the 29th.
    QTest::newRow("second-to-last weekday") << "19970929T090000" << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-2"
                                            << stamps("19970929 19971030 19971127 19971230 19980129 19980226 "
                                                      "19980330")
                                            << true;
    // The published example's UNTIL (17:00Z) is 13:00 EDT; 21:00Z is the 17:00 EDT it means.
    QTest::newRow("every 3 hours") << "19970902T090000" << "FREQ=HOURLY;INTERVAL=3;UNTIL=19970902T210000Z"
                                   << stamps("19970902T090000 19970902T120000 19970902T150000") << false;
    QTest::newRow("every 15 minutes") << "19970902T090000" << "FREQ=MINUTELY;INTERVAL=15;COUNT=6"
                                      << stamps("19970902T090000 19970902T091500 19970902T093000 19970902T094500 "
                                                "19970902T100000 19970902T101500")
                                      << false;
    // The interval may exceed an hour; it is counted in minutes from the first start, not
    // restarted at the full hour.
    QTest::newRow("every 90 minutes") << "19970902T090000" << "FREQ=MINUTELY;INTERVAL=90;COUNT=4"
                                      << stamps("19970902T090000 19970902T103000 19970902T120000 19970902T133000")
                                      << false;
    QStringList everyTwenty;
    for (const QString &day : {QStringLiteral("19970902"), QStringLiteral("19970903")}) {
        for (int hour = 9; hour <= 16; ++hour) {
            // Three stamps an hour for eight hours on two days, 48 in all. For 09:20 the number is
            // 92000, and the padding restores the leading zero that hhmmss needs.
            for (int minute = 0; minute < 60; minute += 20)
                everyTwenty.append(day + u'T' + QString::number(hour * 10000 + minute * 100).rightJustified(6, u'0'));
        }
    }
    // Below a daily frequency BYHOUR and BYMINUTE multiply out, giving 24 times a day. The
    // minutely rule in the next row reaches the same list by filtering its own steps.
    QTest::newRow("every 20 minutes, daily") << "19970902T090000" << "FREQ=DAILY;BYHOUR=9,10,11,12,13,14,15,16;BYMINUTE=0,20,40"
                                             << everyTwenty << true;
    QTest::newRow("every 20 minutes, minutely") << "19970902T090000" << "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16"
                                                << everyTwenty << true;
    // WKST decides which days share a counted week. Weeks from Monday put Tuesday 5 and Sunday 10
    // August together; with weeks from Sunday in the next row, the 10th falls into a skipped week
    // and the 17th takes its place.
    QTest::newRow("wkst monday") << "19970805T090000" << "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO"
                                 << stamps("19970805 19970810 19970819 19970824") << false;
    QTest::newRow("wkst sunday") << "19970805T090000" << "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU"
                                 << stamps("19970805 19970817 19970819 19970831") << false;
    // 30 February does not exist. It is left out without using up COUNT, so the fifth start is
    // still reached on 30 March.
    QTest::newRow("invalid dates skipped") << "20070115T090000" << "FREQ=MONTHLY;BYMONTHDAY=15,30;COUNT=5"
                                           << stamps("20070115 20070130 20070215 20070315 20070330") << false;
}

void TestRecurrence::rfcExamples()
{
    QFETCH(QString, dtstart);
    QFETCH(QString, rule);
    QFETCH(QStringList, expected);
    QFETCH(bool, isPrefix);

    const QDateTime start = wallTime(dtstart, kNewYork);
    // The fixed end in 2010 lets the endless rules finish; the finite ones end before it by
    // themselves.
    QList<QDateTime> starts = generateOccurrenceStarts(parseRRule(rule), start, utc("20100101T000000"));
    // For a prefix row the result is cut to the expected length. Should fewer starts come out than
    // expected, the comparison still fails.
    if (isPrefix)
        starts = starts.mid(0, expected.size());
    QCOMPARE(wallStamps(starts), expected);
    // Wall stamps do not show a zone, so a start that reads correctly but sits in another zone
    // would slip past the comparison above.
    for (const QDateTime &generated : std::as_const(starts))
        QCOMPARE(generated.timeZone(), kNewYork);
}

// Starts are given as wall times but expected in UTC, because that is where a clock change becomes
// visible: the wall time stays while the UTC time moves.
void TestRecurrence::daylightSaving_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("expectedUtc");

    // Berlin changes on 29 March 2026, so 09:00 is 08:00Z before that day and 07:00Z after it.
    QTest::newRow("berlin weekly keeps 09:00 into summer time")
        << wallTime("20260323T090000", kBerlin) << "FREQ=WEEKLY;COUNT=3"
        << QStringList{"20260323T080000Z", "20260330T070000Z", "20260406T070000Z"};
    QTest::newRow("berlin daily keeps 09:00 into winter time")
        << wallTime("20261024T090000", kBerlin) << "FREQ=DAILY;COUNT=3"
        << QStringList{"20261024T070000Z", "20261025T080000Z", "20261026T080000Z"};
    // On the 29th there is no 02:30, and the start becomes 03:30, which is 01:30Z. The shift must
    // not stick: the next day is back at 02:30, or 00:30Z, so a start has to be derived from the
    // rule's wall time and not from the start before it.
    QTest::newRow("berlin 02:30 in the spring gap moves forward by the gap")
        << wallTime("20260328T023000", kBerlin) << "FREQ=DAILY;COUNT=3"
        << QStringList{"20260328T013000Z", "20260329T013000Z", "20260330T003000Z"};
    // On 25 October 02:30 occurs at 00:30Z and again at 01:30Z. The earlier instant is taken, and
    // the day gives one start, not two.
    QTest::newRow("berlin 02:30 repeated in autumn takes the first")
        << wallTime("20261024T023000", kBerlin) << "FREQ=DAILY;COUNT=3"
        << QStringList{"20261024T003000Z", "20261025T003000Z", "20261026T013000Z"};
    // The second Sunday of March is the day New York itself changes. The change comes at 02:00, so
    // the 10:00 start already uses the summer offset.
    QTest::newRow("new york monthly second sunday across the change")
        << wallTime("20260208T100000", kNewYork) << "FREQ=MONTHLY;COUNT=3;BYDAY=2SU"
        << QStringList{"20260208T150000Z", "20260308T140000Z", "20260412T140000Z"};
    QTest::newRow("new york 02:30 on the spring-forward day")
        << wallTime("20260307T023000", kNewYork) << "FREQ=DAILY;COUNT=3"
        << QStringList{"20260307T073000Z", "20260308T073000Z", "20260309T063000Z"};
    // 02:00 does not exist and lands on 03:00, which the next step reaches too. The shared instant
    // is listed once and counted once, so the fourth start is 04:00, at 08:00Z.
    QTest::newRow("new york hourly through the gap has no duplicate")
        << wallTime("20260308T000000", kNewYork) << "FREQ=HOURLY;COUNT=4"
        << QStringList{"20260308T050000Z", "20260308T060000Z", "20260308T070000Z", "20260308T080000Z"};
    QTest::newRow("utc series keeps its utc time")
        << utc("20260323T080000") << "FREQ=WEEKLY;COUNT=3"
        << QStringList{"20260323T080000Z", "20260330T080000Z", "20260406T080000Z"};
}

void TestRecurrence::daylightSaving()
{
    QFETCH(QDateTime, start);
    QFETCH(QString, rule);
    QFETCH(QStringList, expectedUtc);

    QStringList actual;
    // The end in 2030 lies far beyond these rows; their COUNT is what stops the generation.
    for (const QDateTime &generated : generateOccurrenceStarts(parseRRule(rule), start, utc("20300101T000000")))
        actual.append(generated.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    QCOMPARE(actual, expectedUtc);
}

void TestRecurrence::monthEndAndLeapDay_data()
{
    QTest::addColumn<QString>("dtstart");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("expected");

    // Day 31 comes from the first start. A month without it is passed over, neither moved to its
    // last day nor counted.
    QTest::newRow("31st monthly skips short months")
        << "20260131T090000" << "FREQ=MONTHLY;COUNT=5"
        << stamps("20260131 20260331 20260531 20260731 20260831");
    // In contrast to a fixed 31, -1 exists in each month, so February takes part with the 29th.
    QTest::newRow("last day of month") << "20240131T090000" << "FREQ=MONTHLY;COUNT=4;BYMONTHDAY=-1"
                                       << stamps("20240131 20240229 20240331 20240430");
    // Four years pass between starts, so the search must not give up after a year that yields
    // nothing.
    QTest::newRow("29 february yearly only in leap years")
        << "20240229T090000" << "FREQ=YEARLY;COUNT=3" << stamps("20240229 20280229 20320229");
    QTest::newRow("30th monthly skips february") << "20260130T090000" << "FREQ=MONTHLY;COUNT=3"
                                                 << stamps("20260130 20260330 20260430");
    QTest::newRow("second tuesday") << "20260113T090000" << "FREQ=MONTHLY;COUNT=4;BYDAY=2TU"
                                    << stamps("20260113 20260210 20260310 20260414");
    QTest::newRow("15th of the month") << "20260115T090000" << "FREQ=MONTHLY;COUNT=3;BYMONTHDAY=15"
                                       << stamps("20260115 20260215 20260315");
    // A month with four Fridays yields nothing, so from January the series goes on to May and then
    // to July.
    QTest::newRow("fifth friday only where it exists") << "20260130T090000" << "FREQ=MONTHLY;COUNT=3;BYDAY=5FR"
                                                       << stamps("20260130 20260529 20260731");
}

void TestRecurrence::monthEndAndLeapDay()
{
    QFETCH(QString, dtstart);
    QFETCH(QString, rule);
    QFETCH(QStringList, expected);

    // These series run in UTC, which keeps clock changes out of a test about calendar days. The
    // latest date expected is in 2032, well inside the bound.
    const QList<QDateTime> starts = generateOccurrenceStarts(parseRRule(rule), utc(dtstart), utc("20400101T000000"));
    QCOMPARE(wallStamps(starts), expected);
}

// Rules whose place in the series is hard to work out when generation begins years after the
// start. The start lies in 2018 and the windows reach into 2025, so a COUNT has to be carried over
// the skipped time correctly.
void TestRecurrence::windowMatchesFullGeneration_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("start");

    const QDateTime berlin = wallTime("20180105T083000", kBerlin);
    // The 2500th day is 8 November 2024, so the window of June 2025 must come out empty. A count
    // restarted at the window would fill it.
    QTest::newRow("daily count") << "FREQ=DAILY;COUNT=2500" << berlin;
    QTest::newRow("daily interval 3 weekdays count") << "FREQ=DAILY;INTERVAL=3;BYDAY=MO,TU,WE,TH,FR;COUNT=1500"
                                                     << berlin;
    QTest::newRow("weekly byday count") << "FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=1200" << berlin;
    QTest::newRow("weekly interval 2 setpos count") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH,SA;BYSETPOS=-1;COUNT=300"
                                                    << berlin;
    QTest::newRow("monthly ordinal count") << "FREQ=MONTHLY;BYDAY=2TU,-1FR;COUNT=150" << berlin;
    QTest::newRow("monthly 31st") << "FREQ=MONTHLY;BYMONTHDAY=31" << wallTime("20180131T083000", kBerlin);
    // 29 February exists in leap years only, so years differ in how many starts they add. The
    // first start and 29 August give two in 2018, and the ninth is 29 February 2024.
    QTest::newRow("yearly count") << "FREQ=YEARLY;BYMONTH=2,8;BYMONTHDAY=29;COUNT=9" << berlin;
    QTest::newRow("hourly count") << "FREQ=HOURLY;INTERVAL=7;BYHOUR=8,9,10,17;COUNT=2000" << berlin;
    // Here the end is a date, not a number, so it can be tested without counting what came before
    // the window.
    QTest::newRow("daily until") << "FREQ=DAILY;UNTIL=20230301T000000Z" << berlin;
    QTest::newRow("daily date filter count") << "FREQ=DAILY;BYMONTH=1,7;BYDAY=MO,FR;COUNT=400" << berlin;
    // A day has 1440 minutes, which 7 does not divide; the steps hit different minutes from day to
    // day. The phase has to be kept from the first start, as a fresh count from midnight would hit
    // other times.
    QTest::newRow("minutely interval 7 filtered count")
        << "FREQ=MINUTELY;INTERVAL=7;BYDAY=MO;BYHOUR=8,9;BYMINUTE=0,15,30,45;COUNT=5000" << berlin;
    QTest::newRow("hourly interval 5 across gaps setpos count")
        << "FREQ=HOURLY;INTERVAL=5;BYMONTH=3,10;BYMINUTE=0,30;BYSETPOS=-1;COUNT=3000" << berlin;
    // On the last Sunday of March Berlin has no 02:00, so the rule touches a missing hour each
    // year.
    QTest::newRow("hourly through every gap")
        << "FREQ=HOURLY;BYMONTH=3;BYDAY=-1SU;BYHOUR=1,2,3;COUNT=40" << wallTime("20180101T010000", kBerlin);
    QTest::newRow("secondly filtered count")
        << "FREQ=SECONDLY;BYMONTHDAY=1;BYHOUR=12;BYMINUTE=0;BYSECOND=0,1,2,3;COUNT=350" << berlin;
    // The yearly set has 8 times when February has 28 days and 16 in a leap year, so position -1
    // falls on the 28th or the 29th.
    QTest::newRow("yearly times setpos count")
        << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=28,29;BYHOUR=0,12;BYMINUTE=0,1;BYSECOND=0,30;BYSETPOS=1,-1,5;COUNT=30"
        << berlin;
    QTest::newRow("monthly every day at two times count")
        << "FREQ=MONTHLY;INTERVAL=5;BYHOUR=6,18;BYMINUTE=0;COUNT=1500" << berlin;
}

// Generates the series in full once, cuts each window out of that list, and expects the same
// starts when the generator is told to begin at the window.
void TestRecurrence::windowMatchesFullGeneration()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, start);

    const RecurrenceRule parsed = parseRRule(rule);
    const QDateTime end = utc("20260101T000000");
    const QList<QDateTime> all = generateOccurrenceStarts(parsed, start, end);
    // Had the cap cut the full list short, later windows would seem empty and the comparison would
    // prove nothing.
    QVERIFY(all.size() < kMaxGeneratedStarts);
    // The four windows lie at growing distances from the start. Those of 2020 and 2022 contain a
    // clock change in Berlin, on 29 March and 30 October.
    for (const QString &windowText : {QStringLiteral("20180301T000000"), QStringLiteral("20200315T000000"),
                                      QStringLiteral("20221027T000000"), QStringLiteral("20250601T000000")}) {
        const QDateTime from = utc(windowText);
        const QDateTime to = from.addDays(45);
        QList<QDateTime> expected;
        for (const QDateTime &s : all) {
            // The window is half-open, matching the generator's exclusive end.
            if (s >= from && s < to)
                expected.append(s);
        }
        QList<QDateTime> windowed;
        // The fourth argument tells the generator where the interest begins. Starts before it are
        // tolerated in its answer and dropped here; from that point on nothing may be missing or
        // added.
        for (const QDateTime &s : generateOccurrenceStarts(parsed, start, to, from)) {
            if (s >= from)
                windowed.append(s);
        }
        QCOMPARE(windowed, expected);
    }
}

// Series that start between 2014 and 2018, mixing zones, lengths, exceptions and extra dates.
// Several end before the fixed ranges of the test, so a correct answer is often that there is
// none.
void TestRecurrence::firstOccurrenceMatchesFullExpansion_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QString>("exceptions");
    QTest::addColumn<QString>("extraDates");

    const QDateTime berlin = wallTime("20160104T083000", kBerlin);
    const QDateTime newYork = wallTime("20150310T020000", kNewYork);  // the wall time the clock skips on 8 Mar
    // Zones that change their clocks in the southern seasons. In Santiago the clock moves at
    // midnight, so there 00:00 itself can be missing on the spring day.
    const QTimeZone auckland("Pacific/Auckland");
    const QTimeZone santiago("America/Santiago");
    const QDateTime utcStart = utc("20170131T230000");
    QTest::newRow("daily") << "FREQ=DAILY" << berlin << 60 << false << QString() << QString();
    // The 900th start, 899 steps of 3 days on, falls on 24 May 2023, so the ranges from 2024
    // onwards hold no occurrence.
    QTest::newRow("daily interval 3 count") << "FREQ=DAILY;INTERVAL=3;COUNT=900" << berlin << 60 << false
                                            << QString() << QString();
    QTest::newRow("weekly byday in a gap") << "FREQ=WEEKLY;BYDAY=SU,TU" << newYork << 30 << false << QString()
                                           << QString();
    QTest::newRow("weekly interval 2 until") << "FREQ=WEEKLY;INTERVAL=2;UNTIL=20240331T010000Z" << berlin << 60
                                             << false << QString() << QString();
    QTest::newRow("weekly until a date") << "FREQ=WEEKLY;BYDAY=MO,FR;UNTIL=20231231" << berlin << 60 << false
                                         << QString() << QString();
    QTest::newRow("monthly last friday count") << "FREQ=MONTHLY;BYDAY=-1FR;COUNT=80" << berlin << 60 << false
                                               << QString() << QString();
    QTest::newRow("monthly 31st in Auckland") << "FREQ=MONTHLY;BYMONTHDAY=31" << wallTime("20150131T023000", auckland)
                                              << 90 << false << QString() << QString();
    QTest::newRow("monthly setpos") << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1" << utcStart << 45 << false
                                    << QString() << QString();
    QTest::newRow("yearly leap day") << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29" << utc("20160229T120000") << 60
                                     << false << QString() << QString();
    QTest::newRow("yearly interval 2 count") << "FREQ=YEARLY;INTERVAL=2;COUNT=6" << berlin << 60 << false
                                             << QString() << QString();
    QTest::newRow("hourly at midnight in Santiago") << "FREQ=HOURLY;INTERVAL=5;BYHOUR=0,1,23;COUNT=3000"
                                                     << wallTime("20150101T000000", santiago) << 30 << false
                                                     << QString() << QString();
    // 4 January 2016 is a Monday, so the first start does not match BYDAY=TU. The instant of 26
    // March 2024 is both excluded and listed as an extra date, once bare and once with a length of
    // two hours, which tests how these interact.
    QTest::newRow("exceptions and extra dates")
        << "FREQ=WEEKLY;BYDAY=TU" << berlin << 60 << false
        << QStringLiteral("[\"20160105T073000Z\",\"20160112T073000Z\",\"20240326T073000Z\"]")
        << QStringLiteral("[\"20160106T120000Z\",\"20240326T073000Z\",\"20240326T073000Z/PT2H\","
                          "\"20240327T070000Z/PT3H\",\"20350101T000000Z\"]");
    // The rule is finished after three days in 2017, while the extra dates come in 2019 and 2020.
    // The search has to look at them even when the rule has nothing left.
    QTest::newRow("extra dates after the count") << "FREQ=DAILY;COUNT=3" << utcStart << 60 << false << QString()
                                                 << QStringLiteral("[\"20190101T100000Z/PT30M\",\"20200101T100000Z\"]");
    // The end equals the start, so a check by overlap alone could miss an occurrence standing
    // exactly on the edge of a range.
    QTest::newRow("no length") << "FREQ=DAILY;COUNT=400" << utcStart << 0 << false << QString() << QString();
    // The exception is a bare date, which has to match the second start, 9 January 2015, of an
    // all-day series.
    QTest::newRow("all-day weekly with an excluded day")
        << "FREQ=WEEKLY" << utc("20150102T000000") << 24 * 60 << true << QStringLiteral("[\"20150109\"]")
        << QString();
    QTest::newRow("all-day yearly") << "FREQ=YEARLY" << utc("20140907T000000") << 24 * 60 << true << QString()
                                    << QString();
}

// The first occurrence in a range, found by a walk from the range's start, is the one the full
// expansion from the series' first start lists: at the range's start, a millisecond after an
// occurrence, on clock-change days, years after the start, after the end.
void TestRecurrence::firstOccurrenceMatchesFullExpansion()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, start);
    QFETCH(int, minutes);
    QFETCH(bool, allDay);
    QFETCH(QString, exceptions);
    QFETCH(QString, extraDates);

    Event event = series(rule, start, minutes);
    event.isAllDay = allDay;
    event.exceptionDates = exceptions;
    event.recurrenceDates = extraDates;
    // The rule and the date lists are parsed once and reused for the ranges below; the search
    // takes the parsed form beside the event.
    const ParsedRecurrence parsed = parseRecurrence(event);
    const QDateTime expandedTo = utc("20400101T000000");
    // The expansion begins a day before the first start so that this start is surely inside the
    // half-open range.
    const QList<Event> all = expandRecurringEvent(event, start.addDays(-1), expandedTo);
    // At least three occurrences make the indexes 1, half and last valid below, and staying under
    // the cap means that the reference list is complete.
    QVERIFY(all.size() > 2 && all.size() < kMaxGeneratedStarts);

    // Before the series, at its start, and at fixed instants: 01:00Z on 31 March 2024 is the
    // moment Berlin skips an hour, and 00:30Z on 27 October lies in the hour it repeats.
    QList<QDateTime> froms = {start.addDays(-3), start, utc("20240331T010000"), utc("20241027T003000"),
                              utc("20250406T140000"), utc("20260101T000000"), utc("20390101T000000")};
    for (const qsizetype index : {qsizetype(1), all.size() / 2, all.size() - 1}) {
        froms.append(all.at(index).startTime);
        // One millisecond past an occurrence, that occurrence no longer starts in the range and
        // the following one is due.
        froms.append(all.at(index).startTime.addMSecs(1));
    }
    for (const QDateTime &from : std::as_const(froms)) {
        // A range that begins before the series is treated as if it began with the first start.
        const QDateTime first = std::max(from, start);
        // Tries a short range, an invalid date-time for an open end, and an end just inside the
        // reference list.
        for (const QDateTime &to : {from.addDays(45), QDateTime(), expandedTo.addMSecs(-1)}) {
            std::optional<Event> expected;
            for (const Event &occurrence : all) {
                // Here the end is inclusive, unlike in the expansion. This is why the longest
                // range stops a millisecond before expandedTo, where the reference list ends.
                if (occurrence.startTime >= first && (!to.isValid() || occurrence.startTime <= to)) {
                    expected = occurrence;
                    break;
                }
            }
            // The list is in time order, so the first match found above is the earliest occurrence
            // and the one the direct search must return.
            const std::optional<Event> found = firstOccurrenceStartingIn(event, parsed, from, to);
            const QByteArray where = (from.toUTC().toString(Qt::ISODate) + u' ' + to.toUTC().toString(Qt::ISODate)).toUtf8();
            if (!expected) {
                // Beyond the expansion's end only the range tells.
                QVERIFY2(!found || found->startTime >= expandedTo, where.constData());
                // With no expected occurrence there is nothing to compare field by field.
                continue;
            }
            QVERIFY2(found.has_value(), where.constData());
            QVERIFY2(found->startTime == expected->startTime, where.constData());
            // QDateTime's equality compares instants only; a start converted to UTC would pass it,
            // so the time spec is compared as well.
            QCOMPARE(found->startTime.timeSpec(), expected->startTime.timeSpec());
            QCOMPARE(found->endTime, expected->endTime);
            QCOMPARE(found->recurrenceId, expected->recurrenceId);
        }
    }
}

void TestRecurrence::hostileRules_data()
{
    // Rules such as feeds and imported files bring: each expands over March 2026 with the work
    // bounded by the range, whatever the age of the series, its COUNT or the times per period.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QStringList>("firstAndLast");  // UTC stamps; empty when nothing falls in March
    QTest::addColumn<int>("size");

    // Naming all twelve months excludes nothing, yet the rule still carries a filter that has to
    // be evaluated or recognised as having no effect.
    const QString everyMonth = QStringLiteral("BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12");
    QString days;
    QString hours;
    QString sixty;
    for (int i = 1; i <= 31; ++i)
        days += QString::number(i) + (i < 31 ? QStringLiteral(",") : QString());
    for (int i = 0; i < 24; ++i)
        hours += QString::number(i) + (i < 23 ? QStringLiteral(",") : QString());
    for (int i = 0; i < 60; ++i)
        sixty += QString::number(i) + (i < 59 ? QStringLiteral(",") : QString());
    // Combines the days, hours, minutes and seconds into one rule part. Inside a yearly rule that
    // makes up to 31,622,400 times in a single period, too many to build before looking at the
    // range.
    const QString everySecond = QStringLiteral("BYMONTHDAY=%1;BYHOUR=%2;BYMINUTE=%3;BYSECOND=%3").arg(days, hours, sixty);
    const QDateTime y2000 = utc("20000101T000000");
    const QDateTime year1 = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    // The number of seconds from 1 January 2000 to midnight on 10 March 2026. A secondly series
    // with one start more than this ends exactly on that midnight.
    const qint64 secondsTo10March = y2000.secsTo(utc("20260310T000000"));

    // A start each second reaches the cap after 02:46:39, which is 9,999 seconds past midnight, so
    // the cap is 10,000. The cap applies to the range asked for, not to the 26 years before it.
    QTest::newRow("secondly from 2000, huge count")
        << "FREQ=SECONDLY;" + everyMonth + ";COUNT=2000000000" << y2000
        << QStringList{"20260301T000000Z", "20260301T024639Z"} << kMaxGeneratedStarts;
    // The count allows starts up to 10 March, far past the point where the cap ends the list, so
    // the outcome equals that of the huge count.
    QTest::newRow("secondly from 2000, count ends 10 March")
        << "FREQ=SECONDLY;" + everyMonth + ";COUNT=" + QString::number(secondsTo10March + 1) << y2000
        << QStringList{"20260301T000000Z", "20260301T024639Z"} << kMaxGeneratedStarts;
    // Two million seconds are about 23 days, so this series was over in January 2000.
    QTest::newRow("secondly from 2000, count ended") << "FREQ=SECONDLY;" + everyMonth + ";COUNT=2000000" << y2000
                                                     << QStringList() << 0;
    // The same cap in minutes: 9,999 minutes after 1 March are 6 days, 22 hours and 39 minutes.
    QTest::newRow("minutely from year 1") << "FREQ=MINUTELY" << year1
                                          << QStringList{"20260301T000000Z", "20260307T223900Z"} << kMaxGeneratedStarts;
    // One hour on one day of March gives sixty starts, while the minutes since year 1 run to more
    // than a billion.
    QTest::newRow("minutely from year 1, hour 12 of each 1st")
        << "FREQ=MINUTELY;BYMONTHDAY=1;BYHOUR=12;COUNT=100000000" << year1
        << QStringList{"20260301T120000Z", "20260301T125900Z"} << 60;
    // The first start, then 60 a month for 2025 years and two months: 1,458,121 before March.
    QTest::newRow("minutely from year 1, count ends on 1 March")
        << "FREQ=MINUTELY;BYMONTHDAY=1;BYHOUR=12;COUNT=1458151" << year1
        << QStringList{"20260301T120000Z", "20260301T122900Z"} << 30;
    // Thirty starts fewer than in the row above leave the last one at 12:59 on 1 February, so
    // nothing remains for March.
    QTest::newRow("minutely from year 1, count ends in February")
        << "FREQ=MINUTELY;BYMONTHDAY=1;BYHOUR=12;COUNT=1458121" << year1 << QStringList() << 0;
    QTest::newRow("every second of the year") << "FREQ=YEARLY;" + everySecond << utc("20200101T000000")
                                              << QStringList{"20260301T000000Z", "20260301T024639Z"}
                                              << kMaxGeneratedStarts;
    // The count equals the seconds up to 00:00:10 on 1 March. The first start takes the first of
    // them, so the last is at 00:00:09 and ten fall into the range.
    QTest::newRow("every second of the year, count from 2000")
        << "FREQ=YEARLY;" + everySecond + ";COUNT=" + QString::number(y2000.secsTo(utc("20260301T000010"))) << y2000
        << QStringList{"20260301T000000Z", "20260301T000009Z"} << 10;
    // 30 February does not exist, so COUNT is never used up. The search has to end through the
    // range bound instead of waiting for a match.
    QTest::newRow("yearly never matching") << "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30;COUNT=5" << year1 << QStringList()
                                           << 0;
    QTest::newRow("secondly never matching") << "FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30;COUNT=5" << y2000
                                             << QStringList() << 0;
    // A day less one second: the start creeps back a second a day, through 21:20 in March 2026.
    QTest::newRow("secondly interval 86399 from 2000 with count")
        << "FREQ=SECONDLY;INTERVAL=86399;BYHOUR=0;COUNT=2000000000" << y2000 << QStringList() << 0;
}

void TestRecurrence::hostileRules()
{
    QFETCH(QString, rule);
    QFETCH(QDateTime, start);
    QFETCH(QStringList, firstAndLast);
    QFETCH(int, size);

    const QDateTime from = utc("20260301T000000");
    const QList<QDateTime> starts = generateOccurrenceStarts(parseRRule(rule), start, utc("20260401T000000"), from);
    QList<QDateTime> inRange;
    for (const QDateTime &s : starts) {
        // Earlier starts may be returned, such as the first start of the series, and do not belong
        // to the numbers of the row.
        if (s >= from)
            inRange.append(s);
    }
    QCOMPARE(inRange.size(), size);
    if (!firstAndLast.isEmpty()) {
        QCOMPARE(inRange.first().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")), firstAndLast.first());
        QCOMPARE(inRange.last().toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")), firstAndLast.last());
    }
    // Runs the same rule through the event expansion as well, with events of one minute. There
    // only the question whether March holds anything is compared, as the lengths could add an
    // occurrence that began before the range.
    const Event event = series(rule, start, 1);
    QCOMPARE(expandRecurringEvent(event, from, utc("20260401T000000")).isEmpty(), firstAndLast.isEmpty());
}

void TestRecurrence::countEndsAlikeFromEveryRangeStart()
{
    // Hourly from 00:00 on 28 March across the spring gap of the 29th: 02:00 is pushed to 03:00
    // and shows once, so the hundredth start is 04:00 on 1 April, whichever range is asked.
    const RecurrenceRule rule = parseRRule(QStringLiteral("FREQ=HOURLY;COUNT=100"));
    const QDateTime start = wallTime("20260328T000000", kBerlin);
    const QDateTime expectedLast = wallTime("20260401T040000", kBerlin);
    const QDateTime to = utc("20260410T000000");
    const QList<QDateTime> all = generateOccurrenceStarts(rule, start, to);
    QCOMPARE(all.size(), 100);
    QCOMPARE(all.last(), expectedLast);
    // The range start moves from four weeks before the series up to its last start in steps of 197
    // minutes. That is not a whole number of hours, so the ranges begin at changing minutes
    // between two occurrences, before, during and after the clock change.
    for (QDateTime from = utc("20260301T000000"); from <= expectedLast; from = from.addSecs(3 * 3600 + 17 * 60)) {
        const QList<QDateTime> starts = generateOccurrenceStarts(rule, start, to, from);
        QVERIFY2(!starts.isEmpty(), qPrintable(from.toString(Qt::ISODate)));
        // The last start is the sensitive one: counting the missing hour once too often or too
        // rarely would move it by an hour.
        QCOMPARE(starts.last(), expectedLast);
    }
}

void TestRecurrence::oldSeriesStillShowsInRange()
{
    // More than 10,000 days after its first start.
    const Event daily = series(QStringLiteral("FREQ=DAILY"), utc("19900102T070000"), 30);
    // From 2 January 1990 to 1 June 2026 there are 13,299 days, more than the generator's cap.
    // Occurrences skipped before the range must not use it up.
    const QList<Event> occurrences = expandRecurringEvent(daily, utc("20260601T000000"), utc("20260604T000000"));
    QCOMPARE(startsOf(occurrences), QStringList({"20260601T070000Z", "20260602T070000Z", "20260603T070000Z"}));
    // An occurrence is identified by its start written as a UTC stamp, the form in which overrides
    // refer to it.
    QCOMPARE(occurrences.first().recurrenceId, QStringLiteral("20260601T070000Z"));
}

void TestRecurrence::countIsHonouredFromFirstStart()
{
    // Weekly on three days from Monday 1 January 2024: the 300th instance is Friday 27 November 2025.
    const Event weekly = series(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE,FR;COUNT=300"), utc("20240101T100000"));
    // Three starts a week make the 300th the Friday of the hundredth week, 99 weeks after 5
    // January 2024, which is 28 November 2025.
    QCOMPARE(startsOf(expandRecurringEvent(weekly, utc("20251124T000000"), utc("20251206T000000"))),
             QStringList({"20251124T100000Z", "20251126T100000Z", "20251128T100000Z"}));
    // The day after the last start, nothing may follow, even in a range of more than a year.
    QVERIFY(expandRecurringEvent(weekly, utc("20251129T000000"), utc("20270101T000000")).isEmpty());
}

void TestRecurrence::firstStartIsFirstInstance()
{
    // A first start that does not match the rule is still the first instance and counts.
    const QList<QDateTime> starts =
        generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3")), utc("20260304T090000"),
                                 utc("20270101T000000"));
    // The start is a Wednesday. The Monday of the same week lies before it and is not counted, so
    // the series goes on with the 9th and the 11th.
    QCOMPARE(wallStamps(starts), stamps("20260304 20260309 20260311"));
    // 5 March is a Thursday and not the first Monday of a month, but it still takes one of the two
    // counted places, which leaves 6 April for the other.
    const QList<QDateTime> unsynced =
        generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=MONTHLY;BYDAY=1MO;COUNT=2")), utc("20260305T090000"),
                                 utc("20270101T000000"));
    QCOMPARE(wallStamps(unsynced), stamps("20260305 20260406"));
}

void TestRecurrence::exceptionsAndRecurrenceDates()
{
    Event daily = series(QStringLiteral("FREQ=DAILY;COUNT=5"), utc("20260301T090000"));
    // An exception removes an occurrence without replacing it: COUNT=5 still ends on 5 March, and
    // four remain.
    daily.exceptionDates = QStringLiteral("[\"20260303T090000Z\"]");
    const QDateTime from = utc("20260201T000000");
    const QDateTime to = utc("20260401T000000");
    QCOMPARE(startsOf(expandRecurringEvent(daily, from, to)),
             QStringList({"20260301T090000Z", "20260302T090000Z", "20260304T090000Z", "20260305T090000Z"}));

    // 10 March is added although the count has run out, and 2 March, which the rule already gives,
    // must not show twice. The list is not in date order, but the outcome is.
    daily.recurrenceDates = QStringLiteral("[\"20260310T120000Z\",\"20260302T090000Z\"]");
    QCOMPARE(startsOf(expandRecurringEvent(daily, from, to)),
             QStringList({"20260301T090000Z", "20260302T090000Z", "20260304T090000Z", "20260305T090000Z",
                          "20260310T120000Z"}));
    // The dates may also come as plain comma-separated text instead of a JSON array. A bare date
    // stands for midnight UTC in this series.
    daily.recurrenceDates = QStringLiteral("20260311T120000Z,20260312");
    // Skips the four occurrences of the rule, which the change of notation does not touch.
    QCOMPARE(startsOf(expandRecurringEvent(daily, from, to)).mid(4),
             QStringList({"20260311T120000Z", "20260312T000000Z"}));

    // Friday the 13th, with the unmatched first start removed by its exception date.
    Event fridays = series(QStringLiteral("FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13"), wallTime("19970902T090000", kNewYork));
    // 13:00Z is 09:00 in New York that day; the exception matches by instant, whatever zone the
    // series is in.
    fridays.exceptionDates = QStringLiteral("[\"19970902T130000Z\"]");
    QStringList walls;
    for (const Event &e : expandRecurringEvent(fridays, utc("19970101T000000"), utc("20001101T000000")))
        walls.append(wallStamp(e.startTime));
    QCOMPARE(walls, stamps("19980213 19980313 19981113 19990813 20001013"));
}

void TestRecurrence::recurrencePeriodsShow()
{
    // RDATE periods, as imported: each shows at its start with its own length.
    const QList<Event> events = parseIcsEvents(QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:p\r\nDTSTART:20260302T090000Z\r\nDTEND:20260302T093000Z\r\n"
        "RRULE:FREQ=WEEKLY;COUNT=2\r\n"
        "RDATE;VALUE=PERIOD:20260310T140000Z/PT2H,20260312T080000Z/20260312T081500Z\r\n"
        "RDATE;TZID=Europe/Berlin;VALUE=PERIOD:20260320T100000/PT1H\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n"));
    // Goes through the calendar reader, so the test covers the form in which periods are stored as
    // well as their expansion.
    QCOMPARE(events.size(), 1);
    const QList<Event> occurrences = expandRecurringEvent(events.first(), utc("20260301T000000"), utc("20260401T000000"));
    QStringList ends;
    // The end is dereferenced without a check, so the test relies on each occurrence having one.
    for (const Event &occurrence : occurrences)
        ends.append(occurrence.endTime->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    QCOMPARE(startsOf(occurrences), QStringList({"20260302T090000Z", "20260309T090000Z", "20260310T140000Z",
                                                 "20260312T080000Z", "20260320T090000Z"}));
    // The two from the rule keep the event's 30 minutes. The periods take a duration of two hours,
    // an explicit end, and an hour from 10:00 in Berlin, which is 09:00Z on that day.
    QCOMPARE(ends, QStringList({"20260302T093000Z", "20260309T093000Z", "20260310T160000Z", "20260312T081500Z",
                                "20260320T100000Z"}));
    // A period that began before the range but lasts into it is in the range.
    QCOMPARE(startsOf(expandRecurringEvent(events.first(), utc("20260310T150000"), utc("20260311T000000"))),
             QStringList({"20260310T140000Z"}));
}

void TestRecurrence::untilAsDate()
{
    // A date UNTIL ("ends on 10 March") keeps the starts of that whole day.
    const QList<QDateTime> starts = generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=20260310")),
                                                             utc("20260301T090000"), utc("20270101T000000"));
    // As an instant, the date alone would be midnight and would shut out the 09:00 start on the
    // 10th.
    QCOMPARE(wallStamps(starts).last(), QStringLiteral("20260310T090000"));
    // The day is the series' own: 23:30 in Berlin on 10 March is still 10 March there.
    const QDateTime lateBerlin(QDate(2026, 3, 1), QTime(23, 30), QTimeZone("Europe/Berlin"));
    const QList<QDateTime> late = generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=20260310")),
                                                           lateBerlin, utc("20270101T000000"));
    // One start for each evening from 1 to 10 March. They begin at 22:30Z, so the limit has to be
    // judged by the date in Berlin.
    QCOMPARE(late.size(), 10);
    QCOMPARE(late.last().toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2026, 3, 10));
    // A date-time UNTIL stays an instant.
    const QList<QDateTime> exact = generateOccurrenceStarts(
        parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=20260310T085959Z")), utc("20260301T090000"), utc("20270101T000000"));
    // The limit lies one second before the start on the 10th, so the 9th is the last.
    QCOMPARE(wallStamps(exact).last(), QStringLiteral("20260309T090000"));
    // An all-day series starting at midnight includes its UNTIL day.
    const QList<QDateTime> allDay = generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=20260310")),
                                                             utc("20260301T000000"), utc("20270101T000000"));
    QCOMPARE(allDay.size(), 10);
}

void TestRecurrence::rangeIsHalfOpen()
{
    // Occurrences last from 09:00 to 10:00. For the first range below, the one on 2 March ends
    // just as the range begins and the one on 4 March starts just as it ends; the 3rd remains.
    const Event daily = series(QStringLiteral("FREQ=DAILY"), utc("20260301T090000"));
    // Starting exactly at `to` or ending exactly at `from` is outside the range.
    QCOMPARE(startsOf(expandRecurringEvent(daily, utc("20260302T100000"), utc("20260304T090000"))),
             QStringList({"20260303T090000Z"}));
    Event noEnd = daily;
    noEnd.endTime.reset();
    // The range begins a second before ten, so finding the 09:00 occurrence shows that a length of
    // one hour is assumed when the event has no end.
    const QList<Event> occurrences = expandRecurringEvent(noEnd, utc("20260302T095959"), utc("20260302T120000"));
    QCOMPARE(occurrences.size(), 1);
    QCOMPARE(*occurrences.first().endTime, utc("20260302T100000"));

    // An interval of 0 is read as 1 and a negative count as no limit, so ten days give ten
    // occurrences instead of an endless loop or none.
    const Event intervalZero = series(QStringLiteral("FREQ=DAILY;INTERVAL=0;COUNT=-3"), utc("20260301T090000"));
    QCOMPARE(expandRecurringEvent(intervalZero, utc("20260301T000000"), utc("20260311T000000")).size(), 10);
}

void TestRecurrence::overrides()
{
    const Event master = series(QStringLiteral("FREQ=DAILY;COUNT=4"), utc("20260301T090000"));
    Event moved;
    moved.id = QStringLiteral("moved");
    // An override points to its series by the master's uid and to the occurrence it replaces by
    // that occurrence's planned start in UTC. Its own startTime is where it moved to.
    moved.masterEventUid = master.uid;
    moved.recurrenceId = QStringLiteral("20260302T090000Z");
    moved.startTime = utc("20260302T150000");
    Event cancelled = moved;
    cancelled.id = QStringLiteral("cancelled");
    cancelled.recurrenceId = QStringLiteral("20260303T090000Z");
    // A cancelled override that matches an occurrence still appears in its place, carrying its
    // status, so whoever shows the list can decide what to do with it.
    cancelled.status = QStringLiteral("cancelled");
    Event cancelledElsewhere = cancelled;
    cancelledElsewhere.id = QStringLiteral("cancelled elsewhere");
    // The series has no occurrence on this date. A cancelled override with nothing to cancel is
    // dropped from the result.
    cancelledElsewhere.recurrenceId = QStringLiteral("20260901T090000Z");
    Event movedElsewhere = moved;
    movedElsewhere.id = QStringLiteral("moved elsewhere");
    // Matches no occurrence either, but it is not cancelled and its own start lies in the range,
    // so it is kept and comes after the series.
    movedElsewhere.recurrenceId = QStringLiteral("20261001T090000Z");
    // Has neither a rule nor a valid start, and still passes through.
    Event plain;
    plain.id = QStringLiteral("plain");

    const QList<Event> result = expandRecurrences({moved, master, cancelled, plain, cancelledElsewhere, movedElsewhere},
                                                  utc("20260301T000000"), utc("20260401T000000"));
    QStringList ids;
    for (const Event &event : result)
        ids.append(event.id + u'@' + event.recurrenceId);
    // The override stands before its master in the input, yet the result shows it in the position
    // of the occurrence it replaces. Matching therefore cannot depend on the input order.
    QCOMPARE(ids, QStringList({"plain@", "series@20260301T090000Z", "moved@20260302T090000Z",
                               "cancelled@20260303T090000Z", "series@20260304T090000Z",
                               "moved elsewhere@20261001T090000Z"}));
}

// One invitation (one uid) in two calendars, each with its own override of the same occurrence:
// every calendar's series takes its own override, none is shown twice or lost.
void TestRecurrence::sameInvitationInTwoCalendars()
{
    // Both series share the uid "series" and the same starts; calendarId is what tells their
    // overrides apart. Matching by uid and recurrenceId alone would mix them up.
    Event first = series(QStringLiteral("FREQ=DAILY;COUNT=2"), utc("20260301T090000"));
    first.id = QStringLiteral("first");
    first.calendarId = QStringLiteral("work");
    Event second = first;
    second.id = QStringLiteral("second");
    second.calendarId = QStringLiteral("home");
    Event firstMoved;
    firstMoved.id = QStringLiteral("first moved");
    firstMoved.calendarId = first.calendarId;
    firstMoved.masterEventUid = first.uid;
    firstMoved.recurrenceId = QStringLiteral("20260302T090000Z");
    firstMoved.startTime = utc("20260302T150000");
    Event secondMoved = firstMoved;
    secondMoved.id = QStringLiteral("second moved");
    secondMoved.calendarId = second.calendarId;
    secondMoved.startTime = utc("20260302T160000");

    const QList<Event> result = expandRecurrences({first, firstMoved, second, secondMoved}, utc("20260301T000000"),
                                                  utc("20260401T000000"));
    QStringList ids;
    for (const Event &event : result)
        ids.append(event.calendarId + u'/' + event.id + u'@' + event.recurrenceId);
    // Each override replaces the second occurrence of the series in its own calendar, and neither
    // series keeps its 2 March start beside it.
    QCOMPARE(ids, QStringList({"work/first@20260301T090000Z", "work/first moved@20260302T090000Z",
                               "home/second@20260301T090000Z", "home/second moved@20260302T090000Z"}));
}

void TestRecurrence::plainEventsPassThrough()
{
    QList<Event> events;
    for (int i = 0; i < 3; ++i) {
        Event event;
        event.id = QString::number(i);
        event.startTime = utc("20200101T000000").addDays(-i * 400);  // outside the range: no test
        events.append(event);
    }
    const QList<Event> result = expandRecurrences(events, utc("20260301T000000"), utc("20260401T000000"));
    QCOMPARE(result.size(), 3);
    // Events without a rule come back in input order, although they lie years before the range.
    // Choosing them by date is left to the caller.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(result[i].id, events[i].id);
}

void TestRecurrence::parseRRuleReadsEveryPart()
{
    // One rule mixes lower-case names, values outside their ranges, a part without "=" and one
    // without a name. A bad piece must be left out without spoiling the rest.
    const RecurrenceRule rule = parseRRule(QStringLiteral(
        "freq=monthly;INTERVAL=x;COUNT=-2;UNTIL=20270301T120000Z;byday=mo,-1fr;BYMONTHDAY=1,-1,32,0;BYMONTH=2,13;"
        "BYSETPOS=-1;BYHOUR=9,24;BYMINUTE=0,30;BYSECOND=5;BYYEARDAY=-366;BYWEEKNO=53;WKST=su;junk;=x"));
    QCOMPARE(rule.freq, QStringLiteral("MONTHLY"));
    // Something that is not a number falls back to 1, as a step of 0 would make no progress.
    QCOMPARE(rule.interval, 1);
    // 0 stands for no limit, and a negative count is brought to the same value.
    QCOMPARE(rule.count, 0);
    QCOMPARE(rule.until, utc("20270301T120000"));
    QCOMPARE(rule.until.timeSpec(), Qt::UTC);
    QCOMPARE(rule.byDay, QStringList({"MO", "-1FR"}));
    // Days run from 1 to 31 and from -1 downwards; 32 and 0 are dropped and the other entries of
    // the list stay.
    QCOMPARE(rule.byMonthDay, QList<int>({1, -1}));
    QCOMPARE(rule.byMonth, QList<int>({2}));
    QCOMPARE(rule.bySetPos, QList<int>({-1}));
    // Hours end at 23, so 24 is dropped and not read as midnight of the next day.
    QCOMPARE(rule.byHour, QList<int>({9}));
    QCOMPARE(rule.byMinute, QList<int>({0, 30}));
    QCOMPARE(rule.bySecond, QList<int>({5}));
    QCOMPARE(rule.byYearDay, QList<int>({-366}));
    QCOMPARE(rule.byWeekNo, QList<int>({53}));
    // Weekdays are numbered from Monday as 1, so Sunday is 7, the same numbers QDate uses.
    QCOMPARE(rule.weekStart, 7);
    // A date is stored as midnight UTC. That the whole day counts is settled when the starts are
    // generated, as untilAsDate() shows.
    QCOMPARE(parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=20270301")).until, utc("20270301T000000"));
    QVERIFY(!parseRRule(QStringLiteral("FREQ=DAILY;UNTIL=garbage")).until.isValid());
    // An unknown frequency yields the first start alone.
    QCOMPARE(generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=FORTNIGHTLY")), utc("20260301T090000"),
                                      utc("20200101T000000"))
                 .size(),
             1);
}

void TestRecurrence::parseExceptionDates_data()
{
    QTest::addColumn<QString>("text");
    // Instants in milliseconds since 1970, so that the comparison does not depend on the zone a
    // stamp was written in.
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("empty") << "" << QList<qint64>();
    // A stamp outside a JSON array yields nothing here, whereas the extra dates of a series also
    // accept plain text.
    QTest::newRow("not json") << "20260301T090000Z" << QList<qint64>();
    QTest::newRow("object") << "{\"a\":1}" << QList<qint64>();
    QTest::newRow("utc") << "[\"20260301T090000Z\"]" << QList<qint64>{utc("20260301T090000").toMSecsSinceEpoch()};
    // The number and the unreadable word are skipped one by one, and the date beside them still
    // counts as midnight UTC.
    QTest::newRow("date") << "[\"20260301\", 5, \"bad\"]"
                          << QList<qint64>{utc("20260301T000000").toMSecsSinceEpoch()};
    // Without a Z the stamp is taken in the machine's local zone. The expected value is built the
    // same way, so the row holds wherever the tests run.
    QTest::newRow("local") << "[\"20260301T090000\"]"
                           << QList<qint64>{QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::LocalTime).toMSecsSinceEpoch()};
    // Only whole, valid dates and times count; a malformed item is skipped, the rest stay.
    QTest::newRow("malformed") << "[\"20260230\", \"2026031\", \"20260301T0900Z\", \"20260301T250000Z\", "
                                  "\"20260301X090000Z\", \"2026-03-01\", \"20260301T09000aZ\", \"20260302T000000ZZ\", "
                                  "\"20260301T235960Z\", \"20260303T101010Z\"]"
                               << QList<qint64>{utc("20260303T101010").toMSecsSinceEpoch()};
}

void TestRecurrence::parseExceptionDates()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, expected);
    // The leading :: is needed because this slot has the same name and hides the function under
    // test. The values are then sorted, so the comparison does not depend on the order in which
    // they are stored.
    QList<qint64> actual = ::parseExceptionDates(text).values();
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, expected);
}

void TestRecurrence::weekdayFromCode()
{
    const QStringList codes{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    // The position in the list gives the number: MO is 1 and SU is 7.
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(::weekdayFromCode(codes[i]), i + 1);
    // Matching is exact, with 0 as the answer for anything unknown. Lower-case rules still work
    // because parseRRule raises the codes to upper case first.
    QCOMPARE(::weekdayFromCode(u"mo"), 0);
    QCOMPARE(::weekdayFromCode(u"MON"), 0);
    QCOMPARE(::weekdayFromCode(u""), 0);
}

void TestRecurrence::generationIsCapped()
{
    // The range covers 306 days, or 440,640 minutes, so the rule offers far more starts than the
    // cap lets through.
    const QList<QDateTime> starts = generateOccurrenceStarts(parseRRule(QStringLiteral("FREQ=MINUTELY")),
                                                             utc("20260301T000000"), utc("20270101T000000"));
    // The list stops at exactly the cap. Other tests rely on this when they take a shorter list to
    // be complete.
    QCOMPARE(starts.size(), kMaxGeneratedStarts);
}

CALENDAR_TEST_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
