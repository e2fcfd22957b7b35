// The tasks pane over 1,000 tasks: 10 calendars of 100, each as 20 trees three levels deep
// (a root, two children, a grandchild under each child), every tenth task completed, a third
// with due dates, "Hide completed" on, grouped by calendar.
//   - BM_TasksPaneReload: one reload as the GUI thread runs it after a change notice: the reads,
//     the tree, the first screen of rows and their layout; the rest is built as it is scrolled to.
//   - BM_TasksPaneReloadAllRows: the same with every row built at once, for comparison.
//   - BM_TasksPaneScrollToEnd: scrolling to the end, the longest event-loop turn on the way.
#include "app/appstate.h"
#include "mainwindow/taskspane.h"
#include "mainwindow/windowparts.h"
#include "storage/calendarrepository.h"
#include "storage/preferencesrepository.h"
#include "storage/taskrepository.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

struct PaneData
{
    QTemporaryDir folder;
    std::unique_ptr<AppState> state;

    PaneData()
    {
        qputenv("CALENDAR_DATA_DIR", QFile::encodeName(folder.path()));
        state = std::make_unique<AppState>();
        state->initialize();
        state->preferences->setBool(QStringLiteral("ui/tasksHideCompleted"), true);
        state->preferences->setBool(QStringLiteral("ui/tasksGroupByCalendar"), true);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        int serial = 0;
        state->tasks->writeBatch([&] {
            for (int c = 0; c < 10; ++c) {
                Calendar calendar;
                calendar.id = QStringLiteral("bench-cal-%1").arg(c);
                calendar.accountId = QStringLiteral("personal-local-account");
                calendar.url = QStringLiteral("local://calendar/") + calendar.id;
                calendar.name = QStringLiteral("Calendar %1").arg(c);
                calendar.sortOrder = c + 1;
                state->calendars->insert(calendar);
                auto add = [&](const QString &parentUid) {
                    Task task;
                    task.id = QStringLiteral("bench-task-%1").arg(serial);
                    task.uid = task.id + QStringLiteral("-uid");
                    task.calendarId = calendar.id;
                    task.title = QStringLiteral("Task number %1 with a title of ordinary length").arg(serial);
                    task.parentTaskUid = parentUid;
                    task.priority = serial % 10;
                    if (serial % 3 == 0) {
                        task.dueDate = QDateTime(QDate::currentDate().addDays(serial % 20 - 5), QTime(0, 0), Qt::UTC);
                        task.dueIsDateOnly = true;
                    }
                    if (serial % 10 == 9)
                        task.status = QStringLiteral("completed");
                    task.created = now;
                    task.lastModified = now;
                    ++serial;
                    state->tasks->insert(task);
                    return task.uid;
                };
                for (int root = 0; root < 20; ++root) {
                    const QString rootUid = add(QString());
                    for (int child = 0; child < 2; ++child)
                        add(add(rootUid));
                }
            }
            return true;
        });
    }
};

PaneData &data()
{
    static PaneData shared;
    return shared;
}

void BM_TasksPaneReload(benchmark::State &bench)
{
    TasksPane pane(windowPartsOf(*data().state).taskPane);
    pane.resize(360, 900);
    pane.show();
    QCoreApplication::processEvents();
    for (auto _ : bench) {
        pane.reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bench.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.ResumeTiming();
    }
    bench.counters["rows"] = pane.plannedRowCount();
    bench.counters["built"] = pane.builtItemCount();
}
BENCHMARK(BM_TasksPaneReload)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_TasksPaneReloadAllRows(benchmark::State &bench)
{
    TasksPane pane(windowPartsOf(*data().state).taskPane);
    pane.resize(360, 900);
    pane.show();
    QCoreApplication::processEvents();
    for (auto _ : bench) {
        pane.reload();
        benchmark::DoNotOptimize(pane.rows().size());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bench.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_TasksPaneReloadAllRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Scrolling to the end of the list, one page at a time: the longest event-loop turn while the
// rows come into view (each turn builds the next batch and lays the list out again).
void BM_TasksPaneScrollToEnd(benchmark::State &bench)
{
    TasksPane pane(windowPartsOf(*data().state).taskPane);
    pane.resize(360, 900);
    pane.show();
    QCoreApplication::processEvents();
    qint64 longest = 0;
    int turns = 0;
    for (auto _ : bench) {
        pane.reload();
        QScrollBar *bar = pane.scrollArea()->verticalScrollBar();
        QElapsedTimer turn;
        while (pane.builtItemCount() < pane.plannedItemCount()) {
            turn.start();
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
            longest = qMax(longest, turn.elapsed());
            ++turns;
        }
        bench.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bench.ResumeTiming();
    }
    bench.counters["longest_turn_ms"] = double(longest);
    bench.counters["turns"] = double(turns) / double(bench.iterations());
}
BENCHMARK(BM_TasksPaneScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
