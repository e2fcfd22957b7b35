// Changing events with the mouse over the generated 100,000-event file, the day view drawn at
// 900 × 700 into an image offscreen on the generator's busiest day:
//   - one drag step: a mouse move on a pressed box and the repaint of the preview;
//   - a committed move of a single event: the write, the view's reload from the occurrence source
//     in answer to the change notice and one paint (counters: the write's, the reload's and the
//     paint's shares), and for comparison the reload and paint with nothing written;
//   - the "this and following events" split of a series holding 500 exception dates.
// Each repetition is one iteration, so the aggregates are per step; read the median.
#include "mainwindow/windowparts.h"
#include "app/appstate.h"
#include "app/occurrencesource.h"
#include "app/recurringedit.h"
#include "storage/eventrepository.h"
#include "support/benchdata.h"
#include "views/dayview.h"
#include "views/timelinewidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int viewWidth = 900;
constexpr int viewHeight = 700;
constexpr int repetitions = 60;

struct Fixture
{
    QTemporaryDir dir;
    BenchData::Created data;
    std::unique_ptr<AppState> state;
    std::unique_ptr<DayView> dayView;
    QImage image;
    QString movedId;
    QElapsedTimer noticeClock;
    qint64 noticeHandlingNs = -1;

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
        // Brackets the view's own reaction to a change notice: this connection runs before the
        // view's, the one made after the view runs after it.
        QObject::connect(state->occurrences, &OccurrenceSource::changed, [this] { noticeClock.start(); });
        dayView = std::make_unique<DayView>(state->occurrences, state->viewSettings, state->selection, windowPartsOf(*state).actions);
        QObject::connect(state->occurrences, &OccurrenceSource::changed,
                         [this] { noticeHandlingNs = noticeClock.nsecsElapsed(); });
        dayView->resize(viewWidth, viewHeight);
        dayView->setDate(data.busiestDay);
        dayView->show();
        dayView->reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        image = QImage(viewWidth, viewHeight, QImage::Format_ARGB32_Premultiplied);
        dayView->render(&image);
        // A single event of the day that a drag can take.
        for (const TimelineBox &box : dayView->timeline()->boxes()) {
            const std::optional<Event> stored = state->events->getById(box.eventId);
            if (stored && stored->recurrenceRule.isEmpty() && stored->endTime
                && !dayView->timeline()->multiDayEventIds().contains(box.eventId)) {
                movedId = box.eventId;
                break;
            }
        }
        if (movedId.isEmpty())
            std::abort();
    }

    const TimelineBox *box(const QString &id) const
    {
        for (const TimelineBox &candidate : dayView->timeline()->boxes()) {
            if (candidate.eventId == id)
                return &candidate;
        }
        return nullptr;
    }
};

std::unique_ptr<Fixture> theFixture;

Fixture &fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void BM_DragStep(benchmark::State &state)
{
    Fixture &f = fixture();
    TimelineWidget *timeline = f.dayView->timeline();
    const QPoint press = f.box(f.movedId)->rect.center() - QPoint(0, 4);
    sendMouse(timeline, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint to = press + QPoint(0, 10 + (step++ % 40) * 7);
        sendMouse(timeline, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
    // Released where it was pressed: a click, nothing written.
    sendMouse(timeline, QEvent::MouseMove, press, Qt::NoButton, Qt::LeftButton);
    QObject::disconnect(timeline, &TimelineWidget::eventSelected, nullptr, nullptr);
    sendMouse(timeline, QEvent::MouseButtonRelease, press, Qt::LeftButton, Qt::NoButton);
    state.counters["boxes"] = double(timeline->boxes().size());
    state.SetLabel(f.data.busiestDay.toString(Qt::ISODate).toStdString());
}

// The write, then (not counted: the store's 150 ms coalescing of change notices) the view's
// reload in answer to the notice, then one paint.
void BM_CommittedMove(benchmark::State &state)
{
    Fixture &f = fixture();
    double writeMs = 0;
    double reloadMs = 0;
    double paintMs = 0;
    int step = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        const TimelineBox *box = f.box(f.movedId);
        if (!box) {
            state.SkipWithError("the moved event left the day");
            break;
        }
        clock.start();
        f.dayView->commitMove(f.movedId, box->start, (step++ % 2) ? -15 : 15);
        const qint64 writeNs = clock.nsecsElapsed();
        f.noticeHandlingNs = -1;
        QEventLoop loop;
        QObject::connect(f.state->occurrences, &OccurrenceSource::changed, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        if (f.noticeHandlingNs < 0) {
            state.SkipWithError("no change notice");
            break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        clock.start();
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
        const qint64 paintNs = clock.nsecsElapsed();
        state.SetIterationTime(double(writeNs + f.noticeHandlingNs + paintNs) / 1e9);
        writeMs += double(writeNs) / 1e6;
        reloadMs += double(f.noticeHandlingNs) / 1e6;
        paintMs += double(paintNs) / 1e6;
    }
    state.counters["write_ms"] = writeMs / std::max(1, step);
    state.counters["reload_ms"] = reloadMs / std::max(1, step);
    state.counters["paint_ms"] = paintMs / std::max(1, step);
    state.SetLabel(f.data.busiestDay.toString(Qt::ISODate).toStdString());
}

// For comparison: the view's reload and paint with nothing written (the source's caches warm).
void BM_ReloadWithoutWrite(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.dayView->reload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        f.dayView->render(&f.image);
        benchmark::DoNotOptimize(f.image.constBits());
    }
}

// A daily series with 500 exception dates, split at its 600th occurrence.
void BM_SplitSeriesWith500Exceptions(benchmark::State &state)
{
    Fixture &f = fixture();
    EventRepository *events = f.state->events;
    Event master;
    master.id = QStringLiteral("bench-split");
    master.uid = master.id;
    master.calendarId = f.data.calendarIds.first();
    master.title = QStringLiteral("Split me");
    master.startTime = QDateTime(QDate(2020, 1, 1), QTime(9, 0), Qt::UTC);
    master.endTime = master.startTime.addSecs(3600);
    master.recurrenceRule = QStringLiteral("FREQ=DAILY;COUNT=2000");
    QJsonArray exceptions;
    for (int i = 0; i < 500; ++i)
        exceptions.append(master.startTime.addDays(2 * i + 1).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
    master.exceptionDates = QString::fromUtf8(QJsonDocument(exceptions).toJson(QJsonDocument::Compact));
    master.created = QDateTime::currentDateTimeUtc();
    master.lastModified = master.created;
    // Every repetition runs this function again: the series is stored once.
    if (!events->getById(master.id) && !events->insert(master))
        std::abort();
    const QDateTime occurrence = master.startTime.addDays(600);
    for (auto _ : state) {
        const bool written = applyRecurringEdit(events, master, occurrence, occurrence.addSecs(1800),
                                                occurrence.addSecs(5400), int(RecurringEditScope::ThisAndFollowing));
        state.PauseTiming();
        if (!written)
            state.SkipWithError("the split was not written");
        // Back to one series for the next round.
        for (const Event &row : events->getForCalendar(master.calendarId)) {
            if (row.title == master.title && row.id != master.id)
                events->hardDelete(row.id);
        }
        events->update(master);
        state.ResumeTiming();
    }
    state.counters["exception_dates"] = 500;
}

} // namespace

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_CommittedMove)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReloadWithoutWrite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitSeriesWith500Exceptions)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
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
    std::fprintf(stderr, "generated %d events and set up in %lld ms; busiest day %s, %lld boxes\n", f.data.eventCount,
                 clock.elapsed(), qPrintable(f.data.busiestDay.toString(Qt::ISODate)),
                 (long long)f.dayView->timeline()->boxes().size());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
