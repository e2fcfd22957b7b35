// test-env: TZ=America/Los_Angeles
#include "app/statefixture.h"
#include "support/testmain.h"
#include "weekviewtestdata.h"

// The week view west of UTC, over the start of daylight saving time (8 March 2026, 02:00 → 03:00)
// and its end (1 November 2026).
class TestWeekViewWest : public QObject
{
    Q_OBJECT

private slots:
    // In Los Angeles, 09:00 is 17:00 UTC in winter and 16:00 UTC in summer, so a move that keeps
    // the clock time is not a whole number of 24-hour days.
    void moveAcrossAClockChangeKeepsTheClockTime_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("dayDelta");
        // 7 March 17:00 UTC to 8 March 16:00 UTC: 23 hours.
        QTest::newRow("Saturday to Sunday, into summer time")
            << QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::LocalTime) << 1;
        // Three days back, but 71 hours.
        QTest::newRow("Monday back to Friday, out of summer time")
            << QDateTime(QDate(2026, 3, 9), QTime(9, 0), Qt::LocalTime) << -3;
        // Two days on, but 49 hours.
        QTest::newRow("Saturday to Monday, into winter time")
            << QDateTime(QDate(2026, 10, 31), QTime(9, 0), Qt::LocalTime) << 2;
    }

    void moveAcrossAClockChangeKeepsTheClockTime()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, dayDelta);
        StateFixture fixture;
        AppState *state = fixture.open();
        // Stops the test before a state that failed to open is used.
        QVERIFY(fixture.initialized);
        checkMoveKeepsClockTime(state, start, dayDelta);
    }
};

CALENDAR_TEST_MAIN(TestWeekViewWest)
#include "tst_weekview_west.moc"
