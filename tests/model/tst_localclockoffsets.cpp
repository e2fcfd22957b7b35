#include "model/localclockoffsets.h"
#include "support/machinezone.h"
#include "support/testmain.h"
#include "support/zonefolder.h"

#include <QTest>

// Readings of the machine's clock before and after its zone file is replaced under the same
// name, as a new release of the zone database does.
class TestLocalClockOffsets : public QObject
{
    Q_OBJECT

private slots:
    void followsTheRulesUnderTheSameName_data()
    {
        QTest::addColumn<QString>("oldRules");
        QTest::addColumn<QString>("newRules");
        QTest::addColumn<bool>("isSame");
        QTest::newRow("the same rules again") << QStringLiteral("Europe/Berlin") << QStringLiteral("Europe/Berlin")
                                              << true;
        // Almaty went from +06 to +05 on 1 March 2024.
        QTest::newRow("the offset moves") << QStringLiteral("Asia/Dhaka") << QStringLiteral("Asia/Almaty") << false;
        QTest::newRow("summer time given up") << QStringLiteral("Europe/Berlin") << QStringLiteral("Africa/Lagos")
                                              << false;
        // The same offsets, changed on the same days, at midnight in Havana and at 02:00 in New
        // York.
        QTest::newRow("the changes move by hours")
            << QStringLiteral("America/New_York") << QStringLiteral("America/Havana") << false;
    }

    void followsTheRulesUnderTheSameName()
    {
        QFETCH(QString, oldRules);
        QFETCH(QString, newRules);
        QFETCH(bool, isSame);
        ZoneFolder folder;
        QVERIFY(folder.isValid());
        const QString name = QStringLiteral("Test/Zone");
        QVERIFY(folder.install(name, oldRules));
        MachineZone machine(name.toUtf8());
        const LocalClockOffsets before = LocalClockOffsets::read();
        QVERIFY(before.holds());
        QCOMPARE(LocalClockOffsets::read(), before);

        QVERIFY(folder.install(name, newRules));
        // The C library reads the file again once TZ changes.
        machine.set("UTC");
        machine.set(name.toUtf8());
        const LocalClockOffsets after = LocalClockOffsets::read();
        QCOMPARE(after == before, isSame);
        QCOMPARE(before.holds(), isSame);
        QVERIFY(after.holds());
    }
};

CALENDAR_TEST_MAIN(TestLocalClockOffsets)
#include "tst_localclockoffsets.moc"
