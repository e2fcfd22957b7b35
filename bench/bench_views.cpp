// The calendar views over the generated 100,000-event file, each drawn at 900 × 700 into an
// image offscreen. Day view, over two days (argument 0: the generator's busiest day, where most
// series run, topped up; argument 1: a day after the generated history crowded to about 60 timed
// events in overlapping clusters, a dozen all-day events and several daily series):
//   - one reload plus one render, a frame's work after a date change or a change notice;
//   - its split: the occurrence source's load, the layout (handing the load to the timeline and
//     the strip, the box and lane layout), and the paint with the layout in place;
//   - the current-time line's repaint: the timeline's visible part alone, nothing reloaded.
// Each repetition is one iteration, so the aggregates are per frame; read the median.
#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/viewsettings.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"
#include "views/viewbench.h"
#include "views/alldaystrip.h"
#include "views/dayview.h"
#include "views/timelinegeometry.h"
#include "views/timelinewidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int viewWidth = 900;
constexpr int viewHeight = 700;
using ViewBench::frameRepetitions;

// Waits for the source's coalesced change notice after a batch of writes.
void settle(AppState *state)
{
    QEventLoop loop;
    QObject::connect(state->occurrences, &OccurrenceSource::changed, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
}

Event benchEvent(const QString &id, const QString &calendar, const QString &title, const QDateTime &start,
                 const QDateTime &end)
{
    Event event;
    event.id = id;
    event.uid = id;
    event.calendarId = calendar;
    event.title = title;
    event.startTime = start;
    event.endTime = end;
    event.created = QDateTime::currentDateTimeUtc();
    event.lastModified = event.created;
    return event;
}

// What the busiest day holds: timed occurrences (series among them) and all-day ones.
struct DayCounts
{
    int timed = 0;
    int allDay = 0;
    int seriesOccurrences = 0;
};

DayCounts countDay(AppState *state, const QDate &day)
{
    const Occurrences loaded =
        state->occurrences->load(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
    DayCounts counts;
    for (const Event &event : loaded.events) {
        if (event.isAllDay)
            ++counts.allDay;
        else
            ++counts.timed;
        if (!event.recurrenceId.isEmpty())
            ++counts.seriesOccurrences;
    }
    return counts;
}

// Tops the day up to a crowded one: timed events in clusters of five that overlap each other,
// some with long titles and reminders; all-day events of one and of several days; daily series
// that started a month before.
void crowdDay(AppState *state, const QDate &day, const QStringList &calendars)
{
    const DayCounts before = countDay(state, day);
    const auto calendarOf = [&calendars](int i) { return calendars.at(i % calendars.size()); };
    const QString tag = day.toString(QStringLiteral("yyyyMMdd"));  // ids apart per crowded day
    int failed = 0;

    const int timedWanted = std::max(0, 60 - (before.timed - before.seriesOccurrences));
    for (int i = 0; i < timedWanted; ++i) {
        const int cluster = i / 5;
        const int member = i % 5;
        const QDateTime start(day, QTime(7 + cluster % 13, 0).addSecs(member * 15 * 60));
        const QDateTime end = start.addSecs((45 + 15 * ((i * 7) % 6)) * 60);
        QString title = QStringLiteral("Review %1").arg(i);
        if (i % 6 == 2)
            title = QStringLiteral("Quarterly planning with the regional teams, budgets and the hiring plan %1").arg(i);
        Event event = benchEvent(QStringLiteral("busy-timed-%1-%2").arg(tag).arg(i), calendarOf(i), title, start, end);
        event.location = QStringLiteral("Room %1").arg(i % 7);
        if (i % 3 == 0) {
            Reminder reminder;
            reminder.id = event.id + QStringLiteral("-reminder");
            reminder.eventId = event.id;
            reminder.minutesBefore = 10;
            event.reminders.append(reminder);
        }
        if (i % 11 == 4)
            event.endTime = start.addDays(1).addSecs(-3600);  // runs past midnight
        failed += state->events->insert(event) ? 0 : 1;
    }

    const int allDayWanted = std::max(0, 12 - before.allDay);
    for (int i = 0; i < allDayWanted; ++i) {
        const QDate first = day.addDays(-(i % 3));
        const int days = 1 + (i % 4 == 3 ? 4 : i % 3);
        Event event = benchEvent(QStringLiteral("busy-allday-%1-%2").arg(tag).arg(i), calendarOf(i + 3),
                                 QStringLiteral("Conference day %1").arg(i),
                                 QDateTime(first, QTime(0, 0), Qt::UTC), QDateTime(first.addDays(days), QTime(0, 0), Qt::UTC));
        event.isAllDay = true;
        failed += state->events->insert(event) ? 0 : 1;
    }

    const QTime seriesTimes[] = {QTime(8, 30), QTime(9, 0), QTime(12, 0), QTime(13, 30), QTime(17, 0), QTime(21, 0)};
    const int seriesWanted = before.seriesOccurrences >= 6 ? 0 : 6;
    for (int i = 0; i < seriesWanted; ++i) {
        const QDateTime start(day.addMonths(-1), seriesTimes[i]);
        Event series = benchEvent(QStringLiteral("busy-series-%1-%2").arg(tag).arg(i), calendarOf(i + 5),
                                  QStringLiteral("Daily stand-up %1").arg(i), start, start.addSecs(30 * 60));
        series.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=90");
        failed += state->events->insert(series) ? 0 : 1;
    }
    settle(state);
    if (failed)
        std::fprintf(stderr, "%d of the added events were not stored\n", failed);
}

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DayView> dayView;
    QDate days[2];  // the generator's busiest day, and a day after its data crowded as the target's
    QDate day;
    QDateTime dayFrom;
    QDateTime dayTo;
    QDateTime now;
    QImage image;

    Fixture()
    {
        data = BenchData::createDatabase(dir.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(dir.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        state->activeGroup->setActiveViewId(QStringLiteral("all-calendars"));

        days[0] = data.busiestDay;
        days[1] = data.busiestDay.addDays(400);
        for (const QDate &crowded : days)
            crowdDay(state.get(), crowded, data.calendarIds);

        dayView = std::make_unique<DayView>(state->occurrences, state->viewSettings, state->selection, windowPartsOf(*state).actions);
        dayView->setClock([this]() { return now; });
        dayView->resize(viewWidth, viewHeight);
        useDay(0);
        dayView->show();
        dayView->requestInitialScroll();
        QCoreApplication::processEvents();
        image = QImage(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
        dayView->render(&image);
    }

    // Shows one of `days`; it is today, so the current-time line shows.
    void useDay(int index)
    {
        day = days[index];
        dayFrom = QDateTime(day, QTime(0, 0));
        dayTo = QDateTime(day.addDays(1), QTime(0, 0));
        now = QDateTime(day, QTime(13, 40));
        dayView->setDate(day);
        dayView->reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

// The layout requests a reload posts (the strip's height follows its lanes), as the event loop
// would handle them before the next paint.
void layOutPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace

namespace ViewBench {

AppState *state()
{
    return fixture().state.get();
}

const BenchData::Created &data()
{
    return fixture().data;
}

void settle()
{
    ::settle(fixture().state.get());
}

bool editOneEventIn(const QDate &from, const QDate &to)
{
    AppState *appState = state();
    const Occurrences loaded =
        appState->occurrences->load(QDateTime(from, QTime(0, 0)), QDateTime(to, QTime(0, 0)));
    static int round = 0;
    for (const Event &occurrence : loaded.events) {
        if (!occurrence.recurrenceRule.isEmpty() || !occurrence.masterEventUid.isEmpty())
            continue;
        std::optional<Event> event = appState->events->getById(occurrence.id);
        if (!event)
            continue;
        event->title = QStringLiteral("Edited %1").arg(++round);
        if (!appState->events->update(*event))
            return false;
        settle();
        return true;
    }
    return false;
}

void layOutPending()
{
    ::layOutPending();
}

void render(QWidget *widget)
{
    static QImage image;
    if (image.size() != widget->size())
        image = QImage(widget->size(), QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

} // namespace ViewBench

namespace {

void dayCounters(benchmark::State &state, const Fixture &f)
{
    state.SetLabel(f.day.toString(Qt::ISODate).toStdString());
    state.counters["boxes"] = double(f.dayView->timeline()->boxes().size());
    state.counters["bars"] = double(f.dayView->allDayStrip()->bars().size());
    state.counters["lanes"] = double(f.dayView->allDayStrip()->laneCount());
}

void BM_DayReloadAndRender(benchmark::State &state)
{
    Fixture &f = fixture();
    f.useDay(int(state.range(0)));
    for (auto _ : state) {
        f.dayView->reload();
        layOutPending();
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    dayCounters(state, f);
}

void BM_DaySource(benchmark::State &state)
{
    Fixture &f = fixture();
    f.useDay(int(state.range(0)));
    qsizetype shown = 0;
    for (auto _ : state) {
        const Occurrences loaded = f.state->occurrences->load(f.dayFrom, f.dayTo);
        shown = loaded.events.size();
        benchmark::DoNotOptimize(loaded.events.constData());
    }
    state.counters["occurrences"] = double(shown);
    state.SetLabel(f.day.toString(Qt::ISODate).toStdString());
}

// What a reload does after the load, plus the layout a paint would otherwise work out first.
void BM_DayLayout(benchmark::State &state)
{
    Fixture &f = fixture();
    f.useDay(int(state.range(0)));
    const Occurrences loaded = f.state->occurrences->load(f.dayFrom, f.dayTo);
    TimelineWidget *timeline = f.dayView->timeline();
    AllDayStrip *strip = f.dayView->allDayStrip();
    const ViewSettings *settings = f.state->viewSettings;
    for (auto _ : state) {
        timeline->setRange(f.day, 1);
        timeline->setData(loaded.events, loaded.calendarColors, loaded.dimmedIds, loaded.syncableCalendarIds);
        timeline->setWorkingHours(settings->workdayStart(), settings->workdayEnd());
        strip->setData(timelineGutterWidth, f.day, 1, loaded.events, loaded.calendarColors, loaded.dimmedIds);
        layOutPending();
        benchmark::DoNotOptimize(timeline->hitRects().constData());
        benchmark::DoNotOptimize(strip->bars().constData());
    }
    dayCounters(state, f);
}

// A paint with the layout in place: also the repaint of the whole view with nothing reloaded.
void BM_DayRepaint(benchmark::State &state)
{
    Fixture &f = fixture();
    f.useDay(int(state.range(0)));
    f.dayView->reload();
    layOutPending();
    f.dayView->render(&f.image);
    for (auto _ : state) {
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    dayCounters(state, f);
}

// The current-time line's repaint: only the part of the timeline in the scroll area's viewport.
void BM_DayRepaintTimeline(benchmark::State &state)
{
    Fixture &f = fixture();
    f.useDay(int(state.range(0)));
    QWidget *viewport = f.dayView->scrollArea()->viewport();
    const QRegion visible(QRect(viewport->mapTo(f.dayView.get(), QPoint(0, 0)), viewport->size()));
    f.dayView->render(&f.image);
    for (auto _ : state) {
        f.dayView->render(&f.image, QPoint(), visible);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    state.counters["viewport_height"] = double(viewport->height());
    state.SetLabel(f.day.toString(Qt::ISODate).toStdString());
}

} // namespace

BENCHMARK(BM_DayReloadAndRender)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(frameRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DaySource)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(frameRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DayLayout)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(frameRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DayRepaint)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(frameRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DayRepaintTimeline)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(frameRepetitions)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QElapsedTimer clock;
    clock.start();
    Fixture &f = fixture();
    std::fprintf(stderr, "generated %d events (%d series) and set up in %lld ms\n", f.data.eventCount,
                 f.data.recurringCount, clock.elapsed());
    for (int i = 0; i < 2; ++i) {
        const DayCounts counts = countDay(f.state.get(), f.days[i]);
        std::fprintf(stderr, "day %d, %s: %d timed (%d of series), %d all-day\n", i,
                     qPrintable(f.days[i].toString(Qt::ISODate)), counts.timed, counts.seriesOccurrences,
                     counts.allDay);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
