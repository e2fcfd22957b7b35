#include "app/appstate.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "dayviewtestdata.h"
#include "model/eventdays.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/localdaycases.h"
#include "support/sessionparts.h"
#include "support/systemzone.h"
#include "support/testmain.h"
#include "views/agendalistwidget.h"
#include "views/dayview.h"
#include "views/monthgridwidget.h"
#include "views/monthview.h"
#include "views/timelinewidget.h"
#include "views/viewarea.h"
#include "views/weekgridview.h"
#include "views/weekgridwidget.h"
#include "views/weekview.h"

#include <QSignalSpy>

// The day, week, days, week-grid and month views as the window builds them show an event next
// to a day's first instant, also where the clock skips midnight and on 23- and 25-hour days; and
// a date the clock skips whole shows its all-day events, in those views and the agenda.
class TestLocalDayViews : public QObject
{
    Q_OBJECT

private slots:
    void eventShowsOnItsDay_data() { addLocalDayRows(); }
    void eventShowsOnItsDay();
    void allDayEventOnSkippedDate_data();
    void allDayEventOnSkippedDate();
};

namespace {

const QString personal = QStringLiteral("velmora-personal-default");
const QString eventId = QStringLiteral("next-to-midnight");

// The page of that kind the view area shows.
template<typename View>
const View *shown(const ViewArea &area)
{
    for (const View *view : area.findChildren<View *>()) {
        if (view->isVisible())
            return view;
    }
    return nullptr;
}

QStringList timelineIds(const QWidget *view)
{
    QStringList ids;
    if (const auto *timeline = view ? view->findChild<TimelineWidget *>() : nullptr) {
        for (const TimelineBox &box : timeline->boxes())
            ids.append(box.eventId);
    }
    return ids;
}

// The ids the cell of `date` lists in the month view of `month`'s month.
QStringList monthIdsOn(const MonthView *view, const QDate &month, const QDate &date)
{
    QStringList ids;
    const auto *grid = view ? view->findChild<MonthGridWidget *>() : nullptr;
    if (!grid || grid->anchorDate().month() != month.month())
        return ids;
    for (const MonthCell &cell : grid->cells()) {
        if (cell.date != date)
            continue;
        for (const MonthCellLine &line : cell.lines)
            ids.append(grid->occurrences().at(line.eventIndex).id);
    }
    return ids;
}

// The ids the card of `date` lists in a week grid from `start`.
QStringList gridIdsOn(const WeekGridView *view, const QDate &start, const QDate &date)
{
    QStringList ids;
    const auto *grid = view ? view->findChild<WeekGridWidget *>() : nullptr;
    if (!grid || grid->startDate() != start)
        return ids;
    const int card = int(grid->startDate().daysTo(date));
    for (const WeekGridPill &pill : grid->pills(card))
        ids.append(grid->events().at(pill.eventIndex).id);
    return ids;
}

QStringList sorted(QStringList ids)
{
    ids.sort();
    return ids;
}

// The ids of the all-day bars a timeline page shows, sorted.
QStringList stripIds(const QWidget *view)
{
    QStringList ids;
    if (const auto *strip = view ? view->findChild<AllDayStrip *>() : nullptr) {
        for (const AllDayStripBar &bar : strip->bars())
            ids.append(bar.eventId);
    }
    return sorted(ids);
}

} // namespace

void TestLocalDayViews::eventShowsOnItsDay()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QDate, eventDate);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, eventStart);
    QFETCH(int, minutes);

    SystemZone machine(zone);
    StateFixture fixture;
    AppState *state = fixture.open();
    // Weeks begin on the day looked at: the week of the event ends just before that day's first
    // instant or begins at it.
    state->preferences->set(QStringLiteral("ui/weekStartDay"), QString::number(date.dayOfWeek()));
    state->navigation->setWeekHorizon(3);
    {
        QSignalSpy changed(state->occurrences, &OccurrenceSource::changed);
        Event event;
        event.id = eventId;
        event.uid = eventId;
        event.calendarId = personal;
        event.title = QStringLiteral("Next to midnight");
        event.startTime = eventStart;
        event.endTime = eventStart.addSecs(qint64(minutes) * 60);
        event.created = QDateTime::currentDateTimeUtc();
        event.lastModified = event.created;
        QVERIFY(state->events->insert(event));
        changed.wait(2000);
    }

    ViewArea area(SessionParts::viewArea(state));
    area.resize(1200, 900);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    state->navigation->setViewMode(ViewMode::Day);
    state->navigation->setCurrentDate(eventDate);
    QTRY_VERIFY2(timelineIds(shown<DayView>(area)).contains(eventId), "day view");

    // An event from the day before that ends after this day's first instant shows on it too.
    if (eventDate < date && eventStart.addSecs(qint64(minutes) * 60) > start) {
        state->navigation->setCurrentDate(date);
        QTRY_VERIFY2(timelineIds(shown<DayView>(area)).contains(eventId), "day view of the day looked at");
        state->navigation->setCurrentDate(eventDate);
    }

    state->navigation->setViewMode(ViewMode::Week);
    QTRY_VERIFY2(timelineIds(shown<WeekView>(area)).contains(eventId), "week view");

    // Three days that end on the event's day or begin with it.
    state->navigation->setViewMode(ViewMode::Days);
    state->navigation->setCurrentDate(eventDate < date ? eventDate.addDays(-2) : eventDate);
    QTRY_VERIFY2(timelineIds(shown<WeekView>(area)).contains(eventId), "days view");

    // Eight days that end on the event's day or begin with it.
    state->navigation->setViewMode(ViewMode::Grid);
    const QDate gridStart = eventDate < date ? eventDate.addDays(-7) : eventDate;
    state->navigation->setCurrentDate(gridStart);
    QTRY_VERIFY2(gridIdsOn(shown<WeekGridView>(area), gridStart, eventDate).contains(eventId), "week grid");

    // Each month whose six weeks hold the event's day.
    state->navigation->setViewMode(ViewMode::Month);
    for (const QDate &month : {eventDate.addMonths(-1), eventDate, eventDate.addMonths(1)}) {
        const QDate gridStart = MonthGridWidget::gridStartFor(month, Qt::DayOfWeek(date.dayOfWeek()));
        if (eventDate < gridStart || eventDate >= gridStart.addDays(42))
            continue;
        state->navigation->setCurrentDate(month);
        QTRY_VERIFY2(monthIdsOn(shown<MonthView>(area), month, eventDate).contains(eventId),
                     qPrintable(QStringLiteral("month view of %1").arg(month.toString(u"MMMM"))));
    }
}

void TestLocalDayViews::allDayEventOnSkippedDate_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");      // the date the clock skips
    QTest::addColumn<QDateTime>("before");  // the last hour of the day before, UTC
    QTest::addColumn<QDateTime>("after");   // the first hour of the day after, UTC
    const auto utc = [](int y, int m, int d, int h) { return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC); };
    // 23:59:59 -10 on the 29th is followed by 00:00 +14 on the 31st.
    QTest::newRow("Apia") << QByteArray("Pacific/Apia") << QDate(2011, 12, 30) << utc(2011, 12, 30, 9)
                          << utc(2011, 12, 30, 10);
    // 23:59:59 -12 on the 20th is followed by 00:00 +12 on the 22nd.
    QTest::newRow("Kwajalein") << QByteArray("Pacific/Kwajalein") << QDate(1993, 8, 21) << utc(1993, 8, 21, 11)
                               << utc(1993, 8, 21, 12);
}

void TestLocalDayViews::allDayEventOnSkippedDate()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QDateTime, before);
    QFETCH(QDateTime, after);

    SystemZone machine(zone);
    StateFixture fixture;
    AppState *state = fixture.open();
    // Weeks and months begin on the skipped date.
    state->preferences->set(QStringLiteral("ui/weekStartDay"), QString::number(date.dayOfWeek()));
    state->navigation->setWeekHorizon(3);
    // As the form stores the date: from 00:00 UTC of it (its midnight is skipped) to the next
    // day's midnight, the instant the clock jumps; and as a file's date is stored, 00:00 UTC to
    // 00:00 UTC.
    const QStringList allDay{QStringLiteral("file"), QStringLiteral("form")};
    QVERIFY(insertEvents(state, {storedEvent(QStringLiteral("form"), allDayValue(date), allDayValue(date.addDays(1)), true),
                                 storedAllDay(QStringLiteral("file"), date, 1),
                                 storedEvent(QStringLiteral("before"), before, before.addSecs(3600)),
                                 storedEvent(QStringLiteral("after"), after, after.addSecs(3600))}));

    ViewArea area(SessionParts::viewArea(state));
    area.resize(1200, 900);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    state->navigation->setViewMode(ViewMode::Day);
    state->navigation->setCurrentDate(date);
    QTRY_COMPARE(stripIds(shown<DayView>(area)), allDay);
    QCOMPARE(timelineIds(shown<DayView>(area)), QStringList());
    // The timed events of the days around stay on their days.
    state->navigation->setCurrentDate(date.addDays(-1));
    QTRY_COMPARE(timelineIds(shown<DayView>(area)), QStringList{"before"});
    QCOMPARE(stripIds(shown<DayView>(area)), QStringList());
    state->navigation->setCurrentDate(date.addDays(1));
    QTRY_COMPARE(timelineIds(shown<DayView>(area)), QStringList{"after"});

    state->navigation->setCurrentDate(date);
    for (const ViewMode mode : {ViewMode::Week, ViewMode::Days}) {
        state->navigation->setViewMode(mode);
        QTRY_COMPARE(stripIds(shown<WeekView>(area)), allDay);
        QCOMPARE(timelineIds(shown<WeekView>(area)), QStringList{"after"});
    }
    state->navigation->setViewMode(ViewMode::Grid);
    QTRY_COMPARE(sorted(gridIdsOn(shown<WeekGridView>(area), date, date)), allDay);
    // Each month whose six weeks hold the date (Apia's January 2012 begins with it).
    state->navigation->setViewMode(ViewMode::Month);
    for (const QDate &month : {date, date.addMonths(1)}) {
        const QDate gridStart = MonthGridWidget::gridStartFor(month, Qt::DayOfWeek(date.dayOfWeek()));
        if (date < gridStart)
            continue;
        state->navigation->setCurrentDate(month);
        QTRY_COMPARE(sorted(monthIdsOn(shown<MonthView>(area), month, date)), allDay);
    }

    // The agenda from the date, which lists only days with something on them.
    state->navigation->setViewMode(ViewMode::Day);
    state->navigation->setCurrentDate(date);
    AgendaListWidget agenda(SessionParts::agenda(state), false, 3, QString());
    agenda.setClock([date] { return QDateTime(date.addDays(-1), QTime(12, 0)); });
    agenda.reload();
    agenda.finishBuilding();
    QCOMPARE(agenda.shownDays(), (QList<QDate>{date, date.addDays(1)}));
}

CALENDAR_TEST_MAIN(TestLocalDayViews)
#include "tst_localdayviews.moc"
