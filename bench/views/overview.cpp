// The overview pages over the generated file's busiest month: the month view at 1000 × 720, the
// week grid at 1760 × 720 (eight days from the busiest week's first day), the mini month at
// 240 × 274 and the year view at 1100 × 720:
//   - one reload plus one render of each, and for the month view and the week grid the split: the
//     occurrence source's load, the grouping (handing the load to the grid) and the paint;
//   - the year view: a render alone; the reload after one event of the shown year is edited (the
//     hidden view notes the change and loads once when shown, the edited calendar only); a year
//     not loaded before; and the source's share of both: the shown year of the whole group, and
//     of one calendar (each repetition the next calendar of the group).
#include "views/viewbench.h"

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "mainwindow/windowparts.h"
#include "views/minimonthcalendar.h"
#include "views/monthgridwidget.h"
#include "views/monthview.h"
#include "views/weekgridview.h"
#include "views/weekgridwidget.h"
#include "views/yeargridwidget.h"
#include "views/yearview.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

template<typename View>
std::unique_ptr<View> makeView();

template<>
std::unique_ptr<MonthView> makeView<MonthView>()
{
    AppState *state = ViewBench::state();
    return std::make_unique<MonthView>(state->occurrences, state->viewSettings, windowPartsOf(*state).actions);
}

template<>
std::unique_ptr<WeekGridView> makeView<WeekGridView>()
{
    AppState *state = ViewBench::state();
    return std::make_unique<WeekGridView>(state->navigation, state->occurrences, state->viewSettings,
                                          windowPartsOf(*state).actions);
}

template<>
std::unique_ptr<YearView> makeView<YearView>()
{
    AppState *state = ViewBench::state();
    return std::make_unique<YearView>(state->occurrences, state->viewSettings);
}

template<typename View>
std::unique_ptr<View> makeShown(const QSize &size, const QDate &date)
{
    auto view = makeView<View>();
    view->resize(size);
    view->setDate(date);
    view->show();
    ViewBench::layOutPending();
    QCoreApplication::processEvents();
    ViewBench::render(view.get());
    return view;
}

const QSize monthSize(1000, 720);
const QSize gridSize(1760, 720);
const QSize miniSize(240, 274);
const QSize yearSize(1100, 720);

QDate busiestMonth()
{
    return ViewBench::data().busiestMonth;
}

// Argument 0: the month view; 1: the week grid; 2: the mini month.
void BM_OverviewReloadAndRender(benchmark::State &state)
{
    std::unique_ptr<QWidget> view;
    std::function<void()> reload;
    switch (state.range(0)) {
    case 0: {
        auto month = makeShown<MonthView>(monthSize, busiestMonth());
        reload = [page = month.get()] { page->reload(); };
        view = std::move(month);
        state.SetLabel("month");
        break;
    }
    case 1: {
        auto grid = makeShown<WeekGridView>(gridSize, ViewBench::data().busiestWeek);
        reload = [page = grid.get()] { page->reload(); };
        view = std::move(grid);
        state.SetLabel("week grid");
        break;
    }
    default: {
        ViewBench::state()->navigation->setCurrentDate(busiestMonth().addDays(14));
        auto mini = std::make_unique<MiniMonthCalendar>(ViewBench::state()->navigation, ViewBench::state()->occurrences, ViewBench::state()->viewSettings);
        mini->resize(miniSize);
        mini->show();
        reload = [page = mini.get()] { page->reload(); };
        view = std::move(mini);
        state.SetLabel("mini month");
        break;
    }
    }
    for (auto _ : state) {
        reload();
        ViewBench::layOutPending();
        ViewBench::render(view.get());
    }
}

// The load alone: 0, the month view's six weeks; 1, the week grid's eight days.
void BM_OverviewSource(benchmark::State &state)
{
    const Qt::DayOfWeek firstDay = ViewBench::state()->viewSettings->firstDayOfWeek();
    const QDate start = state.range(0) == 0 ? MonthGridWidget::gridStartFor(busiestMonth(), firstDay)
                                            : ViewBench::data().busiestWeek;
    const int days = state.range(0) == 0 ? 42 : WeekGridWidget::dayCount;
    qsizetype shown = 0;
    for (auto _ : state) {
        const Occurrences loaded = ViewBench::state()->occurrences->load(QDateTime(start, QTime(0, 0)),
                                                                         QDateTime(start.addDays(days), QTime(0, 0)));
        shown = loaded.events.size();
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(shown);
    state.SetLabel(state.range(0) == 0 ? "month" : "week grid");
}

// Handing a load to the grid, which groups it by day: 0, the month view (releasing the view's
// previous load, as a reload does); 1, the week grid (the same); 2, the month view's grouping
// alone (the grid already holds this load, so nothing is released).
void BM_OverviewGrouping(benchmark::State &state)
{
    if (state.range(0) == 2) {
        const auto view = makeShown<MonthView>(monthSize, busiestMonth());
        const QDate start = MonthGridWidget::gridStartFor(busiestMonth(), view->grid()->firstDayOfWeek());
        const Occurrences loaded = ViewBench::state()->occurrences->load(QDateTime(start, QTime(0, 0)),
                                                                         QDateTime(start.addDays(42), QTime(0, 0)));
        view->grid()->setData(busiestMonth(), loaded.events, loaded.calendarColors, loaded.dimmedIds, {});
        for (auto _ : state)
            view->grid()->setData(busiestMonth(), loaded.events, loaded.calendarColors, loaded.dimmedIds, {});
        state.SetLabel("month, grouping alone");
    } else if (state.range(0) == 0) {
        const auto view = makeShown<MonthView>(monthSize, busiestMonth());
        const QDate start = MonthGridWidget::gridStartFor(busiestMonth(), view->grid()->firstDayOfWeek());
        const Occurrences loaded = ViewBench::state()->occurrences->load(QDateTime(start, QTime(0, 0)),
                                                                         QDateTime(start.addDays(42), QTime(0, 0)));
        for (auto _ : state)
            view->grid()->setData(busiestMonth(), loaded.events, loaded.calendarColors, loaded.dimmedIds, {});
        state.SetLabel("month");
    } else {
        const QDate start = ViewBench::data().busiestWeek;
        const auto view = makeShown<WeekGridView>(gridSize, start);
        const Occurrences loaded = ViewBench::state()->occurrences->load(
            QDateTime(start, QTime(0, 0)), QDateTime(start.addDays(WeekGridWidget::dayCount), QTime(0, 0)));
        for (auto _ : state)
            view->grid()->setData(start, loaded.events, loaded.calendarColors, loaded.dimmedIds, {});
        state.SetLabel("week grid");
    }
}

// The paint with the grouping in place: 0, month view; 1, week grid; 2, year view.
void BM_OverviewPaint(benchmark::State &state)
{
    std::unique_ptr<QWidget> view;
    if (state.range(0) == 0)
        view = makeShown<MonthView>(monthSize, busiestMonth());
    else if (state.range(0) == 1)
        view = makeShown<WeekGridView>(gridSize, ViewBench::data().busiestWeek);
    else
        view = makeShown<YearView>(yearSize, busiestMonth());
    for (auto _ : state)
        ViewBench::render(view.get());
    static const char *const labels[] = {"month", "week grid", "year"};
    state.SetLabel(labels[state.range(0)]);
}

void BM_YearReloadAfterEdit(benchmark::State &state)
{
    const auto view = makeShown<YearView>(yearSize, busiestMonth());
    for (auto _ : state) {
        state.PauseTiming();
        view->hide();
        const bool edited = ViewBench::editOneEventIn(busiestMonth(), busiestMonth().addDays(7));
        state.ResumeTiming();
        view->show();  // stale: loads once
        ViewBench::render(view.get());
        if (!edited)
            state.SkipWithError("no event to edit");
    }
    state.counters["busy_days"] = double(view->grid()->busyDays().size());
}

// The source's load of the busiest month's year as the year view makes it (no reminders or
// attendees): 0, the whole group (what a year not loaded before and any change other than an
// event notice cost); 1, one calendar (what an edit costs).
void BM_YearSource(benchmark::State &state)
{
    const int year = busiestMonth().year();
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0));
    const QDateTime to = from.addYears(1);
    OccurrenceSource *source = ViewBench::state()->occurrences;
    const QStringList group = source->activeCalendarIds();
    static qsizetype next = 0;
    QStringList ids = group;
    if (state.range(0) == 1 && !group.isEmpty())
        ids = QStringList{group.at(next++ % group.size())};
    qsizetype shown = 0;
    for (auto _ : state) {
        const Occurrences loaded = source->load(from, to, ids, ChildRows::Omitted);
        shown = loaded.events.size();
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(shown);
    state.SetLabel(state.range(0) == 0 ? "group" : "one calendar");
}

// A year the source has not read before (the generated data covers ten years; the source keeps
// the rows of a few ranges only): hidden, the view stores the date; shown, it loads and paints.
void BM_YearNotLoadedBefore(benchmark::State &state)
{
    const auto view = makeShown<YearView>(yearSize, busiestMonth());
    const int lastYear = busiestMonth().year();
    int back = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->hide();
        back = back % 8 + 1;
        view->setDate(QDate(lastYear - back, 6, 1));
        state.ResumeTiming();
        view->show();
        ViewBench::render(view.get());
    }
    state.counters["busy_days"] = double(view->grid()->busyDays().size());
}

} // namespace

BENCHMARK(BM_OverviewReloadAndRender)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverviewSource)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverviewGrouping)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_OverviewPaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_YearReloadAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_YearSource)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(20)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_YearNotLoadedBefore)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(16)
    ->ReportAggregatesOnly(true);
