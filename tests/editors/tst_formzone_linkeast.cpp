// test-env: TZ=Europe/Kiev
// A machine set before the zone's rename, east of UTC: new events keep the zone's current id.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZoneLinkEast : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("Europe/Kyiv")); }
};

CALENDAR_TEST_MAIN(TestFormZoneLinkEast)
#include "tst_formzone_linkeast.moc"
