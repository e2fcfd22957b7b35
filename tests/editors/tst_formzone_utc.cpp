// test-env: TZ=Etc/UTC
// A machine whose zone is UTC by another name: new events are kept in UTC.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZoneUtc : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("UTC")); }
};

CALENDAR_TEST_MAIN(TestFormZoneUtc)
#include "tst_formzone_utc.moc"
