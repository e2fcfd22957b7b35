// test-env: TZ=US/Eastern
// A machine whose zone is named by a link of the zone database, west of UTC: new events keep the zone it links to.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZoneLink : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("America/New_York")); }
};

CALENDAR_TEST_MAIN(TestFormZoneLink)
#include "tst_formzone_link.moc"
