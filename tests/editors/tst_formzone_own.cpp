// test-env: TZ=CET
// A machine whose zone is one the database holds as a zone of its own, with no location: new events keep it, with its description.
#include "machinezoneform.h"
#include "support/testmain.h"

class TestFormZoneOwn : public MachineZoneFormTest
{
    Q_OBJECT

private slots:
    void init() { openAll(); }
    void cleanup() { closeAll(); }
    void newSeriesKeepsTheMachinesClock() { enterSeriesAndSync(QStringLiteral("CET")); }
};

CALENDAR_TEST_MAIN(TestFormZoneOwn)
#include "tst_formzone_own.moc"
