// test-env: TZ=Europe/Berlin
#include "model/eventdays.h"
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
};

CALENDAR_TEST_MAIN(TestLocalDates)
#include "tst_localdates.moc"
