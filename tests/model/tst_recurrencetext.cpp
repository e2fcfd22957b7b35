#include "model/recurrencetext.h"
#include "support/testmain.h"

#include <QTest>

class TestRecurrenceText : public QObject
{
    Q_OBJECT

private slots:
    void describeRecurrence_data();
    void describeRecurrence();
    void reminderOffsetText_data();
    void reminderOffsetText();
    void presets();
};

void TestRecurrenceText::describeRecurrence_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("expected");

    QTest::newRow("weekly days") << "FREQ=WEEKLY;BYDAY=MO,WE,FR" << QString::fromUtf8("Repeats weekly · Mon, Wed, Fri");
    QTest::newRow("interval until") << "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270301T000000Z"
                                    << QString::fromUtf8("Every 2 weeks · Tue · until Mar 1, 2027");
    QTest::newRow("second tuesday") << "FREQ=MONTHLY;BYDAY=2TU" << QString::fromUtf8("Repeats monthly · on the second Tue");
    QTest::newRow("last friday") << "FREQ=MONTHLY;BYDAY=-1FR" << QString::fromUtf8("Repeats monthly · on the last Fri");
    QTest::newRow("second-to-last") << "FREQ=MONTHLY;BYDAY=-2FR"
                                    << QString::fromUtf8("Repeats monthly · on the second-to-last Fri");
    QTest::newRow("third from last") << "FREQ=MONTHLY;BYDAY=-3FR"
                                     << QString::fromUtf8("Repeats monthly · on the 3th-from-last Fri");
    QTest::newRow("plus ordinal") << "FREQ=MONTHLY;BYDAY=+5SU" << QString::fromUtf8("Repeats monthly · on the fifth Sun");
    QTest::newRow("monthly plain day") << "FREQ=MONTHLY;BYDAY=MO" << QString::fromUtf8("Repeats monthly · Mon");
    QTest::newRow("22nd") << "FREQ=MONTHLY;BYMONTHDAY=22" << QString::fromUtf8("Repeats monthly · on the 22nd");
    QTest::newRow("11th") << "FREQ=MONTHLY;BYMONTHDAY=11" << QString::fromUtf8("Repeats monthly · on the 11th");
    QTest::newRow("1st 3rd") << "FREQ=MONTHLY;BYMONTHDAY=1,3" << QString::fromUtf8("Repeats monthly · on the 1st");
    QTest::newRow("23rd") << "FREQ=MONTHLY;BYMONTHDAY=23" << QString::fromUtf8("Repeats monthly · on the 23rd");
    QTest::newRow("negative month day") << "FREQ=MONTHLY;BYMONTHDAY=-1" << "Repeats monthly";
    QTest::newRow("yearly ordinal hidden") << "FREQ=YEARLY;BYDAY=1MO" << QString::fromUtf8("Repeats yearly · Mon");
    QTest::newRow("count wins") << "FREQ=DAILY;COUNT=5;UNTIL=20270101" << QString::fromUtf8("Repeats daily · 5 time(s)");
    QTest::newRow("count zero") << "FREQ=DAILY;COUNT=0;UNTIL=20270101" << "Repeats daily";
    QTest::newRow("bad until") << "FREQ=DAILY;UNTIL=2027" << "Repeats daily";
    QTest::newRow("lower case") << "freq=daily" << "Repeats daily";
    QTest::newRow("hourly") << "FREQ=HOURLY;INTERVAL=3" << "Repeats";
    QTest::newRow("every 3 days") << "FREQ=DAILY;INTERVAL=3" << "Every 3 days";
    QTest::newRow("every 2 months") << "FREQ=MONTHLY;INTERVAL=2" << "Every 2 months";
    QTest::newRow("every 4 years") << "FREQ=YEARLY;INTERVAL=4" << "Every 4 years";
    QTest::newRow("interval not a number") << "FREQ=DAILY;INTERVAL=x" << "Every 0 days";
    QTest::newRow("unknown code shown") << "FREQ=WEEKLY;BYDAY=xx,,mo" << QString::fromUtf8("Repeats weekly · XX, Mon");
    QTest::newRow("empty") << "" << "";
}

void TestRecurrenceText::describeRecurrence()
{
    QFETCH(QString, rule);
    QFETCH(QString, expected);
    QCOMPARE(::describeRecurrence(rule), expected);
}

void TestRecurrenceText::reminderOffsetText_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0") << 0 << "At time of event";
    QTest::newRow("-5") << -5 << "At time of event";
    QTest::newRow("59") << 59 << "59 min before";
    QTest::newRow("60") << 60 << "1 hour(s) before";
    QTest::newRow("119") << 119 << "1 hour(s) before";
    QTest::newRow("1439") << 1439 << "23 hour(s) before";
    QTest::newRow("1440") << 1440 << "1 day(s) before";
    QTest::newRow("2880") << 2880 << "2 day(s) before";
}

void TestRecurrenceText::reminderOffsetText()
{
    QFETCH(int, minutes);
    QFETCH(QString, expected);
    QCOMPARE(::reminderOffsetText(minutes), expected);
}

void TestRecurrenceText::presets()
{
    QCOMPARE(reminderOffsetPresets(), QList<int>({0, 5, 10, 15, 30, 60, 120, 1440}));
}

CALENDAR_TEST_MAIN(TestRecurrenceText)
#include "tst_recurrencetext.moc"
