// test-env: TZ=<+01>-1<+02>,M3.5.0,M10.5.0/3
// A machine whose zone is a POSIX rule, east of UTC: new events keep the IANA zone with the rule's offsets.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZonePosixEast : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("Europe/Berlin")); }
};

CALENDAR_TEST_MAIN(TestFormZonePosixEast)
#include "tst_formzone_posixeast.moc"
