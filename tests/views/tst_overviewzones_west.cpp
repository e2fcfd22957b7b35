// test-env: TZ=America/Los_Angeles
#include "overviewzones.h"
#include "support/testmain.h"

// The month, week grid, year and mini month in a zone west of UTC.
class TestOverviewZones : public QObject
{
    Q_OBJECT

private slots:
    void holidayOnItsStoredDate() { OverviewZones::holidayOnItsStoredDate(); }
    void cellOrder() { OverviewZones::cellOrder(); }
    void yearDatesAcrossClockChanges() { OverviewZones::yearDatesAcrossClockChanges(QTime(7, 30)); }
};

CALENDAR_TEST_MAIN(TestOverviewZones)
#include "tst_overviewzones_west.moc"
