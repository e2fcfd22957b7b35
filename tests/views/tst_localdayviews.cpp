#include "app/appstate.h"
#include "app/navigation.h"
#include "app/occurrencesource.h"
#include "app/statefixture.h"
#include "storage/eventrepository.h"
#include "storage/preferencesrepository.h"
#include "support/localdaycases.h"
#include "support/sessionparts.h"
#include "support/systemzone.h"
#include "support/testmain.h"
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
// to a day's first instant, also where the clock skips midnight and on 23- and 25-hour days.
class TestLocalDayViews : public QObject
{
    Q_OBJECT

private slots:
    void eventShowsOnItsDay_data() { addLocalDayRows(); }
    void eventShowsOnItsDay();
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

CALENDAR_TEST_MAIN(TestLocalDayViews)
#include "tst_localdayviews.moc"
