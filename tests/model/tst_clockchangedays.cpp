#include "model/icalreader.h"
#include "model/icalwriter.h"
#include "model/recurrence.h"
#include "model/walltime.h"
#include "support/clockchangedays.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QTest>
#include <QTimeZone>

// Wall times on the days the clocks change, read from iCalendar, expanded in series, named by
// exceptions and written back: each names the instant RFC 5545 gives it, on every path.
class TestClockChangeDays : public QObject
{
    Q_OBJECT

private slots:
    void resolvesWallTime_data() { addClockChangeRows(); }
    void resolvesWallTime();
    void readsStart_data();
    void readsStart();
    void expandsSeriesOnTheDay_data() { addClockChangeRows(); }
    void expandsSeriesOnTheDay();
    void floatingSeriesKeepsWallTime_data() { addClockChangeRows(); }
    void floatingSeriesKeepsWallTime();
    void secondPassSeriesKeepsWallTime_data();
    void secondPassSeriesKeepsWallTime();
    void writesEveryPass_data() { addClockChangeRows(); }
    void writesEveryPass();
};

namespace {

QString stamp(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
}

QString calendar(const QString &body)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n") + body
        + QStringLiteral("END:VCALENDAR\r\n");
}

// New York's rules under a name of the sender's own.
const QString kOfficeTime = QStringLiteral(
    "BEGIN:VTIMEZONE\r\nTZID:Office Time\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
    "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n");

QList<Event> onDay(const QList<Event> &events, const QDate &date, const QTimeZone &zone)
{
    QList<Event> result;
    for (const Event &event : events) {
        if (event.startTime.toTimeZone(zone).date() == date)
            result.append(event);
    }
    return result;
}

} // namespace

void TestClockChangeDays::resolvesWallTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);
    QFETCH(int, repeatSeconds);

    const QTimeZone tz(zone);
    const QDateTime resolved = zonedWallTime(date, wall, tz);
    QVERIFY(resolved.isValid());
    QCOMPARE(resolved.toUTC(), instant);
    QCOMPARE(wallTimeNamesInstant(instant, tz), true);
    if (repeatSeconds > 0) {
        QCOMPARE(zonedWallTimeKind(date, wall, tz), WallTimeKind::Repeated);
        QCOMPARE(wallTimeNamesInstant(instant.addSecs(repeatSeconds), tz), false);
    }
    // The machine's own clock reads it the same way.
    SystemZone machine(zone);
    QCOMPARE(localWallTime(date, wall).toUTC(), instant);
    QCOMPARE(localWallTimeKind(date, wall), zonedWallTimeKind(date, wall, tz));
}

void TestClockChangeDays::readsStart_data()
{
    QTest::addColumn<QString>("tzid");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("wall");
    QTest::addColumn<QDateTime>("instant");
    for (const ClockChangeDay &day : clockChangeDays()) {
        const QString iana = QString::fromLatin1(day.zone);
        const QString windows = QString::fromLatin1(QTimeZone::ianaIdToWindowsId(day.zone));
        QTest::addRow("%s (IANA id)", day.name) << iana << QString() << day.date << day.wall << day.instant;
        QTest::addRow("%s (Windows name)", day.name) << windows << QString() << day.date << day.wall << day.instant;
        if (day.zone == "America/New_York")
            QTest::addRow("%s (own name)", day.name) << QStringLiteral("Office Time") << kOfficeTime << day.date
                                                     << day.wall << day.instant;
    }
}

// Another client's event, and its daily series, starting at the wall time: both are kept, at
// the instant the wall time names. The series' later days keep the wall time, also when the
// first day skips it, and the series is written back at that wall time.
void TestClockChangeDays::readsStart()
{
    QFETCH(QString, tzid);
    QFETCH(QString, definition);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);

    const QString start = QStringLiteral("DTSTART;TZID=\"%1\":%2\r\n").arg(tzid, stamp(date, wall));
    const QList<Event> events = parseIcsEvents(calendar(
        definition
        + QStringLiteral("BEGIN:VEVENT\r\nUID:single\r\n") + start
        + QStringLiteral("DURATION:PT1H\r\nSUMMARY:Single\r\nEND:VEVENT\r\n")
        + QStringLiteral("BEGIN:VEVENT\r\nUID:daily\r\n") + start
        + QStringLiteral("DURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=3\r\nSUMMARY:Daily\r\nEND:VEVENT\r\n")));
    QCOMPARE(events.size(), 2);
    for (const Event &event : events) {
        QVERIFY2(event.startTime.isValid(), qPrintable(event.uid));
        QCOMPARE(event.startTime.toUTC(), instant);
        QCOMPARE(event.endTime->toUTC(), instant.addSecs(3600));
    }
    const QTimeZone tz(events.at(1).timezone.toUtf8());
    QVERIFY(tz.isValid());
    const auto checkSeries = [&](const Event &series, const char *how) {
        const QList<Event> occurrences = expandRecurringEvent(series, instant.addDays(-1), instant.addDays(4));
        QVERIFY2(occurrences.size() == 3, how);
        QVERIFY2(occurrences.first().startTime.toUTC() == instant, how);
        for (int day = 1; day < 3; ++day) {
            const QDateTime shown = occurrences.at(day).startTime.toTimeZone(tz);
            QVERIFY2(shown.date() == date.addDays(day) && shown.time() == wall,
                     qPrintable(QStringLiteral("%1: day %2 at %3")
                                .arg(QLatin1String(how), QString::number(day), shown.toString(Qt::ISODate))));
            QVERIFY2(occurrences.at(day).endTime->toUTC() == shown.addSecs(3600).toUTC(), how);
        }
    };
    checkSeries(events.at(1), "read");

    const QString written = eventToIcs(events.at(1));
    QVERIFY2(written.contains(QStringLiteral("DTSTART;TZID=%1:%2\r\n").arg(events.at(1).timezone, stamp(date, wall))),
             qPrintable(written));
    const QList<Event> readBack = parseIcsEvents(written);
    QCOMPARE(readBack.size(), 1);
    QCOMPARE(readBack.first().startTime.toUTC(), instant);
    checkSeries(readBack.first(), "written and read back");
}

// A weekly series at a floating wall time (no zone, no "Z"), read on a machine in the zone: the
// first day is where the machine's clock places the wall time, every later day at the wall time
// itself, also when the first day skips it; written back at that wall time, floating.
void TestClockChangeDays::floatingSeriesKeepsWallTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);

    SystemZone machine(zone);
    const QString start = QStringLiteral("DTSTART:%1\r\n").arg(stamp(date, wall));
    const auto check = [&](const QString &text, const char *how) {
        const QList<Event> events = parseIcsEvents(text);
        QVERIFY2(events.size() == 1, how);
        const Event &series = events.first();
        QVERIFY2(series.startTime.toUTC() == instant, how);
        const QList<Event> occurrences = expandRecurringEvent(series, instant.addDays(-1), instant.addDays(20));
        QVERIFY2(occurrences.size() == 3, how);
        QVERIFY2(occurrences.first().startTime.toUTC() == instant, how);
        for (int week = 1; week < 3; ++week) {
            const QDateTime shown = occurrences.at(week).startTime.toLocalTime();
            QVERIFY2(shown.date() == date.addDays(7 * week) && shown.time() == wall,
                     qPrintable(QStringLiteral("%1: week %2 at %3")
                                    .arg(QLatin1String(how), QString::number(week), shown.toString(Qt::ISODate))));
        }
    };
    const QString file = calendar(QStringLiteral("BEGIN:VEVENT\r\nUID:floating\r\n") + start
                                  + QStringLiteral("DURATION:PT1H\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\n"
                                                   "SUMMARY:Floating\r\nEND:VEVENT\r\n"));
    check(file, "read");
    const QString written = eventToIcs(parseIcsEvents(file).first());
    QVERIFY2(written.contains(start), qPrintable(written));
    check(written, "written and read back");
}

void TestClockChangeDays::secondPassSeriesKeepsWallTime_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("wall");
    QTest::addColumn<QDateTime>("instant");
    for (const ClockChangeDay &day : clockChangeDays()) {
        if (day.repeatSeconds > 0)
            QTest::newRow(day.name) << day.zone << day.date << day.wall << day.instant.addSecs(day.repeatSeconds);
    }
}

// A daily series made here whose first start is the later pass of a repeated wall time (01:30
// EST on the day New York goes back), written whole or as an update of another text and read
// back: the first occurrence stays on that pass and every later one, past the next spring
// change too, is at the wall time.
void TestClockChangeDays::secondPassSeriesKeepsWallTime()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);

    const QTimeZone tz(zone);
    Event series;
    series.uid = QStringLiteral("night");
    series.title = QStringLiteral("Night round");
    series.timezone = QString::fromLatin1(zone);
    series.startTime = instant.toTimeZone(tz);
    series.endTime = series.startTime.addSecs(1800);
    series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=200");
    Event other = series;
    other.startTime = series.startTime.addDays(-3);
    other.endTime = other.startTime.addSecs(3600);

    const auto check = [&](const QString &text, const char *how) {
        const QList<Event> occurrences = expandRecurrences(parseIcsEvents(text), instant.addDays(-1), instant.addDays(210));
        QVERIFY2(occurrences.size() == 200, qPrintable(QStringLiteral("%1: %2\n%3").arg(QLatin1String(how)).arg(occurrences.size()).arg(text)));
        QVERIFY2(occurrences.first().startTime.toUTC() == instant, qPrintable(QStringLiteral("%1: first at %2\n%3").arg(
            QLatin1String(how), occurrences.first().startTime.toUTC().toString(Qt::ISODate), text)));
        QVERIFY2(occurrences.first().endTime->toUTC() == instant.addSecs(1800), how);
        for (qsizetype day = 1; day < occurrences.size(); ++day) {
            const QDateTime meant = zonedWallTime(date.addDays(day), wall, tz);
            const QDateTime shown = occurrences.at(day).startTime;
            QVERIFY2(shown.toUTC() == meant.toUTC() && occurrences.at(day).endTime->toUTC() == meant.addSecs(1800).toUTC(),
                     qPrintable(QStringLiteral("%1: day %2 at %3, meant %4")
                                    .arg(QLatin1String(how)).arg(day)
                                    .arg(shown.toTimeZone(tz).toString(Qt::ISODate), meant.toString(Qt::ISODate))));
        }
    };
    const QString written = eventToIcs(series);
    QVERIFY2(written.contains(QStringLiteral("DTSTART;TZID=%1:%2\r\n").arg(series.timezone, stamp(date, wall))),
             qPrintable(written));
    check(written, "written");
    check(updateIcsEvent(eventToIcs(other), series), "updated");
    check(updateIcsEvent(written, series), "written again");
}

// A daily series that began three days earlier has its occurrence of the day at the instant the
// wall time names there; an EXDATE and a RECURRENCE-ID at that wall time name that occurrence.
void TestClockChangeDays::expandsSeriesOnTheDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, wall);
    QFETCH(QDateTime, instant);

    const QTimeZone tz(zone);
    const QString tzid = QString::fromLatin1(zone);
    const QString master = QStringLiteral("BEGIN:VEVENT\r\nUID:series\r\nDTSTART;TZID=%1:%2\r\nDURATION:PT30M\r\n"
                                          "RRULE:FREQ=DAILY;COUNT=7\r\nSUMMARY:Series\r\n%3END:VEVENT\r\n");
    const QString dayStamp = stamp(date, wall);
    const QString first = stamp(date.addDays(-3), wall);
    const QDateTime from = instant.addDays(-2);
    const QDateTime to = instant.addDays(2);

    const QList<Event> plain = expandRecurrences(parseIcsEvents(calendar(master.arg(tzid, first, QString()))), from, to);
    const QList<Event> plainDay = onDay(plain, date, tz);
    QCOMPARE(plainDay.size(), 1);
    QCOMPARE(plainDay.first().startTime.toUTC(), instant);

    const QString exdate = QStringLiteral("EXDATE;TZID=%1:%2\r\n").arg(tzid, dayStamp);
    const QList<Event> excluded = expandRecurrences(parseIcsEvents(calendar(master.arg(tzid, first, exdate))), from, to);
    QCOMPARE(onDay(excluded, date, tz).size(), 0);
    QCOMPARE(excluded.size(), plain.size() - 1);

    const QString moved = QStringLiteral("BEGIN:VEVENT\r\nUID:series\r\nRECURRENCE-ID;TZID=%1:%2\r\n"
                                         "DTSTART;TZID=%1:%3\r\nDURATION:PT30M\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n")
                              .arg(tzid, dayStamp, stamp(date, QTime(9, 0)));
    const QList<Event> overridden
        = expandRecurrences(parseIcsEvents(calendar(master.arg(tzid, first, QString()) + moved)), from, to);
    const QList<Event> overriddenDay = onDay(overridden, date, tz);
    QCOMPARE(overriddenDay.size(), 1);
    QCOMPARE(overriddenDay.first().title, QStringLiteral("Moved"));
    QCOMPARE(overridden.size(), plain.size());
}

// An event written here at the wall time (and at its second pass, when the wall time comes
// twice) reads back at the same instant, whether written whole, updated or moved.
void TestClockChangeDays::writesEveryPass()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, instant);
    QFETCH(int, repeatSeconds);

    const QTimeZone tz(zone);
    QList<QDateTime> passes{instant};
    if (repeatSeconds > 0)
        passes.append(instant.addSecs(repeatSeconds));
    for (const QDateTime &at : std::as_const(passes)) {
        Event event;
        event.uid = QStringLiteral("here");
        event.title = QStringLiteral("Here");
        event.timezone = QString::fromLatin1(zone);
        event.startTime = at.toTimeZone(tz);
        event.endTime = at.addSecs(1800).toTimeZone(tz);
        event.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=2");
        event.exceptionDates = QStringLiteral("[\"%1\"]").arg(at.toTimeZone(tz).addDays(1).toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));

        // The series' one occurrence (the second day stays excluded), however the text keeps it.
        const auto readBack = [&](const QString &text, const char *how) {
            const QList<Event> read = expandRecurrences(parseIcsEvents(text), at.addDays(-1), at.addDays(3));
            QVERIFY2(read.size() == 1, qPrintable(QStringLiteral("%1: %2 occurrences\n%3").arg(QLatin1String(how)).arg(read.size()).arg(text)));
            QVERIFY2(read.first().startTime.toUTC() == at, qPrintable(QStringLiteral("%1: %2\n%3").arg(
                QLatin1String(how), read.first().startTime.toUTC().toString(Qt::ISODate), text)));
            QVERIFY2(read.first().endTime->toUTC() == at.addSecs(1800), how);
        };
        const QString whole = eventToIcs(event);
        readBack(whole, "written");

        Event earlier = event;
        earlier.startTime = at.addSecs(-7200);
        earlier.endTime = at.addSecs(-5400);
        readBack(updateIcsEvent(eventToIcs(earlier), event), "updated");
        readBack(rewriteIcsEventTimes(eventToIcs(earlier), at, at.addSecs(1800)), "moved");
    }
}

CALENDAR_TEST_MAIN(TestClockChangeDays)
#include "tst_clockchangedays.moc"
