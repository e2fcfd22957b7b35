// test-env: TZ=Australia/Sydney
// A machine whose zone has its canonical IANA id, east of UTC (clocks go back on 5 April).
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZoneCanonical : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("Australia/Sydney")); }
};

CALENDAR_TEST_MAIN(TestFormZoneCanonical)
#include "tst_formzone_canonical.moc"
