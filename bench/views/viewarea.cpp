// The week view and the view area over the generated file's busiest week, at 1400 × 900:
//   - one reload plus one render of the week view and of a 14-day span, and their split: the
//     occurrence source's load, the layout (handing the load to the timeline and the strip), and
//     the paint with the layout in place;
//   - `setView` to another mode after a change notice (the page shown reloads once, the hidden
//     count is published) plus the render of the area;
//   - one navigation step back in week mode plus the render, each step to a week not shown before.
#include "mainwindow/windowparts.h"
#include "views/viewbench.h"

#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "storage/storedtext.h"
#include "views/alldaystrip.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"
#include "views/viewarea.h"
#include "views/weekview.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int areaWidth = 1400;
constexpr int areaHeight = 900;

// Argument 7: the week view in week mode; 14: a 14-day span from the busiest week's first day.
std::unique_ptr<WeekView> makeWeekView(int days)
{
    AppState *state = ViewBench::state();
    state->navigation->setWeekHorizon(days);
    auto view = std::make_unique<WeekView>(state->navigation, state->occurrences, state->viewSettings, state->selection, state->weather, windowPartsOf(*state).actions, days == 7);
    view->resize(areaWidth, areaHeight);
    view->setDate(ViewBench::data().busiestWeek);
    view->show();
    view->requestInitialScroll();
    view->reload();
    ViewBench::layOutPending();
    QCoreApplication::processEvents();
    ViewBench::render(view.get());
    return view;
}

void weekCounters(benchmark::State &state, WeekView *view)
{
    state.counters["days"] = double(view->dayCount());
    state.counters["boxes"] = double(view->timeline()->boxes().size());
    state.counters["bars"] = double(view->allDayStrip()->bars().size());
    state.SetLabel(view->startDate().toString(Qt::ISODate).toStdString());
}

void BM_WeekReloadAndRender(benchmark::State &state)
{
    const std::unique_ptr<WeekView> view = makeWeekView(int(state.range(0)));
    for (auto _ : state) {
        view->reload();
        ViewBench::layOutPending();
        ViewBench::render(view.get());
    }
    weekCounters(state, view.get());
}

void BM_WeekSource(benchmark::State &state)
{
    const std::unique_ptr<WeekView> view = makeWeekView(int(state.range(0)));
    const QDateTime from(view->startDate(), QTime(0, 0));
    const QDateTime to(view->startDate().addDays(view->dayCount()), QTime(0, 0));
    for (auto _ : state) {
        const Occurrences loaded = ViewBench::state()->occurrences->load(from, to);
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    weekCounters(state, view.get());
}

void BM_WeekLayout(benchmark::State &state)
{
    const std::unique_ptr<WeekView> view = makeWeekView(int(state.range(0)));
    const QDate start = view->startDate();
    const int count = view->dayCount();
    const Occurrences loaded = ViewBench::state()->occurrences->load(QDateTime(start, QTime(0, 0)),
                                                                     QDateTime(start.addDays(count), QTime(0, 0)));
    const ViewSettings *settings = ViewBench::state()->viewSettings;
    for (auto _ : state) {
        view->timeline()->setRange(start, count);
        view->timeline()->setData(loaded.events, loaded.calendarColors, loaded.dimmedIds, loaded.syncableCalendarIds);
        view->timeline()->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
        view->allDayStrip()->setData(timelineGutterWidth, start, count, loaded.events, loaded.calendarColors,
                                     loaded.dimmedIds);
        ViewBench::layOutPending();
        benchmark::DoNotOptimize(view->timeline()->hitRects().constData());
    }
    weekCounters(state, view.get());
}

void BM_WeekPaint(benchmark::State &state)
{
    const std::unique_ptr<WeekView> view = makeWeekView(int(state.range(0)));
    for (auto _ : state)
        ViewBench::render(view.get());
    weekCounters(state, view.get());
}

std::unique_ptr<ViewArea> makeArea(ViewMode mode)
{
    AppState *state = ViewBench::state();
    state->navigation->setWeekHorizon(7);
    state->navigation->setCurrentDate(ViewBench::data().busiestWeek);
    auto area = std::make_unique<ViewArea>(windowPartsOf(*state).viewArea);
    area->resize(areaWidth, areaHeight);
    area->show();
    area->setView(mode);
    ViewBench::layOutPending();
    QCoreApplication::processEvents();
    ViewBench::render(area.get());
    return area;
}

const QList<ViewMode> otherModes = {ViewMode::Day, ViewMode::Month, ViewMode::Grid, ViewMode::Days, ViewMode::Year};

// From week mode, after an event of the shown week changed (the week reloads, the other pages
// only note it), to the mode of the argument.
void BM_AreaSetView(benchmark::State &state)
{
    const ViewMode mode = otherModes.at(state.range(0));
    const std::unique_ptr<ViewArea> area = makeArea(ViewMode::Week);
    const QDate week = ViewBench::data().busiestWeek;
    for (auto _ : state) {
        state.PauseTiming();
        area->setView(ViewMode::Week);
        ViewBench::editOneEventIn(week, week.addDays(7));
        ViewBench::layOutPending();
        state.ResumeTiming();
        area->setView(mode);
        ViewBench::layOutPending();
        ViewBench::render(area.get());
    }
    state.counters["hidden"] = double(area->hiddenCount());
    state.SetLabel(viewModeText(mode).toStdString());
}

void BM_AreaNavigateWeek(benchmark::State &state)
{
    const std::unique_ptr<ViewArea> area = makeArea(ViewMode::Week);
    for (auto _ : state) {
        area->navigate(-1);
        ViewBench::layOutPending();
        ViewBench::render(area.get());
    }
    state.SetLabel(ViewBench::state()->navigation->currentDate().toString(Qt::ISODate).toStdString());
}

} // namespace

BENCHMARK(BM_WeekReloadAndRender)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekSource)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekLayout)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_WeekPaint)->Arg(7)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_AreaSetView)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(20)->ReportAggregatesOnly(true);
BENCHMARK(BM_AreaNavigateWeek)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(ViewBench::frameRepetitions)->ReportAggregatesOnly(true);
