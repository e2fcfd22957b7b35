#include "model/filterrule.h"
#include "support/testmain.h"

#include <QTest>

class TestFilterRules : public QObject
{
    Q_OBJECT

private slots:
    void recordDefaults();
};

void TestFilterRules::recordDefaults()
{
    const FilterRule rule;
    QVERIFY(rule.id.isEmpty());
    QVERIFY(rule.name.isEmpty());
    QVERIFY(rule.type.isEmpty());
    QVERIFY(rule.enabled);
    QCOMPARE(rule.calendarIds, QStringLiteral("[]"));
    QVERIFY(rule.conditions.isEmpty());
    QCOMPARE(rule.action, QStringLiteral("hide"));
    QCOMPARE(rule.priority, 100);
    QVERIFY(rule.eventUid.isEmpty());
    QVERIFY(rule.eventCalendarId.isEmpty());
    QVERIFY(!rule.suppressReminders);
    QCOMPARE(rule.syncStatus, QStringLiteral("pending"));
    QVERIFY(!rule.createdAt.isValid());
    QVERIFY(!rule.updatedAt.isValid());
    QVERIFY(!rule.deletedAt.has_value());
}

CALENDAR_TEST_MAIN(TestFilterRules)
#include "tst_filterrules.moc"
