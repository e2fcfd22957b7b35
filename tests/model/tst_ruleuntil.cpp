#include "model/ruleuntil.h"

#include <QTest>
#include <QTimeZone>

class TestRuleUntil : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheStart_data();
    void matchesTheStart();
};

void TestRuleUntil::matchesTheStart_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("expected");

    const QByteArray la("America/Los_Angeles");
    const QByteArray auckland("Pacific/Auckland");
    // A timed series ending on a day keeps that whole local day.
    QTest::newRow("timed, LA") << "FREQ=DAILY;UNTIL=20261231" << false << la << "FREQ=DAILY;UNTIL=20270101T075959Z";
    QTest::newRow("timed, Auckland") << "FREQ=DAILY;UNTIL=20261231" << false << auckland
                                     << "FREQ=DAILY;UNTIL=20261231T105959Z";
    // An all-day series takes the local day of the instant.
    QTest::newRow("all-day, LA") << "FREQ=DAILY;UNTIL=20270101T050000Z" << true << la << "FREQ=DAILY;UNTIL=20261231";
    QTest::newRow("all-day, Auckland") << "FREQ=DAILY;UNTIL=20261231T120000Z" << true << auckland
                                       << "FREQ=DAILY;UNTIL=20270101";
    QTest::newRow("other parts keep place and case")
        << "freq=weekly;until=20261231;byday=MO" << false << la << "freq=weekly;until=20270101T075959Z;byday=MO";
    QTest::newRow("already a date") << "FREQ=DAILY;UNTIL=20261231" << true << la << "FREQ=DAILY;UNTIL=20261231";
    QTest::newRow("already a time") << "FREQ=DAILY;UNTIL=20261231T235959Z" << false << la
                                    << "FREQ=DAILY;UNTIL=20261231T235959Z";
    QTest::newRow("unreadable") << "FREQ=DAILY;UNTIL=soon" << false << la << "FREQ=DAILY;UNTIL=soon";
    QTest::newRow("no until") << "FREQ=DAILY;COUNT=3" << true << la << "FREQ=DAILY;COUNT=3";
}

void TestRuleUntil::matchesTheStart()
{
    QFETCH(QString, rule);
    QFETCH(bool, allDay);
    QFETCH(QByteArray, zone);
    QFETCH(QString, expected);
    QCOMPARE(ruleWithUntilMatchingStart(rule, allDay, QTimeZone(zone)), expected);
}

QTEST_GUILESS_MAIN(TestRuleUntil)
#include "tst_ruleuntil.moc"
