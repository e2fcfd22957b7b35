// test-env: TZ=Europe/Berlin
#include "model/eventdays.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "views/localdates.h"

#include <QTimeZone>

// The offset table gives what the full conversion gives, across clock changes and outside its span.
class TestLocalDates : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheFullConversion()
    {
        const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
        const LocalDates table(from, from.addYears(1));
        const QDateTime utcStart(QDate(2025, 12, 20), QTime(0, 0), QTimeZone::utc());
        QList<QDateTime> instants;
        // Every 7 h 13 min over the year and beyond it; every 15 min around both clock changes.
        for (qint64 ms = 0; ms < 400LL * 24 * 3600 * 1000; ms += (7 * 60 + 13) * 60 * 1000LL)
            instants.append(utcStart.addMSecs(ms));
        for (const QDateTime &change : {QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc()),
                                        QDateTime(QDate(2026, 10, 25), QTime(1, 0), QTimeZone::utc())}) {
            for (int minutes = -180; minutes <= 180; minutes += 15)
                instants.append(change.addSecs(60 * minutes));
        }
        instants.append(QDateTime(QDate(2030, 7, 1), QTime(22, 30, 15, 250), QTimeZone::utc()));
        instants.append(QDateTime(QDate(2026, 6, 30), QTime(22, 0)));  // local time, not UTC

        const QList<int> durations = {0, 60, 22 * 60, 26 * 60};
        for (const QDateTime &instant : std::as_const(instants)) {
            const QDateTime local = instant.toLocalTime();
            QCOMPARE(table.dateOf(instant), local.date());
            QCOMPARE(table.timeOf(instant), local.time());
            for (const int minutes : durations) {
                Event event;
                event.startTime = instant;
                event.endTime = instant.addSecs(60 * minutes);
                const EventDays expected = eventDays(event);
                const EventDays days = table.daysOf(event);
                QCOMPARE(days.first, expected.first);
                QCOMPARE(days.last, expected.last);
            }
        }
        // An end at local midnight does not touch that day.
        Event toMidnight;
        toMidnight.startTime = QDateTime(QDate(2026, 3, 28), QTime(22, 0)).toUTC();
        toMidnight.endTime = QDateTime(QDate(2026, 3, 29), QTime(0, 0)).toUTC();
        QCOMPARE(table.daysOf(toMidnight).last, QDate(2026, 3, 28));
    }

    // An end at the first instant of a day does not touch that day; an end at a later pass of
    // its midnight, or after a skipped midnight's jump, does.
    void endAtTheDaysFirstInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("start");  // UTC
        QTest::addColumn<QDateTime>("end");    // UTC
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        const auto utc = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); };
        // 3 Nov 2024: 01:00 CDT back to 00:00 CST.
        QTest::newRow("Havana, to the first midnight") << QByteArray("America/Havana") << utc(2024, 11, 3, 3, 30)
                                                       << utc(2024, 11, 3, 4, 0) << QDate(2024, 11, 2) << QDate(2024, 11, 2);
        QTest::newRow("Havana, to the second midnight") << QByteArray("America/Havana") << utc(2024, 11, 3, 3, 30)
                                                        << utc(2024, 11, 3, 5, 0) << QDate(2024, 11, 2) << QDate(2024, 11, 3);
        QTest::newRow("Havana, from the second midnight") << QByteArray("America/Havana") << utc(2024, 11, 3, 5, 0)
                                                          << utc(2024, 11, 4, 5, 0) << QDate(2024, 11, 3) << QDate(2024, 11, 3);
        // 8 Sep 2024: 00:00 -04 skips to 01:00 -03.
        QTest::newRow("Santiago, to the jump") << QByteArray("America/Santiago") << utc(2024, 9, 8, 2, 0)
                                               << utc(2024, 9, 8, 4, 0) << QDate(2024, 9, 7) << QDate(2024, 9, 7);
        QTest::newRow("Santiago, past the jump") << QByteArray("America/Santiago") << utc(2024, 9, 8, 2, 0)
                                                 << utc(2024, 9, 8, 4, 30) << QDate(2024, 9, 7) << QDate(2024, 9, 8);
        // 30 Dec 2011 is skipped whole: 29 Dec ends where 31 Dec begins.
        QTest::newRow("Apia, to the end of 29 Dec") << QByteArray("Pacific/Apia") << utc(2011, 12, 30, 6, 0)
                                                    << utc(2011, 12, 30, 10, 0) << QDate(2011, 12, 29) << QDate(2011, 12, 29);
    }

    void endAtTheDaysFirstInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const SystemZone machine(zone);
        Event event;
        event.startTime = start;
        event.endTime = end;
        QCOMPARE(eventDays(event).first, first);
        QCOMPARE(eventDays(event).last, last);
        const LocalDates table(start.addDays(-3), end.addDays(3));
        QCOMPARE(table.daysOf(event).first, first);
        QCOMPARE(table.daysOf(event).last, last);
    }
};

CALENDAR_TEST_MAIN(TestLocalDates)
#include "tst_localdates.moc"
