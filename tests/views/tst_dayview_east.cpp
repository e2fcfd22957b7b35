// test-env: TZ=Pacific/Auckland
#include "app/statefixture.h"
#include "dayviewtestdata.h"
#include "support/testmain.h"

// The day view east of UTC.
class TestDayViewEast : public QObject
{
    Q_OBJECT

private slots:
    // East of UTC local midnight falls on the previous UTC date, so a date taken through UTC would
    // come out a day early.
    void allDayEventOnItsStoredDate()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        checkAllDayOnItsStoredDate(state);
    }

    void clockChangeDays_data()
    {
        QTest::addColumn<QDate>("date");
        // In the southern hemisphere clocks go forward in September, which gives the short day,
        // and back in April.
        QTest::newRow("23 hours") << QDate(2026, 9, 27);
        QTest::newRow("25 hours") << QDate(2026, 4, 5);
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

CALENDAR_TEST_MAIN(TestDayViewEast)
#include "tst_dayview_east.moc"
