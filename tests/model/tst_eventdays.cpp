// test-env: TZ=America/Los_Angeles
#include "model/eventdays.h"
#include "model/localday.h"
#include "support/systemzone.h"
#include "support/testmain.h"

#include <QTimeZone>

// Which days an event covers, west of UTC, where converting an all-day date to local time moves
// it a day back.
class TestEventDays : public QObject
{
    Q_OBJECT

private slots:
    void days_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");

        const QTimeZone utc = QTimeZone::utc();
        const QTimeZone newYork("America/New_York");
        QTest::newRow("all-day stored UTC") << QDateTime(QDate(2026, 5, 6), QTime(0, 0), utc)
                                            << QDateTime(QDate(2026, 5, 7), QTime(0, 0), utc) << true
                                            << QDate(2026, 5, 6) << QDate(2026, 5, 6);
        QTest::newRow("all-day stored in a zone") << QDateTime(QDate(2026, 5, 6), QTime(0, 0), newYork)
                                                  << QDateTime(QDate(2026, 5, 9), QTime(0, 0), newYork) << true
                                                  << QDate(2026, 5, 6) << QDate(2026, 5, 8);
        QTest::newRow("all-day without a later end") << QDateTime(QDate(2026, 1, 1), QTime(0, 0), utc)
                                                     << QDateTime(QDate(2026, 1, 1), QTime(0, 0), utc) << true
                                                     << QDate(2026, 1, 1) << QDate(2026, 1, 1);
        // 17:00 UTC is 09:00 in Los Angeles.
        QTest::newRow("timed by local date") << QDateTime(QDate(2026, 3, 10), QTime(17, 0), utc)
                                             << QDateTime(QDate(2026, 3, 10), QTime(18, 0), utc) << false
                                             << QDate(2026, 3, 10) << QDate(2026, 3, 10);
        QTest::newRow("timed evening UTC is the day before") << QDateTime(QDate(2026, 3, 10), QTime(2, 0), utc)
                                                             << QDateTime(QDate(2026, 3, 10), QTime(3, 0), utc)
                                                             << false << QDate(2026, 3, 9) << QDate(2026, 3, 9);
        QTest::newRow("overnight") << QDateTime(QDate(2026, 3, 10), QTime(22, 0))
                                   << QDateTime(QDate(2026, 3, 11), QTime(2, 0)) << false << QDate(2026, 3, 10)
                                   << QDate(2026, 3, 11);
        QTest::newRow("ends at midnight") << QDateTime(QDate(2026, 3, 10), QTime(22, 0))
                                          << QDateTime(QDate(2026, 3, 11), QTime(0, 0)) << false
                                          << QDate(2026, 3, 10) << QDate(2026, 3, 10);
        QTest::newRow("end before start") << QDateTime(QDate(2026, 3, 10), QTime(10, 0))
                                          << QDateTime(QDate(2026, 3, 8), QTime(0, 0)) << false
                                          << QDate(2026, 3, 10) << QDate(2026, 3, 10);
    }

    void days()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, allDay);
        QFETCH(QDate, first);
        QFETCH(QDate, last);

        Event event;
        event.startTime = start;
        event.endTime = end;
        event.isAllDay = allDay;
        const EventDays days = eventDays(event);
        QCOMPARE(days.first, first);
        QCOMPARE(days.last, last);
        QCOMPARE(eventFirstDay(event), first);
        QVERIFY(eventCoversDate(event, last));
        QVERIFY(!eventCoversDate(event, last.addDays(1)));
        QVERIFY(!eventCoversDate(event, first.addDays(-1)));
    }

    // An all-day date is stored on the date it names, also where the clock skips its midnight or
    // the whole date, and the stored day is never empty.
    void allDayValueKeepsItsDate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Apia skips 30 Dec 2011") << QByteArray("Pacific/Apia") << QDate(2011, 12, 30);
        QTest::newRow("Apia, the day before") << QByteArray("Pacific/Apia") << QDate(2011, 12, 29);
        QTest::newRow("Kwajalein skips 21 Aug 1993") << QByteArray("Pacific/Kwajalein") << QDate(1993, 8, 21);
        QTest::newRow("Santiago skips midnight") << QByteArray("America/Santiago") << QDate(2024, 9, 8);
        QTest::newRow("Havana shows midnight twice") << QByteArray("America/Havana") << QDate(2024, 11, 3);
        QTest::newRow("ordinary") << QByteArray("America/Los_Angeles") << QDate(2026, 3, 10);
    }

    void allDayValueKeepsItsDate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, date);
        const SystemZone machine(zone);
        const QTimeZone named(zone);
        for (const QDateTime &reference : {QDateTime(QDate(2026, 1, 1), QTime(12, 0)),
                                           QDateTime(QDate(2026, 1, 1), QTime(12, 0), named)}) {
            Event event;
            event.isAllDay = true;
            event.startTime = reference.timeSpec() == Qt::LocalTime ? allDayValue(date) : allDayValueLike(date, reference);
            event.endTime = reference.timeSpec() == Qt::LocalTime ? allDayValue(date.addDays(1))
                                                                   : allDayValueLike(date.addDays(1), reference);
            QCOMPARE(event.startTime.date(), date);
            QCOMPARE(event.startTime.time(), QTime(0, 0));
            QCOMPARE(event.endTime->date(), date.addDays(1));
            QVERIFY(*event.endTime > event.startTime);
            QCOMPARE(eventDays(event).first, date);
            QCOMPARE(eventDays(event).last, date);
        }
        // Where the date has instants, its local midnight is kept as it was.
        const QDateTime first = localDayStart(date);
        if (first.toLocalTime().date() == date && first.toLocalTime().time() == QTime(0, 0))
            QCOMPARE(allDayValue(date), first);
    }
};

CALENDAR_TEST_MAIN(TestEventDays)
#include "tst_eventdays.moc"
