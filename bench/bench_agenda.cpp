// The agenda list and the event popover: a reload of a busy month to its first painted screen,
// the slices that make the rest, a reload that finds nothing changed, and a popover with a large
// HTML description built, sanitised, placed and painted.
//
// The data is the shared generated file of 100,000 events; the agenda shows its busiest month.

#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "storage/calendarrepository.h"
#include "storage/eventrepository.h"
#include "views/agendalistwidget.h"
#include "views/eventdetailspopover.h"
#include "support/benchdata.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture
{
    QTemporaryDir folder;
    BenchData::Created data;
    std::unique_ptr<AppState> state;

    Fixture()
    {
        data = BenchData::createDatabase(folder.filePath(QStringLiteral("calendar.db")));
        if (!data.ok)
            std::abort();
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));
        state = std::make_unique<AppState>();
        if (!state->initialize())
            std::abort();
        state->activeGroup->setActiveViewId(QStringLiteral("all-calendars"));
        state->navigation->setViewMode(ViewMode::Day);
        state->navigation->setCurrentDate(data.busiestMonth);
        QCoreApplication::processEvents();
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

QDate firstDay()
{
    return fixture().data.busiestMonth;
}

void paint(QWidget *widget, QImage &image)
{
    QPainter painter(&image);
    widget->render(&painter);
}

// Runs the event loop until the agenda has made its rows and deleted the old ones, as it would
// between reloads; returns the longest single pass of the loop in milliseconds.
qint64 settle(AgendaListWidget &agenda)
{
    qint64 longest = 0;
    QElapsedTimer timer;
    do {
        timer.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, timer.elapsed());
    } while (agenda.isBuilding() || agenda.isDisposing());
    timer.start();
    QCoreApplication::processEvents();
    return std::max(longest, timer.elapsed());
}

// A reload of the busy month until its first screen is painted.
void BM_AgendaReloadToFirstScreen(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(windowPartsOf(*state).agenda, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay(), QTime(6, 0)); });
    agenda.resize(380, 900);
    agenda.show();
    QImage image(380, 900, QImage::Format_ARGB32_Premultiplied);
    settle(agenda);
    // The first load at construction is the program's first read of the file (its range bounds
    // included); the start-up benchmark counts it. The counter covers the reloads below.
    agenda.resetLongestSlice();
    qint64 longestLoopPass = 0;
    for (auto _ : bench) {
        // A notice naming no calendar: the source checks every calendar's write count, keeps
        // what did not move and answers again; the agenda makes a new plan.
        emit state->events->eventsChanged(QSet<QString>{QString()}, ChangeOrigin::User);
        agenda.setShowEmptyDays(!agenda.showEmptyDays());  // a different plan each round
        paint(&agenda, image);
        bench.PauseTiming();
        longestLoopPass = std::max(longestLoopPass, settle(agenda));
        bench.ResumeTiming();
    }
    // The agenda's own longest block (a reload or a slice) and the longest pass of the event loop
    // between reloads, which adds Qt's polishing and layout of the new rows.
    bench.counters["longest_slice_ms"] = double(agenda.longestSliceMs());
    bench.counters["longest_loop_pass_ms"] = double(longestLoopPass);
    bench.counters["items"] = double(agenda.items().size());
    bench.counters["occurrences"] =
        double(state->occurrences
                   ->load(QDateTime(firstDay(), QTime(0, 0)), QDateTime(firstDay().addDays(30), QTime(0, 0)))
                   .events.size());
}
BENCHMARK(BM_AgendaReloadToFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// What the agenda's reads cost after a notice naming no calendar: the source's answer for the
// first `days` days of the busy month (with the day of margin on both sides the agenda reads).
// The part that does not grow with the days is the source's own check of what changed; the rest
// is what reading the first days first saves the first screen.
void BM_SourceColdLoad(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    const QStringList ids = state->occurrences->activeCalendarIds();
    const QDateTime from(firstDay().addDays(-1), QTime(0, 0));
    const QDateTime to = from.addDays(int(bench.range(0)) + 2);
    for (auto _ : bench) {
        bench.PauseTiming();
        emit state->events->eventsChanged(QSet<QString>{QString()}, ChangeOrigin::User);
        bench.ResumeTiming();
        benchmark::DoNotOptimize(state->occurrences->load(from, to, ids));
    }
}
BENCHMARK(BM_SourceColdLoad)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(3)->Arg(7)->Arg(30);

// The slices from the event loop that make the rest of the list after the first screen.
void BM_AgendaSlices(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(windowPartsOf(*state).agenda, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay(), QTime(6, 0)); });
    agenda.resize(380, 900);
    agenda.show();
    settle(agenda);
    agenda.resetLongestSlice();
    qint64 longestLoopPass = 0;
    for (auto _ : bench) {
        agenda.setShowEmptyDays(!agenda.showEmptyDays());
        longestLoopPass = std::max(longestLoopPass, settle(agenda));
    }
    bench.counters["longest_slice_ms"] = double(agenda.longestSliceMs());
    bench.counters["longest_loop_pass_ms"] = double(longestLoopPass);
}
BENCHMARK(BM_AgendaSlices)->Unit(benchmark::kMillisecond)->Iterations(2);

// The minute tick with nothing changed: it finds that only the clock moved and keeps every row.
void BM_AgendaUnchangedTick(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(windowPartsOf(*state).agenda, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay(), QTime(6, 0)); });
    agenda.reload();  // the first load ran on the system clock, before the fixed one was set
    agenda.finishBuilding();
    const int made = agenda.rowsMade();
    for (auto _ : bench)
        agenda.tick();
    bench.counters["rows_rebuilt"] = double(agenda.rowsMade() - made);
}
BENCHMARK(BM_AgendaUnchangedTick)->Unit(benchmark::kMillisecond);

// A reload that reads the stores again and finds the same contents: it keeps every row too.
void BM_AgendaUnchangedReload(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    AgendaListWidget agenda(windowPartsOf(*state).agenda, true, 30, QString());
    agenda.setClock([] { return QDateTime(firstDay(), QTime(6, 0)); });
    agenda.reload();
    agenda.finishBuilding();
    const int made = agenda.rowsMade();
    for (auto _ : bench) {
        agenda.reload();
        agenda.finishBuilding();  // a busy range reads its first days first and the rest after
    }
    bench.counters["rows_rebuilt"] = double(agenda.rowsMade() - made);
}
BENCHMARK(BM_AgendaUnchangedReload)->Unit(benchmark::kMillisecond);

// An event popover with a 20 KB HTML description: built, sanitised, placed and painted.
void BM_EventPopoverLargeDescription(benchmark::State &bench)
{
    AppState *state = fixture().state.get();
    QWidget host;
    host.resize(1200, 800);
    host.show();
    Event event;
    event.id = QStringLiteral("popover");
    event.calendarId = state->calendars->getAll().value(0).id;
    event.title = QStringLiteral("Planning");
    event.startTime = QDateTime(firstDay(), QTime(9, 0));
    event.endTime = QDateTime(firstDay(), QTime(10, 0));
    QString html = QStringLiteral("<html><body>");
    while (html.size() < 20 * 1024)
        html += QStringLiteral("<p>Notes with <b>bold</b>, <a href=\"https://example.com/x\">a link</a>, "
                               "<img src=\"http://x/y.png\"> and https://example.org/page text.</p>");
    html += QStringLiteral("</body></html>");
    event.description = html;
    QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
    QCoreApplication::processEvents();
    qint64 longestLoopPass = 0;
    for (auto _ : bench) {
        auto *popover = new EventDetailsPopover(windowPartsOf(*state).actions, event, &host);
        showPopoverNear(popover, QRect(100, 100, 200, 40));
        paint(&host, image);
        bench.PauseTiming();
        // What the popover leaves to the event loop: the rest of the description's layout.
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::processEvents();
        longestLoopPass = std::max(longestLoopPass, timer.elapsed());
        delete popover;
        bench.ResumeTiming();
    }
    bench.counters["longest_loop_pass_ms"] = double(longestLoopPass);
}
BENCHMARK(BM_EventPopoverLargeDescription)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
