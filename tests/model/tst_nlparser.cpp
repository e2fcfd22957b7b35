#include "model/nlparser.h"
#include "support/testmain.h"

#include <QTest>

namespace {

// The reference time: Sunday 7 January 2024, 10:14:35 local time.
const QDateTime now(QDate(2024, 1, 7), QTime(10, 14, 35), Qt::LocalTime);

QDateTime at(int days, int hour, int minute, int second = 0)
{
    return QDateTime(now.date().addDays(days), QTime(hour, minute, second), Qt::LocalTime);
}

QString flagsOf(const NLParser::ParseResult &result)
{
    QStringList flags;
    if (result.allDay)
        flags << "allDay";
    if (result.hasTime)
        flags << "time";
    if (result.isReminder)
        flags << "reminder";
    if (result.isTask)
        flags << "task";
    return flags.join(QLatin1Char(','));
}

} // namespace

class TestNLParser : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void impossibleValues_data();
    void impossibleValues();
    void keepsTheReferenceZone();
};

void TestNLParser::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end"); // invalid: no end
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("tags");

    const QStringList none;
    QTest::newRow("empty") << "" << "" << at(0, 10, 30) << QDateTime() << "" << none;
    QTest::newRow("blanks") << "   " << "" << at(0, 10, 30) << QDateTime() << "" << none;
    QTest::newRow("plain text") << "Buy milk" << "Buy milk" << at(0, 10, 30) << at(0, 11, 30) << "task" << none;
    QTest::newRow("full example") << "Project review tomorrow at 1pm for 90 min #work" << "Project review"
                                  << at(1, 13, 0) << at(1, 14, 30) << "time" << QStringList({"work"});
    QTest::newRow("weekday ahead") << "Dentist friday" << "Dentist" << at(5, 0, 0) << at(6, 0, 0) << "allDay"
                                   << none;
    QTest::newRow("weekday today") << "Dentist sunday" << "Dentist" << at(0, 0, 0) << at(1, 0, 0) << "allDay"
                                   << none;
    QTest::newRow("next weekday") << "next sunday" << "" << at(7, 0, 0) << at(8, 0, 0) << "allDay" << none;
    QTest::newRow("on weekday") << "Gym on Tue" << "Gym" << at(2, 0, 0) << at(3, 0, 0) << "allDay" << none;
    QTest::newRow("reminder") << "remind me to call mom at 5pm" << "call mom" << at(0, 17, 0) << at(0, 18, 0)
                              << "time,reminder" << none;
    QTest::newRow("reminder all day") << "remind me tomorrow" << "" << at(1, 0, 0) << at(2, 0, 0)
                                      << "allDay,reminder" << none;
    QTest::newRow("don't forget") << "don't forget to water plants" << "water plants" << at(0, 10, 30)
                                  << at(0, 11, 30) << "reminder" << none;
    QTest::newRow("tonight at bare hour") << "tonight at 8" << "" << at(0, 8, 0) << at(0, 9, 0) << "time" << none;
    QTest::newRow("tonight at 8pm") << "tonight at 8pm" << "" << at(0, 20, 0) << at(0, 21, 0) << "time" << none;
    QTest::newRow("tonight") << "tonight" << "" << at(0, 19, 0) << at(0, 20, 0) << "time" << none;
    QTest::newRow("this morning") << "this morning" << "" << at(0, 9, 0) << at(0, 10, 0) << "time" << none;
    QTest::newRow("this afternoon") << "this afternoon" << "" << at(0, 15, 0) << at(0, 16, 0) << "time" << none;
    QTest::newRow("range takes pm") << "from 10 to 2pm" << "" << at(0, 22, 0) << at(1, 14, 0) << "time" << none;
    QTest::newRow("range without meridiem") << "from 9 to 5" << "" << at(0, 9, 0) << at(1, 5, 0) << "time" << none;
    QTest::newRow("range ignores duration") << "Workshop from 9am to 5pm for 30 min" << "Workshop" << at(0, 9, 0)
                                            << at(0, 17, 0) << "time" << none;
    QTest::newRow("four digits") << "at 1430" << "" << at(0, 14, 30) << at(0, 15, 30) << "time" << none;
    QTest::newRow("four digits out of day") << "at 2530" << "2530" << at(0, 10, 30) << at(0, 11, 30) << "task"
                                            << none;
    QTest::newRow("12am") << "at 12am" << "" << at(0, 0, 0) << at(0, 1, 0) << "time" << none;
    QTest::newRow("12pm") << "at 12pm" << "" << at(0, 12, 0) << at(0, 13, 0) << "time" << none;
    QTest::newRow("noon") << "Lunch at noon" << "Lunch" << at(0, 12, 0) << at(0, 13, 0) << "time" << none;
    QTest::newRow("minutes and meridiem") << "Call 7:45 pm" << "Call" << at(0, 19, 45) << at(0, 20, 45) << "time"
                                          << none;
    QTest::newRow("in 2 hours") << "in 2 hours" << "" << at(0, 12, 14, 35) << at(0, 13, 14, 35) << "time" << none;
    QTest::newRow("in 3 days") << "in 3 days" << "" << at(3, 0, 0) << at(4, 0, 0) << "allDay" << none;
    QTest::newRow("in 2 weeks") << "Trip in 2 weeks" << "Trip" << at(14, 0, 0) << at(15, 0, 0) << "allDay" << none;
    QTest::newRow("next week") << "next week" << "" << at(7, 0, 0) << at(8, 0, 0) << "allDay" << none;
    QTest::newRow("past month day") << "jan 1" << ""
                                    << QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime)
                                    << QDateTime(QDate(2025, 1, 2), QTime(0, 0), Qt::LocalTime) << "allDay" << none;
    QTest::newRow("later month day") << "Party on December 31" << "Party"
                                     << QDateTime(QDate(2024, 12, 31), QTime(0, 0), Qt::LocalTime)
                                     << QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime) << "allDay" << none;
    QTest::newRow("tags") << "#a #A #b call" << "call" << at(0, 10, 30) << at(0, 11, 30) << "task"
                          << QStringList({"a", "b"});
    QTest::newRow("unicode tag") << "Plan #café-2" << "Plan" << at(0, 10, 30) << at(0, 11, 30) << "task"
                                 << QStringList({"café-2"});
    QTest::newRow("task prefix") << "task: to call the bank" << "call the bank" << at(0, 10, 30) << at(0, 11, 30)
                                 << "task" << none;
    QTest::newRow("add a task") << "add a task to buy milk" << "buy milk" << at(0, 10, 30) << at(0, 11, 30)
                                << "task" << none;
    QTest::newRow("dangling on") << "Dinner on" << "Dinner" << at(0, 10, 30) << at(0, 11, 30) << "task" << none;
    QTest::newRow("half hour duration") << "Nap for 0.5 hours" << "Nap" << at(0, 10, 30) << at(0, 11, 0) << "task"
                                        << none;
    QTest::newRow("duration cut") << "Call for 1.99 min" << "Call" << at(0, 10, 30) << at(0, 10, 31) << "task"
                                  << none;
    QTest::newRow("other language") << "Abendessen morgen" << "Abendessen morgen" << at(0, 10, 30)
                                    << at(0, 11, 30) << "task" << none;
    QTest::newRow("number too long") << "in 99999999999 days" << "" << at(0, 0, 0) << at(1, 0, 0) << "allDay"
                                     << none;
}

void TestNLParser::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, flags);
    QFETCH(QStringList, tags);

    const NLParser::ParseResult result = NLParser::parse(text, now);
    QCOMPARE(result.title, title);
    QCOMPARE(result.start, start);
    QCOMPARE(result.end.has_value(), end.isValid());
    if (end.isValid())
        QCOMPARE(*result.end, end);
    QCOMPARE(flagsOf(result), flags);
    QCOMPARE(result.tags, tags);
    QVERIFY(!result.hasInvalidDateTime);
}

void TestNLParser::impossibleValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("reference");

    QTest::newRow("hour 25") << "Meeting at 25" << now;
    QTest::newRow("minute 75") << "Meeting at 10:75" << now;
    QTest::newRow("pm hour 26") << "Call 26pm" << now;
    QTest::newRow("range end 25") << "from 9 to 25" << now;
    QTest::newRow("february 30") << "Party feb 30" << now;
    QTest::newRow("day 0") << "Party mar 0" << now;
    QTest::newRow("february 29, no leap year")
        << "feb 29" << QDateTime(QDate(2025, 1, 7), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("february 29 next year is no leap year")
        << "feb 29" << QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::LocalTime);
    QTest::newRow("duration out of range") << "Sleep for 99999999999 hours" << now;
}

void TestNLParser::impossibleValues()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, reference);

    const NLParser::ParseResult result = NLParser::parse(text, reference);
    QVERIFY(result.hasInvalidDateTime);
    QVERIFY(!result.start.isValid());
    QVERIFY(result.end.has_value());
    QVERIFY(!result.end->isValid());

    // The same text with a value that exists is accepted.
    const NLParser::ParseResult leap = NLParser::parse("feb 29", now);
    QVERIFY(!leap.hasInvalidDateTime);
    QCOMPARE(leap.start.date(), QDate(2024, 2, 29));
}

void TestNLParser::keepsTheReferenceZone()
{
    const QDateTime offsetNow(QDate(2024, 1, 7), QTime(10, 14, 35), Qt::OffsetFromUTC, 2 * 3600);
    const NLParser::ParseResult result = NLParser::parse("tomorrow at 9", offsetNow);
    QCOMPARE(result.start.timeSpec(), Qt::OffsetFromUTC);
    QCOMPARE(result.start.offsetFromUtc(), 2 * 3600);
    QCOMPARE(result.start.toString(Qt::ISODate), QStringLiteral("2024-01-08T09:00:00+02:00"));
}

CALENDAR_TEST_MAIN(TestNLParser)
#include "tst_nlparser.moc"
