#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTest>
#include <QTime>

// The days the clocks change in New York, Berlin and Lord Howe (a 30-minute change), each with a
// wall time the clock skips or repeats that day, and an ordinary day of the same zone as the
// control. `instant` is what RFC 5545 reads the wall time as: a skipped time with the offset
// before the change, a repeated one as its first pass.
struct ClockChangeDay
{
    const char *name;
    QByteArray zone;        // IANA id
    QDate date;
    QTime wall;
    QDateTime instant;      // UTC
    int repeatSeconds = 0;  // from the first to the second pass of a repeated wall time; else 0
};

inline QList<ClockChangeDay> clockChangeDays()
{
    const auto utc = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); };
    return {
        {"New York, skipped 02:30", "America/New_York", QDate(2027, 3, 14), QTime(2, 30), utc(2027, 3, 14, 7, 30)},
        {"New York, repeated 01:30", "America/New_York", QDate(2027, 11, 7), QTime(1, 30), utc(2027, 11, 7, 5, 30), 3600},
        {"New York, ordinary 02:30", "America/New_York", QDate(2027, 3, 10), QTime(2, 30), utc(2027, 3, 10, 7, 30)},
        {"Berlin, skipped 02:30", "Europe/Berlin", QDate(2027, 3, 28), QTime(2, 30), utc(2027, 3, 28, 1, 30)},
        {"Berlin, repeated 02:30", "Europe/Berlin", QDate(2027, 10, 31), QTime(2, 30), utc(2027, 10, 31, 0, 30), 3600},
        {"Berlin, ordinary 02:30", "Europe/Berlin", QDate(2027, 10, 27), QTime(2, 30), utc(2027, 10, 27, 0, 30)},
        {"Lord Howe, skipped 02:15", "Australia/Lord_Howe", QDate(2027, 10, 3), QTime(2, 15), utc(2027, 10, 2, 15, 45)},
        {"Lord Howe, repeated 01:45", "Australia/Lord_Howe", QDate(2027, 4, 4), QTime(1, 45), utc(2027, 4, 3, 14, 45), 1800},
        {"Lord Howe, ordinary 01:45", "Australia/Lord_Howe", QDate(2027, 4, 7), QTime(1, 45), utc(2027, 4, 6, 15, 15)},
    };
}

// The columns zone (QByteArray), date, wall, instant and repeatSeconds, one row per day.
inline void addClockChangeRows()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("wall");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<int>("repeatSeconds");
    for (const ClockChangeDay &day : clockChangeDays())
        QTest::newRow(day.name) << day.zone << day.date << day.wall << day.instant << day.repeatSeconds;
}
