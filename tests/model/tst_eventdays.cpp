// test-env: TZ=America/Los_Angeles
#include "model/eventdays.h"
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
};

CALENDAR_TEST_MAIN(TestEventDays)
#include "tst_eventdays.moc"
