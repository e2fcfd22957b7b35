// test-env: TZ=America/Los_Angeles
#include "app/statefixture.h"
#include "dayviewtestdata.h"
#include "support/testmain.h"

// The day view west of UTC.
class TestDayViewWest : public QObject
{
    Q_OBJECT

private slots:
    void allDayEventOnItsStoredDate()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        checkAllDayOnItsStoredDate(state);
    }

    void clockChangeDays_data()
    {
        // Both dates rely on the America/Los_Angeles zone set for this test; in UTC each would
        // have 24 hours.
        QTest::addColumn<QDate>("date");
        // Clocks jump from 2:00 to 3:00, so the hour between is missing.
        QTest::newRow("23 hours") << QDate(2026, 3, 8);
        // Clocks go back from 2:00 to 1:00, so that hour occurs twice.
        QTest::newRow("25 hours") << QDate(2026, 11, 1);
    }

    void clockChangeDays()
    {
        QFETCH(QDate, date);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        checkClockChangeDay(state, date);
    }
};

CALENDAR_TEST_MAIN(TestDayViewWest)
#include "tst_dayview_west.moc"
