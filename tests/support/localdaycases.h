#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTest>
#include <QTime>

// Days whose clock skips midnight (the day then begins at 01:00) or shows it twice (the day then
// begins at its first pass), with New York's 23- and 25-hour days and an ordinary day as controls.
// Each names an event next to the day's start that every view of its days must show.
struct LocalDayCase
{
    const char *name;
    QByteArray zone;       // IANA id
    QDate date;            // the day whose first instant is looked at
    QDateTime start;       // its first instant, UTC
    int hours = 24;        // its length
    QDate eventDate;       // the day the event shows on: `date` or the day before
    QDateTime eventStart;  // UTC
    int minutes = 60;      // the event's length
};

inline QList<LocalDayCase> localDayCases()
{
    const auto utc = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); };
    return {
        // 21:00 -04 on the Saturday; Sunday begins at 01:00 -03.
        {"Santiago", "America/Santiago", QDate(2024, 9, 8), utc(2024, 9, 8, 4, 0), 23, QDate(2024, 9, 7),
         utc(2024, 9, 8, 1, 0)},
        {"Havana", "America/Havana", QDate(2025, 3, 9), utc(2025, 3, 9, 5, 0), 23, QDate(2025, 3, 8),
         utc(2025, 3, 9, 1, 0)},
        // 01:30 +03, the first hour of the day.
        {"Cairo", "Africa/Cairo", QDate(2025, 4, 25), utc(2025, 4, 24, 22, 0), 23, QDate(2025, 4, 25),
         utc(2025, 4, 24, 22, 30)},
        {"Beirut", "Asia/Beirut", QDate(2025, 3, 30), utc(2025, 3, 29, 22, 0), 23, QDate(2025, 3, 30),
         utc(2025, 3, 29, 23, 0)},
        {"Asuncion", "America/Asuncion", QDate(2024, 10, 6), utc(2024, 10, 6, 4, 0), 23, QDate(2024, 10, 5),
         utc(2024, 10, 6, 2, 0)},
        {"Sao Paulo", "America/Sao_Paulo", QDate(2018, 11, 4), utc(2018, 11, 4, 3, 0), 23, QDate(2018, 11, 3),
         utc(2018, 11, 4, 1, 0)},
        // 03:30 EDT, just after the gap at 02:00.
        {"New York, spring", "America/New_York", QDate(2027, 3, 14), utc(2027, 3, 14, 5, 0), 23,
         QDate(2027, 3, 14), utc(2027, 3, 14, 7, 30)},
        // 01:30 EST, the second pass of the repeated hour.
        {"New York, autumn", "America/New_York", QDate(2027, 11, 7), utc(2027, 11, 7, 4, 0), 25,
         QDate(2027, 11, 7), utc(2027, 11, 7, 6, 30)},
        // From 01:00 CDT back to 00:00 CST: the day begins at the first 00:00. The event, 23:30 CDT
        // to the second 00:00, also shows on that day.
        {"Havana, midnight twice", "America/Havana", QDate(2024, 11, 3), utc(2024, 11, 3, 4, 0), 25,
         QDate(2024, 11, 2), utc(2024, 11, 3, 3, 30), 90},
        {"New York, ordinary", "America/New_York", QDate(2027, 3, 10), utc(2027, 3, 10, 5, 0), 24,
         QDate(2027, 3, 10), utc(2027, 3, 11, 2, 0)},
    };
}

// The columns zone (QByteArray), date, start, hours, eventDate, eventStart and minutes, one row a
// case.
inline void addLocalDayRows()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QDate>("eventDate");
    QTest::addColumn<QDateTime>("eventStart");
    QTest::addColumn<int>("minutes");
    for (const LocalDayCase &day : localDayCases()) {
        QTest::newRow(day.name) << day.zone << day.date << day.start << day.hours << day.eventDate << day.eventStart
                                << day.minutes;
    }
}
