#include "app/clockformat.h"
#include "app/statefixture.h"
#include "storage/preferencesrepository.h"
#include "support/testmain.h"

class ClockFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void patternFollowsPreference_data()
    {
        QTest::addColumn<QString>("stored"); // null: no row
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("afternoon");
        QTest::newRow("no row") << QString() << "h:mm AP" << "1:05 PM";
        QTest::newRow("24") << "24" << "HH:mm" << "13:05";
        QTest::newRow("12") << "12" << "h:mm AP" << "1:05 PM";
        QTest::newRow("24h") << "24h" << "h:mm AP" << "1:05 PM";
        QTest::newRow("leading blank") << " 24" << "h:mm AP" << "1:05 PM";
        QTest::newRow("empty") << "" << "h:mm AP" << "1:05 PM";
    }

    void patternFollowsPreference()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pattern);
        QFETCH(QString, afternoon);
        StateFixture fixture;
        AppState *state = fixture.open();
        QVERIFY(fixture.initialized);
        if (!stored.isNull())
            QVERIFY(state->preferences->set("ui/timeFormat", stored));
        QCOMPARE(uses24HourClock(state), pattern == "HH:mm");
        QCOMPARE(timeFormatPattern(state), pattern);
        QCOMPARE(formatTime(state, QDateTime(QDate(2024, 5, 6), QTime(13, 5))), afternoon);
    }

    void changeAppliesAtNextCall()
    {
        StateFixture fixture;
        AppState *state = fixture.open();
        QCOMPARE(timeFormatPattern(state), QString("h:mm AP"));
        QVERIFY(state->preferences->set("ui/timeFormat", "24"));
        QCOMPARE(timeFormatPattern(state), QString("HH:mm"));
    }

    void withoutStateOrPreferences()
    {
        QCOMPARE(timeFormatPattern(nullptr), QString("h:mm AP"));
        QVERIFY(!uses24HourClock(nullptr));
        AppState uninitialised;
        QCOMPARE(timeFormatPattern(&uninitialised), QString("h:mm AP"));
    }
};

CALENDAR_TEST_MAIN(ClockFormatTest)
#include "tst_clockformat.moc"
