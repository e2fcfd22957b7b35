#include "app/navigation.h"
#include "support/testmain.h"

#include <QSignalSpy>

class NavigationTest : public QObject
{
    Q_OBJECT

private slots:
    // A step back restores a whole entry: a combined move comes back in one step, its mode
    // announced before its date (the reverse of navigateTo), with no store behind it.
    void historyStepsRestoreWholeEntries()
    {
        Navigation navigation;
        QStringList log;
        connect(&navigation, &Navigation::currentDateChanged, this, [&log] { log.append("date"); });
        connect(&navigation, &Navigation::viewModeChanged, this, [&log] { log.append("mode"); });
        connect(&navigation, &Navigation::weekHorizonChanged, this, [&log] { log.append("horizon"); });
        const QDate a(2024, 1, 1), b(2024, 2, 1), c(2024, 3, 1);
        navigation.setViewMode(ViewMode::Week);
        navigation.setCurrentDate(a);
        const qsizetype start = navigation.backStack().size();
        log.clear();

        navigation.navigateTo(ViewMode::Week, a);  // the same mode on the same date: no step
        navigation.navigateTo(ViewMode::Day, b);
        navigation.setWeekHorizon(30);
        QCOMPARE(navigation.backStack().size(), start + 2);
        QCOMPARE(log, (QStringList{"date", "mode", "horizon"}));

        log.clear();
        navigation.goBack();
        QCOMPARE(log, QStringList{"horizon"});
        QCOMPARE(navigation.weekHorizon(), 7);
        navigation.goBack();
        QCOMPARE(log, (QStringList{"horizon", "mode", "date"}));
        QCOMPARE(navigation.viewMode(), ViewMode::Week);
        QCOMPARE(navigation.currentDate(), a);
        QCOMPARE(navigation.forwardStack().size(), 2);

        log.clear();
        navigation.goForward();
        QCOMPARE(log, (QStringList{"mode", "date"}));
        QCOMPARE(navigation.currentDate(), b);
        QCOMPARE(navigation.forwardStack().size(), 1);
        QVERIFY(!navigation.isNavigatingHistory());

        // A new step drops what lay ahead.
        navigation.setCurrentDate(c);
        QVERIFY(navigation.forwardStack().isEmpty());
        QCOMPARE(navigation.backStack().last().date, b);
        QCOMPARE(navigation.backStack().last().viewMode, ViewMode::Day);
    }
};

CALENDAR_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
