#include "model/eventdays.h"
#include "model/localday.h"
#include "support/localdaycases.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QTimeZone>

// A local day runs from the first instant of its date to the first instant of the next, also
// where the clock skips midnight or the day has 23 or 25 hours.
class TestLocalDay : public QObject
{
    Q_OBJECT

private slots:
    void bounds_data() { addLocalDayRows(); }
    void bounds();
};

void TestLocalDay::bounds()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QDateTime, start);
    QFETCH(int, hours);
    QFETCH(QDate, eventDate);
    QFETCH(QDateTime, eventStart);
    QFETCH(int, minutes);

    // On a zone's own clock, whatever the machine's.
    QCOMPARE(zonedDayStart(date, QTimeZone(zone)).toUTC(), start);
    QCOMPARE(dayStartLike(date, QDateTime(date, QTime(12, 0), QTimeZone(zone))).toUTC(), start);

    SystemZone machine(zone);
    const QDateTime first = localDayStart(date);
    QVERIFY(first.isValid());
    QCOMPARE(first.toUTC(), start);
    QCOMPARE(first.timeSpec(), Qt::LocalTime);
    // The first instant of the date: the one before is on the day before.
    QCOMPARE(first.toLocalTime().date(), date);
    QCOMPARE(first.addMSecs(-1).toLocalTime().date(), date.addDays(-1));

    const LocalDays day = localDay(date);
    QCOMPARE(day.start, first);
    QCOMPARE(day.start.secsTo(day.end), qint64(hours) * 3600);
    QCOMPARE(localDay(date.addDays(-1)).end, first);
    QVERIFY(localDay(eventDate).contains(eventStart));
    QVERIFY(!localDay(eventDate.addDays(eventDate < date ? 1 : -1)).contains(eventStart));

    // The event covers the day looked at too when it ends after that day's first instant; its
    // end there is no later pass of a midnight the day began with.
    Event event;
    event.startTime = eventStart;
    event.endTime = eventStart.addSecs(qint64(minutes) * 60);
    const bool reachesDate = eventDate < date && *event.endTime > start;
    QCOMPARE(eventDays(event).first, eventDate);
    QCOMPARE(eventDays(event).last, reachesDate ? date : eventDate);
    QCOMPARE(isLocalDayStart(*event.endTime), *event.endTime == start);
    QVERIFY(isLocalDayStart(first));

    // A run of days ends where its last day does.
    const LocalDays week = localDays(date.addDays(-6), 7);
    QCOMPARE(week.start, localDayStart(date.addDays(-6)));
    QCOMPARE(week.end, day.end);
    QCOMPARE(week.start.secsTo(week.end), qint64(6 * 24 + hours) * 3600);
}

CALENDAR_TEST_MAIN(TestLocalDay)
#include "tst_localday.moc"
