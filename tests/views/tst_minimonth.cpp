/*
 * Checks the small month calendar through its public calls: which date a cell stands for, which
 * days it marks busy, and how it answers the wheel, clicks, preferences and changed data. A
 * typical test fills a State with calendars, events, rules or groups, sets the week start and
 * current date, then builds the widget on that state's navigation, occurrence source and view
 * settings. The marks come back from busyDays() as an unordered set and are sorted for comparison.
 * Changes that arrive through the event loop are waited for or retried; a plain comparison means
 * the marks must already be right.
 */
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "overviewfixture.h"
#include "storage/calendar.h"
#include "storage/calendarrepository.h"
#include "storage/calendarview.h"
#include "storage/filterrulerepository.h"
#include "storage/viewrepository.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "views/minimonthcalendar.h"

#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>
#include <optional>

// Lets marks_data() hold a whole event in a column and marks() fetch it by type.
Q_DECLARE_METATYPE(Event)

namespace {

using namespace Overview;

// Builds the row without storing it, so the caller inserts it. The id doubles as the name and the
// end of the URL, which keeps both distinct between calendars. `visible` decides whether its
// events are marked while no group is active.
Calendar makeCalendar(const QString &id, bool visible)
{
    Calendar calendar;
    calendar.id = id;
    calendar.accountId = QStringLiteral("personal-local-account");
    calendar.url = QStringLiteral("local://calendar/") + id;
    calendar.name = id;
    calendar.color = QStringLiteral("#0B8043");
    calendar.isVisible = visible;
    calendar.createdAt = QDateTime::currentDateTimeUtc();
    calendar.updatedAt = calendar.createdAt;
    return calendar;
}

// A rule aimed at one event, matched by uid within the personal calendar; `action` is "hide" or
// "dim" in the tests below. The rule's own id comes from the uid, so two rules for different
// events don't collide.
FilterRule specificRule(const QString &uid, const QString &action)
{
    FilterRule rule;
    rule.id = QStringLiteral("rule-") + uid;
    rule.name = rule.id;
    rule.type = QStringLiteral("specific");
    rule.conditions = QStringLiteral(R"({"runtimeType":"specific"})");
    rule.action = action;
    rule.eventUid = uid;
    rule.eventCalendarId = personal;
    rule.createdAt = QDateTime::currentDateTimeUtc();
    rule.updatedAt = rule.createdAt;
    return rule;
}

// Delivers the event directly and returns whether the widget accepted it, so a test can tell a
// turn that was used from one that was ignored. An angle delta of 120 is one notch of an ordinary
// wheel. The position, half way across and 100 px down, lies on the day cells when the widget is
// 240 by 274.
bool sendWheel(QWidget *target, const QPoint &angleDelta)
{
    const QPointF position(target->width() / 2.0, 100);
    QWheelEvent wheel(position, target->mapToGlobal(position), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// A QSet has no stable order, so it is put in date order before it is compared with an expected
// list.
QList<QDate> sorted(const QSet<QDate> &days)
{
    QList<QDate> list(days.cbegin(), days.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The events stored (their change notice passed) and a mini month of weeks from Monday shown on
// 10 February 2021; nothing when the events could not be stored or the widget not shown.
std::unique_ptr<MiniMonthCalendar> shownFebruary2021(State &data, const QList<Event> &events)
{
    // The spy must exist before the inserts, or a notice they cause could go unrecorded.
    QSignalSpy changed(data.state->occurrences, &OccurrenceSource::changed);
    for (const Event &event : events) {
        if (!data.insert(event))
            return nullptr;
    }
    // wait() counts a signal that comes while it runs the event loop, so this relies on the notice
    // arriving after the inserts have returned. Letting it pass here keeps it from reloading the
    // widget later, in the middle of a test.
    if (!changed.wait())
        return nullptr;
    data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
    data.state->navigation->setCurrentDate(QDate(2021, 2, 10));
    // The widget is given pointers into `data`, so the State has to outlive what is returned. The
    // callers declare their State first, which destroys the widget before it.
    auto calendar =
        std::make_unique<MiniMonthCalendar>(data.state->navigation, data.state->occurrences, data.state->viewSettings);
    calendar->show();
    if (!QTest::qWaitForWindowExposed(calendar.get()))
        return nullptr;
    return calendar;
}

} // namespace

// The mini month's cells, marks, selection rules, wheel and reloads.
class TestMiniMonth : public QObject
{
    Q_OBJECT

private slots:
    // Week numbers are the ISO weeks of each row's Thursday, in a column of their own while set.
    void weekNumbers_data()
    {
        // The six expected numbers run from the top row of the grid to the bottom one.
        QTest::addColumn<QString>("weekStart");
        QTest::addColumn<QList<int>>("weeks");
        // January 2021: 1 January is a Friday of week 53 of 2020.
        QTest::newRow("Monday first") << "1" << QList<int>{53, 1, 2, 3, 4, 5};
        // The grids begin on 28, 27 and 26 December, but their rows hold the same Thursdays, 31
        // December to 4 February, so the numbers agree. Numbering by a row's first day would give
        // 52 for the Sunday and Saturday grids, as 27 and 26 December belong to week 52.
        QTest::newRow("Sunday first") << "7" << QList<int>{53, 1, 2, 3, 4, 5};
        QTest::newRow("Saturday first") << "6" << QList<int>{53, 1, 2, 3, 4, 5};
    }

    void weekNumbers()
    {
        QFETCH(QString, weekStart);
        QFETCH(QList<int>, weeks);
        State data;
        PreferencesRepository *preferences = data.state->preferences;
        preferences->set(QStringLiteral("ui/weekStartDay"), weekStart);
        // The settings read the same preferences the test writes to, so a value set further down
        // reaches the widget while it exists. The checks follow without a retry: the layout has to
        // change within the call to set().
        ViewSettings settings(preferences);
        Navigation navigation;
        navigation.setCurrentDate(QDate(2021, 1, 15));
        MiniMonthCalendar calendar(&navigation, nullptr, &settings);
        calendar.resize(240, 274);
        QVERIFY(!calendar.showsWeekNumbers());
        // Kept to compare with the layout while week numbers are on, and again after they are
        // turned off.
        const QRect plain = calendar.cellRect(0, 0);
        const QDate firstDay = calendar.dateAt(plain.center());

        preferences->set(QStringLiteral("ui/showWeekNumbers"), QStringLiteral("1"));
        QVERIFY(calendar.showsWeekNumbers());
        const QRect shifted = calendar.cellRect(0, 0);
        QVERIFY(shifted.left() > plain.left());
        // The columns must narrow to make room, not just slide right: the last one still ends
        // inside the 4 px margin.
        QVERIFY(calendar.cellRect(0, 6).right() <= calendar.width() - 4);
        QCOMPARE(calendar.dateAt(shifted.center()), firstDay);
        // This point was inside the first cell before. Now it falls in the week number column,
        // which must not answer with a date.
        QVERIFY(!calendar.dateAt(QPoint(plain.left() + 2, plain.center().y())).isValid());
        QList<int> shown;
        for (int row = 0; row < 6; ++row)
            shown.append(calendar.weekNumberOfRow(row));
        QCOMPARE(shown, weeks);

        preferences->set(QStringLiteral("ui/showWeekNumbers"), QStringLiteral("0"));
        // Turning the numbers off must bring back the same rectangle, with nothing left of the
        // shift.
        QCOMPARE(calendar.cellRect(0, 0), plain);
    }

    // With a large font in a narrow sidebar, the day numbers and weekday names of neighbouring
    // columns stay apart.
    void numbersStayApart_data()
    {
        QTest::addColumn<int>("width");
        // 0 leaves the widget's font as it is.
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("weekNumbers");
        QTest::newRow("default") << 240 << 0 << false;
        QTest::newRow("largest font") << 224 << 18 << false;
        QTest::newRow("largest font, week numbers") << 224 << 18 << true;
    }

    void numbersStayApart()
    {
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(bool, weekNumbers);
        State data;
        data.state->preferences->set(QStringLiteral("ui/showWeekNumbers"), weekNumbers ? QStringLiteral("1") : QStringLiteral("0"));
        ViewSettings settings(data.state->preferences);
        Navigation navigation;
        navigation.setCurrentDate(QDate(2026, 12, 16));
        MiniMonthCalendar calendar(&navigation, nullptr, &settings);
        if (pointSize > 0) {
            QFont font = calendar.font();
            font.setPointSize(pointSize);
            calendar.setFont(font);
        }
        calendar.resize(width, 274);
        // The distance between left edges is the room a label really has, and it shrinks when week
        // numbers take a column. At 240 px without them it is 34, so a label may be at most 25 px
        // wide: 4 * 25 = 100 fits in 3 * 34 = 102, and 4 * 26 = 104 does not.
        const int column = calendar.cellRect(0, 1).left() - calendar.cellRect(0, 0).left();
        // A quarter of each column stays clear between neighbours.
        QVERIFY(4 * QFontMetrics(calendar.dayNumberFont()).horizontalAdvance(QStringLiteral("28")) <= 3 * column);
        QVERIFY(4 * QFontMetrics(calendar.weekdayLabelFont()).horizontalAdvance(QStringLiteral("WE")) <= 3 * column);
        // With no font set, the day numbers follow the widget's size but don't go below 9 points:
        // a font of 8 points still expects 9.
        if (pointSize == 0)
            QCOMPARE(calendar.dayNumberFont().pointSize(), std::max(calendar.font().pointSize(), 9));
        // grab() renders the widget, so the painting code runs with this font and width too; the
        // picture itself is not compared.
        QVERIFY(!calendar.grab().isNull());
    }

    // 1 February 2021 is a Monday and the month has 28 days, so it fills the first four rows
    // exactly and the last two hold 1 to 14 March. That makes the expected date of a cell easy to
    // count: 1 February plus 7 * row + column.
    void february2021MondayFirst()
    {
        State data;
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        data.state->navigation->setCurrentDate(QDate(2021, 2, 10));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.resize(240, 274);
        QCOMPARE(calendar.sizeHint(), QSize(240, 274));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 2, 1));
        QCOMPARE(calendar.gridStart(), QDate(2021, 2, 1));
        // 232 px over seven columns: 33 px each, the first one 34.
        QCOMPARE(calendar.cellRect(0, 0), QRect(4, 66, 34, 34));
        // The spare pixel goes to the first column, so the second one starts at 4 + 34 = 38.
        QCOMPARE(calendar.cellRect(0, 1), QRect(38, 66, 33, 34));
        QCOMPARE(calendar.dateAt(calendar.cellRect(0, 0).center()), QDate(2021, 2, 1));
        QCOMPARE(calendar.dateAt(calendar.cellRect(3, 6).center()), QDate(2021, 2, 28));
        // Corners are used here and in the next check because the edge pixels belong to the cell
        // too; QRect's bottomRight() is its last pixel, not the one after it.
        QCOMPARE(calendar.dateAt(calendar.cellRect(4, 0).topLeft()), QDate(2021, 3, 1));
        QCOMPARE(calendar.dateAt(calendar.cellRect(5, 6).bottomRight()), QDate(2021, 3, 14));
        // One pixel above the first row, then the first pixel below the last (66 + 6 * 34 = 270),
        // then a point in the left margin: none of them has a date.
        QVERIFY(!calendar.dateAt(QPoint(120, 65)).isValid());
        QVERIFY(!calendar.dateAt(QPoint(120, 66 + 6 * 34)).isValid());
        QVERIFY(!calendar.dateAt(QPoint(2, 80)).isValid());
        QVERIFY(!calendar.grab().isNull());
    }

    void marks_data()
    {
        // Times are local, and the expected days are in date order, as sorted() returns them.
        QTest::addColumn<Event>("event");
        QTest::addColumn<QList<QDate>>("marked");

        const QDate day(2021, 2, 10);
        QTest::newRow("22:00 to 01:00") << timedEvent(QStringLiteral("e"), QDateTime(day, QTime(22, 0)),
                                                      QDateTime(day.addDays(1), QTime(1, 0)))
                                        << QList<QDate>{day, day.addDays(1)};
        // An end at midnight does not touch the next day.
        QTest::newRow("10:00 to 00:00") << timedEvent(QStringLiteral("e"), QDateTime(day, QTime(10, 0)),
                                                      QDateTime(day.addDays(1), QTime(0, 0)))
                                        << QList<QDate>{day};
        // The second date given to allDayEvent() is the last day marked, so the 5th and the 7th
        // give three days; the 8th in the row's name is where the event stops.
        QTest::newRow("all day 5th to 8th")
            << allDayEvent(QStringLiteral("e"), QDate(2021, 2, 5), QDate(2021, 2, 7))
            << QList<QDate>{QDate(2021, 2, 5), QDate(2021, 2, 6), QDate(2021, 2, 7)};
        // An end before the start still marks the day of the start, instead of leaving the event
        // without a mark.
        QTest::newRow("end before start") << timedEvent(QStringLiteral("e"), QDateTime(day, QTime(10, 0)),
                                                        QDateTime(day, QTime(8, 0)))
                                          << QList<QDate>{day};
        // The grid runs from Monday 1 February to Sunday 14 March.
        QTest::newRow("from before the grid into its first day")
            << allDayEvent(QStringLiteral("e"), QDate(2021, 1, 30), QDate(2021, 2, 1)) << QList<QDate>{QDate(2021, 2, 1)};
        QTest::newRow("the grid's last day into the next")
            << timedEvent(QStringLiteral("e"), QDateTime(QDate(2021, 3, 14), QTime(23, 0)),
                          QDateTime(QDate(2021, 3, 15), QTime(2, 0)))
            << QList<QDate>{QDate(2021, 3, 14)};
        QTest::newRow("a year long, clipped to the grid")
            << allDayEvent(QStringLiteral("e"), QDate(2020, 6, 1), QDate(2021, 6, 1)) << [] {
                   QList<QDate> days;
                   // 42 days are the six rows of seven, from 1 February to 14 March. The event
                   // begins and ends outside them, so each cell is marked and nothing beyond the
                   // grid is.
                   for (int i = 0; i < 42; ++i)
                       days.append(QDate(2021, 2, 1).addDays(i));
                   return days;
               }();
    }

    void marks()
    {
        QFETCH(Event, event);
        QFETCH(QList<QDate>, marked);

        State data({event});
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        // 20 February is the selected day, and the year-long event is expected to mark it as well:
        // busyDays() includes the selection, though hasDot() leaves it out.
        data.state->navigation->setCurrentDate(QDate(2021, 2, 20));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // Compared without a retry, so the marks have to be loaded by the time the window is
        // exposed.
        QCOMPARE(sorted(calendar.busyDays()), marked);
    }

    void filterRulesAndSelection()
    {
        const QDate day(2021, 2, 10);
        State data({timedEvent(QStringLiteral("hidden"), day, QTime(9, 0)),
                    timedEvent(QStringLiteral("dimmed"), day.addDays(1), QTime(9, 0)),
                    timedEvent(QStringLiteral("selected"), day.addDays(2), QTime(9, 0))});
        // The third event's day is made the current date, to tell a busy day from a day with a
        // dot.
        data.state->navigation->setCurrentDate(day.addDays(2));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QCOMPARE(calendar.busyDays().size(), 3);
        QVERIFY(!calendar.hasDot(day.addDays(2)));  // busy, but selected
        QVERIFY(calendar.hasDot(day));

        QVERIFY(data.state->filterRules->insert(specificRule(QStringLiteral("hidden"), QStringLiteral("hide"))));
        QVERIFY(data.state->filterRules->insert(specificRule(QStringLiteral("dimmed"), QStringLiteral("dim"))));
        // The rules take effect after a reload, hence the retry. A hidden event no longer makes
        // its day busy, while a dimmed one still counts and keeps its dot.
        QTRY_VERIFY(!calendar.busyDays().contains(day));
        QVERIFY(calendar.hasDot(day.addDays(1)));
    }

    void groupChangesMoveTheDots()
    {
        const QDate day(2021, 2, 10);
        State data;
        // The calendar is not visible, so its event on the 13th stays unmarked until a group names
        // the calendar.
        QVERIFY(data.state->calendars->insert(makeCalendar(QStringLiteral("work"), false)));
        QVERIFY(data.insert(timedEvent(QStringLiteral("personal"), day, QTime(9, 0))));
        QVERIFY(data.insert(timedEvent(QStringLiteral("work"), QDateTime(day.addDays(3), QTime(9, 0)),
                                       QDateTime(day.addDays(3), QTime(10, 0)), QStringLiteral("work"))));
        CalendarView group;
        group.id = QStringLiteral("work-only");
        group.name = QStringLiteral("Work");
        // The group lists its calendars as a JSON array of ids.
        group.calendarIds = QStringLiteral("[\"work\"]");
        group.createdAt = QDateTime::currentDateTimeUtc();
        group.updatedAt = group.createdAt;
        QVERIFY(data.state->views->insert(group));
        data.state->navigation->setCurrentDate(QDate(2021, 2, 1));

        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QTRY_COMPARE(sorted(calendar.busyDays()), QList<QDate>{day});

        data.state->activeGroup->setActiveViewId(QStringLiteral("work-only"));
        // An active group replaces the visible calendars instead of narrowing them: the work event
        // appears although its calendar is switched off, and the personal one on the 10th goes.
        QTRY_COMPARE(sorted(calendar.busyDays()), QList<QDate>{day.addDays(3)});

        // A group id without a row: the visible calendars, not nothing.
        data.state->activeGroup->setActiveViewId(QStringLiteral("no-such-group"));
        QTRY_COMPARE(sorted(calendar.busyDays()), QList<QDate>{day});
    }

    // After an event edit only the calendars it names are read again; the other calendars'
    // dots stay, a day busy in two calendars keeps its dot while one of them still has it, and an
    // event moved to another calendar leaves its old calendar's day.
    void editsReloadTheirCalendars()
    {
        const QDate day(2021, 2, 8);
        const QString work = QStringLiteral("work");
        State data;
        QVERIFY(data.state->calendars->insert(makeCalendar(work, true)));
        const auto at = [&day](int offset, int hour) { return QDateTime(day.addDays(offset), QTime(hour, 0)); };
        // The starting layout is the 8th in the personal calendar, the 11th in work, and the 13th
        // in both, with one event from each.
        QVERIFY(data.insert(timedEvent(QStringLiteral("mine"), at(0, 9), at(0, 10))));
        QVERIFY(data.insert(timedEvent(QStringLiteral("shared-mine"), at(5, 9), at(5, 10))));
        QVERIFY(data.insert(timedEvent(QStringLiteral("theirs"), at(3, 9), at(3, 10), work)));
        QVERIFY(data.insert(timedEvent(QStringLiteral("shared-theirs"), at(5, 11), at(5, 12), work)));
        data.state->navigation->setCurrentDate(QDate(2021, 2, 1));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QTRY_COMPARE(sorted(calendar.busyDays()), (QList<QDate>{day, day.addDays(3), day.addDays(5)}));

        // Rewrites a stored event to last one hour from `start` in the named calendar. Passing a
        // different calendar than before makes the edit concern two calendars, the old and the
        // new.
        const auto move = [&data](const QString &id, const QDateTime &start, const QString &calendarId) {
            std::optional<Event> event = data.state->events->getById(id);
            QVERIFY(event);
            event->startTime = start;
            event->endTime = start.addSecs(3600);
            event->calendarId = calendarId;
            QVERIFY(data.state->events->update(*event));
        };
        move(QStringLiteral("mine"), at(1, 9), personal);
        QTRY_COMPARE(sorted(calendar.busyDays()), (QList<QDate>{day.addDays(1), day.addDays(3), day.addDays(5)}));
        move(QStringLiteral("shared-mine"), at(6, 9), personal);
        // The personal event left the 13th for the 14th, but the 13th stays marked because the
        // work calendar still has an event there. Dropping the days of the edited calendar without
        // looking at the others would lose it.
        QTRY_COMPARE(sorted(calendar.busyDays()),
                     (QList<QDate>{day.addDays(1), day.addDays(3), day.addDays(5), day.addDays(6)}));
        move(QStringLiteral("theirs"), at(7, 9), personal);
        // The event goes from work on the 11th to personal on the 15th. Reading just its new
        // calendar again would leave a stale mark on the 11th.
        QTRY_COMPARE(sorted(calendar.busyDays()),
                     (QList<QDate>{day.addDays(1), day.addDays(5), day.addDays(6), day.addDays(7)}));

        // Edits while hidden are read when shown again.
        calendar.hide();
        QVERIFY(data.state->events->remove(QStringLiteral("shared-theirs")));
        move(QStringLiteral("shared-mine"), at(9, 9), personal);
        QSignalSpy noticed(data.state->occurrences, &OccurrenceSource::changed);
        // The notice has to pass first; otherwise the next check would hold simply because the
        // widget had not heard of the edits.
        QVERIFY(noticed.wait());
        QVERIFY(calendar.busyDays().contains(day.addDays(5)));  // not read while hidden
        calendar.show();
        // Both edits show at once: the 13th has lost its last event, and the one on the 14th is
        // now on the 17th.
        QTRY_COMPARE(sorted(calendar.busyDays()), (QList<QDate>{day.addDays(1), day.addDays(7), day.addDays(9)}));
    }

    void firstDayOfWeekReloads()
    {
        // 31 January 2021 enters the grid when Sunday becomes the first day.
        State data({timedEvent(QStringLiteral("e"), QDate(2021, 1, 31), QTime(9, 0))});
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        data.state->navigation->setCurrentDate(QDate(2021, 2, 10));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // With Monday first the grid begins on 1 February, so the event lies one day before it.
        QVERIFY(calendar.busyDays().isEmpty());
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("7"));
        QTRY_COMPARE(calendar.gridStart(), QDate(2021, 1, 31));
        // The new first row holds a day that was outside the old grid, so laying out the cells
        // again is not enough: the events have to be read for the new span. The retry allows for
        // that load.
        QTRY_VERIFY(calendar.busyDays().contains(QDate(2021, 1, 31)));
    }

    void wheelAndClicks()
    {
        State data;
        data.state->preferences->set(QStringLiteral("ui/weekStartDay"), QStringLiteral("1"));
        data.state->navigation->setCurrentDate(QDate(2021, 2, 10));
        MiniMonthCalendar calendar(data.state->navigation, data.state->occurrences, data.state->viewSettings);
        calendar.resize(240, 274);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));

        // Turning up goes back a month. Scrolling changes the month on view and leaves the current
        // date alone.
        QVERIFY(sendWheel(&calendar, QPoint(0, 120)));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 1, 1));
        QCOMPARE(data.state->navigation->currentDate(), QDate(2021, 2, 10));
        // A turn of 30 is too small for a step and is not accepted, so the month stays at January.
        QVERIFY(!sendWheel(&calendar, QPoint(0, 30)));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 1, 1));
        QVERIFY(sendWheel(&calendar, QPoint(0, -120)));
        // Sideways, a positive delta goes forward, the opposite of the vertical direction, and 90
        // or 60 is enough for a step. The months run January, February, March and back to
        // February.
        QVERIFY(sendWheel(&calendar, QPoint(90, 0)));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 3, 1));
        QVERIFY(sendWheel(&calendar, QPoint(-60, 0)));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 2, 1));

        // A greyed day of the next month becomes the current date and brings its month.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(4, 2).center());
        // Row 4, column 2 is 1 February plus 30 days, 3 March.
        QCOMPARE(data.state->navigation->currentDate(), QDate(2021, 3, 3));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 3, 1));
        // The first cell is now 1 March, so a left click here would have changed the date; the
        // right button must not.
        QTest::mouseClick(&calendar, Qt::RightButton, {}, calendar.cellRect(0, 0).center());
        QCOMPARE(data.state->navigation->currentDate(), QDate(2021, 3, 3));
    }

    // Built from parts, it shows and sets the date of the navigation it was given, not the hub's.
    void followsTheNavigationItIsGiven()
    {
        State data;
        data.state->navigation->setCurrentDate(QDate(2021, 2, 10));
        Navigation navigation;
        navigation.setCurrentDate(QDate(2021, 6, 15));
        MiniMonthCalendar calendar(&navigation, data.state->occurrences, data.state->viewSettings);
        calendar.resize(240, 274);
        QCOMPARE(calendar.shownMonth(), QDate(2021, 6, 1));

        const QDate clicked = calendar.dateAt(calendar.cellRect(2, 3).center());
        // The week start is not set here, so the date is asked of the widget: with Monday first it
        // is 17 June. It must differ from the current date, or the click could do nothing and
        // still pass.
        QVERIFY(clicked.isValid() && clicked != QDate(2021, 6, 15));
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(2, 3).center());
        QCOMPARE(navigation.currentDate(), clicked);
        QCOMPARE(data.state->navigation->currentDate(), QDate(2021, 2, 10));

        navigation.setCurrentDate(QDate(2021, 9, 1));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 9, 1));
        // A change of the state's own date must not reach a widget that was given another
        // navigation.
        data.state->navigation->setCurrentDate(QDate(2022, 1, 5));
        QCOMPARE(calendar.shownMonth(), QDate(2021, 9, 1));
    }

    // The days of a grid worked out ahead for a likely month, or kept from an earlier visit, are
    // those a fresh load shows, east and west of UTC, on clock-change days and where the clock
    // skips midnight; with two calendars and one.
    void keptGridsShowWhatAFreshLoadShows_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("twoCalendars");
        for (const char *zone : {"Europe/Berlin", "America/New_York", "Pacific/Auckland", "America/Santiago"}) {
            QTest::addRow("%s", zone) << QByteArray(zone) << true;
            QTest::addRow("%s, one calendar", zone) << QByteArray(zone) << false;
        }
    }

    void keptGridsShowWhatAFreshLoadShows()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, twoCalendars);
        // Set before the events are made, as their local dates and midnights depend on it.
        const SystemZone inZone(zone);
        const QString work = QStringLiteral("work");
        // Every four days and a bit, so that the busy days of one grid are not those of another:
        // short ones, ones to the next local midnight, ones over a day and all-day ones.
        QList<Event> events;
        QDateTime start = utc(2021, 1, 20, 3, 40);
        // The extra 317 minutes shift the time of day by 5 h 17 min per event: 20 January 03:40,
        // 24 January 08:57, 28 January 14:14 UTC. So the events fall at changing hours, some of
        // them close to a local midnight.
        for (int i = 0; start < utc(2021, 12, 20, 0, 0); ++i, start = start.addSecs(4 * 86400 + 317 * 60)) {
            const QString id = QStringLiteral("e%1").arg(i);
            const QDate localDate = start.toLocalTime().date();
            Event event;
            switch (i % 4) {
            case 0:
                event = timedEvent(id, start, start.addSecs(40 * 60));
                break;
            case 1:
                event = timedEvent(id, start, QDateTime(localDate.addDays(1), QTime(0, 0)));
                break;
            case 2:
                // 26 hours is longer than a 25-hour day, so the event touches at least two dates,
                // and three when it starts late: from 23:00 it ends at 01:00 two days on.
                event = timedEvent(id, start, start.addSecs(26 * 3600));
                break;
            default:
                event = allDayEvent(id, localDate, localDate.addDays(1));
                break;
            }
            // The four kinds and the step of three share no factor, so over twelve events each
            // kind occurs in both calendars.
            if (twoCalendars && i % 3 == 0)
                event.calendarId = work;
            events.append(event);
        }
        State data;
        if (twoCalendars)
            QVERIFY(data.state->calendars->insert(makeCalendar(work, true)));
        const std::unique_ptr<MiniMonthCalendar> shown = shownFebruary2021(data, events);
        QVERIFY(shown);
        const MiniMonthCalendar &calendar = *shown;
        Navigation *navigation = data.state->navigation;

        // Each step is worked out ahead; the last two find the grids kept from before.
        const QList<QDate> steps{QDate(2021, 3, 20), QDate(2021, 4, 15), QDate(2021, 9, 10), QDate(2021, 10, 20),
                                 QDate(2021, 11, 5), QDate(2021, 2, 10), QDate(2021, 3, 20)};
        for (const QDate &step : steps) {
            navigation->setLikelyDates({step});
            // The date must not move before the work ahead has finished, or the widget would load
            // the month in the ordinary way and the kept grid would go untested.
            QTRY_VERIFY(!data.state->occurrences->isLoadingAhead());
            navigation->setCurrentDate(step);
            // A widget made now has no earlier visits of its own, so its marks serve as the
            // yardstick.
            MiniMonthCalendar fresh(navigation, data.state->occurrences, data.state->viewSettings);
            fresh.show();
            QVERIFY(QTest::qWaitForWindowExposed(&fresh));
            QCOMPARE(calendar.gridStart(), fresh.gridStart());
            // Two empty grids would compare equal and prove nothing.
            QVERIFY(!fresh.busyDays().isEmpty());
            QCOMPARE(sorted(calendar.busyDays()), sorted(fresh.busyDays()));
        }
    }

    // A grid worked out ahead is not shown once what it came from has changed: a write not yet
    // announced, the machine's zone (one that gives the grid the same instants but other dates),
    // a calendar hidden.
    void keptGridsFollowChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<QDate>>("marked");
        QTest::newRow("nothing") << QString() << QList<QDate>{QDate(2021, 3, 10), QDate(2021, 3, 31)};
        QTest::newRow("a write not yet announced")
            << QStringLiteral("write") << QList<QDate>{QDate(2021, 3, 10), QDate(2021, 3, 20), QDate(2021, 3, 31)};
        // The late event runs from 03:30 to 04:00 UTC on 31 March. In Santiago, at -3, that is
        // 00:30 to 01:00 on the 31st; in Asuncion, already at -4, it is 23:30 on the 30th to
        // midnight, which marks the 30th alone.
        QTest::newRow("the machine's zone") << QStringLiteral("zone")
                                            << QList<QDate>{QDate(2021, 3, 10), QDate(2021, 3, 30)};
        QTest::newRow("a calendar hidden") << QStringLiteral("hide") << QList<QDate>{QDate(2021, 3, 31)};
    }

    void keptGridsFollowChanges()
    {
        QFETCH(QString, change);
        QFETCH(QList<QDate>, marked);
        // Santiago and Asuncion keep the same offsets at both ends of the March 2021 grid (Monday
        // 1 March to Sunday 11 April) but leave summer time a week apart, on 4 April and 28 March.
        const SystemZone santiago("America/Santiago");
        const QString work = QStringLiteral("work");
        State data;
        Calendar workCalendar = makeCalendar(work, true);
        QVERIFY(data.state->calendars->insert(workCalendar));
        const std::unique_ptr<MiniMonthCalendar> shown = shownFebruary2021(
            data, {timedEvent(QStringLiteral("late"), utc(2021, 3, 31, 3, 30), utc(2021, 3, 31, 4, 0)),
                   timedEvent(QStringLiteral("theirs"), utc(2021, 3, 10, 12, 0), utc(2021, 3, 10, 13, 0), work)});
        QVERIFY(shown);
        const MiniMonthCalendar &calendar = *shown;
        Navigation *navigation = data.state->navigation;
        navigation->setLikelyDates({QDate(2021, 3, 15)});
        // March has to be worked out in full before the change below. A grid still loading could
        // pick up the new state and hide a stale result.
        QTRY_VERIFY(!data.state->occurrences->isLoadingAhead());

        // Declared outside the branches so that the second zone, once set, lasts through the
        // comparison at the end.
        std::optional<SystemZone> asuncion;
        if (change == QLatin1String("write")) {
            // Nothing runs the event loop after this insert, so the date changes before a later
            // notice could arrive.
            QVERIFY(data.insert(timedEvent(QStringLiteral("new"), utc(2021, 3, 20, 15, 0), utc(2021, 3, 20, 16, 0))));
        } else if (change == QLatin1String("zone")) {
            asuncion.emplace("America/Asuncion");
        } else if (change == QLatin1String("hide")) {
            QSignalSpy changed(data.state->occurrences, &OccurrenceSource::changed);
            workCalendar.isVisible = false;
            QVERIFY(data.state->calendars->update(workCalendar));
            // The notice may come during the update or after it. wait() alone would miss one
            // already sent, so the spy's record is looked at first.
            QVERIFY(!changed.isEmpty() || changed.wait());
        }
        navigation->setCurrentDate(QDate(2021, 3, 15));
        QCOMPARE(calendar.gridStart(), QDate(2021, 3, 1));
        // Compared straight after the date change, with no retry: a stale grid must not show even
        // for a moment.
        QCOMPARE(sorted(calendar.busyDays()), marked);
    }

    // With null for the navigation, the occurrences and the settings, the widget must still lay
    // out, paint and take the mouse.
    void noState()
    {
        MiniMonthCalendar calendar(nullptr, nullptr, nullptr);
        calendar.resize(240, 274);
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        // Without settings the week begins on the locale's first day.
        QCOMPARE(calendar.gridStart().dayOfWeek(), int(QLocale().firstDayOfWeek()));
        QVERIFY(calendar.busyDays().isEmpty());
        // There is no date to set or read back, so the click and the move over a cell just have to
        // be survived.
        QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.cellRect(1, 1).center());
        QTest::mouseMove(&calendar, calendar.cellRect(2, 2).center());
        QVERIFY(!calendar.grab().isNull());
    }
};

CALENDAR_TEST_MAIN(TestMiniMonth)
#include "tst_minimonth.moc"
