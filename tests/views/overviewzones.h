/*
 * Each case stores its events in a new State, builds real view widgets on that state's parts, and
 * compares the event ids or busy dates they hold with the expected ones. The events go in before a
 * view is made, so the change notice has normally passed by then. The state is declared before the
 * views and so outlives them, which matters because they are built on its parts. A failing QVERIFY
 * or QCOMPARE returns from the case alone, not from the test slot that called it.
 */
#pragma once

// Cases of every overview view that depend on the local time zone; the west and east test
// sources run them under their own zone.

#include "model/eventdays.h"
#include "overviewfixture.h"
#include "views/minimonthcalendar.h"
#include "views/monthgridwidget.h"
#include "views/monthview.h"
#include "views/weekgridview.h"
#include "views/weekgridwidget.h"
#include "views/yeargridwidget.h"
#include "views/yearview.h"

#include "support/sessionparts.h"

#include <QTest>

namespace OverviewZones {

using namespace Overview;

// Resolves each line's eventIndex against the grid's own occurrences and keeps the line order. A
// date without a cell gives an empty list, just as an empty cell does.
inline QStringList monthIds(const MonthGridWidget &grid, const QDate &date)
{
    QStringList ids;
    for (const MonthCell &cell : grid.cells()) {
        if (cell.date != date)
            continue;
        for (const MonthCellLine &line : cell.lines)
            ids.append(grid.occurrences().at(line.eventIndex).id);
    }
    return ids;
}

// Cards count from 0; the cases here expect card 0 to be the navigation's current date.
inline QStringList cardIds(const WeekGridWidget &grid, int card)
{
    QStringList ids;
    for (const WeekGridPill &pill : grid.pills(card))
        ids.append(grid.events().at(pill.eventIndex).id);
    return ids;
}

// A holiday stored for 1 January is on 1 January in all four views.
inline void holidayOnItsStoredDate()
{
    const QDate newYear(2026, 1, 1);
    // Stored as 1 January 00:00 UTC to 2 January 00:00 UTC. Read as local time, that would begin
    // on 31 December west of UTC and end during 2 January east of it, so the neighbouring days are
    // checked too.
    State data({allDayEvent(QStringLiteral("holiday"), newYear, newYear)});
    data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
    // The week grid and the mini calendar get their date from the navigation; the month and year
    // views are given theirs by setDate.
    data.state->navigation->setCurrentDate(newYear);

    MonthView month(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
    month.setDate(newYear);
    month.resize(1000, 720);
    month.show();
    QVERIFY(QTest::qWaitForWindowExposed(&month));
    QCOMPARE(monthIds(*month.grid(), newYear), QStringList{QStringLiteral("holiday")});
    QCOMPARE(monthIds(*month.grid(), newYear.addDays(-1)), QStringList());
    month.hide();

    WeekGridView grid(data.state->navigation, data.state->occurrences, data.state->viewSettings,
                      SessionParts::actions(data.state));
    grid.resize(1000, 600);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(cardIds(*grid.grid(), 0), QStringList{QStringLiteral("holiday")});
    QCOMPARE(cardIds(*grid.grid(), 1), QStringList());
    grid.hide();

    YearView year(data.state->occurrences, data.state->viewSettings);
    year.setDate(newYear);
    year.show();
    QVERIFY(QTest::qWaitForWindowExposed(&year));
    QCOMPARE(year.grid()->busyDays(), QSet<QDate>{newYear});
    year.hide();

    MiniMonthCalendar mini(data.state->navigation, data.state->occurrences, data.state->viewSettings);
    mini.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mini));
    QCOMPARE(mini.busyDays(), QSet<QDate>{newYear});
}

// A cell lists all-day events first, then by start: an 08:00 series before a single 15:00 event;
// 23:30 local time stays on its local date.
inline void cellOrder()
{
    const QDate day(2026, 3, 10);
    Event series = timedEvent(QStringLiteral("series 08:00"), QDate(2026, 3, 2), QTime(8, 0));
    series.recurrenceRule = QStringLiteral("FREQ=DAILY");
    series.timezone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Inserted in another order than the expected one, so storage order alone cannot pass the
    // check.
    State data({timedEvent(QStringLiteral("single 15:00"), day, QTime(15, 0)),
                timedEvent(QStringLiteral("late 23:30"), day, QTime(23, 30)), series,
                allDayEvent(QStringLiteral("all day"), day, day)});
    data.state->navigation->setCurrentDate(day);

    MonthView month(data.state->occurrences, data.state->viewSettings, SessionParts::actions(data.state));
    month.setDate(day);
    month.resize(1000, 1400);
    month.show();
    QVERIFY(QTest::qWaitForWindowExposed(&month));
    const QStringList expected{QStringLiteral("all day"), QStringLiteral("series 08:00"),
                               QStringLiteral("single 15:00"), QStringLiteral("late 23:30")};
    QCOMPARE(monthIds(*month.grid(), day), expected);
    // The 23:30 event lasts the default 60 minutes, to 00:30 on the 11th, yet only the series is
    // expected there.
    QCOMPARE(monthIds(*month.grid(), day.addDays(1)), QStringList{QStringLiteral("series 08:00")});

    WeekGridView grid(data.state->navigation, data.state->occurrences, data.state->viewSettings,
                      SessionParts::actions(data.state));
    grid.resize(1800, 900);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(cardIds(*grid.grid(), 0), expected);
}

// The year view's quick local dates agree with the event-day rule over a whole year, across
// both clock changes: a daily series at a fixed UTC time near local midnight.
inline void yearDatesAcrossClockChanges(const QTime &utcTime)
{
    Event series = timedEvent(QStringLiteral("series"), QDateTime(QDate(2026, 1, 1), utcTime, QTimeZone::utc()),
                              QDateTime(QDate(2026, 1, 1), utcTime, QTimeZone::utc()).addSecs(600));
    // Every second day leaves free days between the busy ones, so a date wrong by one day shows up
    // in the set instead of landing on another busy day.
    series.recurrenceRule = QStringLiteral("FREQ=DAILY;INTERVAL=2");
    State data({series});

    YearView year(data.state->occurrences, data.state->viewSettings);
    year.setDate(QDate(2026, 6, 1));
    year.show();
    QVERIFY(QTest::qWaitForWindowExposed(&year));

    const Occurrences loaded = data.state->occurrences->load(QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                                             QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    QSet<QDate> expected;
    int shifted = 0;
    for (const Event &event : loaded.events) {
        const QDate first = eventFirstDay(event);
        // An occurrence near New Year can have its local day in the neighbouring year, which the
        // 2026 grid is not expected to mark.
        if (first.year() == 2026)
            expected.insert(first);
        if (first != event.startTime.toUTC().date())
            ++shifted;
    }
    QVERIFY(expected.size() > 150);
    // The UTC time must cross local midnight for only part of the year: in Berlin 22:30 UTC is
    // 23:30 the same day in winter but 00:30 the next day in summer.
    QVERIFY(shifted > 0);
    QVERIFY(shifted < expected.size());
    QCOMPARE(year.grid()->busyDays(), expected);
}

} // namespace OverviewZones
