// test-env: TZ=EST5EDT,M3.2.0,M11.1.0
// A machine whose zone is a POSIX rule, west of UTC: new events keep the IANA zone with the rule's offsets.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZonePosix : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("America/New_York")); }
};

CALENDAR_TEST_MAIN(TestFormZonePosix)
#include "tst_formzone_posix.moc"
